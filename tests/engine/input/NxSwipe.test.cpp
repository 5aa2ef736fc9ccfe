/*
 * Checks the NxSwipe objects that a mouse press and release leave in NxG::swipes. It covers which
 * point objects a swipe holds, the ticks it records, and that switching state while buttons are
 * held yields no swipe.
 */
#include "engine/input/NxSwipe.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "InputFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "platform/app/InputRouter.hpp"

using namespace nova;

namespace {

class NxSwipeTest : public nova::test::InputFixture {
protected:
    void SetUp() override {
        start();
        // Runs on each step and keeps the first swipe of that step, so the swipe can be inspected
        // after NxG::swipes has moved on.
        onStep = [this] {
            if (!NxG::swipes.empty()) kept = NxG::swipes.front();
        };
    }
    std::shared_ptr<NxSwipe> kept;
};

TEST_F(NxSwipeTest, AKeptSwipeSharesItsStartPointWithTheButtonsNextPress) {
    backend.mouseDown(10, 20);
    step();
    backend.mouseUp(10, 20);
    step();
    ASSERT_TRUE(kept);
    auto swipe = kept;
    EXPECT_DOUBLE_EQ(swipe->startPosition->x, 10);
    backend.mouseDown(70, 80);
    step();
    // The next just-pressed step writes into the same point object.
    EXPECT_DOUBLE_EQ(swipe->startPosition->x, 70);
    EXPECT_DOUBLE_EQ(swipe->startPosition->y, 80);
    // The end point is the swipe's own.
    EXPECT_DOUBLE_EQ(swipe->endPosition->x, 10);
}

TEST_F(NxSwipeTest, TimesAreTheTicksOfThePressAndReleaseFrames) {
    backend.mouseDown(1, 1);
    step();
    const int32_t pressed = game->ticks;
    step();
    step();
    frame(40);  // a long frame, still one step
    backend.mouseUp(1, 1);
    step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->_startTimeInTicks, pressed);
    EXPECT_EQ(kept->_endTimeInTicks, game->ticks);
    // The expected span counts 17 ticks for each step() after the press and 40 for the long frame:
    // 17 + 17 + 40 + 17 = 91.
    EXPECT_EQ(kept->_endTimeInTicks - kept->_startTimeInTicks, 17 + 17 + 40 + 17);
}

TEST_F(NxSwipeTest, AStateSwitchWhileButtonsAreDownMakesNoSwipeThenOrAtTheirRelease) {
    int swipes = 0;
    onStep = [&] { swipes += static_cast<int>(NxG::swipes.size()); };
    backend.mouseDown(10, 10);
    backend.mouseDown(10, 10, aster::MouseButton::RIGHT);
    step();
    step();
    NxG::switchState(std::make_shared<nova::test::HookState>(&onStep));
    step();
    // The switch has already put the left button back to RELEASED while it is still held, so its
    // later release makes no swipe.
    EXPECT_EQ(NxG::mouse->_leftButton->current, NxInputState::RELEASED);
    backend.mouseUp(10, 10);
    backend.mouseUp(10, 10, aster::MouseButton::RIGHT);
    step();
    step();
    EXPECT_EQ(swipes, 0);
    // The next click is an ordinary one again.
    backend.mouseDown(10, 10);
    step();
    backend.mouseUp(10, 10);
    step();
    // Only the fresh click counts, which also shows that onStep still runs under the new state.
    EXPECT_EQ(swipes, 1);
}

TEST(NxSwipeWithoutGame, EndsAtTickZero) {
    NxG::restoreProgramStart();
    // Without a game the end time is tick 0, while the given ID and start time are kept as passed.
    NxSwipe swipe(3, nullptr, nullptr, -1);
    EXPECT_EQ(swipe.ID, 3);
    EXPECT_EQ(swipe._startTimeInTicks, -1);
    EXPECT_EQ(swipe._endTimeInTicks, 0);
}

}  // namespace
