// libFuzzer entry for Ogg Vorbis sounds: decoded whole, and when longer than half a second
// (streamed) played through its own decoder with a jump back, as a playback does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/Error.hpp"
#include "platform/sound/OggStream.hpp"
#include "platform/sound/SoundDecoder.hpp"

namespace {
[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<const aster::DecodedSound> sound;
    try {
        sound = aster::SoundDecoder::decodeOgg(std::span(data, size), 0.5);
    } catch (const aster::Error&) {
        return 0;
    }
    if (sound->channels < 1 || sound->channels > 2 || sound->sampleRate < 1) finding("a sound of no playable format");
    if (sound->frames() * sound->channels > aster::SoundDecoder::kMaxSamples) finding("a sound above the hour");
    if (!sound->streamed()) {
        if (static_cast<int64_t>(sound->samples.size()) != sound->frames() * sound->channels)
            finding("held samples are not its frames");
        return 0;
    }
    if (!sound->samples.empty()) finding("a streamed sound holds samples");
    aster::OggStream stream(sound);
    const int64_t length = sound->frames();
    // Through to the end, then back to a frame in the middle.
    for (int64_t at : {int64_t{0}, length / 3, length - 1, length / 2}) {
        for (int64_t read = 0; at < length && read < 3 * aster::OggStream::kWindowFrames;) {
            int64_t available = 0;
            const int16_t* frames = stream.frames(at, available);
            if (!frames || available < std::min<int64_t>(2, length - at) || at + available > length)
                finding("a streamed read outside the sound");
            read += available;
            at += available;
        }
    }
    return 0;
}
