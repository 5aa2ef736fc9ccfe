#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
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

    /// Each block as it is mixed: `frames` interleaved stereo frames, what a device would have
    /// played. Tests listen here; an empty listener stops it.
    using BlockListener = std::function<void(const float* samples, std::size_t frames)>;
    void setBlockListener(BlockListener listener) { blockListener = std::move(listener); }

private:
    const Clock& clock;
    BlockListener blockListener;
    int64_t startMs;
    int64_t mixedFrames = 0;
    std::vector<float> scratch;
};

}  // namespace aster
