/*
 * Tests the lists held by a gamepad. The justMoved and justReleased lists turn the axis inputs'
 * states into answers by stick, by axis and by raw id. The value list reads dead-zoned values
 * through whatever mapping is current. The motion and pointer lists read only when the mapping
 * supports them. Each test drives a gamepad through a test device and step, then queries the lists
 * without stepping further.
 */
#include "engine/input/gamepad/NxGamepadAnalogList.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/gamepad/NxGamepad.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "tests/engine/input/gamepad/GamepadTestUtil.hpp"

using namespace nova;
using nova::test::enabledDevice;
using nova::test::step;
using Device = aster::GameInputDevice;
using ID = NxGamepadGenericID;
using Model = NxGamepadModel;
using State = NxInputState;

namespace {

// One x, y reading for the right stick.
struct StickStep {
    double x, y;
};

// A before reading and a now reading, and the stick-level answers expected after the now step.
struct CheckXYCase {
    const char* name;
    StickStep before;
    StickStep now;
    bool justMoved;
    bool justReleased;
};

// One step at `before`, held for a second step, then one step at `now`; dead zone 0.15.
const CheckXYCase kCheckXY[] = {
    {"x leaves rest, y at rest", {0, 0}, {0.5, 0}, true, false},
    {"y leaves rest, x at rest", {0, 0}, {0, -0.5}, true, false},
    {"both leave rest together", {0, 0}, {0.5, 0.5}, true, false},
    {"x leaves while y is held out", {0, 0.5}, {0.5, 0.5}, false, false},
    {"x leaves as y comes back in", {0, 0.5}, {0.5, 0}, true, false},
    {"y comes back in as x leaves", {0.5, 0}, {0, 0.5}, true, false},
    {"y comes back in, x at rest", {0, 0.5}, {0, 0}, false, true},
    {"x returns, y at rest", {0.5, 0}, {0, 0}, false, true},
    {"x returns while y is held out", {0.5, 0.5}, {0, 0.5}, false, false},
    {"both return together", {0.5, 0.5}, {0, 0}, false, true},
    {"nothing moves", {0.5, 0}, {0.5, 0}, false, false},
    {"at rest", {0, 0}, {0, 0}, false, false},
};

}  // namespace

// The table sets the rule. justMoved needs an axis just pressed and none held from before, so x
// leaving while y is held out gives false, while x leaving as y comes back in gives true.
// justReleased needs an axis just released and none pressed, so x returning while y is held out
// gives false.
TEST(NxGamepadAnalogStateList, CheckXYTellsWhenTheWholeStickLeavesOrReachesRest) {
    for (const auto& c : kCheckXY) {
        SCOPED_TRACE(c.name);
        NxGamepad gamepad(0, nullptr);
        gamepad._device = enabledDevice();
        step(gamepad, {{Device::RIGHT_X, c.before.x}, {Device::RIGHT_Y, c.before.y}});
        step(gamepad);
        step(gamepad, {{Device::RIGHT_X, c.now.x}, {Device::RIGHT_Y, c.now.y}});
        EXPECT_EQ(gamepad.analog.justMoved.get_RIGHT_STICK(), c.justMoved);
        EXPECT_EQ(gamepad.analog.justReleased.get_RIGHT_STICK(), c.justReleased);
        // Asking by generic id gives the same answer as the property.
        EXPECT_EQ(gamepad.analog.justMoved.checkXY(ID::RIGHT_ANALOG_STICK), c.justMoved);
        // The left stick did not move at all.
        EXPECT_FALSE(gamepad.analog.justMoved.get_LEFT_STICK());
        EXPECT_FALSE(gamepad.analog.justReleased.get_LEFT_STICK());
    }
}

// Only LEFT_Y and RIGHT_X leave rest, so only their axis properties report a move. When LEFT_Y
// returns, only it is just released, because RIGHT_X is still held.
TEST(NxGamepadAnalogStateList, AxisPropertiesReadTheirOwnAxisInput) {
    NxGamepad gamepad(0, nullptr);
    gamepad._device = enabledDevice();
    step(gamepad, {{Device::LEFT_Y, 0.5}, {Device::RIGHT_X, 0.5}});
    const auto& moved = gamepad.analog.justMoved;
    EXPECT_FALSE(moved.get_LEFT_STICK_X());
    EXPECT_TRUE(moved.get_LEFT_STICK_Y());
    EXPECT_TRUE(moved.get_RIGHT_STICK_X());
    EXPECT_FALSE(moved.get_RIGHT_STICK_Y());
    step(gamepad, {{Device::LEFT_Y, 0}});
    EXPECT_FALSE(moved.get_LEFT_STICK_Y());
    EXPECT_TRUE(gamepad.analog.justReleased.get_LEFT_STICK_Y());
    EXPECT_FALSE(gamepad.analog.justReleased.get_RIGHT_STICK_X());
    // Ids that are not stick axes answer false here.
    EXPECT_FALSE(moved.checkX(ID::A));
    EXPECT_FALSE(moved.checkY(ID::LEFT_TRIGGER));
}

// In checkRaw, PRESSED also covers just-pressed and RELEASED also covers just-released. On the
// press step JUST_PRESSED and PRESSED are both true, on the hold only PRESSED, and on the release
// both JUST_RELEASED and RELEASED.
TEST(NxGamepadAnalogStateList, CheckRawFollowsTheGivenStateAndNeverMakesAnInput) {
    NxGamepad gamepad(0, nullptr);
    gamepad._device = enabledDevice();
    const auto& list = gamepad.analog.justMoved;
    step(gamepad, {{Device::BUTTON_A, 1}});
    EXPECT_TRUE(list.checkRaw(Device::BUTTON_A, State::JUST_PRESSED));
    EXPECT_TRUE(list.checkRaw(Device::BUTTON_A, State::PRESSED));
    EXPECT_FALSE(list.checkRaw(Device::BUTTON_A, State::RELEASED));
    step(gamepad);
    EXPECT_FALSE(list.checkRaw(Device::BUTTON_A, State::JUST_PRESSED));
    EXPECT_TRUE(list.checkRaw(Device::BUTTON_A, State::PRESSED));
    step(gamepad, {{Device::BUTTON_A, 0}});
    EXPECT_TRUE(list.checkRaw(Device::BUTTON_A, State::JUST_RELEASED));
    EXPECT_TRUE(list.checkRaw(Device::BUTTON_A, State::RELEASED));
    const std::size_t inputs = gamepad.buttons.size();
    // Ids with no input read false for every state, RELEASED included. This holds even for 21 and
    // 28, which getButton would make for XINPUT, and the unchanged list size shows that none was
    // made.
    for (const int32_t raw : {-1, -5, 21, 28, 100, 16777234}) {
        for (const auto state :
             {State::JUST_RELEASED, State::RELEASED, State::PRESSED, State::JUST_PRESSED}) {
            EXPECT_FALSE(list.checkRaw(raw, state)) << raw;
        }
    }
    EXPECT_EQ(gamepad.buttons.size(), inputs);
}

// The value list applies the 0.15 dead zone axis by axis, so the 0.1 left trigger reads 0.
// getXAxis on a non-stick id reads 0.
TEST(NxGamepadAnalogValueList, ReadsSticksTriggersAndPointerThroughTheCurrentMapping) {
    NxGamepad gamepad(0, nullptr);
    gamepad._device = enabledDevice();
    step(gamepad, {{Device::LEFT_X, -0.5},
                   {Device::LEFT_Y, 0.25},
                   {Device::RIGHT_X, 0.75},
                   {Device::RIGHT_Y, -1},
                   {Device::LEFT_TRIGGER, 0.1},
                   {Device::RIGHT_TRIGGER, 0.9}});
    const auto& value = gamepad.analog.value;
    EXPECT_EQ(value.get_LEFT_STICK_X(), -0.5);
    EXPECT_EQ(value.get_LEFT_STICK_Y(), 0.25);
    EXPECT_EQ(value.get_RIGHT_STICK_X(), 0.75);
    EXPECT_EQ(value.get_RIGHT_STICK_Y(), -1);
    EXPECT_EQ(value.get_LEFT_TRIGGER(), 0);  // inside the dead zone
    EXPECT_EQ(value.get_RIGHT_TRIGGER(), 0.9);
    EXPECT_EQ(value.getXAxis(ID::A), 0);
    EXPECT_EQ(value.getAxis(ID::RIGHT_TRIGGER), 0.9);

    // The same list, once the model changes: a single right Joy-Con has no right stick.
    gamepad.set_model(Model::SWITCH_JOYCON_RIGHT);
    EXPECT_EQ(value.get_RIGHT_STICK_X(), 0);
    EXPECT_EQ(value.get_RIGHT_STICK_Y(), 0);
    EXPECT_EQ(value.get_LEFT_STICK_X(), -0.5);
    EXPECT_EQ(value.get_LEFT_TRIGGER(), 0);
    EXPECT_EQ(value.get_RIGHT_TRIGGER(), 0.9);
    // Moving the right x from 0 to 0.75 gives no right-stick move, since this mapping has no right
    // stick.
    step(gamepad, {{Device::RIGHT_X, 0}});
    step(gamepad, {{Device::RIGHT_X, 0.75}});
    EXPECT_FALSE(gamepad.analog.justMoved.get_RIGHT_STICK());
    EXPECT_FALSE(gamepad.analog.justMoved.get_RIGHT_STICK_X());
}

namespace {

struct SupportCase {
    const char* name;
    Model model;
    std::optional<NxGamepadAttachment> attachment;
    bool motion, pointer;
    double pitch, roll, pointerX, pointerY;
    double valuePointerX;
};

// Readings: axis 2 = 0.5, axis 3 = -0.75.
const SupportCase kSupport[] = {
    // Motion supported, and the remote's table sends tilt to raw axes 2 and 3.
    {"Wii remote", Model::WII_REMOTE, NxGamepadAttachment::NONE, true, false, 0.5, -0.75, 0, 0, 0},
    {"Wii remote with Nunchuk", Model::WII_REMOTE, NxGamepadAttachment::WII_NUNCHUCK, true, false, -0.75, 0.5,
     0, 0, 0},
    // The adapter's table maps the pointer to 2 and 3 only with the Nunchuk, and it has no motion.
    {"Mayflash with Nunchuk", Model::MAYFLASH_WII_REMOTE, NxGamepadAttachment::WII_NUNCHUCK, false, true, 0,
     0, 0.5, -0.75, 0.5},
    {"Mayflash alone", Model::MAYFLASH_WII_REMOTE, NxGamepadAttachment::NONE, false, true, 0, 0, 0, 0, 0},
    // Both supported, neither mapped.
    {"PS4", Model::PS4, std::nullopt, true, true, 0, 0, 0, 0, 0},
    {"XInput", Model::XINPUT, std::nullopt, false, false, 0, 0, 0, 0, 0},
};

}  // namespace

// WII_REMOTE pitch and roll trade axes with WII_NUNCHUCK. Alone, pitch reads 0.5 and roll -0.75;
// with it, pitch reads -0.75 and roll 0.5. A supported list with nothing mapped reads 0, as for
// PS4 or MAYFLASH_WII_REMOTE alone.
TEST(NxGamepadMotionValueList, MotionAndPointerValuesAreGatedByTheMappingsSupport) {
    for (const auto& c : kSupport) {
        SCOPED_TRACE(c.name);
        NxGamepad gamepad(0, nullptr, c.model, c.attachment);
        gamepad._device = enabledDevice();
        step(gamepad, {{Device::RIGHT_X, 0.5}, {Device::RIGHT_Y, -0.75}});
        EXPECT_EQ(gamepad.motion.get_isSupported(), c.motion);
        EXPECT_EQ(gamepad.pointer.get_isSupported(), c.pointer);
        EXPECT_EQ(gamepad.motion.get_TILT_PITCH(), c.pitch);
        EXPECT_EQ(gamepad.motion.get_TILT_ROLL(), c.roll);
        EXPECT_EQ(gamepad.pointer.get_X(), c.pointerX);
        EXPECT_EQ(gamepad.pointer.get_Y(), c.pointerY);
        EXPECT_EQ(gamepad.analog.value.get_POINTER_X(), c.valuePointerX);
    }
}

// The same id reads through the pointer list but gives 0 through the motion list, so support gates
// the read even when the mapping has the id.
TEST(NxGamepadMotionValueList, AnUnsupportedMappingReadsZeroEvenForAMappedId) {
    // The Mayflash adapter maps POINTER_X with the Nunchuk but has no motion support.
    NxGamepad gamepad(0, nullptr, Model::MAYFLASH_WII_REMOTE, NxGamepadAttachment::WII_NUNCHUCK);
    gamepad._device = enabledDevice();
    step(gamepad, {{Device::RIGHT_X, 0.5}});
    EXPECT_EQ(gamepad.pointer.getAxis(ID::POINTER_X), 0.5);
    EXPECT_EQ(gamepad.motion.getAxis(ID::POINTER_X), 0);
    // And the Wii remote supports motion but not a pointer; with the Nunchuk, roll is raw 2.
    gamepad.set_model(Model::WII_REMOTE);
    EXPECT_EQ(gamepad.motion.getAxis(ID::TILT_ROLL), 0.5);
    EXPECT_EQ(gamepad.pointer.getAxis(ID::TILT_ROLL), 0);
}
