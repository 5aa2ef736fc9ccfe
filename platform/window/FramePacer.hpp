#pragma once

#include "platform/app/Clock.hpp"

namespace aster {

/// Spaces frames 1000 / frameRate milliseconds apart on a millisecond clock, without the drift
/// that rounding each interval would add up to.
class FramePacer {
public:
    /// The schedule starts at the clock's current reading.
    explicit FramePacer(const Clock& clock);
    FramePacer(const Clock&&) = delete;

    /// Call when a frame is done: the milliseconds to wait before the next one starts at this
    /// rate (which may differ from the last frame's). A frame that overran by more than an
    /// interval moves the schedule on rather than causing a burst of catch-up frames. The rate
    /// must be positive and finite.
    [[nodiscard]] int delayAfterFrame(double frameRate);

private:
    const Clock& clock;
    int lastReading;
    /// Both on one scale: milliseconds since construction.
    double now = 0;
    double due = 0;
};

}  // namespace aster
