/*
 * Checks the pop-up target. show() raises it by its picture height, holds it, then sinks it back
 * to its start. The callbacks given to create() report either a strike, saying whether a tibbo was
 * struck, or a miss at a point when a tibbo sinks unstruck. A click strikes only inside the box
 * and above the start line, and only once per showing. The tests also cover how a tibbo's picture
 * is chosen from the engine's seeded random and the shared plush statics, which SetUp sets and
 * TearDown restores.
 */
#include "game/stage/Target.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

// Every picture is 200 x 240: at rest the box is (100, 300)-(300, 540); fully up (100, 60)-(300, 300).
constexpr double kX = 100;
constexpr double kY = 300;

class TargetTest : public test::GameScreenFixture {
protected:
    void SetUp() override {
        start();
        // A chance of 0 keeps plush pictures out of every test that does not set its own chance.
        Target::PLUSH_CHANCE = 0;
        Target::PLUSH_SHOWN = false;
        target = Target::create(
            kX, kY, [this](bool isTibbo) { hits.push_back(isTibbo); },
            [this](double x, double y) { misses.emplace_back(x, y); });
        nova::NxG::get_state()->add(target);
    }
    void TearDown() override {
        Target::PLUSH_CHANCE = 0.1;
        Target::PLUSH_SHOWN = false;
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) act("s");
    }

    /// Runs until the target has sunk back and its last tween has ended.
    void settle() {
        // The cap of 600 steps stops a target that never settles from hanging the test, and the
        // two extra steps let the last tween end.
        for (int i = 0; i < 600 && (target->isShowing() || target->y != kY); ++i) act("s");
        steps(2);
    }

    // Returns the index of the first live tibbo picture, or -1 when none is alive. Index 5 is the
    // plush picture and 0 to 4 are the others, as the plush tests show.
    [[nodiscard]] int aliveTibbo() const {
        for (std::size_t i = 0; i < target->tibbo.size(); ++i) {
            if (target->tibbo[i]->alive) return static_cast<int>(i);
        }
        return -1;
    }

    std::shared_ptr<Target> target;
    std::vector<bool> hits;
    std::vector<std::pair<double, double>> misses;
};

TEST_F(TargetTest, RisesByItsHeightHoldsAndSinksBack) {
    EXPECT_DOUBLE_EQ(target->get_width(), 200);
    EXPECT_DOUBLE_EQ(target->get_height(), 240) << "hidden pictures count towards the size";
    EXPECT_FALSE(target->isShowing());
    target->show(0.5, true);
    EXPECT_TRUE(target->isShowing());
    // Twenty-five steps pass the 18-step rise, so the target is fully up at 300 - 240 = 60.
    steps(25);
    EXPECT_DOUBLE_EQ(target->y, kY - 240);
    steps(35);  // 1 s after show: 0.3 s rise + 0.5 s hold, then most of the sink
    EXPECT_TRUE(target->isShowing());
    EXPECT_GT(target->y, kY - 240);
    settle();
    EXPECT_DOUBLE_EQ(target->y, kY);
    EXPECT_FALSE(target->isShowing());
    EXPECT_TRUE(hits.empty());
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_DOUBLE_EQ(misses[0].first, kX + 100) << "the miss is reported at the top centre";
    EXPECT_DOUBLE_EQ(misses[0].second, kY);
}

struct ClickCase {
    const char* name;
    bool isTibbo;
    double hold;
    int stepsBeforeClick;
    double clickX;
    double clickY;
    bool strikes;
};

class TargetClickTest : public TargetTest, public ::testing::WithParamInterface<ClickCase> {};

// The cases probe the box edges. (100, 60) and (300, 299) count as inside, while y 300 on the
// start line, x 301 and y 59 do not strike. With a hold of 0.2 s the sink begins at step 18 + 12 =
// 30, so step 33 clicks during it.
TEST_P(TargetClickTest, StrikesOnlyAboveTheStartLineInsideTheBox) {
    const auto& c = GetParam();
    target->show(c.hold, c.isTibbo);
    steps(c.stepsBeforeClick);
    // isShowing is read before the clicks because a strike may change it.
    const bool wasShowing = target->isShowing();
    at(c.clickX, c.clickY, "mds");
    at(c.clickX, c.clickY, "us");
    ASSERT_TRUE(wasShowing);
    if (c.strikes) {
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0], c.isTibbo);
        EXPECT_TRUE(target->hit);
        if (c.isTibbo) {
            EXPECT_TRUE(target->hitTibbo->alive);
            EXPECT_EQ(aliveTibbo(), -1);
        } else {
            EXPECT_TRUE(target->zidi->alive) << "a struck zidi keeps its picture";
        }
        // A second click on the struck target is not another strike.
        at(c.clickX, c.clickY, "mds");
        at(c.clickX, c.clickY, "us");
        EXPECT_EQ(hits.size(), 1u);
    } else {
        EXPECT_TRUE(hits.empty());
    }
    settle();
    EXPECT_DOUBLE_EQ(target->y, kY) << "the target always comes to rest at its start";
    // Only a tibbo that sinks unstruck reports a miss; a missed zidi reports nothing.
    const bool missExpected = !c.strikes && c.isTibbo;
    EXPECT_EQ(misses.size(), missExpected ? 1u : 0u);
}

// A 0.3 s rise is 18 steps of 1/60 s; a hold of 1 s keeps it up until step 78.
INSTANTIATE_TEST_SUITE_P(
    Clicks, TargetClickTest,
    ::testing::Values(ClickCase{"UpInside", true, 1, 30, 200, 150, true},
                      ClickCase{"UpTopLeftCorner", true, 1, 30, 100, 60, true},
                      ClickCase{"UpRightEdgeJustAboveTheLine", true, 1, 30, 300, 299, true},
                      ClickCase{"UpOnTheStartLine", true, 1, 30, 200, 300, false},
                      ClickCase{"UpOnTheGraveFront", true, 1, 30, 200, 400, false},
                      ClickCase{"UpRightOfTheBox", true, 1, 30, 301, 150, false},
                      ClickCase{"UpAboveTheBox", true, 1, 30, 200, 59, false},
                      ClickCase{"DuringTheRise", true, 1, 6, 200, 295, true},
                      ClickCase{"ZidiDuringTheRise", false, 1, 6, 200, 295, true},
                      ClickCase{"ZidiUp", false, 1, 30, 200, 150, true},
                      ClickCase{"ZidiMissed", false, 1, 30, 200, 350, false},
                      // Hold 0.2 s: the sink starts after 30 steps.
                      ClickCase{"DuringTheSink", true, 0.2, 33, 200, 200, true}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(TargetTest, ACertainPlushResetsTheChanceAndShowsItsOwnHitPicture) {
    // 102.4 exceeds any draw from 0 to 100, so the plush is certain.
    Target::PLUSH_CHANCE = 102.4;
    target->show(1, true);
    EXPECT_TRUE(target->isPlush);
    EXPECT_EQ(aliveTibbo(), 5);
    // Showing a plush puts the chance back to 0.1 and sets PLUSH_SHOWN.
    EXPECT_DOUBLE_EQ(Target::PLUSH_CHANCE, 0.1);
    EXPECT_TRUE(Target::PLUSH_SHOWN);
    steps(30);
    at(200, 150, "mds");
    EXPECT_TRUE(target->hitTibboPlush->alive);
    EXPECT_FALSE(target->hitTibbo->alive);
}

TEST_F(TargetTest, TheCharacterFollowsTheSeededRandomAndAZidiDrawsNothing) {
    Target::PLUSH_CHANCE = 0.1;
    for (int seed : {7, 1234, 99991}) {
        *nova::NxG::random = nova::NxRandom(seed);
        nova::NxRandom twin(seed);
        // The first draw, a float from 0 to 100, picks the plush when it is below the chance. Only
        // otherwise is a second draw made, for a picture from 0 to 4.
        const bool plush = 0.1 > twin.float_(0, 100);
        const int expected = plush ? 5 : twin.int_(0, 4);
        target->show(0, true);
        EXPECT_EQ(aliveTibbo(), expected) << "seed " << seed;
        EXPECT_EQ(target->isPlush, plush);
        settle();

        const double before = nova::NxG::random->internalSeed;
        target->show(0, false);
        // Showing a zidi consumes no draw, so the seed is unchanged.
        EXPECT_DOUBLE_EQ(nova::NxG::random->internalSeed, before);
        EXPECT_TRUE(target->zidi->alive);
        EXPECT_EQ(aliveTibbo(), -1);
        EXPECT_EQ(target->isPlush, plush) << "a zidi keeps the last character's plush flag";
        settle();
    }
}

}  // namespace
}  // namespace game
