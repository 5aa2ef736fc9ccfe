/*
 * Reads and writes a channel's mixer voice under the mixer's mutex, since mix may update the same
 * fields on another thread.
 */
#include "platform/sound/SoundChannel.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace aster {

namespace {
std::unique_lock<std::mutex> locked() { return std::unique_lock<std::mutex>(Mixer::shared().mutex()); }
}  // namespace

double SoundChannel::get_position() const {
    const auto guard = locked();
    const int32_t rate = voice->data->sampleRate;
    // Source frames over the sample rate: frame 66150 of a 44100 Hz sound reads as 1500 ms.
    return rate > 0 ? voice->position * 1000.0 / rate : 0;
}

SoundTransform SoundChannel::get_soundTransform() const {
    const auto guard = locked();
    return SoundTransform(voice->volume, voice->pan);
}

void SoundChannel::set_soundTransform(const SoundTransform& transform) {
    const auto guard = locked();
    // Negative or non-finite volumes become 0, a non-finite pan becomes 0, and other pans are held
    // to [-1, 1].
    voice->volume = std::isfinite(transform.volume) && transform.volume > 0 ? transform.volume : 0;
    voice->pan = std::isfinite(transform.pan) ? std::clamp(transform.pan, -1.0, 1.0) : 0;
}

double SoundChannel::get_pitch() const {
    const auto guard = locked();
    return voice->pitch;
}

void SoundChannel::set_pitch(double pitch) {
    const auto guard = locked();
    // Stored as given; when mixVoice reads it, a non-finite pitch plays as 1 and any other is
    // clamped to [1/64, 64].
    voice->pitch = pitch;
}

double SoundChannel::get_leftPeak() const {
    const auto guard = locked();
    return voice->leftPeak;
}

double SoundChannel::get_rightPeak() const {
    const auto guard = locked();
    return voice->rightPeak;
}

bool SoundChannel::isPlaying() const {
    const auto guard = locked();
    return voice->playing;
}

void SoundChannel::stop() { Mixer::shared().stop(voice); }

}  // namespace aster
