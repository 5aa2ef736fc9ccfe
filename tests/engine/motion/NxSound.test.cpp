/*
 * Drives NxSound through the platform mixer and checks what a game sees afterwards: whether the
 * sound plays, its position in milliseconds, whether it still exists, how often its completion
 * callback ran, and the volume and pan handed to its channel. The first test replays short scripts
 * of play, pause, resume, stop and wait calls against a fresh sound per row. The other tests cover
 * loading from assets and streams, running out of voices, how global, group, own and proximity
 * factors combine into the volume, group membership, fades and focus handling. Positions and
 * lengths are in milliseconds, while fade durations are in seconds of manager time.
 */
#include "engine/motion/NxSound.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxObject.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundChannel.hpp"
#include "tests/engine/motion/SoundFixture.hpp"

using namespace nova;
using nova::test::SoundFixture;

namespace {

class NxSoundTest : public SoundFixture {};

// One scripted call. For the play kinds, value is the start position and endTime is the optional
// end position passed to play; for WAIT, value is the number of milliseconds to advance.
struct Op {
    enum Kind { PLAY, PLAY_FORCED, PAUSE, RESUME, STOP, WAIT } kind;
    double value = 0;
    std::optional<double> endTime = std::nullopt;
};

// One script row: how the sound is loaded (looped, loop time, auto-destroy), the calls to make,
// and the state expected after the last call.
struct OperationCase {
    const char* name;
    bool looped;
    double loopTime;
    bool autoDestroy;
    std::vector<Op> ops;
    bool playing;
    double time;
    bool exists;
    int completions;
};

TEST_F(NxSoundTest, OperationsOnTheMixer) {
    // Traced rows: a plain play ignores the second play's start 5000 and end 100, so the time
    // reaches 1000 + 500 = 1500, while a forced play restarts from 0 and shows 500. In the loop
    // row the sound plays to the end 3000 with loop time 2000; waits of 3100, 500 and 600 cross
    // that end twice, which gives two completions and an expected time of exactly 2000.
    const OperationCase cases[] = {
        {"play, then time passes", false, 0, false, {{Op::PLAY}, {Op::WAIT, 1500}}, true, 1500, true, 0},
        {"play while playing changes nothing", false, 0, false,
         {{Op::PLAY}, {Op::WAIT, 1000}, {Op::PLAY, 5000, 100.0}, {Op::WAIT, 500}}, true, 1500, true, 0},
        {"a forced play starts again", false, 0, false,
         {{Op::PLAY}, {Op::WAIT, 1000}, {Op::PLAY_FORCED}, {Op::WAIT, 500}}, true, 500, true, 0},
        {"pause keeps the position", false, 0, false, {{Op::PLAY}, {Op::WAIT, 1500}, {Op::PAUSE}, {Op::WAIT, 700}},
         false, 1500, true, 0},
        {"play after pause continues, ignoring its start", false, 0, false,
         {{Op::PLAY}, {Op::WAIT, 1500}, {Op::PAUSE}, {Op::WAIT, 700}, {Op::PLAY, 0}, {Op::WAIT, 500}}, true, 2000,
         true, 0},
        {"resume continues", false, 0, false,
         {{Op::PLAY}, {Op::WAIT, 1000}, {Op::PAUSE}, {Op::RESUME}, {Op::WAIT, 500}}, true, 1500, true, 0},
        {"an end position ends the playback and rewinds", false, 0, false,
         {{Op::PLAY, 0, 3000.0}, {Op::WAIT, 2900}, {Op::WAIT, 200}}, false, 0, true, 1},
        {"a loop starts again at its loop time and keeps its end", true, 2000, false,
         {{Op::PLAY, 0, 3000.0}, {Op::WAIT, 3100}, {Op::WAIT, 500}, {Op::WAIT, 600}}, true, 2000, true, 2},
        {"the sound's own end", false, 0, false, {{Op::PLAY}, {Op::WAIT, 10000}}, false, 0, true, 1},
        {"auto-destroy at the end", false, 0, true, {{Op::PLAY}, {Op::WAIT, 10000}}, false, 0, false, 1},
        {"stop rewinds without completing", false, 0, false, {{Op::PLAY}, {Op::WAIT, 500}, {Op::STOP}}, false, 0,
         true, 0},
        {"stop with auto-destroy destroys", false, 0, true, {{Op::PLAY}, {Op::WAIT, 500}, {Op::STOP}}, false, 0,
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int completions = 0;
        auto sound = std::make_shared<NxSound>();
        // Each row gets its own counter and sound, so completions and state from one row cannot
        // reach the next.
        sound->loadEmbedded(fixture("ten-seconds.ogg"), c.looped, c.autoDestroy, [&] { ++completions; });
        sound->loopTime = c.loopTime;
        for (const auto& op : c.ops) {
            switch (op.kind) {
                case Op::PLAY: sound->play(false, op.value, op.endTime); break;
                case Op::PLAY_FORCED: sound->play(true, op.value, op.endTime); break;
                case Op::PAUSE: sound->pause(); break;
                case Op::RESUME: sound->resume(); break;
                case Op::STOP: sound->stop(); break;
                // Time only moves through the fixture's wait, which advances this sound by the
                // given milliseconds; the cast drops any fraction of op.value.
                case Op::WAIT: wait(sound, static_cast<int>(op.value)); break;
            }
        }
        EXPECT_EQ(sound->get_playing(), c.playing);
        // active must equal get_playing in every row, including after a pause, a stop and the
        // sound's natural end.
        EXPECT_EQ(sound->active, c.playing) << "active exactly while a channel plays";
        EXPECT_DOUBLE_EQ(sound->get_time(), c.time);
        EXPECT_EQ(sound->exists, c.exists);
        EXPECT_EQ(completions, c.completions);
        // Looping must keep the end position given to play, so after the loop row endTime is still
        // 3000.
        if (c.looped) EXPECT_EQ(sound->endTime, std::optional<double>(3000));
    }
}

// A sound with nothing loaded has exists false, and play on it takes no voice from the mixer.
TEST_F(NxSoundTest, ANewSoundPlaysNothingUntilLoaded) {
    auto sound = std::make_shared<NxSound>();
    EXPECT_FALSE(sound->exists);
    sound->play();
    EXPECT_FALSE(sound->get_playing());
    EXPECT_EQ(aster::Mixer::shared().playingCount(), 0u);
}

// An asset id that resolves to nothing still marks the sound as existing, with length 0 and a play
// that produces no playback.
TEST_F(NxSoundTest, AnIdTheAssetsLackGivesASilentSoundThatStillExists) {
    auto sound = std::make_shared<NxSound>();
    sound->loadEmbedded(std::string("nothing/here.ogg"));
    EXPECT_TRUE(sound->exists);
    EXPECT_EQ(sound->get_length(), 0);
    sound->play();
    EXPECT_FALSE(sound->get_playing());
    EXPECT_TRUE(sound->exists);
}

// Loading an empty platform sound is ignored, and the ten-second sound already playing keeps
// playing.
TEST_F(NxSoundTest, AnEmptySourceLeavesWhatPlaysPlaying) {
    auto sound = tenSeconds();
    sound->play();
    sound->loadEmbedded(std::shared_ptr<aster::Sound>());
    EXPECT_TRUE(sound->get_playing());
}

// The library registers "theme" only as MUSIC, so "lib:theme" loads only if the lookup falls back
// from sound to music. The end time then defaults to the loaded length of 10000 ms. Assets are
// reset before and after the test so the library does not reach other tests.
TEST_F(NxSoundTest, AssetIdsAreLookedUpAsSoundThenMusic) {
    aster::Assets::reset();
    auto library = std::make_shared<aster::AssetLibrary>();
    const std::string folder = std::string(NOVA_TEST_DATA) + "/sounds/";
    library->add("theme", {aster::AssetType::MUSIC, folder + "ten-seconds.ogg", false});
    aster::Assets::registerLibrary("lib", library);
    auto sound = std::make_shared<NxSound>();
    sound->loadEmbedded(std::string("lib:theme"));
    EXPECT_EQ(sound->get_length(), 10000);
    EXPECT_EQ(sound->endTime, std::optional<double>(10000));
    aster::Assets::reset();
}

TEST_F(NxSoundTest, WhenThePlatformRefusesToPlayTheSoundStopsExisting) {
    auto platformSound = fixture("ten-seconds.ogg");
    std::vector<std::shared_ptr<aster::SoundChannel>> busy;
    // Direct platform plays take every mixer voice and are kept alive in busy, so the NxSound's
    // play cannot get a channel.
    for (std::size_t i = 0; i < aster::Mixer::kMaxVoices; ++i) busy.push_back(platformSound->play());
    auto sound = tenSeconds();
    sound->play();
    EXPECT_FALSE(sound->exists);
    EXPECT_FALSE(sound->active);
    EXPECT_FALSE(sound->get_playing());
}

// The rows set no proximity target. Worked rows: global 0.5 × group 0.5 × own 1 = 0.25; group 2 ×
// own 0.5 = 1, so the group factor is not clamped; an own volume of 1.5 becomes 1, -1 becomes 0,
// and muting gives 0.
TEST_F(NxSoundTest, TheAppliedVolumeMultipliesMuteGlobalGroupOwnAndProximity) {
    struct Case {
        const char* name;
        double global;
        bool muted;
        std::optional<double> groupVolume;
        double own;
        double applied;
    };
    const Case cases[] = {
        {"own volume above 1 is clamped", 1, false, std::nullopt, 1.5, 1},
        {"global and group halves", 0.5, false, 0.5, 1, 0.25},
        {"muted", 1, true, std::nullopt, 1, 0},
        {"a group above 1 is not clamped", 1, false, 2, 0.5, 1},
        {"own volume below 0", 1, false, std::nullopt, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // NxG::sound keeps its global settings across rows, so every row sets both volume and
        // muted.
        NxG::sound->volume = c.global;
        NxG::sound->muted = c.muted;
        auto sound = tenSeconds();
        std::shared_ptr<NxSoundGroup> group;
        if (c.groupVolume) {
            group = std::make_shared<NxSoundGroup>(*c.groupVolume);
            group->add(sound);
        }
        // The rows with out-of-range volumes show that the value returned is not clamped, even
        // though the applied volume is.
        EXPECT_EQ(sound->set_volume(c.own), c.own) << "the setter returns what it was given";
        sound->play();
        // The wait gives the sound an update, which is where its transform is built and handed to
        // the channel.
        wait(sound, 20);
        ASSERT_TRUE(sound->_transform);
        EXPECT_DOUBLE_EQ(sound->_transform->volume, c.applied);
        EXPECT_DOUBLE_EQ(sound->_channel->get_soundTransform().volume, c.applied) << "handed to the channel";
        sound->stop();
    }
}

// Muting does not touch the channel at once; the volume of 0 appears only after the sound's next
// update.
TEST_F(NxSoundTest, GlobalChangesReachAPlayingSoundAtItsNextUpdate) {
    auto sound = tenSeconds();
    sound->play();
    NxG::sound->muted = true;
    EXPECT_EQ(sound->_channel->get_soundTransform().volume, 1);
    wait(sound, 20);
    EXPECT_EQ(sound->_channel->get_soundTransform().volume, 0);
}

// Unlike the global settings, a group's set_volume reaches its members' channels without waiting
// for an update.
TEST_F(NxSoundTest, AGroupVolumeReachesItsMembersAtOnce) {
    auto group = std::make_shared<NxSoundGroup>();
    auto sound = tenSeconds();
    group->add(sound);
    sound->play();
    group->set_volume(0.5);
    EXPECT_EQ(group->volume, 0.5);
    EXPECT_EQ(sound->_channel->get_soundTransform().volume, 0.5);
}

// The target is at x 100 and the sound at x 150 with a radius of 100. The distance of 50 gives
// volume 1 − 50/100 = 0.5, and pan +0.5 because the sound lies to the right. Moving the target to
// 400 leaves the sound 250 to its left, beyond the radius, so the volume is 0 and the pan is -1.
TEST_F(NxSoundTest, ProximityLowersTheVolumeAndPans) {
    auto target = NxObject::create(100, 0);
    auto sound = tenSeconds();
    sound->x = 150;
    sound->_target = target;
    sound->_radius = 100;
    sound->_proximityPan = true;
    sound->play();
    wait(sound, 20);
    EXPECT_DOUBLE_EQ(sound->_transform->volume, 0.5);
    EXPECT_DOUBLE_EQ(sound->_transform->pan, 0.5);
    target->set_x(400);
    wait(sound, 20);
    EXPECT_EQ(sound->_transform->volume, 0) << "beyond the radius";
    EXPECT_EQ(sound->_transform->pan, -1);
}

// The tone fixture peaks at 0.5 on the left and 0.25 on the right. With an own volume of 0.5 the
// amplitudes still read 0.5 and 0.25, and amplitude is their mean, 0.375.
TEST_F(NxSoundTest, AmplitudesAreThePeaksWithoutTheVolume) {
    auto sound = std::make_shared<NxSound>();
    sound->loadEmbedded(fixture("tone-44100-stereo-16bit.wav"));
    sound->set_volume(0.5);
    sound->play();
    wait(sound, 30);
    EXPECT_NEAR(sound->amplitudeLeft, 0.5, 0.01);
    EXPECT_NEAR(sound->amplitudeRight, 0.25, 0.01);
    EXPECT_NEAR(sound->amplitude, 0.375, 0.01);
}

// Both ways into group b must take the sound out of a, append it after b's existing members and
// set the sound's group. add returns false for a sound that is already a member, and remove
// returns false for a sound that is not one.
TEST_F(NxSoundTest, MovingBetweenGroupsKeepsOneMembership) {
    struct Case {
        const char* name;
        bool throughTheSound;
    };
    for (const auto& c : {Case{"through set_group", true}, Case{"through the new group's add", false}}) {
        SCOPED_TRACE(c.name);
        auto a = std::make_shared<NxSoundGroup>();
        auto b = std::make_shared<NxSoundGroup>();
        auto other = tenSeconds();
        auto sound = tenSeconds();
        b->add(other);
        a->add(sound);
        if (c.throughTheSound) {
            sound->set_group(b);
        } else {
            EXPECT_TRUE(b->add(sound));
        }
        EXPECT_TRUE(a->sounds.empty());
        EXPECT_EQ(b->sounds, (std::vector<std::shared_ptr<NxSound>>{other, sound}));
        EXPECT_EQ(sound->get_group(), b);
        EXPECT_FALSE(b->add(sound)) << "already a member";
        EXPECT_FALSE(a->remove(sound)) << "not a member";
        EXPECT_TRUE(b->remove(sound));
        EXPECT_EQ(sound->get_group(), nullptr);
        EXPECT_EQ(b->sounds, (std::vector<std::shared_ptr<NxSound>>{other}));
    }
}

// Fading from 0.8 to 0 over 1 s loses 0.2 for every 0.25 s of manager time: 0.6, then 0.4. A
// second fadeOut cancels the first and starts from the current 0.4, so half of its 1 s gives 0.2.
// The second argument is the target volume, as the last fade up to 1 shows.
TEST_F(NxSoundTest, AFadeRunsOnGameTimeAndASecondOneStartsWhereTheFirstIs) {
    auto music = tenSeconds();
    music->set_volume(0.8);
    music->play();
    int completions = 0;
    music->fadeOut(1, 0, [&](NxTween&) { ++completions; });
    manager->update(0.25);
    EXPECT_DOUBLE_EQ(music->get_volume(), 0.6);
    manager->update(0.25);
    EXPECT_DOUBLE_EQ(music->get_volume(), 0.4);
    auto first = music->fadeTween;
    music->fadeOut(1, 0);
    EXPECT_FALSE(first->active) << "the first fade was cancelled";
    manager->update(0.5);
    EXPECT_DOUBLE_EQ(music->get_volume(), 0.2) << "from 0.4, not from 0.8";
    manager->update(0.5);
    EXPECT_EQ(music->get_volume(), 0);
    EXPECT_EQ(completions, 0) << "the cancelled fade never completes";
    music->fadeOut(0.5, 1);  // the ended fade is cancelled harmlessly
    manager->update(0.5);
    EXPECT_EQ(music->get_volume(), 1);
}

// onFocusLost pauses only a sound that is playing, and onFocus resumes only that sound at its 500
// ms position; a sound the game had paused stays paused.
TEST_F(NxSoundTest, FocusPausesAndResumesOnlyWhatWasPlaying) {
    auto playing = tenSeconds();
    auto paused = tenSeconds();
    playing->play();
    paused->play();
    wait(playing, 500);
    paused->pause();
    playing->onFocusLost();
    paused->onFocusLost();
    EXPECT_FALSE(playing->get_playing());
    playing->onFocus();
    paused->onFocus();
    EXPECT_TRUE(playing->get_playing());
    EXPECT_DOUBLE_EQ(playing->get_time(), 500);
    EXPECT_FALSE(paused->get_playing()) << "it was paused before the focus went";
}

// loadStream marks the sound as existing at once, but the length, the name and artist tags and the
// load callback arrive only after the backend's next frame.
TEST_F(NxSoundTest, AStreamLoadsBetweenFramesWithItsTags) {
    auto sound = std::make_shared<NxSound>();
    int loads = 0;
    sound->loadStream(std::string(NOVA_TEST_DATA) + "/sounds/ten-seconds.ogg", false, false, nullptr, [&] { ++loads; });
    EXPECT_TRUE(sound->exists);
    EXPECT_EQ(sound->get_length(), 0);
    backend.frame();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(sound->get_length(), 10000);
    EXPECT_EQ(sound->name, "Ten Seconds");
    EXPECT_EQ(sound->artist, "Fixture Band");
}

// Setting "volume" by name uses the setter, so 3 is stored as 1 rather than as the raw value.
TEST_F(NxSoundTest, VolumeByNameGoesThroughTheSetter) {
    auto sound = tenSeconds();
    EXPECT_TRUE(sound->setProperty("volume", 3));
    EXPECT_EQ(sound->get_volume(), 1);
}

}  // namespace
