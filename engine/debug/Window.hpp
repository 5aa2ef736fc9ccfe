#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Sprite.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {
class Bitmap;
class BitmapData;
class DisplayObject;
class Event;
class TextField;
}  // namespace aster

namespace nova {

class NxSystemButton;

/// A floating panel of the debugger overlay on the platform's display list: a translucent body
/// under a dark title bar with a title, an optional icon and a thin shadow below. It drags by
/// its title bar, resizes by the grip in its lower right corner when resizable, and stays inside
/// its bounds, which also cap its size. A closable window has a close button; any other window
/// takes an id and its first visibility from the "windowSettings" list of the engine's save slot.
///
/// It reacts to the pointer from the first frame on which it is on a stage, and listens to that
/// stage until `destroy`.
class Window : public aster::Sprite {
public:
    /// Width and height are taken without sign; 0 by 0 leaves the window unlaid until `resize`.
    explicit Window(const std::string& title, std::shared_ptr<aster::BitmapData> icon = nullptr, double width = 0,
                    double height = 0, bool resizable = true, std::optional<aster::Rectangle> bounds = std::nullopt,
                    bool closable = false, bool alwaysOnTop = true);
    ~Window() override;

    /// Releases the parts and every listener; afterwards the window ignores the pointer. The icon,
    /// the close button and the window itself stay where they are on the display list.
    virtual void destroy();
    /// The close button's handler: the same as `destroy`.
    void close();
    /// Sets the size without sign, truncated, then clamps and lays out; does not re-bound.
    void resize(double width, double height);
    /// Moves the window, then keeps it inside its bounds.
    void reposition(double x, double y);
    /// New bounds and largest size; the size and the place stay until the next layout and bound.
    void updateBounds(std::optional<aster::Rectangle> bounds);
    /// Clamps the size between `minSize` and `maxSize` (the largest wins) and lays the parts out.
    void updateSize();
    /// Keeps the position inside the bounds; a window larger than them ends on their far edge.
    void bound();
    /// Takes the window's visibility from the saved list; writes a fresh list first when there is
    /// none, or when what is there is not a list of booleans.
    void loadSaveData();
    /// Writes a fresh "windowSettings" of ten trues into the engine's save slot; does not flush.
    static void initWindowsSave();

    void init(aster::Event* event = nullptr);
    void onMouseDown(aster::Event& event);
    void onMouseUp(aster::Event& event);
    void onMouseMove(aster::Event& event);

    /// Windows made without a close button so far: the id of the next one. Ids are not reused.
    inline static int32_t windowAmount = 0;

    /// Smallest size (50, 30); subclasses may change it before the next `updateSize`.
    std::optional<aster::Point> minSize;
    /// Largest size: the bounds' size, else 1.79e308 both ways.
    std::optional<aster::Point> maxSize;
    int32_t _width = 0;
    /// The title bar included, the shadow not.
    int32_t _height = 0;
    std::optional<aster::Rectangle> _bounds;
    std::shared_ptr<aster::Bitmap> _background;
    std::shared_ptr<aster::Bitmap> _header;
    std::shared_ptr<aster::Bitmap> _shadow;
    std::shared_ptr<aster::TextField> _title;
    std::shared_ptr<aster::Bitmap> _handle;
    std::shared_ptr<aster::Bitmap> _icon;
    std::shared_ptr<NxSystemButton> _closeButton;
    bool _overHeader = false;
    bool _overHandle = false;
    /// The grab offset of the drag or resize in progress.
    std::optional<aster::Point> _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = false;
    bool _closable = false;
    bool _alwaysOnTop = false;
    /// The index in the saved list; -1 for a closable window, which has none.
    int32_t _id = -1;

private:
    /// Puts the window above its siblings.
    void raise();
    void removeListeners();

    bool destroyed = false;
    aster::ListenerId frameListener = 0;
    aster::ListenerId downListener = 0;
    aster::ListenerId moveListener = 0;
    aster::ListenerId upListener = 0;
    /// The stage the pointer listeners were added to: the window may have left it since.
    std::weak_ptr<aster::DisplayObject> listenedStage;
};

}  // namespace nova
