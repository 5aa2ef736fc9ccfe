#pragma once

#include <memory>

#include "platform/events/EventDispatcher.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundTransform.hpp"

namespace aster {

/// One playback of a sound, made by `Sound::play`. Dispatches "soundComplete" on the main
/// thread, between frames, when the sound runs out (not when stopped).
class SoundChannel : public EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    /// Made by `Sound::play`, which gives it its voice.
    SoundChannel() = default;
    ~SoundChannel() override = default;

    /// Milliseconds into the sound; it stays where the playback stopped or ended.
    [[nodiscard]] double get_position() const;
    [[nodiscard]] SoundTransform get_soundTransform() const;
    /// Applied from the next mixed frame.
    void set_soundTransform(const SoundTransform& transform);
    /// The playback rate factor; 1 is the sound's own speed.
    [[nodiscard]] double get_pitch() const;
    void set_pitch(double pitch);
    /// The loudest sample of the last mixed block on each side, after volume and pan, 0 to 1.
    [[nodiscard]] double get_leftPeak() const;
    [[nodiscard]] double get_rightPeak() const;
    [[nodiscard]] bool isPlaying() const;
    void stop();

private:
    friend class Sound;

    std::shared_ptr<Mixer::Voice> voice;
};

}  // namespace aster
