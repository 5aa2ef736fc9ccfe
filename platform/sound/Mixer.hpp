#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/DecodedSound.hpp"
#include "platform/sound/SoundTransform.hpp"

namespace aster {

class OggStream;
class SoundChannel;

/// The one mixer every playing channel goes through. An output pulls stereo frames at
/// `kOutputRate` with `mix`, on any thread; completions and other sound events wait for
/// `deliverEvents`, which the back-end runs on the main thread between frames.
class Mixer {
public:
    static constexpr int32_t kOutputRate = 44100;
    /// The sum goes out through a soft limiter: samples up to this magnitude (-2.5 dBFS) pass
    /// unchanged...
    static constexpr float kLimiterThreshold = 0.75f;
    /// ...and louder ones bend smoothly towards this (-0.18 dBFS), which they never pass, so no
    /// sum of voices reaches full scale (1) or wraps, however many play at once.
    static constexpr float kLimiterCeiling = 0.98f;
    /// More simultaneous playbacks than this are refused.
    static constexpr std::size_t kMaxVoices = 64;

    /// One playback. Read and written only under `mutex()`.
    struct Voice {
        Voice();
        ~Voice();
        Voice(const Voice&) = delete;
        Voice& operator=(const Voice&) = delete;

        std::shared_ptr<const DecodedSound> data;
        /// A streamed sound's decoder, this playback's own.
        std::unique_ptr<OggStream> stream;
        /// In source frames, with a fraction when the rates differ or the pitch is not 1.
        double position = 0;
        double startFrame = 0;
        int32_t loopsLeft = 0;
        double volume = 1;
        double pan = 0;
        double pitch = 1;
        double leftPeak = 0;
        double rightPeak = 0;
        bool playing = true;
        std::weak_ptr<SoundChannel> channel;
    };

    [[nodiscard]] static Mixer& shared();

    /// A playing voice, or nullptr when `kMaxVoices` are playing.
    std::shared_ptr<Voice> start(std::shared_ptr<const DecodedSound> data, double startFrame, int32_t loops,
                                 const SoundTransform& transform, std::weak_ptr<SoundChannel> channel);
    /// Stops it without a completion event.
    void stop(const std::shared_ptr<Voice>& voice);
    /// Writes `frames` interleaved stereo frames into `out`, every playing voice summed and the
    /// sum limited.
    void mix(float* out, std::size_t frames);
    /// Main thread: "soundComplete" for each voice that ran out, then the posted work.
    void deliverEvents();
    /// Runs `work` at the next `deliverEvents`.
    void post(std::function<void()> work);
    /// Stops every voice and drops pending events (a back-end starting or ending).
    void reset();
    [[nodiscard]] std::size_t playingCount();

    [[nodiscard]] std::mutex& mutex() { return lock; }

private:
    void mixVoice(Voice& voice, float* out, std::size_t frames);

    std::mutex lock;
    std::vector<std::shared_ptr<Voice>> voices;
    std::vector<std::shared_ptr<Voice>> completed;
    std::vector<std::function<void()>> posted;
};

}  // namespace aster
