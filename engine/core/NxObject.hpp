#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace nova {

class NxCamera;
class NxPath;
class NxRect;

/// A basic object with a place in the world: position and size, a rotation, a scroll factor and
/// simple motion (velocity, acceleration, drag and caps per axis, and the same for rotation).
/// Its update moves it by half-step integration and lets an attached path steer it.
///
/// Construction: `NxObject(x, y, w, h)` (or `create`) gives a ready plain object. A subclass that
/// overrides `initVars` or a setter builds in two phases so that its overrides run: its
/// constructor passes `kDeferInit` and its factory calls `initObject` once the object is owned.
class NxObject : public NxBasic {
public:
    /// Direction flags: one hexadecimal digit per direction.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kAny = 0x1111;

    explicit NxObject(double X = 0, double Y = 0, double Width = 0, double Height = 0);
    ~NxObject() override = default;

    [[nodiscard]] static std::shared_ptr<NxObject> create(double X = 0, double Y = 0, double Width = 0,
                                                          double Height = 0);

    void destroy() override;
    void update(double elapsed) override;
    [[nodiscard]] std::string toString() const override;
    /// The class's properties by name; see PropertyTable.
    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    virtual void initVars();
    /// World space: left and top edges included, right and bottom excluded; the point is only
    /// read. Screen space: the point is taken relative to the camera's scroll and compared with
    /// the screen position; a weak point goes back to the pool. Throws NxError for a null point.
    virtual bool overlapsPoint(const std::shared_ptr<NxPoint>& point, bool inScreenSpace = false,
                               const std::shared_ptr<NxCamera>& camera = nullptr);
    /// The position on the camera's screen: floored when `pixelPerfectPosition`, then less the
    /// camera's scroll times `scrollFactor`. Written into `point`, a pooled point when absent.
    virtual std::shared_ptr<NxPoint> getScreenPosition(std::shared_ptr<NxPoint> point = nullptr,
                                                       const std::shared_ptr<NxCamera>& camera = nullptr);
    virtual void reset(double X, double Y);
    /// True only when some part lies strictly inside the camera's visible area.
    virtual bool isOnScreen(const std::shared_ptr<NxCamera>& camera = nullptr);
    virtual void setPosition(double X = 0, double Y = 0);
    virtual double set_x(double value);
    virtual double set_y(double value);
    virtual double set_width(double value);
    virtual double set_height(double value);
    [[nodiscard]] virtual double get_width() const;
    [[nodiscard]] virtual double get_height() const;
    /// true: every direction collides; false: none. There is no getter.
    virtual bool set_solid(bool value);
    virtual double set_angle(double value);
    virtual bool set_moves(bool value);
    virtual bool set_immovable(bool value);

    /// Rotation, then x, then y, each moved by the mean of its velocities at the start and end
    /// of the step.
    void updateMotion(double elapsed);
    std::shared_ptr<NxPoint> getPosition(std::shared_ptr<NxPoint> point = nullptr);
    std::shared_ptr<NxPoint> getMidpoint(std::shared_ptr<NxPoint> point = nullptr);
    std::shared_ptr<NxRect> getHitbox(std::shared_ptr<NxRect> rect = nullptr);
    /// The object's own choice when set, else the camera's (the main camera when none is given).
    [[nodiscard]] bool isPixelPerfectRender(const std::shared_ptr<NxCamera>& camera = nullptr);
    int32_t set_allowCollisions(int32_t value);

    /// False at program start; the render-method setup makes it true in blit mode.
    inline static bool defaultPixelPerfectPosition = false;

    /// Written through `set_x`, `set_y`, `set_width`, `set_height`, `set_angle`, `set_moves`,
    /// `set_immovable`.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<bool> pixelPerfectRender;
    bool pixelPerfectPosition = true;
    double angle = 0;
    bool moves = true;
    bool immovable = false;
    std::shared_ptr<NxPoint> scrollFactor;
    std::shared_ptr<NxPoint> velocity;
    std::shared_ptr<NxPoint> acceleration;
    /// Applied on an axis only while that axis's acceleration is 0.
    std::shared_ptr<NxPoint> drag;
    /// 0 on an axis means no cap.
    std::shared_ptr<NxPoint> maxVelocity;
    /// The position at the start of the latest update.
    std::shared_ptr<NxPoint> last;
    double elasticity = 0;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    int32_t touching = kNone;
    int32_t wasTouching = kNone;
    int32_t allowCollisions = kAny;
    /// Steers the object while the path is active.
    std::shared_ptr<NxPath> path;
    std::shared_ptr<NxPoint> _point;
    std::shared_ptr<NxRect> _rect;

protected:
    struct DeferInit {};
    static constexpr DeferInit kDeferInit{};

    /// The first phase for subclasses: scratch objects and plain field values only.
    explicit NxObject(DeferInit);
    /// The second phase: position and size through the virtual setters, then the virtual
    /// `initVars`.
    void initObject(double X, double Y, double Width, double Height);

    /// The camera to work with: the given one, else the main camera. Throws NxError when
    /// there is neither, or when it has been destroyed.
    [[nodiscard]] static const std::shared_ptr<NxCamera>& resolveCamera(
        const std::shared_ptr<NxCamera>& camera);
};

}  // namespace nova
