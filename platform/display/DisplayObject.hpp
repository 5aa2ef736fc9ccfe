#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/display/Transform.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {

class BitmapFilter;
class DisplayObjectContainer;
class Stage;

/// A node of the display list. Always made with std::make_shared: the list holds its children by
/// shared pointer and dispatch keeps the objects on an event's route alive.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    [[nodiscard]] DisplayObjectContainer* get_parent() const { return parent; }
    /// The stage while this object is on it, else nullptr.
    [[nodiscard]] Stage* get_stage() const { return stage; }

    /// Size of the content in the parent's coordinates.
    [[nodiscard]] double get_width() const;
    [[nodiscard]] double get_height() const;
    /// Scales the object so that its content takes this size; no effect on empty content.
    double set_width(double value);
    double set_height(double value);

    /// The stage's last pointer position in this object's coordinates; 0 off the stage.
    [[nodiscard]] double get_mouseX() const;
    [[nodiscard]] double get_mouseY() const;

    /// Content bounds in the coordinates of `targetSpace`; nullptr means this object's own.
    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace) const;
    [[nodiscard]] Point localToGlobal(const Point& point) const;
    /// A collapsed object (a scale of 0) has no inside: every point maps to (0, 0).
    [[nodiscard]] Point globalToLocal(const Point& point) const;
    /// Stage coordinates; with shapeFlag the drawn content must contain the point, else its bounds.
    [[nodiscard]] bool hitTestPoint(double x, double y, bool shapeFlag = false) const;

    /// From this object's coordinates to its parent's: the scroll offset, then the transform.
    [[nodiscard]] Matrix localMatrix() const;
    /// Own content, children excluded, in local coordinates; nullopt when there is none.
    [[nodiscard]] virtual std::optional<Rectangle> contentBounds() const { return std::nullopt; }
    /// Whether own drawn content (children excluded) covers a local point.
    [[nodiscard]] virtual bool contentContains(double localX, double localY) const;
    /// Content and children's bounds through `toTarget` (local coordinates to the target's).
    [[nodiscard]] virtual std::optional<Rectangle> boundsThrough(const Matrix& toTarget) const;

    /// Capture from the topmost ancestor down, then the target, then bubbling back up.
    bool dispatchEvent(Event& event) override;

    std::string name;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    /// Degrees, clockwise on screen.
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    BlendMode blendMode = BlendMode::NORMAL;
    /// Shows only this part of the content, moved to the origin.
    std::optional<Rectangle> scrollRect;
    std::shared_ptr<DisplayObject> mask;
    std::vector<std::shared_ptr<BitmapFilter>> filters;
    Transform transform{*this};

private:
    friend class DisplayObjectContainer;
    friend class Stage;

    DisplayObjectContainer* parent = nullptr;
    Stage* stage = nullptr;
};

}  // namespace aster
