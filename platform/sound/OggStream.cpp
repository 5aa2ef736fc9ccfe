#include "platform/sound/OggStream.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Error.hpp"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace aster {

OggStream::OggStream(std::shared_ptr<const DecodedSound> streamed) : sound(std::move(streamed)) {
    const std::vector<uint8_t>& bytes = *sound->ogg;
    int error = 0;
    vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) throw Error("Cannot stream sound: decoder error " + std::to_string(error));
    window.resize(static_cast<std::size_t>(kWindowFrames * sound->channels));
}

OggStream::~OggStream() {
    stb_vorbis_close(vorbis);
}

const int16_t* OggStream::frames(int64_t frame, int64_t& available) {
    const int64_t wanted = std::min<int64_t>(2, sound->frames() - frame);
    if (frame < first || frame > first + count) seek(frame);
    if (frame + wanted > first + count) fill(frame, wanted);
    available = first + count - frame;
    return window.data() + (frame - first) * sound->channels;
}

void OggStream::seek(int64_t frame) {
    first = frame;
    count = 0;
    if (stb_vorbis_seek(vorbis, static_cast<unsigned>(frame))) return;
    // Decoding on from the start reaches any frame the whole decode did.
    stb_vorbis_seek_start(vorbis);
    const int channels = sound->channels;
    for (int64_t skipped = 0; skipped < frame;) {
        const int64_t step = std::min(kWindowFrames, frame - skipped);
        const int got = stb_vorbis_get_samples_short_interleaved(vorbis, channels, window.data(),
                                                                 static_cast<int>(step * channels));
        if (got <= 0) break;
        skipped += got;
    }
}

void OggStream::fill(int64_t frame, int64_t wanted) {
    const int channels = sound->channels;
    // What is left from `frame` on moves to the front; the decoder carries on after it.
    const int64_t kept = first + count - frame;
    std::memmove(window.data(), window.data() + (frame - first) * channels,
                 static_cast<std::size_t>(kept * channels) * sizeof(int16_t));
    first = frame;
    count = kept;
    const int64_t room = std::min(kWindowFrames, sound->frames() - first) - count;
    if (room > 0) {
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis, channels, window.data() + count * channels, static_cast<int>(room * channels));
        count += std::max(got, 0);
    }
    // The file decoded whole when it was read, so this is a failing seek: silence, not a stall.
    if (count < wanted) {
        std::fill(window.begin() + count * channels, window.begin() + wanted * channels, int16_t{0});
        count = wanted;
    }
}

}  // namespace aster
