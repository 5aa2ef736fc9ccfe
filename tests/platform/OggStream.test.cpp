/*
 * Tests streamed Ogg Vorbis playback. SoundDecoder::decodeOgg either decodes a whole file into
 * held samples or, when the sound runs longer than a given number of seconds, keeps the file so
 * that an OggStream can decode it piece by piece. Every streamed result is compared with a whole
 * decode of the same bytes: tags and frame counts, frames read in order and after jumps, and
 * finally the Mixer's output for both forms, which must match exactly.
 */
#include "platform/sound/OggStream.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/app/FileSystem.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundDecoder.hpp"

namespace aster {
namespace {

const std::string kSounds = std::string(NOVA_TEST_DATA) + "/sounds/";
constexpr double kNever = std::numeric_limits<double>::infinity();

// Copies the string that readText returns into a byte vector, one char per byte.
std::vector<uint8_t> fixture(const std::string& name) {
    const std::string text = FileSystem::readText(kSounds + name);
    return {text.begin(), text.end()};
}

TEST(OggStream, OnlySoundsLongerThanTheLimitAreStreamed) {
    struct Case {
        double streamAboveSeconds;
        bool streamed;
    };
    // The fixture lasts ten seconds. Limits of 5 and 9.9 stream it, while 10.5 and kNever hold it.
    // Frames, length and title must not depend on which path was taken.
    const Case cases[] = {{5, true}, {9.9, true}, {10.5, false}, {kNever, false}};
    const auto bytes = fixture("ten-seconds.ogg");
    const auto whole = SoundDecoder::decodeOgg(bytes, kNever);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streamAboveSeconds);
        const auto sound = SoundDecoder::decodeOgg(bytes, c.streamAboveSeconds);
        EXPECT_EQ(sound->streamed(), c.streamed);
        // A streamed sound holds no samples; its audio comes only through the stream.
        EXPECT_EQ(sound->samples.empty(), c.streamed);
        EXPECT_EQ(sound->frames(), whole->frames());
        EXPECT_EQ(sound->lengthMs(), 10000);
        EXPECT_EQ(sound->title, "Ten Seconds");
    }
}

// Music held by a library is streamed from the library's own bytes: a copy would hold every
// track's file twice for as long as it plays.
TEST(OggStream, AStreamedSoundKeepsTheFileItWasGivenAndHeldOnesKeepNone) {
    const auto file = std::make_shared<const std::vector<uint8_t>>(fixture("ten-seconds.ogg"));
    // When the shared file is passed as the third argument, the streamed sound keeps that very
    // pointer. Given the bytes alone, it must hold a copy. A held sound keeps no file at all.
    const auto streamed = SoundDecoder::decodeOgg(*file, 5, file);
    EXPECT_EQ(streamed->ogg, file);
    EXPECT_NE(SoundDecoder::decodeOgg(*file, 5)->ogg, file) << "bytes alone are copied";
    EXPECT_EQ(SoundDecoder::decodeOgg(*file, kNever, file)->ogg, nullptr);
    const auto wav = std::make_shared<const std::vector<uint8_t>>(fixture("tone-22050-mono-8bit.wav"));
    EXPECT_FALSE(SoundDecoder::decode(wav)->streamed());
}

TEST(OggStream, ADamagedLongSoundIsRefusedWhenRead) {
    // A limit of 0 makes every sound stream, and the damage must still be reported by decodeOgg
    // itself.
    EXPECT_THROW((void)SoundDecoder::decodeOgg(fixture("truncated.ogg"), 0), Error);
}

/// Reads at each frame of `reads` in turn and checks every frame it gets against the whole decode.
void expectFramesOfTheWholeDecode(const std::string& file, const std::vector<int64_t>& reads) {
    const auto bytes = fixture(file);
    const auto whole = SoundDecoder::decodeOgg(bytes, kNever);
    // A limit of 0 forces streaming, so the stream and the whole decode come from the same bytes
    // by the two paths.
    OggStream stream(SoundDecoder::decodeOgg(bytes, 0));
    const int64_t length = whole->frames();
    const auto channels = static_cast<std::size_t>(whole->channels);
    for (const int64_t at : reads) {
        SCOPED_TRACE(at);
        int64_t available = 0;
        const int16_t* frames = stream.frames(at, available);
        // Each read must return at least two frames unless fewer remain, as at length - 1, and it
        // must never run past the end.
        ASSERT_GE(available, std::min<int64_t>(2, length - at));
        ASSERT_LE(at + available, length);
        for (std::size_t i = 0; i < static_cast<std::size_t>(available) * channels; ++i) {
            // Frame at begins at sample at × channels; in stereo, frame 5 begins at sample 10.
            ASSERT_EQ(frames[i], whole->samples[static_cast<std::size_t>(at) * channels + i])
                << "sample " << i;
        }
    }
}

TEST(OggStream, ReadingOnGivesTheWholeDecodeFrameForFrame) {
    for (const char* file : {"ten-seconds.ogg", "stereo-44100.ogg"}) {
        SCOPED_TRACE(file);
        const int64_t length = SoundDecoder::decodeOgg(fixture(file), kNever)->frames();
        // Steps of one and two frames end windows at every phase; larger ones cross them.
        std::vector<int64_t> reads;
        int64_t step = 1;
        // The steps go 1, 2, 4, 7, 11, 17, … through step % 3000 + 1 + step / 2. Once a step
        // reaches 3000 or more, the modulo keeps the steps from growing without bound, so the
        // strides keep varying.
        for (int64_t at = 0; at < length; at += step, step = step % 3000 + 1 + step / 2) reads.push_back(at);
        reads.push_back(length - 2);
        reads.push_back(length - 1);
        expectFramesOfTheWholeDecode(file, reads);
    }
}

TEST(OggStream, JumpsLandOnTheSameFramesAsTheWholeDecode) {
    // The jumps go both backwards and forwards and hit neighbouring frames such as 4095/4096 and
    // 149999 to 150001, so every seek must land exactly. 220499 is the last frame of 10 s at 22050
    // Hz.
    const std::vector<int64_t> jumps = {
        22049, 100, 0, 4095, 4096, 8191, 150000, 150001, 149999, 12345, 220499, 1, 200000, 0,
    };
    expectFramesOfTheWholeDecode("ten-seconds.ogg", jumps);
    expectFramesOfTheWholeDecode("stereo-44100.ogg", {44099, 0, 30000, 5, 44098, 22050});
    // Its pages' positions say it ends after one second, so jumps past that decode on from the start.
    expectFramesOfTheWholeDecode("claims-one-second.ogg", {100000, 4000, 239000, 8000, 7999, 8001, 150000, 0});
}

TEST(OggStream, AStreamedSoundMixesAsTheWholeOne) {
    struct Case {
        const char* file;
        double startFrame;
        int32_t loops;
        double pitch;
    };
    // startFrame is a double, so playback can start between two frames (2000.5). Loops force the
    // stream to seek back, and a pitch other than 1 reads frames through interpolation.
    const Case cases[] = {
        {"stereo-44100.ogg", 0, 0, 1},      // straight copies across windows
        {"stereo-44100.ogg", 30000, 3, 1},  // loops seek back
        {"stereo-44100.ogg", 0, 1, 1.37},   // interpolated
        {"ten-seconds.ogg", 2000.5, 0, 1},  // another rate, from between two frames
        {"ten-seconds.ogg", 200000, 2, 3},
    };
    constexpr std::size_t kFrames = 50000;
    constexpr std::size_t kBlock = 1000;
    Mixer& mixer = Mixer::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.startFrame));
        const auto bytes = fixture(c.file);
        std::vector<float> mixes[2];
        for (const double streamAbove : {kNever, 0.0}) {
            // The Mixer is shared, so it is reset before each run and once more at the end, so
            // that no voice carries into later cases or tests.
            mixer.reset();
            auto voice = mixer.start(SoundDecoder::decodeOgg(bytes, streamAbove), c.startFrame, c.loops,
                                     SoundTransform(), {});
            voice->pitch = c.pitch;
            // Slot 0 receives the held decode (kNever) and slot 1 the streamed one (0.0).
            auto& out = mixes[streamAbove == 0 ? 1 : 0];
            out.resize(kFrames * 2);
            // The output is interleaved stereo, two floats per frame, hence at × 2. Mixing in
            // 1000-frame blocks makes the stream refill across many calls.
            for (std::size_t at = 0; at < kFrames; at += kBlock) mixer.mix(out.data() + at * 2, kBlock);
        }
        // The comparison is exact: streaming must not change a single sample.
        ASSERT_EQ(mixes[0], mixes[1]);
    }
    mixer.reset();
}

}  // namespace
}  // namespace aster
