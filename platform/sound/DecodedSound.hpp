#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace aster {

/// A sound ready to play, one or two channels, with its tags: either whole as 16-bit samples,
/// interleaved, or (a long Ogg sound) its file, which each playback decodes as it goes.
struct DecodedSound {
    [[nodiscard]] int64_t frames() const { return frameCount; }
    [[nodiscard]] bool streamed() const { return ogg != nullptr; }
    /// Whole milliseconds, rounded down, so a playback position can always reach it.
    [[nodiscard]] double lengthMs() const;

    int32_t sampleRate = 0;
    int32_t channels = 0;
    int64_t frameCount = 0;
    /// Empty when streamed.
    std::vector<int16_t> samples;
    /// The Ogg Vorbis file of a streamed sound, checked to decode whole to `frameCount` frames.
    std::shared_ptr<const std::vector<uint8_t>> ogg;
    /// From the file's comments, where it has them.
    std::string title;
    std::string artist;
};

}  // namespace aster
