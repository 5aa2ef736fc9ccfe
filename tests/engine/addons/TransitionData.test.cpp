/*
 * Tests what TransitionData holds after each constructor and after destroy. The fixture sets NxG's
 * game size to 640 x 480 before each test and zeroes it afterwards, so any default region measured
 * during a test has a known size. One test shows that objects built without arguments each get
 * their own direction and tween options. Another shows that pointers given to the constructor are
 * the very objects held. The last shows that destroy drops the pointers and the tween callbacks
 * but keeps kind, colour and duration.
 */
#include "engine/addons/TransitionData.hpp"

#include <gtest/gtest.h>

#include "engine/core/NxG.hpp"

namespace nova {
namespace {

class TransitionDataTest : public ::testing::Test {
protected:
    // The fixture's constructor runs before the test body, so every TransitionData built in a test
    // reads 640 x 480.
    TransitionDataTest() {
        NxG::width = 640;
        NxG::height = 480;
    }
    // Zeroing the global size stops it from leaking into other tests that share NxG.
    ~TransitionDataTest() override {
        NxG::width = 0;
        NxG::height = 0;
    }
};

TEST_F(TransitionDataTest, DefaultsTakeTheGameSizeOnceAtConstruction) {
    TransitionData data;
    EXPECT_EQ(data.type, "fade");
    EXPECT_EQ(data.color, 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(data.duration, 1.0);
    ASSERT_TRUE(data.direction);
    EXPECT_DOUBLE_EQ(data.direction->x, 0);
    EXPECT_DOUBLE_EQ(data.direction->y, 0);
    EXPECT_EQ(data.tileData, nullptr);
    ASSERT_TRUE(data.tweenOptions);
    EXPECT_FALSE(data.tweenOptions->onComplete);
    EXPECT_FALSE(data.tweenOptions->type);
    ASSERT_TRUE(data.region);
    // Changing the game width after construction leaves the region at 640, so the size was copied
    // once and is not read later.
    NxG::width = 100;
    EXPECT_DOUBLE_EQ(data.region->width, 640);
    EXPECT_DOUBLE_EQ(data.region->height, 480);
    // Two objects built without arguments share nothing.
    TransitionData other;
    // Distinct pointers show that each object allocates fresh defaults.
    EXPECT_NE(other.direction, data.direction);
    EXPECT_NE(other.tweenOptions, data.tweenOptions);
}

TEST_F(TransitionDataTest, GivenObjectsAreHeldNotCopied) {
    const auto direction = std::make_shared<NxPoint>(1, -1);
    const auto tiles = std::make_shared<TileSpec>();
    const auto region = std::make_shared<NxRect>(10, 20, 30, 40);
    TransitionData data(TransitionKind::TILES, 0xFF000000, 0.5, direction, tiles, region);
    EXPECT_EQ(data.type, "tiles");
    EXPECT_EQ(data.color, 0xFF000000u);
    EXPECT_DOUBLE_EQ(data.duration, 0.5);
    EXPECT_EQ(data.direction, direction);
    EXPECT_EQ(data.tileData, tiles);
    EXPECT_EQ(data.region, region);
    // A change made through the caller's pointer shows through data, so data holds the caller's
    // object.
    direction->x = 3;
    EXPECT_DOUBLE_EQ(data.direction->x, 3);
}

TEST_F(TransitionDataTest, DestroyKeepsKindColourAndDurationAndDropsTheRest) {
    TransitionData data(TransitionKind::NONE, 0xFF112233, 4);
    // A second reference keeps the options reachable after destroy drops data's pointer, so the
    // test can see that destroy cleared the callbacks on the object itself.
    const auto options = data.tweenOptions;
    options->ease = [](double t) { return t; };
    options->onComplete = [](NxTween&) {};
    data.destroy();
    EXPECT_EQ(data.type, "none");
    EXPECT_EQ(data.color, 0xFF112233u);
    EXPECT_DOUBLE_EQ(data.duration, 4);
    EXPECT_EQ(data.direction, nullptr);
    EXPECT_EQ(data.tweenOptions, nullptr);
    EXPECT_EQ(data.region, nullptr);
    EXPECT_FALSE(options->ease);
    EXPECT_FALSE(options->onComplete);
    // A second destroy over already cleared fields must return without failing.
    data.destroy();
}

}  // namespace
}  // namespace nova
