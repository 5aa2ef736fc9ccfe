/*
 * Keeps a schedule in fractional milliseconds: each call adds one interval to the due time and
 * returns the whole milliseconds still left until it, so rounding never builds up from frame to
 * frame.
 */
#include "platform/window/FramePacer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/Error.hpp"

namespace aster {

FramePacer::FramePacer(const Clock& clock) : clock(clock), lastReading(clock.getTimer()) {}

int FramePacer::delayAfterFrame(double frameRate) {
    if (!std::isfinite(frameRate) || frameRate <= 0) {
        throw Error("FramePacer: " + std::to_string(frameRate) + " is not a positive frame rate");
    }
    const int reading = clock.getTimer();
    // The timer wraps after 24.8 days; the difference of two readings stays right across it.
    now += static_cast<uint32_t>(reading) - static_cast<uint32_t>(lastReading);
    lastReading = reading;
    const double interval = 1000.0 / frameRate;
    due += interval;
    // At 50 fps (a 20 ms interval), a frame ending at 100 ms against a due time of 20 moves due to
    // 100 and returns 0.
    if (now - due > interval) due = now;
    if (due <= now) return 0;
    return static_cast<int>(std::lround(std::min(due - now, static_cast<double>(std::numeric_limits<int>::max()))));
}

}  // namespace aster
