/*
 * Tests decoding and playback of sounds on a headless back-end. SoundDecoder is checked against
 * fixture WAV and Ogg files: rates, channels, lengths, tags, refusal of damaged input with a
 * reason, the choice between holding and streaming, and mixing down to two channels. The SoundTest
 * fixture drives a HeadlessBackend: advance moves playback on by milliseconds, and events reach
 * listeners only on frame. This lets tests check position, completion, loops, peaks, the voice
 * limit, the soft limiter and loading. SoundAssetsTest registers a library so that
 * Assets::getSound can be tested for lookup, caching and traced failures.
 */
#include "platform/sound/Sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/app/FileSystem.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/events/Event.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundChannel.hpp"
#include "platform/sound/SoundDecoder.hpp"
#include "platform/sound/SoundTransform.hpp"

namespace aster {
namespace {

const std::string kSounds = std::string(NOVA_TEST_DATA) + "/sounds/";

// Copies the string that readText returns into a byte vector, one char per byte.
std::vector<uint8_t> fixture(const std::string& name) {
    const std::string text = FileSystem::readText(kSounds + name);
    return {text.begin(), text.end()};
}

TEST(SoundDecoder, ReadsTheFixtures) {
    struct Case {
        const char* file;
        int32_t rate, channels;
        double lengthMs;
        const char* title;
        const char* artist;
    };
    // lengthMs is frames over rate; for example, 500 ms at 22050 Hz is 11025 frames.
    const Case cases[] = {
        {"tone-22050-mono-8bit.wav", 22050, 1, 500, "", ""},
        {"tone-44100-stereo-16bit.wav", 44100, 2, 100, "", ""},
        {"ten-seconds.ogg", 22050, 1, 10000, "Ten Seconds", "Fixture Band"},
        {"stereo-44100.ogg", 44100, 2, 1000, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto sound = SoundDecoder::decode(fixture(c.file));
        EXPECT_EQ(sound->sampleRate, c.rate);
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_EQ(sound->lengthMs(), c.lengthMs);
        EXPECT_EQ(sound->title, c.title);
        EXPECT_EQ(sound->artist, c.artist);
    }
}

TEST(SoundDecoder, EightBitSamplesAreCentredAndWidened) {
    const auto sound = SoundDecoder::decode(fixture("tone-22050-mono-8bit.wav"));
    // Sample 12 is read below, so at least 13 samples must exist before indexing.
    ASSERT_GT(sound->samples.size(), 13u);
    EXPECT_EQ(sound->samples[0], 0) << "128 is silence";
    // A 440 Hz tone at half amplitude peaks near the twelfth sample at 22050 Hz.
    EXPECT_NEAR(sound->samples[12] / 32768.0, 0.5, 0.02);
}

TEST(SoundDecoder, DamagedFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The length is given explicitly because the literal contains zero bytes, and the string would
    // otherwise end at the first one.
    const std::string riffHeaderOnly("RIFF\x24\x00\x00\x00WAVE", 12);
    // garbage.ogg expects an empty reason, which find matches at position 0, so any Error passes
    // for that row. Every other row needs its phrase somewhere in the message.
    const Case cases[] = {
        {"Ogg cut in half", fixture("truncated.ogg"), "cut short"},
        {"WAV cut in half", fixture("truncated.wav"), "cut short"},
        {"Ogg pages of garbage", fixture("garbage.ogg"), ""},
        {"nothing", {}, "neither Ogg Vorbis nor WAV"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither Ogg Vorbis nor WAV"},
        {"WAV without chunks", {riffHeaderOnly.begin(), riffHeaderOnly.end()}, "without a format chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)SoundDecoder::decode(c.bytes);
            // This line is reached only if decode returned, which counts as a failure for every
            // row here.
            ADD_FAILURE() << "decoded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(SoundDecoder, EveryCutOfAnOggFileIsRefusedOrPlayable) {
    const auto whole = fixture("stereo-44100.ogg");
    // Cuts go from empty upward in 97-byte steps. Each one is shorter than the whole file and must
    // throw Error.
    for (std::size_t size = 0; size < whole.size(); size += 97) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW((void)SoundDecoder::decode(cut), Error);
    }
    std::vector<uint8_t> flipped = whole;
    // XOR at every 211th byte from offset 200 damages the file in many places but keeps its
    // length, and the first 200 bytes stay intact.
    for (std::size_t at = 200; at < flipped.size(); at += 211) flipped[at] ^= 0x5A;
    try {
        (void)SoundDecoder::decode(flipped);
    } catch (const Error&) {
        // Refusing is fine; crashing or reading out of bounds is not.
    }
}

// Whether a sound is held as samples or streamed from its file follows what it decodes to;
// the length its last page claims is not believed, and no sound is held past the bound.
TEST(SoundDecoder, AnOggSoundIsHeldOrStreamedByWhatItDecodesToNotWhatItClaims) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    struct Case {
        const char* file;
        double streamAboveSeconds;
        double lengthMs;
        bool streamed;
    };
    // This fixture claims one second but decodes to thirty. With the default limit and with 29.5 s
    // it must stream; with kNever it is held. The last row must stream even under kNever, because
    // holding its samples would pass kMaxHeldSamples.
    const Case cases[] = {
        {"claims-one-second.ogg", SoundDecoder::kStreamAboveSeconds, 30000, true},
        {"claims-one-second.ogg", kNever, 30000, false},
        {"claims-one-second.ogg", 29.5, 30000, true},
        // Ten minutes of 44.1 kHz stereo in 31 KB: above what any sound may hold.
        {"silence-claims-one-second.ogg", kNever, 600000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " above " + std::to_string(c.streamAboveSeconds));
        const auto sound = SoundDecoder::decodeOgg(fixture(c.file), c.streamAboveSeconds);
        EXPECT_NEAR(sound->lengthMs(), c.lengthMs, 50);
        EXPECT_EQ(sound->streamed(), c.streamed);
        EXPECT_EQ(sound->samples.empty(), c.streamed);
        // In every case, the held samples never exceed kMaxHeldSamples.
        EXPECT_LE(static_cast<int64_t>(sound->samples.size()), SoundDecoder::kMaxHeldSamples);
    }
}

// Vorbis orders three channels left, centre, right: the centre plays on both sides.
TEST(SoundDecoder, MoreChannelsAreMixedDownToTwo) {
    const auto sound = SoundDecoder::decode(fixture("three-channels.ogg"));
    ASSERT_EQ(sound->channels, 2);
    // The windows measured below, 500 to 3500 and 4500 to 7500, keep 500 frames clear of both ends
    // and of frame 4000 between them.
    ASSERT_EQ(sound->frames(), 8000);
    // The root mean square of each side over a stretch of frames.
    const auto level = [&](int64_t from, int64_t to, int side) {
        double sum = 0;
        for (int64_t i = from; i < to; ++i) {
            const double v = sound->samples[static_cast<std::size_t>(i * 2 + side)] / 32768.0;
            sum += v * v;
        }
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    // 0.4 / √2 ≈ 0.283 is the RMS of a sine wave peaking at 0.4. The centre channel is expected at
    // that full level on both sides, not split between them.
    const double tone = 0.4 / std::sqrt(2.0);
    EXPECT_NEAR(level(500, 3500, 0), tone, 0.03) << "the left channel, on the left";
    EXPECT_LT(level(500, 3500, 1), 0.03) << "and not on the right";
    EXPECT_NEAR(level(4500, 7500, 0), tone, 0.03) << "the centre, on the left";
    EXPECT_NEAR(level(4500, 7500, 1), tone, 0.03) << "and on the right";
}

TEST(SoundDecoder, HostileAndDamagedFilesAreRefusedNamingTheFile) {
    struct Case {
        const char* file;
        const char* reason;
    };
    // These go through Sound::fromFile, so the message must be exactly the quoted path, then
    // "Cannot decode sound: ", then the reason. Here garbage.ogg is reported as cut short.
    const Case cases[] = {
        {"huge-comment.ogg", "a damaged Ogg Vorbis header"},
        {"garbage.ogg", "the file is cut short"},
        {"truncated.ogg", "the file is cut short"},
        {"truncated.wav", "the file is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kSounds + c.file;
        try {
            (void)Sound::fromFile(path);
            ADD_FAILURE() << "decoded";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + path + "\": Cannot decode sound: " + c.reason);
        }
    }
}

/// A headless back-end: the mixer moves with its clock.
class SoundTest : public ::testing::Test {
protected:
    std::shared_ptr<Sound> load(const std::string& name) { return Sound::fromFile(kSounds + name); }
    /// Counts "soundComplete" events of the channel.
    void countCompletions(const std::shared_ptr<SoundChannel>& channel) {
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, [this](Event&) { ++completions; });
    }

    // The fixture constructs it, so each test starts with a fresh clock; completions reach
    // listeners only when frame is called.
    HeadlessBackend backend;
    int completions = 0;
};

TEST_F(SoundTest, PositionFollowsTheClock) {
    struct Case {
        const char* name;
        const char* file;
        double start;
        int32_t loops;
        double pitch;
        double expected;
    };
    // After 1500 ms the position is start + 1500 × pitch: 2000 + 1500 = 3500, 1500 × 2 = 3000 and
    // 1500 × 0.5 = 750. The one-second sound looped once plays 1000 ms and restarts, so it ends at
    // 500.
    const Case cases[] = {
        {"from the start", "ten-seconds.ogg", 0, 0, 1, 1500},
        {"from two seconds", "ten-seconds.ogg", 2000, 0, 1, 3500},
        {"at twice the speed", "ten-seconds.ogg", 0, 0, 2, 3000},
        {"at half the speed", "ten-seconds.ogg", 0, 0, 0.5, 750},
        {"a one-second sound at the output rate, looped once", "stereo-44100.ogg", 0, 1, 1, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto channel = load(c.file)->play(c.start, c.loops);
        ASSERT_NE(channel, nullptr);
        channel->set_pitch(c.pitch);
        // Three steps of 500 ms carry the position across several mixing calls instead of one.
        for (int i = 0; i < 3; ++i) backend.advance(500);
        EXPECT_DOUBLE_EQ(channel->get_position(), c.expected);
        // The channel is stopped so that its voice does not keep playing through the next case.
        channel->stop();
    }
}

TEST_F(SoundTest, CompletionArrivesBetweenFramesAfterTheLastSample) {
    // This fixture lasts 500 ms, as the decoder table shows.
    auto channel = load("tone-22050-mono-8bit.wav")->play();
    countCompletions(channel);
    // After 499 ms one millisecond of sound remains, so a frame brings no completion yet.
    backend.advance(499);
    backend.frame();
    EXPECT_EQ(completions, 0);
    backend.advance(1);
    EXPECT_EQ(completions, 0) << "never from the mixing itself";
    // The mix has passed the last sample, so the channel has already stopped playing, but its
    // event waits for the next frame.
    EXPECT_FALSE(channel->isPlaying());
    backend.frame();
    EXPECT_EQ(completions, 1);
    // The position stays at the sound's length once it has ended.
    EXPECT_EQ(channel->get_position(), 500);
    // More time and another frame bring no second completion.
    backend.advance(1000);
    backend.frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, LoopsReplayFromTheStartPosition) {
    auto channel = load("tone-22050-mono-8bit.wav")->play(250, 2);
    countCompletions(channel);
    backend.advance(600);
    backend.frame();
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(channel->get_position(), 350) << "250 ms played, then 250 ms again, then 100 ms";
    // 150 more ms take the third play from 350 to its end at 500, so exactly one completion
    // arrives on the frame.
    backend.advance(150);
    backend.frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, StopEndsWithoutACompletion) {
    auto channel = load("tone-22050-mono-8bit.wav")->play();
    countCompletions(channel);
    backend.advance(200);
    // Stopping at 200 ms freezes the position there, and no completion follows, whatever time or
    // frames pass afterwards.
    channel->stop();
    backend.advance(1000);
    backend.frame();
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(channel->get_position(), 200);
}

TEST_F(SoundTest, PeaksFollowVolumeAndPan) {
    struct Case {
        const char* name;
        double volume, pan, left, right;
    };
    // The fixture's left side is at half amplitude, its right at a quarter.
    const Case cases[] = {
        {"full", 1, 0, 0.5, 0.25},
        {"half volume", 0.5, 0, 0.25, 0.125},
        {"panned left", 1, -1, 0.5, 0},
        {"half right", 1, 0.5, 0.25, 0.25},
        {"silent", 0, 0, 0, 0},
        {"not a number is silent", std::nan(""), 0, 0, 0},
    };
    auto sound = load("tone-44100-stereo-16bit.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pan 0.5 halves only the left side, 0.5 × 0.5 = 0.25, and leaves the right at its 0.25.
        // Pan -1 silences the right side. A NaN volume must come out as silence.
        auto channel = sound->play(0, 0, SoundTransform(c.volume, c.pan));
        backend.advance(30);
        EXPECT_NEAR(channel->get_leftPeak(), c.left, 0.01);
        EXPECT_NEAR(channel->get_rightPeak(), c.right, 0.01);
        channel->stop();
    }
}

TEST_F(SoundTest, TheMixerRefusesPlaybacksBeyondItsLimit) {
    auto sound = load("ten-seconds.ogg");
    std::vector<std::shared_ptr<SoundChannel>> channels;
    // Fills the mixer to kMaxVoices with one sound. The next play returns nullptr instead of a
    // channel, and stopping any channel frees its voice again.
    for (std::size_t i = 0; i < Mixer::kMaxVoices; ++i) channels.push_back(sound->play());
    EXPECT_NE(channels.back(), nullptr);
    EXPECT_EQ(sound->play(), nullptr);
    channels.front()->stop();
    EXPECT_NE(sound->play(), nullptr);
}

/// A mono 16-bit PCM WAV file at the output rate.
std::vector<uint8_t> monoWav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    const auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    // Writes the low size bytes of value, least significant first, as WAV's little-endian fields
    // require; 0x1234 with size 2 becomes 0x34 then 0x12.
    const auto le = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    text("RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4), the format chunk header and
    // body (8 + 16) and the data header (8), 36 in all, plus the samples.
    le(36 + dataSize, 4);
    text("WAVE");
    text("fmt ");
    // These are the format chunk fields in order: body size 16, PCM tag 1, one channel, the sample
    // rate, bytes per second (rate × 2 bytes per frame), block align 2 and 16 bits per sample.
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);  // mono
    le(Mixer::kOutputRate, 4);
    le(Mixer::kOutputRate * 2, 4);
    le(2, 2);
    le(16, 2);
    text("data");
    le(dataSize, 4);
    // The cast to uint16_t keeps the two's-complement bit pattern, so -1 is written as FF FF.
    for (const int16_t sample : samples) le(static_cast<uint16_t>(sample), 2);
    return bytes;
}

TEST_F(SoundTest, LoudSumsAreLimitedSoftlyNeverClippedOrWrapped) {
    // Every 16-bit value once, rising: voices playing it together give every sum from their
    // negative to their positive full scale, in order.
    std::vector<int16_t> ramp(65536);
    // k - 32768 runs from -32768 at k = 0 up to 32767 at k = 65535.
    for (std::size_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<int16_t>(static_cast<int>(k) - 32768);
    const auto sound = Sound::fromBytes(monoWav(ramp));
    ASSERT_NE(sound, nullptr);
    struct Case {
        const char* name;
        int voices;
        double volume;
    };
    // Two voices at 0.35 sum to at most 0.7; the other rows reach 1, 2 and 8 times full scale at
    // the ramp's ends.
    const Case cases[] = {
        {"under the threshold all the way", 2, 0.35},
        {"one voice at full scale", 1, 1},
        {"two voices at full scale", 2, 1},
        {"eight voices at full scale", 8, 1},
    };
    constexpr float kThreshold = Mixer::kLimiterThreshold;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> heard;
        // Records every mixed block as interleaved stereo floats, two per frame. The listener is
        // removed after the advance so that later cases start empty.
        backend.setSoundListener([&](const float* samples, std::size_t frames) {
            heard.insert(heard.end(), samples, samples + frames * 2);
        });
        std::vector<std::shared_ptr<SoundChannel>> channels;
        for (int v = 0; v < c.voices; ++v) channels.push_back(sound->play(0, 0, SoundTransform(c.volume, 0)));
        backend.advance(1500);
        backend.setSoundListener(nullptr);
        // 1500 ms of mixing must have produced at least one stereo frame for each ramp sample.
        ASSERT_GE(heard.size(), ramp.size() * 2);

        // Starting previous at -1 requires even the first output to be no lower than -1.
        float previous = -1;
        float largestStep = 0;
        for (std::size_t k = 0; k < ramp.size(); ++k) {
            // This is the unlimited sum at step k; for example, 8 voices at full scale give -8 at
            // k = 0.
            const double in = c.voices * c.volume * ramp[k] / 32768.0;
            const float out = heard[k * 2];
            ASSERT_EQ(heard[k * 2 + 1], out) << "both sides alike";
            if (std::fabs(in) <= kThreshold) {
                ASSERT_NEAR(out, in, 1e-6) << "untouched under the threshold, at " << in;
            } else {
                ASSERT_GT(std::fabs(out), kThreshold) << in;
                ASSERT_LE(std::fabs(out), std::fabs(in)) << in;
                ASSERT_EQ(std::signbit(out), std::signbit(in)) << "never wraps, at " << in;
            }
            ASSERT_LE(std::fabs(out), Mixer::kLimiterCeiling) << in;
            ASSERT_GE(out, previous) << "a louder sum never comes out quieter, at " << in;
            // largestStep is the biggest rise between neighbouring outputs. It must stay below one
            // input step, voices × volume / 32768, plus 1%, so the curve never jumps.
            if (k > 0) largestStep = std::max(largestStep, out - previous);
            previous = out;
        }
        EXPECT_LT(largestStep, static_cast<float>(c.voices * c.volume * 1.01 / 32768)) << "no jump anywhere";
        if (c.voices == 2 && c.volume == 1) {
            // Full scale is 1: a hard clip would flatten every sum from there to 2.
            const float atOne = heard[(ramp.size() / 4 * 3) * 2];
            EXPECT_GT(heard[(ramp.size() - 1) * 2] - atOne, 1e-4f) << "no flat top";
        }
    }
}

TEST_F(SoundTest, AnUnloadedSoundDoesNotPlay) {
    // A Sound made directly has nothing loaded, so its length is 0 and play gives nullptr.
    auto sound = std::make_shared<Sound>();
    EXPECT_EQ(sound->get_length(), 0);
    EXPECT_EQ(sound->play(), nullptr);
}

TEST_F(SoundTest, LoadingReportsOnTheNextFrame) {
    struct Case {
        const char* name;
        std::string url;
        std::vector<std::string> events;
        double length;
    };
    const Case cases[] = {
        {"tagged file", kSounds + "ten-seconds.ogg", {"id3", "complete"}, 10000},
        {"file URL", "file://" + kSounds + "stereo-44100.ogg", {"complete"}, 1000},
        {"damaged file", kSounds + "truncated.ogg", {"ioError"}, 0},
        {"missing file", kSounds + "nothing.ogg", {"ioError"}, 0},
        {"network", "https://example.invalid/a.ogg", {"ioError"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sound = std::make_shared<Sound>();
        std::vector<std::string> events;
        // Listeners record event types in order of arrival, so the expected vectors check the
        // order as well.
        for (const char* type : {Sound::ID3, Event::COMPLETE, Sound::IO_ERROR})
            sound->addEventListener(type, [&events](Event& e) { events.push_back(e.type); });
        sound->load(c.url);
        EXPECT_TRUE(events.empty()) << "nothing before the next frame";
        backend.frame();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(sound->get_length(), c.length);
    }
}

class SoundAssetsTest : public SoundTest {
protected:
    SoundAssetsTest() {
        // Assets is global, so it is reset both here and in the destructor, which keeps libraries
        // from leaking between tests.
        Assets::reset();
        auto library = std::make_shared<AssetLibrary>();
        library->add("good", {AssetType::SOUND, kSounds + "tone-22050-mono-8bit.wav", false});
        library->add("theme", {AssetType::MUSIC, kSounds + "ten-seconds.ogg", false});
        library->add("broken", {AssetType::SOUND, kSounds + "garbage.ogg", false});
        // "picture" points at a WAV file but is typed IMAGE, so getSound must refuse it by its
        // type.
        library->add("picture", {AssetType::IMAGE, kSounds + "tone-22050-mono-8bit.wav", false});
        Assets::registerLibrary("lib", library);
        // The current trace function is saved before being replaced by one that collects lines,
        // and the destructor puts it back.
        previous = Trace::current();
        Trace::set([this](const std::string& line) { traced.push_back(line); });
    }
    ~SoundAssetsTest() override {
        Trace::set(previous);
        Assets::reset();
    }

    Trace::Function previous;
    std::vector<std::string> traced;
};

TEST_F(SoundAssetsTest, SoundsAndMusicAreFoundByIdAndShared) {
    auto good = Assets::getSound("lib:good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->get_length(), 500);
    EXPECT_EQ(Assets::getSound("lib:good"), good) << "cached";
    // Passing false skips the cache and returns a separate decode.
    EXPECT_NE(Assets::getSound("lib:good", false), good) << "decoded afresh";
    ASSERT_NE(Assets::getSound("lib:theme"), nullptr);
    EXPECT_EQ(Assets::getSound("lib:picture"), nullptr) << "not a sound";
    EXPECT_EQ(Assets::getSound("lib:absent"), nullptr);
    // Neither a missing id nor an asset of another type traces anything; only a failed decode
    // does, as the next test shows.
    EXPECT_TRUE(traced.empty());
}

TEST_F(SoundAssetsTest, ADamagedSoundIsNoSoundAndATracedMessage) {
    EXPECT_EQ(Assets::getSound("lib:broken"), nullptr);
    ASSERT_EQ(traced.size(), 1u);
    // The single traced line names the asset by its library id, not by its file path.
    EXPECT_NE(traced[0].find("\"lib:broken\" is not a playable sound"), std::string::npos) << traced[0];
}

}  // namespace
}  // namespace aster
