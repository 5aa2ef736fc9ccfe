#pragma once

#include <cstdint>
#include <memory>

#include "platform/sound/ClockDrivenOutput.hpp"

namespace aster {

class Clock;

/// The mixer played through the default audio device (44.1 kHz stereo), fed from SDL's audio
/// thread. Where no device opens, the mixer still advances with the clock, silently, so sound
/// positions and completions go on as if heard.
class SdlAudioOutput {
public:
    explicit SdlAudioOutput(const Clock& clock);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    /// Main thread, once per frame: the silent output catches up with the clock.
    void pump();
    [[nodiscard]] bool hasDevice() const { return device != 0; }

private:
    uint32_t device = 0;
    bool audioStarted = false;
    std::unique_ptr<ClockDrivenOutput> silent;
};

}  // namespace aster
