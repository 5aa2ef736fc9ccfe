#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/motion/NxEase.hpp"

namespace nova {

class NxTween;

/// Called with the tween it belongs to.
using TweenCallback = std::function<void(NxTween&)>;

/// How a tween runs; every field may be left out. Read once, when the tween is made; a record
/// without a type gets ONESHOT written into it.
struct TweenOptions {
    /// NxTween::PERSIST, LOOPING, PINGPONG or ONESHOT, optionally with BACKWARD.
    std::optional<int32_t> type;
    NxEaseFunction ease;
    /// Once per pass, when the pass begins to run after its delay.
    TweenCallback onStart;
    /// After every update that does not end the pass.
    TweenCallback onUpdate;
    /// At the end of every pass.
    TweenCallback onComplete;
    /// Seconds before the first pass; the absolute value is used.
    std::optional<double> startDelay;
    /// Seconds before each later pass; the absolute value is used.
    std::optional<double> loopDelay;
};

}  // namespace nova
