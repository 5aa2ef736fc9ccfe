/*
 * Checks how InteractionUtils reads mouse and touch input. justClicked is true only in the update
 * where a press starts, isHeld is true while the press lasts, and clickPoint gives the pointer
 * position, with an active touch ahead of the mouse. SetUp hooks each update to record what the
 * stage would see, so seen gains one entry for each step in a script.
 */
#include "game/ui/InteractionUtils.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/NxPoint.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

/// What the stage would see in each step.
struct Seen {
    bool clicked;
    bool held;
    double x, y;
};

class InteractionUtilsTest : public test::GameScreenFixture {
protected:
    void SetUp() override {
        start();
        // clickPoint hands out a point that put() gives back once its coordinates are copied into
        // seen.
        onStep = [this] {
            const auto point = InteractionUtils::clickPoint();
            seen.push_back({InteractionUtils::justClicked(), InteractionUtils::isHeld(), point->x, point->y});
            point->put();
        };
    }

    std::vector<Seen> seen;
};

TEST_F(InteractionUtilsTest, AMousePressIsJustClickedForOneUpdateAndHeldUntilRelease) {
    at(100, 50, "msdsssuss");
    // "msdsssuss" has six steps: the press is clicked only in the second, held through the fourth,
    // and released before the fifth.
    const bool clicked[] = {false, true, false, false, false, false};
    const bool held[] = {false, true, true, true, false, false};
    ASSERT_EQ(seen.size(), std::size(clicked));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].clicked, clicked[i]);
        EXPECT_EQ(seen[i].held, held[i]);
        EXPECT_DOUBLE_EQ(seen[i].x, 100);
        EXPECT_DOUBLE_EQ(seen[i].y, 50);
    }
}

TEST_F(InteractionUtilsTest, ATouchIsJustClickedForOneUpdateAndHeldWhileListed) {
    at(300, 200, "bsssesss");
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen[0].clicked);
    EXPECT_FALSE(seen[1].clicked);
    EXPECT_FALSE(seen[2].clicked);
    EXPECT_TRUE(seen[0].held);
    EXPECT_TRUE(seen[2].held);
    EXPECT_FALSE(seen[5].held) << "a finger long gone holds nothing";
    EXPECT_FALSE(seen[5].clicked);
}

TEST_F(InteractionUtilsTest, AnActiveTouchTakesPrecedenceOverTheMouseForTheClickPoint) {
    at(10, 20, "ms");
    at(400, 300, "bs");
    at(600, 100, "vs");
    at(50, 60, "ms");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_DOUBLE_EQ(seen[0].x, 10);
    EXPECT_DOUBLE_EQ(seen[0].y, 20);
    EXPECT_DOUBLE_EQ(seen[1].x, 400);
    EXPECT_DOUBLE_EQ(seen[1].y, 300);
    EXPECT_DOUBLE_EQ(seen[2].x, 600) << "the touch moved";
    // The touch still held keeps priority, so the mouse move to 50, 60 does not change the point.
    EXPECT_DOUBLE_EQ(seen[3].x, 600) << "the mouse moved, the touch did not";
    EXPECT_DOUBLE_EQ(seen[3].y, 100);
}

TEST_F(InteractionUtilsTest, AGivenPointIsFilledAndReturned) {
    at(70, 80, "ms");
    auto point = nova::NxPoint::get(-1, -1);
    const auto result = InteractionUtils::clickPoint(point);
    // The given point is filled and returned as the same object, not a new one.
    EXPECT_EQ(result, point);
    EXPECT_DOUBLE_EQ(point->x, 70);
    EXPECT_DOUBLE_EQ(point->y, 80);
    point->put();
}

TEST_F(InteractionUtilsTest, AMouseClickAndATouchTogetherAreOneClick) {
    // A mouse press and a touch starting in the same update give a single entry that is both
    // clicked and held.
    at(70, 80, "mdbs");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].clicked);
    EXPECT_TRUE(seen[0].held);
}

}  // namespace
}  // namespace game
