#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sound/DecodedSound.hpp"

namespace aster {

/// Ogg Vorbis and PCM WAV (8, 16, 24 and 32-bit integer, 32-bit float; one or two channels)
/// into 16-bit samples. Anything else, and any file cut short or damaged, throws aster::Error
/// saying why; nothing half-decoded comes back.
class SoundDecoder {
public:
    /// The most samples one sound may decode to: an hour of 48 kHz stereo.
    static constexpr int64_t kMaxSamples = int64_t{48000} * 2 * 3600;
    /// Ogg sounds that decode to more than this (music) are streamed: decoded once to be
    /// checked and measured, then kept as their file, as a few minutes of samples would take
    /// tens of MB.
    static constexpr double kStreamAboveSeconds = 20;
    /// The most samples an Ogg sound is held as, whatever the limit above: 20 s of 48 kHz
    /// stereo, under 4 MB. Longer ones are streamed.
    static constexpr int64_t kMaxHeldSamples = int64_t{48000} * 2 * 20;

    /// A file's bytes held in memory, shared.
    using File = std::shared_ptr<const std::vector<uint8_t>>;

    [[nodiscard]] static std::shared_ptr<const DecodedSound> decode(std::span<const uint8_t> bytes);
    /// The same for a file already held (a library's preloaded bytes): a streamed sound keeps
    /// `file` itself rather than a copy of it.
    [[nodiscard]] static std::shared_ptr<const DecodedSound> decode(File file);
    [[nodiscard]] static std::shared_ptr<const DecodedSound> decodeWav(std::span<const uint8_t> bytes);
    /// `file`, when given, holds `bytes`: a streamed sound keeps it instead of a copy.
    [[nodiscard]] static std::shared_ptr<const DecodedSound> decodeOgg(
        std::span<const uint8_t> bytes, double streamAboveSeconds = kStreamAboveSeconds, File file = nullptr);
};

}  // namespace aster
