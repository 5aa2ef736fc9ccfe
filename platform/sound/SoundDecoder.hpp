#pragma once

#include <cstdint>
#include <memory>
#include <span>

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

    [[nodiscard]] static std::shared_ptr<const DecodedSound> decode(std::span<const uint8_t> bytes);
    [[nodiscard]] static std::shared_ptr<const DecodedSound> decodeWav(std::span<const uint8_t> bytes);
    [[nodiscard]] static std::shared_ptr<const DecodedSound> decodeOgg(
        std::span<const uint8_t> bytes, double streamAboveSeconds = kStreamAboveSeconds);
};

}  // namespace aster
