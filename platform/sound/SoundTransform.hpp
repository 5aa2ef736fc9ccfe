#pragma once

namespace aster {

/// Loudness and balance of one playback: volume 0 is silent, 1 full; pan -1 is left only, 0 both
/// sides at full, 1 right only.
struct SoundTransform {
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}

    friend bool operator==(const SoundTransform&, const SoundTransform&) = default;

    double volume;
    double pan;
};

}  // namespace aster
