#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct OggVorbis_File;

namespace aster {

/// The reference Vorbis decoder (vorbisfile) over an Ogg file in memory: one or two channels
/// of 16-bit frames, more channels mixed down to two. The one decoding of Ogg Vorbis, for the
/// whole decode of a sound and for each playback of a streamed one.
class VorbisFile {
public:
    /// The bytes must outlive it. Throws aster::Error ("Cannot decode sound: ...") when they
    /// are no Ogg Vorbis stream or its headers are damaged.
    explicit VorbisFile(std::span<const uint8_t> bytes);
    ~VorbisFile();
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    [[nodiscard]] int32_t sampleRate() const { return rate; }
    /// Channels of the frames `read` gives: one or two.
    [[nodiscard]] int32_t channels() const { return outputChannels; }
    /// The value of the first comment named `key` (any case), or "".
    [[nodiscard]] std::string comment(const std::string& key) const;

    /// Decodes up to `frames` frames on from where it is into `out`, interleaved. The number
    /// decoded; 0 at the end of the stream, -1 where its data is damaged.
    int64_t read(int16_t* out, int64_t frames);
    /// Moves to exactly `frame`; false where the stream's own positions cannot take it there
    /// (they may lie), leaving it anywhere.
    bool seek(int64_t frame);
    /// Back to the first frame; false when even that fails.
    bool rewind();

private:
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
    std::unique_ptr<OggVorbis_File> file;
    bool opened = false;
    int32_t rate = 0;
    int32_t sourceChannels = 0;
    int32_t outputChannels = 0;
};

}  // namespace aster
