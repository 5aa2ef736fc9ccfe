#pragma once

#include <cstdint>
#include <vector>

namespace aster {

class Clock;

/// Mixes as much sound as the clock says has passed, on the calling thread, into nothing: the
/// headless back-end's output (test time), and the window's when no audio device opens.
class ClockDrivenOutput {
public:
    /// Starts at the clock's current time.
    explicit ClockDrivenOutput(const Clock& clock);

    /// Mixes up to the clock's current time.
    void pump();

private:
    const Clock& clock;
    int64_t startMs;
    int64_t mixedFrames = 0;
    std::vector<float> scratch;
};

}  // namespace aster
