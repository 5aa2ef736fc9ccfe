/*
 * Sums every playing voice into interleaved stereo floats, keeping the voice list, finished voices
 * and posted work behind one mutex. start cleans up a playback's inputs and appends a Voice. mix
 * may run on any thread: it runs mixVoice per voice, moves voices that ran out to completed, and
 * limits the sum. deliverEvents, on the main thread, takes completed and posted out under the lock
 * and acts on them after releasing it. stop and reset remove voices without queuing completions.
 */
#include "platform/sound/Mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/events/Event.hpp"
#include "platform/sound/OggStream.hpp"
#include "platform/sound/SoundChannel.hpp"

namespace aster {

namespace {
constexpr float kSampleScale = 1.0f / 32768.0f;

// Values that cannot be played are made harmless: nothing may make the mix NaN or stall a voice.
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// Above the threshold a tanh knee: it leaves the threshold with slope 1, so the bend has no
// corner, and only approaches the ceiling. A hard clip would square the tops of every loud sum.
float limit(float sample) {
    const float magnitude = std::fabs(sample);
    if (!(magnitude > Mixer::kLimiterThreshold)) return sample;
    constexpr float room = Mixer::kLimiterCeiling - Mixer::kLimiterThreshold;
    // With threshold 0.75 and ceiling 0.98, room is 0.23, so an input of 0.9 comes out as 0.75 +
    // 0.23 * tanh(0.652), about 0.882.
    const float bent = Mixer::kLimiterThreshold + room * std::tanh((magnitude - Mixer::kLimiterThreshold) / room);
    // The min keeps float rounding from passing the ceiling; copysign restores the sign that fabs
    // removed.
    return std::copysign(std::min(bent, Mixer::kLimiterCeiling), sample);
}
}  // namespace

Mixer::Voice::Voice() = default;
Mixer::Voice::~Voice() = default;

Mixer& Mixer::shared() {
    static Mixer instance;
    return instance;
}

std::shared_ptr<Mixer::Voice> Mixer::start(std::shared_ptr<const DecodedSound> data, double startFrame, int32_t loops,
                                           const SoundTransform& transform, std::weak_ptr<SoundChannel> channel) {
    // The voice is built before the lock is taken, so setting up a stream's decoder does not hold
    // up mix; a refused voice is simply dropped.
    auto voice = std::make_shared<Voice>();
    if (data->streamed()) voice->stream = std::make_unique<OggStream>(data);
    voice->data = std::move(data);
    voice->startFrame = std::max(finiteOr(startFrame, 0), 0.0);
    voice->position = voice->startFrame;
    voice->loopsLeft = std::max(loops, 0);
    voice->volume = std::max(finiteOr(transform.volume, 0), 0.0);
    voice->pan = std::clamp(finiteOr(transform.pan, 0), -1.0, 1.0);
    voice->channel = std::move(channel);
    std::lock_guard<std::mutex> guard(lock);
    if (voices.size() >= kMaxVoices) return nullptr;
    voices.push_back(voice);
    return voice;
}

void Mixer::stop(const std::shared_ptr<Voice>& voice) {
    std::lock_guard<std::mutex> guard(lock);
    voice->playing = false;
    // Removes by identity and never queues the voice in completed, so no completion event follows;
    // clearing playing lets the channel report it stopped.
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
}

void Mixer::mix(float* out, std::size_t frames) {
    // Zeroed first because mixVoice adds into out, and a voice that ends mid-block leaves the rest
    // of the block untouched.
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard<std::mutex> guard(lock);
    for (std::size_t i = 0; i < voices.size();) {
        Voice& voice = *voices[i];
        mixVoice(voice, out, frames);
        if (voice.playing) {
            ++i;
            continue;
        }
        // The voice stays alive in completed until deliverEvents; i is not advanced because the
        // erase shifts the next voice into slot i.
        completed.push_back(std::move(voices[i]));
        voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = limit(out[i]);
}

void Mixer::mixVoice(Voice& voice, float* out, std::size_t frames) {
    const DecodedSound& data = *voice.data;
    const int64_t length = data.frames();
    const std::size_t stride = static_cast<std::size_t>(data.channels);
    const std::size_t right = data.channels == 2 ? 1 : 0;
    // The pitch is read from the voice every block, so a non-finite pitch set through the channel
    // plays at 1 and any other is held to [1/64, 64].
    const double pitch = std::clamp(finiteOr(voice.pitch, 1), 1.0 / 64, 64.0);
    // Source frames per output frame: a 22050 Hz sound at pitch 1 steps 0.5, so each source frame
    // feeds two output frames.
    const double step = static_cast<double>(data.sampleRate) / kOutputRate * pitch;
    // Pan only lowers the far side: pan 0.5 gives the left half gain and the right full gain, and
    // the scale maps the 16-bit samples onto [-1, 1).
    const float leftGain = static_cast<float>(voice.volume * std::min(1.0, 1 - voice.pan)) * kSampleScale;
    const float rightGain = static_cast<float>(voice.volume * std::min(1.0, 1 + voice.pan)) * kSampleScale;
    // Frames from `at` on: the rest of a whole sound, a window of a streamed one (two at least,
    // unless one is left, for the interpolation).
    const auto source = [&](int64_t at, int64_t& available) -> const int16_t* {
        if (voice.stream) return voice.stream->frames(at, available);
        available = length - at;
        return data.samples.data() + static_cast<std::size_t>(at) * stride;
    };
    float leftPeak = 0;
    float rightPeak = 0;
    std::size_t i = 0;
    int64_t available = 0;
    for (;;) {
        // Checked also after the last frame: a sound ends in the block that plays its last sample.
        if (voice.position >= static_cast<double>(length)) {
            // A start frame at or past the end would loop without ever advancing, so it ends the
            // voice instead.
            if (voice.loopsLeft <= 0 || voice.startFrame >= static_cast<double>(length)) {
                voice.position = static_cast<double>(length);
                voice.playing = false;
                break;
            }
            --voice.loopsLeft;
            voice.position = voice.startFrame;
        }
        if (i >= frames) break;
        if (step == 1.0 && voice.position == std::floor(voice.position)) {
            // Same rate, whole position: a straight copy, the common case for music.
            const auto at = static_cast<int64_t>(voice.position);
            const int16_t* s = source(at, available);
            // The copy is bounded by both the room left in the block and the frames the source
            // reports as contiguous, so a streamed window is never read past its end.
            const auto count =
                static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(frames - i), available));
            float* o = out + i * 2;
            for (std::size_t k = 0; k < count; ++k, s += stride, o += 2) {
                const float l = s[0] * leftGain;
                const float r = s[right] * rightGain;
                o[0] += l;
                o[1] += r;
                leftPeak = std::max(leftPeak, std::fabs(l));
                rightPeak = std::max(rightPeak, std::fabs(r));
            }
            voice.position += static_cast<double>(count);
            i += count;
            continue;
        }
        const auto at = static_cast<int64_t>(voice.position);
        // A position of 10.25 reads frames 10 and 11 and takes the value a quarter of the way from
        // the first to the second.
        const auto frac = static_cast<float>(voice.position - static_cast<double>(at));
        const int16_t* a = source(at, available);
        // With only one frame left, b repeats a, so the interpolation reads nothing past the
        // sound's end.
        const int16_t* b = available > 1 ? a + stride : a;
        const float l = (a[0] + (b[0] - a[0]) * frac) * leftGain;
        const float r = (a[right] + (b[right] - a[right]) * frac) * rightGain;
        out[i * 2] += l;
        out[i * 2 + 1] += r;
        leftPeak = std::max(leftPeak, std::fabs(l));
        rightPeak = std::max(rightPeak, std::fabs(r));
        voice.position += step;
        ++i;
    }
    // Clamped because volumes above 1 can push a side's peak past 1.
    voice.leftPeak = std::min(leftPeak, 1.0f);
    voice.rightPeak = std::min(rightPeak, 1.0f);
}

void Mixer::deliverEvents() {
    std::vector<std::shared_ptr<Voice>> ended;
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Swapped out under the lock and handled after it is released, because a handler that
        // plays or stops a sound takes the same non-recursive mutex.
        ended.swap(completed);
        work.swap(posted);
    }
    for (const auto& voice : ended) {
        // A channel already destroyed gets no event; its voice is released along with ended.
        if (auto channel = voice->channel.lock()) {
            Event event(SoundChannel::SOUND_COMPLETE);
            channel->dispatchEvent(event);
        }
    }
    for (auto& task : work) task();
}

void Mixer::post(std::function<void()> work) {
    std::lock_guard<std::mutex> guard(lock);
    posted.push_back(std::move(work));
}

void Mixer::reset() {
    std::lock_guard<std::mutex> guard(lock);
    // Marks each voice stopped so that channels still holding one report it; no completion is
    // queued for these voices.
    for (auto& voice : voices) voice->playing = false;
    voices.clear();
    completed.clear();
    posted.clear();
}

std::size_t Mixer::playingCount() {
    std::lock_guard<std::mutex> guard(lock);
    return voices.size();
}

}  // namespace aster
