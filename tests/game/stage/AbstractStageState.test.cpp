/*
 * Exercises AbstractStageState through CountingStage, which counts its background, end and update
 * hooks. CountingStage also adds a marker sprite from createBackground to show where that content
 * lands among the members. SetUp registers a "stagetest" library of three music assets. launch
 * builds a stage from a track, a countdown end, a fade time and a swap time, switches to it and
 * runs the creating step. holdMusicAt pauses the music and sets its position, so a test chooses
 * the time the next step reads.
 */
#include "game/stage/AbstractStageState.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/motion/NxSound.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/NxTweenManager.hpp"
#include "game/Main.hpp"
#include "game/stage/Hammer.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

/// A stage that counts its hooks and marks where its playfield lies among its members.
class CountingStage : public AbstractStageState {
public:
    using AbstractStageState::AbstractStageState;
    using AbstractStageState::musicPosition;

    // Its members land in slot 2, after the two members the base adds first.
    void createBackground() override {
        ++backgrounds;
        marker = nova::NxSprite::create();
        add(marker);
    }
    void onStageEnd() override { ++ends; }
    // Counting before the base update makes updates() include the creating step that launch runs.
    void update(double elapsed) override {
        ++updateCount;
        AbstractStageState::update(elapsed);
    }
    [[nodiscard]] int updates() const { return updateCount; }

    int updateCount = 0;
    int backgrounds = 0;
    int ends = 0;
    std::shared_ptr<nova::NxSprite> marker;
};

/// Music tracks of a small library: half a second, ten seconds, and a file that does not decode.
class StageTest : public test::GameScreenFixture {
protected:
    static constexpr const char* SHORT = "stagetest:short";
    static constexpr const char* LONG = "stagetest:long";
    static constexpr const char* BROKEN = "stagetest:broken";

    void SetUp() override {
        const std::string folder = std::string(NOVA_TEST_DATA) + "/sounds/";
        auto library = std::make_shared<aster::AssetLibrary>();
        library->add("short", {aster::AssetType::MUSIC, folder + "tone-22050-mono-8bit.wav", false});
        library->add("long", {aster::AssetType::MUSIC, folder + "ten-seconds.ogg", false});
        library->add("broken", {aster::AssetType::MUSIC, folder + "garbage.ogg", false});
        aster::Assets::registerLibrary("stagetest", library);
        start();
    }
    void TearDown() override { Main::SAVE = nullptr; }

    /// Switches to a new stage and runs the step that creates it.
    void launch(const std::string& track, int32_t countdownEnd, int32_t endFade, int32_t endSwap) {
        // Arguments: track id, countdown end, fade time and swap time, all in milliseconds.
        stage = std::make_shared<CountingStage>(track, countdownEnd, endFade, endSwap);
        nova::NxG::switchState(stage);
        act("s");
        ASSERT_EQ(nova::NxG::get_state(), stage);
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) act("s");
    }

    /// Holds the music still at `ms`: a paused sound keeps the position it is given.
    void holdMusicAt(double ms) {
        auto& music = nova::NxG::sound->music;
        ASSERT_TRUE(music);
        if (music->get_playing()) music->pause();
        music->_time = ms;
    }

    std::shared_ptr<CountingStage> stage;
};

TEST_F(StageTest, LaysOutItsMembersInDrawingOrder) {
    launch(LONG, 3000, 5000, 6000);
    EXPECT_EQ(stage->backgrounds, 1);
    const auto& members = *stage->members;
    ASSERT_EQ(members.size(), 6u) << "background, sound toggle, playfield, bar, countdown, hammer";
    EXPECT_EQ(members[2], stage->marker);
    EXPECT_EQ(members[3], stage->progressBar);
    EXPECT_EQ(members[4], stage->countdownText);
    EXPECT_TRUE(std::dynamic_pointer_cast<Hammer>(members[5]));

    const auto& bar = *stage->progressBar;
    EXPECT_EQ(bar.frameWidth, 714);
    EXPECT_EQ(bar.frameHeight, 46);
    // The origin sits at the left end, halfway down the 46-pixel height.
    EXPECT_DOUBLE_EQ(bar.origin->x, 0);
    EXPECT_DOUBLE_EQ(bar.origin->y, 23);
    EXPECT_DOUBLE_EQ(bar.x, 639);
    EXPECT_DOUBLE_EQ(bar.y, 99);
    EXPECT_DOUBLE_EQ(bar.angle, -1.45);
    EXPECT_TRUE(bar.antialiasing);

    const auto& text = *stage->countdownText;
    EXPECT_EQ(text.text, "3");
    // Centred on (960, 540) using the text's own size.
    EXPECT_DOUBLE_EQ(text.x, 960 - text.get_width() * 0.5);
    EXPECT_DOUBLE_EQ(text.y, 540 - text.get_height() * 0.5);

    ASSERT_TRUE(nova::NxG::sound->music);
    EXPECT_TRUE(nova::NxG::sound->music->get_playing());
    EXPECT_FALSE(nova::NxG::sound->music->looped);
    EXPECT_DOUBLE_EQ(nova::NxG::sound->music->get_volume(), 1);
}

TEST_F(StageTest, CountdownTweensShrinkAndSpinEachDigitInTurn) {
    launch(LONG, 3000, 50000, 60000);
    // A third of 3 s per digit: each waits half its third, then shrinks and spins in a fifth.
    struct Expected {
        double duration;
        double startDelay;
    };
    // With a 3000 ms countdown, half of each one-second third gives the delays 0.5, 1.5 and 2.5,
    // and a fifth of it gives the 0.2 duration.
    const Expected schedule[] = {{0.2, 0.5}, {0.2, 0.5}, {0.2, 1.5}, {0.2, 1.5}, {0.2, 2.5}, {0.2, 2.5}};
    const auto& tweens = nova::NxTween::globalManager->_tweens;
    ASSERT_EQ(tweens.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(tweens[i]->duration, schedule[i].duration, 1e-12);
        EXPECT_NEAR(tweens[i]->startDelay, schedule[i].startDelay, 1e-12);
    }

    // One step (1/60 s) has run at creation; t is the time after `create` in seconds.
    const auto& text = *stage->countdownText;
    // Steps until the update count reaches seconds × 60, one update per 1/60 s step.
    const auto until = [&](double seconds) {
        while (stage->updates() < seconds * 60) act("s");
    };
    struct Moment {
        double t;
        const char* digit;
        bool shrinking;
    };
    // Each digit is whole just before its tweens start (0.45), shrinking and turned just after
    // (0.6), and replaced by the next digit by 0.75.
    const Moment moments[] = {{0.45, "3", false}, {0.6, "3", true}, {0.75, "2", false}, {1.45, "2", false},
                              {1.6, "2", true},   {1.75, "1", false}, {2.45, "1", false}, {2.6, "1", true}};
    for (const auto& m : moments) {
        until(m.t);
        SCOPED_TRACE(m.t);
        EXPECT_TRUE(text.alive);
        EXPECT_EQ(text.text, m.digit);
        if (m.shrinking) {
            EXPECT_LT(text.scale->x, 1);
            EXPECT_GT(text.scale->x, 0);
            EXPECT_DOUBLE_EQ(text.scale->x, text.scale->y);
            EXPECT_GT(text.angle, 0);
            EXPECT_LT(text.angle, 360);
        } else {
            EXPECT_DOUBLE_EQ(text.scale->x, 1);
            EXPECT_DOUBLE_EQ(text.angle, 0);
        }
    }
    // 0.9 of 3 s is 2.7 s, so by 2.75 the text is dead.
    until(2.75);
    EXPECT_FALSE(text.alive) << "the countdown is killed at 0.9 of its time";
}

TEST_F(StageTest, ACountdownOfZeroLeavesTheThreeStanding) {
    launch(LONG, 0, 50000, 60000);
    // A countdown of 0 gives zero-length tweens that never become active.
    for (const auto& tween : nova::NxTween::globalManager->_tweens) {
        EXPECT_DOUBLE_EQ(tween->duration, 0);
        EXPECT_FALSE(tween->active);
    }
    // Two seconds of steps still leave the 3 whole.
    steps(120);
    const auto& text = *stage->countdownText;
    EXPECT_TRUE(text.alive);
    EXPECT_EQ(text.text, "3");
    EXPECT_DOUBLE_EQ(text.scale->x, 1);
    EXPECT_DOUBLE_EQ(text.angle, 0);
}

TEST_F(StageTest, FadesOnceJustAfterTheFadeTimeAndEndsJustAfterTheSwapTime) {
    launch(LONG, 3000, 1000, 2000);
    const auto& music = nova::NxG::sound->music;

    // Fade at 1000 and swap at 2000: a position passes each one only when it is strictly greater.
    holdMusicAt(1000);
    act("s");
    EXPECT_FALSE(stage->end) << "no fade at exactly the fade time";
    EXPECT_FALSE(music->fadeTween);
    EXPECT_DOUBLE_EQ(stage->progressBar->scale->x, 1) << "but the bar is full";

    holdMusicAt(1001);
    act("s");
    EXPECT_TRUE(stage->end);
    ASSERT_TRUE(music->fadeTween);
    const auto fade = music->fadeTween;
    // (2000 − 1000) ms expressed in seconds.
    EXPECT_NEAR(fade->duration, 1.0, 1e-12) << "the seconds between the fade and the swap";
    // A second sound, to show that the fade touches only the music.
    const auto effect = nova::NxG::sound->play(std::string(LONG));
    holdMusicAt(1500);
    act("s");
    EXPECT_EQ(music->fadeTween, fade) << "the fade starts once";
    steps(70);
    EXPECT_NEAR(music->get_volume(), 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(effect->get_volume(), 1) << "only the music is faded";
    EXPECT_EQ(stage->ends, 0);
    ASSERT_TRUE(music->onComplete) << "the restart hook stays until the end";

    holdMusicAt(2000);
    act("s");
    EXPECT_EQ(stage->ends, 0) << "no end at exactly the swap time";
    holdMusicAt(2001);
    act("s");
    EXPECT_EQ(stage->ends, 1);
    EXPECT_FALSE(music->onComplete) << "an ended stage no longer restarts its track";
    act("s");
    EXPECT_EQ(stage->ends, 2) << "the end is not guarded: the subclass switches away";
}

TEST_F(StageTest, TheProgressBarFollowsTheMusicPositionUpToTheFadeTime) {
    launch(LONG, 3000, 4000, 5000);
    // The scale is the position over the fade time, so 1000 / 4000 = 0.25 and 3999 / 4000 =
    // 0.99975; it holds at 1 from the fade time on.
    const std::pair<double, double> cases[] = {{0, 0}, {1000, 0.25}, {3999, 0.99975}, {4000, 1}, {4500, 1}};
    for (const auto& [position, scale] : cases) {
        holdMusicAt(position);
        act("s");
        EXPECT_NEAR(stage->progressBar->scale->x, scale, 1e-12) << position;
        EXPECT_DOUBLE_EQ(stage->progressBar->scale->y, 1);
    }
}

TEST_F(StageTest, AShortTrackStartsAgainAtFullVolumeAndTakesOtherSoundsWithIt) {
    // A half-second track with the fade at 300 ms and the swap at 2000, so the track ends before
    // the stage does.
    launch(SHORT, 3000, 300, 2000);
    const auto first = nova::NxG::sound->music;
    double highest = 0;
    while (stage->end == false) {
        act("s");
        ASSERT_LT(stage->updates(), 60) << "the fade should start after 0.3 s";
    }
    act("s");
    ASSERT_LT(first->get_volume(), 1) << "the fade has begun";
    const auto effect = nova::NxG::sound->play(std::string(LONG));
    ASSERT_TRUE(effect->get_playing());
    // Steps until the stage's music is a new sound, for at most one second, recording the highest
    // position reached.
    for (int i = 0; i < 60 && nova::NxG::sound->music == first; ++i) {
        highest = std::max(highest, stage->musicPosition());
        act("s");
    }
    const auto again = nova::NxG::sound->music;
    ASSERT_NE(again, first) << "the track should have finished and started again";
    // A peak over 400 ms shows the first track played most of its half second before it was
    // replaced.
    EXPECT_GT(highest, 400);
    EXPECT_FALSE(effect->exists) << "sounds playing at the restart are destroyed";
    EXPECT_TRUE(again->get_playing());
    EXPECT_DOUBLE_EQ(again->get_volume(), 1);
    EXPECT_LT(stage->musicPosition(), 100);
    EXPECT_LT(stage->progressBar->scale->x, 0.5) << "the bar falls back with the position";
    EXPECT_TRUE(stage->end) << "the fade is not started again";
    EXPECT_EQ(stage->ends, 0);
    ASSERT_TRUE(again->onComplete);

    // And again: the hook is on the new music too.
    for (int i = 0; i < 60 && nova::NxG::sound->music == again; ++i) act("s");
    EXPECT_NE(nova::NxG::sound->music, again);
}

TEST_F(StageTest, MusicThatCannotPlayLeavesTheStageOnGameTimeAndSaysSo) {
    const auto previous = aster::Trace::current();
    std::vector<std::string> traces;
    // The vector is local and captured by reference, so the previous sink goes back right after
    // launch, before the vector can go out of scope.
    aster::Trace::set([&](const std::string& line) { traces.push_back(line); });
    launch(BROKEN, 3000, 100, 200);
    aster::Trace::set(previous);
    bool said = false;
    for (const auto& line : traces) said = said || line.find("cannot play the music \"stagetest:broken\"") != std::string::npos;
    EXPECT_TRUE(said);

    // The position moves even though the music cannot play.
    steps(3);
    EXPECT_GT(stage->musicPosition(), 0);
    EXPECT_GT(stage->progressBar->scale->x, 0);
    steps(5);  // 9 steps: 150 ms
    // By 150 ms, past the 100 ms fade time, the fade has begun but onStageEnd has not run.
    EXPECT_TRUE(stage->end);
    EXPECT_EQ(stage->ends, 0);
    steps(6);  // 15 steps: 250 ms
    // Past the 200 ms swap time, the end hook has run at least once.
    EXPECT_GE(stage->ends, 1);
}

}  // namespace
}  // namespace game
