#include "platform/sound/OggStream.hpp"

#include <algorithm>
#include <cstring>

namespace aster {

OggStream::OggStream(std::shared_ptr<const DecodedSound> streamed)
    : sound(std::move(streamed)), vorbis(*sound->ogg) {
    window.resize(static_cast<std::size_t>(kWindowFrames * sound->channels));
}

OggStream::~OggStream() = default;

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
    if (vorbis.seek(frame)) return;
    // The stream's positions may not reach a frame that its decode does (they are not trusted):
    // decoding on from the start does.
    vorbis.rewind();
    for (int64_t skipped = 0; skipped < frame;) {
        const int64_t got = vorbis.read(window.data(), std::min(kWindowFrames, frame - skipped));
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
    if (room > 0) count += std::max<int64_t>(vorbis.read(window.data() + count * channels, room), 0);
    // The file decoded whole when it was read, so this is a failing seek: silence, not a stall.
    if (count < wanted) {
        std::fill(window.begin() + count * channels, window.begin() + wanted * channels, int16_t{0});
        count = wanted;
    }
}

}  // namespace aster
