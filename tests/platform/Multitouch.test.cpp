/*
 * Tests the static Multitouch settings: their defaults, refusal of out-of-range input modes, and
 * reset. SetUp and TearDown both reset because the state is shared by every test.
 */
#include "platform/app/Multitouch.hpp"

#include <gtest/gtest.h>

#include "platform/Error.hpp"

using aster::Multitouch;
using aster::MultitouchInputMode;

namespace {
class MultitouchTest : public ::testing::Test {
protected:
    void SetUp() override { Multitouch::reset(); }
    void TearDown() override { Multitouch::reset(); }
};
}  // namespace

TEST_F(MultitouchTest, StartsWithTwoTouchPointsInTouchPointModeWithoutADevice) {
    EXPECT_EQ(Multitouch::get_maxTouchPoints(), 2);
    EXPECT_EQ(Multitouch::get_inputMode(), MultitouchInputMode::TOUCH_POINT);
    EXPECT_FALSE(Multitouch::get_supportsTouchEvents());
}

TEST_F(MultitouchTest, InputModesKeepTheNumbersTheEngineSets) {
    // The engine's touch manager asks for touch-point events by the value 2.
    EXPECT_EQ(static_cast<int>(MultitouchInputMode::TOUCH_POINT), 2);
    // set_inputMode returns the mode now in effect, here TOUCH_POINT built from 2.
    EXPECT_EQ(Multitouch::set_inputMode(static_cast<MultitouchInputMode>(2)), MultitouchInputMode::TOUCH_POINT);
}

TEST_F(MultitouchTest, AValueOutsideTheModesIsRefusedAndChangesNothing) {
    // GESTURE is set first so each refused value can be seen not to change it.
    Multitouch::set_inputMode(MultitouchInputMode::GESTURE);
    for (int bad : {-1, 3, 99}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Multitouch::set_inputMode(static_cast<MultitouchInputMode>(bad)), aster::Error);
        EXPECT_EQ(Multitouch::get_inputMode(), MultitouchInputMode::GESTURE);
    }
}

TEST_F(MultitouchTest, ResetForgetsTheModeAndTheDevice) {
    Multitouch::set_inputMode(MultitouchInputMode::NONE);
    // Touch support is turned on so reset can be seen turning it off again.
    Multitouch::setTouchSupport(true);
    Multitouch::reset();
    EXPECT_EQ(Multitouch::get_inputMode(), MultitouchInputMode::TOUCH_POINT);
    EXPECT_FALSE(Multitouch::get_supportsTouchEvents());
}
