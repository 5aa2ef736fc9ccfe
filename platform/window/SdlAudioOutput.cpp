/*
 * Plays the shared mixer through SDL. The constructor opens the default device with a stereo float
 * callback that asks the mixer for frames on SDL's audio thread. If the subsystem or the device
 * cannot open, it falls back to a clock-driven output instead, which only pump advances.
 */
#include "platform/window/SdlAudioOutput.hpp"

#include <SDL2/SDL.h>

#include <string>

#include "platform/app/Trace.hpp"
#include "platform/sound/Mixer.hpp"

namespace aster {

namespace {
void feed(void*, Uint8* stream, int length) {
    // Each stereo float frame is 8 bytes, so an 8192-byte buffer asks the mixer for 1024 frames.
    Mixer::shared().mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(float)));
}
}  // namespace

SdlAudioOutput::SdlAudioOutput(const Clock& clock) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioStarted = true;
        SDL_AudioSpec wanted{};
        wanted.freq = Mixer::kOutputRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = feed;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the device wants.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }
    // device stays 0 both when the subsystem failed to start and when the open failed.
    if (device == 0) {
        Trace::trace(std::string("No audio device, sound plays silently: ") + SDL_GetError());
        silent = std::make_unique<ClockDrivenOutput>(clock);
        return;
    }
    // SDL opens devices paused; the callback only starts once this unpauses it.
    SDL_PauseAudioDevice(device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device != 0) SDL_CloseAudioDevice(device);
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::pump() {
    if (silent) silent->pump();
}

}  // namespace aster
