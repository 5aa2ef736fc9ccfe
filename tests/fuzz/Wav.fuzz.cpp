// libFuzzer entry for WAV sounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/Error.hpp"
#include "platform/sound/SoundDecoder.hpp"

// Any decode failure thrown as aster::Error is an accepted refusal and ends the run quietly; any
// other exception escapes the entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<const aster::DecodedSound> sound;
    try {
        sound = aster::SoundDecoder::decode(std::span(data, size));
    } catch (const aster::Error&) {
        return 0;
    }
    // A decoded sound must have one or two channels, a positive rate and frames() × channels
    // samples (100 stereo frames need 200), or the details are printed and the run aborts.
    if (sound->channels < 1 || sound->channels > 2 || sound->sampleRate < 1 ||
        static_cast<int64_t>(sound->samples.size()) != sound->frames() * sound->channels) {
        std::fprintf(stderr, "a sound of %d channels at %d Hz with %zu samples for %lld frames\n", sound->channels,
                     sound->sampleRate, sound->samples.size(), static_cast<long long>(sound->frames()));
        std::abort();
    }
    return 0;
}
