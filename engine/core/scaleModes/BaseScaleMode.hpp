#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxHorizontalAlign.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxVerticalAlign.hpp"

namespace nova {

/// Fits the logical game area into the window: how large the game is shown (`gameSize`), the
/// factor from game pixels to window pixels (`scale`) and where the game sits (`offset`).
/// This mode stretches the game over the whole window.
class BaseScaleMode {
public:
    BaseScaleMode();
    virtual ~BaseScaleMode() = default;

    /// Recomputes everything for a window of this size and moves the game object to `offset`.
    void onMeasure(int32_t width, int32_t height);
    /// Sets `gameSize`; the one operation a scale mode overrides.
    virtual void updateGameSize(int32_t width, int32_t height);
    void updateDeviceSize(int32_t width, int32_t height);
    /// `scale` from `gameSize`, then both offsets.
    void updateScaleOffset();
    void updateOffsetX();
    void updateOffsetY();
    void updateGamePosition();

    /// The last measured window size.
    std::shared_ptr<NxPoint> deviceSize;
    /// The window-pixel size the game area occupies.
    std::shared_ptr<NxPoint> gameSize;
    /// Window pixels per game pixel, per axis.
    std::shared_ptr<NxPoint> scale;
    /// Window position of the game area's top-left corner.
    std::shared_ptr<NxPoint> offset;
    /// Read at the next measurement only.
    NxHorizontalAlign horizontalAlign = NxHorizontalAlign::CENTER;
    NxVerticalAlign verticalAlign = NxVerticalAlign::CENTER;
};

}  // namespace nova
