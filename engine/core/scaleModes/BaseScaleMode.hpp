#pragma once

#include <cstdint>

namespace nova {

/// Fits the logical game area into the window.
class BaseScaleMode {
public:
    virtual ~BaseScaleMode() = default;
    /// Recomputes the game's size, scale and offset for a window of this size.
    virtual void onMeasure(int32_t width, int32_t height) { (void)width, (void)height; }
};

}  // namespace nova
