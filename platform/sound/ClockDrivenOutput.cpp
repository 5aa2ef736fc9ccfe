/*
 * Pulls mixed audio from the shared Mixer in step with a Clock instead of a device, handing each
 * block to an optional listener and otherwise discarding it.
 */
#include "platform/sound/ClockDrivenOutput.hpp"

#include <algorithm>

#include "platform/app/Clock.hpp"
#include "platform/sound/Mixer.hpp"

namespace aster {

namespace {
constexpr int64_t kBlockFrames = 1024;
}  // namespace

ClockDrivenOutput::ClockDrivenOutput(const Clock& clock)
    : clock(clock), startMs(clock.getTimer()), scratch(static_cast<std::size_t>(kBlockFrames) * 2) {}

void ClockDrivenOutput::pump() {
    // Counted from the start, so rounding never drifts: 1.5 s is always 66150 frames.
    const int64_t target = (static_cast<int64_t>(clock.getTimer()) - startMs) * Mixer::kOutputRate / 1000;
    while (mixedFrames < target) {
        // Blocks are capped at kBlockFrames because scratch holds that many stereo frames, so
        // 66150 due frames go out as 64 full blocks and one of 614.
        const int64_t frames = std::min(kBlockFrames, target - mixedFrames);
        Mixer::shared().mix(scratch.data(), static_cast<std::size_t>(frames));
        if (blockListener) blockListener(scratch.data(), static_cast<std::size_t>(frames));
        mixedFrames += frames;
    }
}

}  // namespace aster
