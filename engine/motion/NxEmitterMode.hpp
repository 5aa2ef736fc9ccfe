#pragma once

#include <cstdint>

namespace nova {

/// How an emitter draws a launch velocity.
enum class NxEmitterMode : int32_t {
    /// x and y each from the emitter's `velocity` ranges.
    SQUARE = 0,
    /// A direction from `launchAngle` and a speed from `speed`.
    CIRCLE = 1,
};

}  // namespace nova
