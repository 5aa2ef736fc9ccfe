#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxPoint.hpp"

namespace nova {

class NxBasic;
class NxCamera;

/// A pointing device's position (the mouse, each touch) in global screen, screen and world
/// coordinates. The owning device writes the global screen position and calls `updatePositions`;
/// everything else reads the stored values or converts through a camera of its choice.
///
/// Conversions fill a given point and return it; without one they return a point taken from
/// the pool, which the caller then owns. A missing camera means `NxG::camera`; with no camera
/// at all a conversion throws NxError.
class NxPointer {
public:
    NxPointer() = default;
    virtual ~NxPointer() = default;

    /// Inside the camera, corrected for its zoom about its centre, before scrolling.
    std::shared_ptr<NxPoint> getScreenPosition(const std::shared_ptr<NxCamera>& camera = nullptr,
                                               std::shared_ptr<NxPoint> point = nullptr) const;
    /// The screen position plus the camera's scroll.
    std::shared_ptr<NxPoint> getWorldPosition(const std::shared_ptr<NxCamera>& camera = nullptr,
                                              std::shared_ptr<NxPoint> point = nullptr) const;
    /// In the camera's unzoomed frame, view margins added.
    std::shared_ptr<NxPoint> getPositionInCameraView(const std::shared_ptr<NxCamera>& camera = nullptr,
                                                     std::shared_ptr<NxPoint> point = nullptr) const;
    /// (`x`, `y`): the world position in the default camera as of the last `updatePositions`.
    std::shared_ptr<NxPoint> getPosition(std::shared_ptr<NxPoint> point = nullptr) const;
    /// Whether (`x`, `y`) lies on the object's screen rectangle in `camera`, or on any existing
    /// member of a group (nested groups included). Anything that is neither an object nor a
    /// group, and none, is never overlapped.
    bool overlaps(const std::shared_ptr<NxBasic>& objectOrGroup,
                  const std::shared_ptr<NxCamera>& camera = nullptr) const;
    /// Refreshes `screenX`, `screenY`, `x` and `y` from the global screen position, through
    /// the default camera.
    void updatePositions();

    /// Truncation toward zero into 32 bits; NaN gives 0 and out-of-range values the nearest
    /// end, where a plain cast would be undefined.
    [[nodiscard]] static int32_t toInt(double value);

    /// Shared scratch point; its contents mean nothing between calls.
    inline static const std::shared_ptr<NxPoint> _cachedPoint = std::make_shared<NxPoint>();

    int32_t x = 0;
    int32_t y = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t _globalScreenX = 0;
    int32_t _globalScreenY = 0;
};

}  // namespace nova
