/*
 * Checks the floating text shown for each strike. score() and miss() set its text and colour and
 * place it centred on the point with its top there; after that, each update lifts and fades it
 * until it kills itself. The tests draw indicators from a typed group added to the current state,
 * as the stage does, so the group both updates them and hands dead ones back through recycle().
 */
#include "game/stage/HitIndicator.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

class HitIndicatorTest : public test::GameScreenFixture {
protected:
    void SetUp() override {
        start();
        // Adding the pool to the state is what makes its members update on each step; indicators
        // made directly with create() are never stepped.
        pool = std::make_shared<nova::NxTypedGroup<HitIndicator>>();
        nova::NxG::get_state()->add(pool);
    }

    /// What the stage does for a strike: a dead indicator revived, or a new one.
    std::shared_ptr<HitIndicator> next() {
        return pool->recycle([] { return HitIndicator::create(); });
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) step();
    }

    std::shared_ptr<nova::NxTypedGroup<HitIndicator>> pool;
};

TEST_F(HitIndicatorTest, PointsAndMissesShowTheirTextAndColour) {
    struct Case {
        int32_t points;  // 0 stands for a miss when `miss` is set
        bool miss;
        const char* text;
        nova::NxColor color;
    };
    // Positive points get a leading "+" and one colour; zero, negative points and a miss share the
    // other colour.
    const Case cases[] = {
        {102, false, "+102", 0xFFFF0000},
        {100, false, "+100", 0xFFFF0000},
        {1, false, "+1", 0xFFFF0000},
        {0, false, "0", 0xFFFF00FF},
        {-100, false, "-100", 0xFFFF00FF},
        {0, true, "miss", 0xFFFF00FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto indicator = HitIndicator::create();
        if (c.miss) {
            indicator->miss(400, 300);
        } else {
            indicator->score(400, 300, c.points);
        }
        EXPECT_EQ(indicator->text, c.text);
        EXPECT_EQ(indicator->color, c.color);
        EXPECT_GT(indicator->get_width(), 0);
        // A label 60 wide would sit at x = 400 - 30 = 370.
        EXPECT_DOUBLE_EQ(indicator->x, 400 - indicator->get_width() * 0.5) << "centred on the point";
        EXPECT_DOUBLE_EQ(indicator->y, 300) << "its top at the point";
        // Each case's indicator is never added to a state, so it is destroyed here.
        indicator->destroy();
    }
}

TEST_F(HitIndicatorTest, RisesAHundredPixelsInEightTenthsThenFadesInTwoTenthsAndDies) {
    auto indicator = next();
    indicator->score(400, 300, 102);
    // Forty-eight steps make up the rise. After the 24th the indicator is already more than
    // halfway up, which shows the rise is not linear.
    steps(24);
    EXPECT_LT(indicator->y, 250) << "a fast start";
    EXPECT_GT(indicator->y, 200);
    EXPECT_DOUBLE_EQ(indicator->alpha, 1);
    steps(24);
    EXPECT_DOUBLE_EQ(indicator->y, 200);
    EXPECT_DOUBLE_EQ(indicator->alpha, 1);
    EXPECT_TRUE(indicator->alive);
    steps(6);
    EXPECT_GT(indicator->alpha, 0);
    EXPECT_LT(indicator->alpha, 1);
    EXPECT_DOUBLE_EQ(indicator->y, 200) << "it fades in place";
    // After 48 + 6 + 7 = 61 steps the fade has ended and the indicator is dead and no longer
    // exists, so recycle() may hand it out again.
    steps(7);
    EXPECT_DOUBLE_EQ(indicator->alpha, 0);
    EXPECT_FALSE(indicator->alive);
    EXPECT_FALSE(indicator->exists);
}

TEST_F(HitIndicatorTest, QuickStrikesEachGetTheirOwnIndicator) {
    auto first = next();
    first->score(100, 300, 100);
    steps(10);
    auto second = next();
    second->miss(300, 300);
    // At the next call the first indicator is 62 steps old and dead, while the second is 52 steps
    // old and still inside its fade.
    steps(52);
    auto third = next();
    third->score(500, 300, 101);
    EXPECT_NE(first, second);
    EXPECT_NE(third, second) << "the second is still fading";
    EXPECT_EQ(third, first) << "the first has died and is reused";
}

TEST_F(HitIndicatorTest, AReusedIndicatorShowsNothingOfItsLastStrike) {
    auto indicator = next();
    indicator->miss(700, 400);
    steps(62);
    ASSERT_FALSE(indicator->exists);
    ASSERT_DOUBLE_EQ(indicator->alpha, 0);

    auto reused = next();
    ASSERT_EQ(reused, indicator);
    reused->score(200, 100, 250);
    EXPECT_EQ(reused->text, "+250");
    EXPECT_EQ(reused->color, 0xFFFF0000u);
    EXPECT_DOUBLE_EQ(reused->alpha, 1);
    EXPECT_DOUBLE_EQ(reused->x, 200 - reused->get_width() * 0.5);
    EXPECT_DOUBLE_EQ(reused->y, 100);
    steps(62);
    // The rise is 100 pixels from the new y of 100, so it ends at 0 rather than near the old
    // strike's place.
    EXPECT_DOUBLE_EQ(reused->y, 0) << "the rise starts from the new place";
    EXPECT_FALSE(reused->exists);
}

}  // namespace
}  // namespace game
