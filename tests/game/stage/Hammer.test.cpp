/*
 * Checks the hammer cursor sprite through a fixture that starts the game and adds one freshly
 * created hammer to the current state, so every scripted step updates it. The tests read its sheet
 * layout, its position against mouse and touch input, and which animation and frame its controller
 * shows while a press begins, holds, ends or repeats. frame() and playing() only read the
 * controller, and playing() gives an empty string when no animation is current.
 */
#include "game/stage/Hammer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

class HammerTest : public test::GameScreenFixture {
protected:
    void SetUp() override {
        start();
        hammer = Hammer::create();
        nova::NxG::get_state()->add(hammer);
    }

    [[nodiscard]] int32_t frame() const { return hammer->animation->frameIndex; }
    [[nodiscard]] std::string playing() const {
        const auto& current = hammer->animation->_curAnim;
        return current ? current->name : "";
    }

    std::shared_ptr<Hammer> hammer;
};

TEST_F(HammerTest, IsCutIntoThreeFramesWithItsStrikingPointAsOffset) {
    EXPECT_EQ(hammer->frameWidth, 466);
    EXPECT_EQ(hammer->frameHeight, 428);
    EXPECT_EQ(hammer->numFrames, 3);
    EXPECT_DOUBLE_EQ(hammer->offset->x, 81);
    EXPECT_DOUBLE_EQ(hammer->offset->y, 341);
    // A new hammer idles on "up" at frame 0 before any input.
    EXPECT_EQ(playing(), "up");
    EXPECT_EQ(frame(), 0);
}

TEST_F(HammerTest, FollowsThePointerWithoutAPress) {
    at(300, 200, "ms");
    EXPECT_DOUBLE_EQ(hammer->x, 300);
    EXPECT_DOUBLE_EQ(hammer->y, 200);
    at(12, 460, "ms");
    EXPECT_DOUBLE_EQ(hammer->x, 12);
    EXPECT_DOUBLE_EQ(hammer->y, 460);
    EXPECT_EQ(frame(), 0);
}

TEST_F(HammerTest, FollowsATouchBeforeTheMouse) {
    at(100, 100, "ms");
    // The mouse sits at 100, 100, but the touch at 500, 250 wins. The touch also counts as a
    // press, so the swing plays.
    at(500, 250, "bs");
    EXPECT_DOUBLE_EQ(hammer->x, 500);
    EXPECT_DOUBLE_EQ(hammer->y, 250);
    EXPECT_EQ(playing(), "down");
}

TEST_F(HammerTest, AClickSwingsDownStaysDownWhileHeldAndRisesOnRelease) {
    at(300, 200, "mdss");
    EXPECT_EQ(playing(), "down");
    EXPECT_EQ(frame(), 1);
    // Ten steps are more than enough: in the next test, six steps after "mds" already reach frame
    // 2, and the index then stays there.
    for (int i = 0; i < 10; ++i) act("s");
    EXPECT_EQ(frame(), 2) << "the swing ends on its last frame while the button stays down";
    act("us");
    EXPECT_EQ(playing(), "up");
    EXPECT_EQ(frame(), 0);
}

TEST_F(HammerTest, ANewClickDuringTheSwingRestartsItFromItsFirstFrame) {
    at(300, 200, "mds");
    for (int i = 0; i < 6; ++i) act("s");
    ASSERT_EQ(playing(), "down");
    ASSERT_EQ(frame(), 2);
    // A finger comes down while the mouse button is still held: a new click, no release between.
    act("bs");
    EXPECT_EQ(playing(), "down");
    // Frame 1 rather than 2 shows the swing started over, though "down" was already playing.
    EXPECT_EQ(frame(), 1);
}

}  // namespace
}  // namespace game
