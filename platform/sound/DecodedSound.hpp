#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace aster {

/// A whole sound as 16-bit samples, one or two channels interleaved, with its tags.
struct DecodedSound {
    [[nodiscard]] int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    /// Whole milliseconds, rounded down, so a playback position can always reach it.
    [[nodiscard]] double lengthMs() const;

    int32_t sampleRate = 0;
    int32_t channels = 0;
    std::vector<int16_t> samples;
    /// From the file's comments, where it has them.
    std::string title;
    std::string artist;
};

}  // namespace aster
