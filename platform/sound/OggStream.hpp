#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/DecodedSound.hpp"
#include "platform/sound/VorbisFile.hpp"

namespace aster {

/// One playback's decoder of a streamed sound: a window of decoded frames that moves on as the
/// playback reads, and seeks when it jumps (a start position, a loop).
class OggStream {
public:
    /// Frames decoded at a time.
    static constexpr int64_t kWindowFrames = 4096;

    /// The sound must be streamed. Throws aster::Error if its file cannot be opened.
    explicit OggStream(std::shared_ptr<const DecodedSound> sound);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    /// Interleaved frames from `frame` (below the sound's length) on, `available` of them: at
    /// least two, or the one left. Valid until the next call.
    const int16_t* frames(int64_t frame, int64_t& available);

private:
    void seek(int64_t frame);
    void fill(int64_t frame, int64_t wanted);

    std::shared_ptr<const DecodedSound> sound;
    VorbisFile vorbis;
    std::vector<int16_t> window;
    /// The window holds frames [first, first + count); the decoder is at first + count.
    int64_t first = 0;
    int64_t count = 0;
};

}  // namespace aster
