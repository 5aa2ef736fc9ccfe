/*
 * Tests SdlAudioOutput with two SDL audio drivers, chosen through SDL_AUDIODRIVER before each
 * output is built. The "dummy" driver gives a device that consumes a sound on its own thread,
 * while the completion event waits until the main thread calls deliverEvents. An unknown driver
 * name leaves no device, and playback then advances only by the ManualClock when pump is called.
 * The fixture silences Trace and resets the shared Mixer on both entry and exit, so no channel or
 * queued event carries over between tests.
 */
#include "platform/window/SdlAudioOutput.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/app/ManualClock.hpp"
#include "platform/app/Trace.hpp"
#include "platform/events/Event.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/sound/SoundChannel.hpp"

namespace aster {
namespace {

// The sound files are found under the test data folder named by the NOVA_TEST_DATA definition.
const std::string kSounds = std::string(NOVA_TEST_DATA) + "/sounds/";

/// Chooses SDL's audio driver for one test and leaves a quiet mixer behind.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    // The overwrite flag 1 replaces any driver set in the environment. Each test calls this before
    // it builds its SdlAudioOutput.
    void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    SdlAudioOutputTest() {
        // The current trace function is kept so the destructor can restore it. The no-op sink
        // keeps trace messages out of the test output.
        previous = Trace::current();
        Trace::set([](const std::string&) {});
        // Resetting the shared mixer here means no channel left by an earlier test is still being
        // mixed.
        Mixer::shared().reset();
    }
    ~SdlAudioOutputTest() override {
        // The variable is removed so later tests in the same process get SDL's own driver choice.
        unsetenv("SDL_AUDIODRIVER");
        Trace::set(previous);
        Mixer::shared().reset();
    }

    Trace::Function previous;
    ManualClock clock;
};

TEST_F(SdlAudioOutputTest, ADeviceMixesOnItsOwnThreadAndCompletionsWaitForTheMainThread) {
    useDriver("dummy");
    SdlAudioOutput output(clock);
    ASSERT_TRUE(output.hasDevice());
    auto channel = Sound::fromFile(kSounds + "tone-44100-stereo-16bit.wav")->play();
    int completions = 0;
    channel->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    // The five-second deadline bounds the wait if the device never drains the sound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (channel->isPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(channel->isPlaying()) << "the device played the 100 ms sound through";
    // The sound has finished on the audio thread, yet its completion has only been queued; the
    // listener must not have run.
    EXPECT_EQ(completions, 0) << "not delivered from the audio thread";
    // The queued completion reaches the listener only here, on the test's thread.
    Mixer::shared().deliverEvents();
    EXPECT_EQ(completions, 1);
}

TEST_F(SdlAudioOutputTest, WithoutADeviceSoundFollowsTheClockSilently) {
    useDriver("no-such-driver");
    SdlAudioOutput output(clock);
    EXPECT_FALSE(output.hasDevice());
    auto channel = Sound::fromFile(kSounds + "ten-seconds.ogg")->play();
    // With no device the position comes from the clock: 1500 ms advanced and pumped gives exactly
    // 1500, well inside the ten-second sound.
    clock.advance(1500);
    output.pump();
    EXPECT_DOUBLE_EQ(channel->get_position(), 1500);
}

}  // namespace
}  // namespace aster
