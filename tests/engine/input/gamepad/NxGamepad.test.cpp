/*
 * Tests NxGamepad on its own or under a manager: its construction defaults, the dead-zone rules,
 * turning stick movement into direction presses, model changes, which raw ids get an input, reset
 * and destroy. Most tests attach a test device through enabledDevice and feed one step of readings
 * with step. They then read an input's state through inputAt and stateOf as a two-letter code (JP,
 * PR, JR, RE), with "-" for an input never made. StickMapping lets a test put in sticks of its
 * own, so direction presses can be checked apart from any controller's table.
 */
#include "engine/input/gamepad/NxGamepad.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/NxGamepadManager.hpp"
#include "engine/input/gamepad/PS4Mapping.hpp"
#include "engine/input/gamepad/PSVitaID.hpp"
#include "engine/input/gamepad/WiiRemoteMapping.hpp"
#include "engine/input/gamepad/XInputID.hpp"
#include "engine/input/gamepad/XInputMapping.hpp"
#include "tests/engine/input/gamepad/GamepadTestUtil.hpp"

using namespace nova;
using nova::test::enabledDevice;
using nova::test::inputAt;
using nova::test::stateOf;
using nova::test::step;
using Device = aster::GameInputDevice;
using ID = NxGamepadGenericID;
using Model = NxGamepadModel;

namespace {

/// A mapping with sticks of the test's choosing on raw axes 0, 1 and 2, 3.
class StickMapping : public NxGamepadMapping {
public:
    // Fills only the two stick slots of a fresh mapping. The right stick defaults to null, so a
    // test can leave it unmapped.
    static std::shared_ptr<StickMapping> create(NxGamepadStickRef left, NxGamepadStickRef right = nullptr) {
        std::shared_ptr<StickMapping> mapping(new StickMapping());
        mapping->leftStick = std::move(left);
        mapping->rightStick = std::move(right);
        return mapping;
    }
};

}  // namespace

// A gamepad made with no manager and no model starts as XINPUT, with the 0.15 dead zone, six
// zeroed axes and no inputs. Every state list carries its own status and points back to this
// gamepad.
TEST(NxGamepad, StartsAsAnXInputPadWithTheDefaultDeadZoneAndNoDevice) {
    NxGamepad gamepad(3, nullptr);
    EXPECT_EQ(gamepad.id, 3);
    EXPECT_EQ(gamepad.model, Model::XINPUT);
    EXPECT_EQ(gamepad.detectedModel, Model::XINPUT);
    EXPECT_NE(dynamic_cast<XInputMapping*>(gamepad.mapping.get()), nullptr);
    EXPECT_TRUE(gamepad.connected);
    EXPECT_FALSE(gamepad.attachment.has_value());
    EXPECT_EQ(gamepad.deadZoneMode, NxGamepadDeadZoneMode::INDEPENDENT_AXES);
    EXPECT_EQ(gamepad.get_deadZone(), 0.15);
    EXPECT_EQ(gamepad.axis, std::vector<double>(6, 0.0));
    EXPECT_EQ(gamepad._device, nullptr);
    EXPECT_TRUE(gamepad.buttons.empty());
    EXPECT_EQ(gamepad.pressed.status, NxInputState::PRESSED);
    EXPECT_EQ(gamepad.released.status, NxInputState::RELEASED);
    EXPECT_EQ(gamepad.justPressed.status, NxInputState::JUST_PRESSED);
    EXPECT_EQ(gamepad.justReleased.status, NxInputState::JUST_RELEASED);
    EXPECT_EQ(gamepad.analog.justMoved.status, NxInputState::JUST_PRESSED);
    EXPECT_EQ(gamepad.analog.justReleased.status, NxInputState::JUST_RELEASED);
    EXPECT_EQ(gamepad.pressed.gamepad, &gamepad);
    EXPECT_EQ(gamepad.analog.value.gamepad, &gamepad);
    EXPECT_EQ(gamepad.motion.gamepad, &gamepad);
    EXPECT_EQ(gamepad.pointer.gamepad, &gamepad);
}

// Without a device, update leaves inputs alone. A press made by hand stays just-pressed across two
// updates, and its previous state stays released. Axis reads return 0 whether asked by raw index
// or by generic id.
TEST(NxGamepad, WithoutADeviceUpdateAdvancesNothingAndAxesReadZero) {
    NxGamepad gamepad(0, nullptr);
    auto a = gamepad.getButton(6);
    a->press();
    gamepad.update();
    gamepad.update();
    EXPECT_EQ(stateOf(a), "JP");
    EXPECT_EQ(a->last, NxInputState::RELEASED);
    EXPECT_EQ(gamepad.getAxisValue(0), 0);
    EXPECT_EQ(gamepad.getAxis(ID::LEFT_TRIGGER), 0);
}

// Disabling the device zeroes direct axis reads. Yet the next step still finds the trigger input
// pressed from the earlier 0.5 reading, so inputs follow the device's last readings rather than
// the zeroed axis read.
TEST(NxGamepad, ADisabledDeviceReadsZeroButItsLastReadingsStillDriveTheInputs) {
    NxGamepad gamepad(0, nullptr);
    gamepad._device = enabledDevice();
    step(gamepad, {{Device::LEFT_TRIGGER, 0.5}});
    gamepad._device->enabled = false;
    EXPECT_EQ(gamepad.getAxisValue(Device::LEFT_TRIGGER), 0);
    step(gamepad);
    EXPECT_EQ(stateOf(inputAt(gamepad, Device::LEFT_TRIGGER)), "PR");
}

namespace {

// One step's reading and the state code expected after it.
struct DeadZoneStep {
    double reading;
    const char* state;
};

// A named run of steps. When global is set, it becomes the manager's global dead zone.
struct DeadZoneCase {
    const char* name;
    std::optional<double> global;
    std::vector<DeadZoneStep> steps;
};

// The second case with the 0.15 dead zone: 0.15 from rest stays RE, 0.2 presses (JP), 0.15 while
// pressed stays PR, 0.1 releases (JR), 0.15 stays RE and 0.16 presses. So a reading exactly on the
// dead zone keeps whichever side the input was on. In the last case 0.3 replaces 0.15: 0.2 stays
// released, and 0.3 keeps the press made at 0.31.
const DeadZoneCase kDeadZone[] = {
    {"a button", std::nullopt, {{1, "JP"}, {1, "PR"}, {0, "JR"}, {0, "RE"}, {1, "JP"}, {0, "JR"}, {1, "JP"}}},
    {"exactly on the dead zone nothing changes",
     std::nullopt,
     {{0.15, "RE"}, {0.2, "JP"}, {0.15, "PR"}, {0.1, "JR"}, {0.15, "RE"}, {0.16, "JP"}}},
    {"a negative reading counts by its size", std::nullopt, {{-0.2, "JP"}, {-0.1, "JR"}, {-1, "JP"}}},
    {"the global dead zone replaces the gamepad's own",
     0.3,
     {{0.2, "RE"}, {0.31, "JP"}, {0.3, "PR"}, {0.2, "JR"}}},
};

}  // namespace

TEST(NxGamepad, ControlsArePressedOutsideTheDeadZoneReleasedInsideAndKeptExactlyOnIt) {
    for (const auto& c : kDeadZone) {
        SCOPED_TRACE(c.name);
        NxGamepadManager manager;
        manager.globalDeadZone = c.global;
        NxGamepad gamepad(0, &manager);
        gamepad._device = enabledDevice();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // Button A gets the reading's size and is checked only for non-negative readings, so
            // one table checks a button and an axis against the same rule.
            step(gamepad, {{Device::BUTTON_A, std::abs(c.steps[i].reading)},
                           {Device::RIGHT_TRIGGER, c.steps[i].reading}});
            EXPECT_EQ(stateOf(inputAt(gamepad, Device::RIGHT_TRIGGER)), c.steps[i].state) << "step " << i;
            if (c.steps[i].reading >= 0) {
                EXPECT_EQ(stateOf(inputAt(gamepad, Device::BUTTON_A)), c.steps[i].state) << "step " << i;
            }
            // The input keeps the signed raw reading whatever the dead zone does: 0.15 is stored
            // as 0.15 even while the input is released.
            EXPECT_EQ(inputAt(gamepad, Device::RIGHT_TRIGGER)->value, c.steps[i].reading);
        }
    }
}

TEST(NxGamepad, TheGlobalDeadZoneOverridesTheOwnOneOnlyWhilePresent) {
    NxGamepadManager manager;
    NxGamepad gamepad(0, &manager);
    gamepad._device = enabledDevice();
    step(gamepad, {{Device::LEFT_X, 0.2}});
    EXPECT_EQ(gamepad.getAnalogAxisValueIndependent(Device::LEFT_X), 0.2);
    manager.globalDeadZone = 0.3;
    EXPECT_EQ(gamepad.get_deadZone(), 0.3);
    EXPECT_EQ(gamepad.getAnalogAxisValueIndependent(Device::LEFT_X), 0);
    gamepad._deadZone = 0.01;
    EXPECT_EQ(gamepad.getAnalogAxisValueIndependent(Device::LEFT_X), 0);
    manager.globalDeadZone.reset();
    EXPECT_EQ(gamepad.get_deadZone(), 0.01);
    gamepad._deadZone = 0.25;
    EXPECT_EQ(gamepad.getAnalogAxisValueIndependent(Device::LEFT_X), 0);
    manager.globalDeadZone = 0.1;
    EXPECT_EQ(gamepad.getAnalogAxisValueIndependent(Device::LEFT_X), 0.2);
}

namespace {

// Raw stick readings, and the x and y values expected from each dead-zone mode.
struct StickValueCase {
    double x, y;
    double independentX, independentY;
    double circularX, circularY;
};

// Dead zone 0.15; outside it a value comes back unscaled.
const StickValueCase kStickValues[] = {
    {0.1, 0.12, 0, 0, 0.1, 0.12},
    {0.05, 0.05, 0, 0, 0, 0},
    {0.15, 0, 0, 0, 0, 0},
    {0.3, 0.1, 0.3, 0, 0.3, 0.1},
    {-0.5, -0.9, -0.5, -0.9, -0.5, -0.9},
};

}  // namespace

// Independent mode tests each axis alone, while circular mode tests the stick's length. For 0.1,
// 0.12 each axis is under 0.15, so independent gives 0, 0, but the length is about 0.156, so
// circular keeps both. For 0.15, 0 the length lies exactly on the zone and reads 0 in both modes.
// getYAxisRaw follows the same mode, and a null stick reads 0.
TEST(NxGamepad, CircularDeadZoneLooksAtTheSticksLengthIndependentAtEachAxis) {
    NxGamepad gamepad(0, nullptr);
    gamepad._device = enabledDevice();
    const auto left = gamepad.mapping->leftStick;
    for (const auto& c : kStickValues) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        step(gamepad, {{Device::LEFT_X, c.x}, {Device::LEFT_Y, c.y}});
        gamepad.deadZoneMode = NxGamepadDeadZoneMode::INDEPENDENT_AXES;
        EXPECT_EQ(gamepad.getAnalogXAxisValue(left), c.independentX);
        EXPECT_EQ(gamepad.getAnalogYAxisValue(left), c.independentY);
        EXPECT_EQ(gamepad.getYAxisRaw(left), c.independentY);
        gamepad.deadZoneMode = NxGamepadDeadZoneMode::CIRCULAR;
        EXPECT_EQ(gamepad.getAnalogXAxisValue(left), c.circularX);
        EXPECT_EQ(gamepad.getAnalogYAxisValue(left), c.circularY);
        EXPECT_EQ(gamepad.getYAxisRaw(left), c.circularY);
        EXPECT_EQ(gamepad.getAnalogXAxisValue(nullptr), 0);
        EXPECT_EQ(gamepad.getAnalogAxisValueCircular(nullptr, Device::LEFT_X), 0);
    }
}

// In circular mode the stick keeps x at 0.1, because its length together with y at 0.12 passes the
// dead zone. getAxis on the same raw axis tests 0.1 alone and returns 0; at 0.4 the two agree.
TEST(NxGamepad, GetAxisUsesThePerAxisDeadZoneWhateverTheModeAndZeroForUnmappedIds) {
    // The Logitech table sends X to raw 0, which is also the left stick's x axis.
    NxGamepad gamepad(0, nullptr, Model::LOGITECH);
    gamepad._device = enabledDevice();
    gamepad.deadZoneMode = NxGamepadDeadZoneMode::CIRCULAR;
    step(gamepad, {{Device::LEFT_X, 0.1}, {Device::LEFT_Y, 0.12}, {Device::RIGHT_TRIGGER, 0.6}});
    EXPECT_EQ(gamepad.getAnalogXAxisValue(gamepad.mapping->leftStick), 0.1);
    EXPECT_EQ(gamepad.getAxis(ID::X), 0);
    step(gamepad, {{Device::LEFT_X, 0.4}});
    EXPECT_EQ(gamepad.getAxis(ID::X), 0.4);
    // Logitech triggers are raw 6 and 7: buttons A and B of the device.
    EXPECT_EQ(gamepad.getAxis(ID::RIGHT_TRIGGER), 0);
    // Its guide id is negative; OUYA's lies beyond the device's controls.
    EXPECT_EQ(gamepad.getAxis(ID::GUIDE), 0);
    // OUYA maps RIGHT_TRIGGER to the device's trigger, which still holds the 0.6 from the first
    // step.
    gamepad.set_model(Model::OUYA);
    EXPECT_EQ(gamepad.getAxis(ID::GUIDE), 0);
    EXPECT_EQ(gamepad.getAxis(ID::RIGHT_TRIGGER), 0.6);
    gamepad.set_model(Model::XINPUT);
    EXPECT_EQ(gamepad.getAxis(ID::GUIDE), 0);
    // A negative id reads 0.
    EXPECT_EQ(gamepad.getAxis(-1), 0);
}

namespace {

// The x reading, and the codes expected for the right direction, the left direction and the x axis
// input.
struct SwingStep {
    double x;
    const char* right;
    const char* left;
    const char* axisInput;
};

}  // namespace

TEST(NxGamepad, StickDirectionsArePressedAndReleasedOnlyOnThresholdCrossings) {
    NxGamepad gamepad(0, nullptr);
    gamepad._device = enabledDevice();
    const auto& stick = *XInputID::LEFT_ANALOG_STICK;
    const SwingStep steps[] = {
        {0.4, "-", "-", "JP"},     // inside the threshold: no direction input made yet
        {0.6, "JP", "-", "PR"},    // outward across 0.5
        {0.7, "PR", "-", "PR"},    // held: no second press
        {0.5, "JR", "-", "PR"},    // back to the threshold is not beyond it
        {0.6, "JP", "-", "PR"},    // out again
        {-0.6, "JR", "JP", "PR"},  // a whole swing in one step: right released, left pressed
        {-0.6, "RE", "PR", "PR"}, {0.0, "RE", "JR", "JR"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        step(gamepad, {{Device::LEFT_X, steps[i].x}});
        EXPECT_EQ(stateOf(inputAt(gamepad, stick.rawRight)), steps[i].right) << "step " << i;
        EXPECT_EQ(stateOf(inputAt(gamepad, stick.rawLeft)), steps[i].left) << "step " << i;
        EXPECT_EQ(stateOf(inputAt(gamepad, Device::LEFT_X)), steps[i].axisInput) << "step " << i;
        // At every step the axis input's value is the signed reading.
        EXPECT_EQ(inputAt(gamepad, Device::LEFT_X)->value, steps[i].x);
    }
    // Emulated directions keep no reading, and the y directions never moved.
    EXPECT_EQ(inputAt(gamepad, stick.rawRight)->value, 0);
    // Up and down were never made, because y never left 0.
    EXPECT_EQ(inputAt(gamepad, stick.rawUp), nullptr);
    EXPECT_EQ(inputAt(gamepad, stick.rawDown), nullptr);
}

// PSVITA flips both sticks' y. Left y at 0.8 presses up rather than down and reads -0.8, while
// right y at -0.8 presses down and reads 0.8. getAxisValue negates as well, and x is not flipped.
TEST(NxGamepad, AFlippedStickAxisPressesTheOppositeDirectionAndReadsNegated) {
    NxGamepad gamepad(0, nullptr, Model::PSVITA);
    gamepad._device = enabledDevice();
    const auto& left = *PSVitaID::LEFT_ANALOG_STICK;
    const auto& right = *PSVitaID::RIGHT_ANALOG_STICK;
    step(gamepad, {{Device::LEFT_Y, 0.8}, {Device::RIGHT_Y, -0.8}, {Device::LEFT_X, 0.8}});
    EXPECT_EQ(stateOf(inputAt(gamepad, left.rawUp)), "JP");
    EXPECT_EQ(stateOf(inputAt(gamepad, left.rawDown)), "-");
    EXPECT_EQ(stateOf(inputAt(gamepad, right.rawDown)), "JP");
    EXPECT_EQ(stateOf(inputAt(gamepad, left.rawRight)), "JP");
    EXPECT_EQ(gamepad.getAnalogYAxisValue(gamepad.mapping->leftStick), -0.8);
    EXPECT_EQ(gamepad.getAnalogYAxisValue(gamepad.mapping->rightStick), 0.8);
    EXPECT_EQ(gamepad.getAnalogXAxisValue(gamepad.mapping->leftStick), 0.8);
    EXPECT_EQ(gamepad.getAxisValue(Device::LEFT_Y), -0.8);
    // The axis input follows the reading's size, whatever its sign.
    EXPECT_EQ(stateOf(inputAt(gamepad, Device::LEFT_Y)), "JP");
    // Back at 0, the flipped up direction is released.
    step(gamepad, {{Device::LEFT_Y, 0}});
    EXPECT_EQ(stateOf(inputAt(gamepad, left.rawUp)), "JR");
}

TEST(NxGamepad, OnlyAnalogSticksAndMissingDirectionIdsEmulateNothing) {
    NxGamepad gamepad(0, nullptr);
    gamepad._device = enabledDevice();
    // The left stick is analog only, with direction ids 21 to 24. The right stick names only its
    // right direction, 28.
    const auto analogOnly = std::make_shared<const NxGamepadAnalogStick>(
        0, 1,
        NxGamepadAnalogStick::Settings{
            .up = 21, .down = 22, .left = 23, .right = 24, .mode = NxAnalogToDigitalMode::ONLY_ANALOG});
    // Only "right" is given: the other three directions are -1.
    const auto rightOnly =
        std::make_shared<const NxGamepadAnalogStick>(2, 3, NxGamepadAnalogStick::Settings{.right = 28});
    // Replacing the mapping after construction is enough for the next steps to use the new sticks.
    gamepad.mapping = StickMapping::create(analogOnly, rightOnly);
    step(gamepad,
         {{Device::LEFT_X, 0.9}, {Device::LEFT_Y, -0.9}, {Device::RIGHT_X, -0.9}, {Device::RIGHT_Y, 0.9}});
    // The first step pushes every direction outward, but only the right stick's x going to 0.9 has
    // an id to press. Its -0.9 toward the left had none.
    step(gamepad, {{Device::RIGHT_X, 0.9}});
    // Inputs are kept by raw id, so making 28 grows the list to 29 slots while 21 to 27 stay
    // empty.
    EXPECT_EQ(gamepad.buttons.size(), 29u);
    for (int32_t raw = 21; raw <= 27; ++raw) EXPECT_EQ(inputAt(gamepad, raw), nullptr) << raw;
    EXPECT_EQ(stateOf(inputAt(gamepad, 28)), "JP");
    // The axes themselves still follow the dead zone.
    EXPECT_EQ(stateOf(inputAt(gamepad, Device::LEFT_X)), "PR");
    // An analog-only stick still reads its full value.
    EXPECT_EQ(gamepad.getAnalogXAxisValue(analogOnly), 0.9);
}

// The WII_REMOTE dpad is an only-digital stick on axes 0 and 1. x at 1 presses right and y at -1
// presses up, both beyond its 0.5 threshold.
TEST(NxGamepad, TheWiiRemotesDpadIsReadFromItsFirstTwoAxes) {
    NxGamepad gamepad(0, nullptr, Model::WII_REMOTE, NxGamepadAttachment::NONE);
    gamepad._device = enabledDevice();
    step(gamepad, {{Device::LEFT_X, 1}, {Device::LEFT_Y, -1}});
    EXPECT_EQ(stateOf(inputAt(gamepad, gamepad.mapping->getRawID(ID::DPAD_RIGHT))), "JP");
    EXPECT_EQ(stateOf(inputAt(gamepad, gamepad.mapping->getRawID(ID::DPAD_UP))), "JP");
    EXPECT_EQ(stateOf(inputAt(gamepad, gamepad.mapping->getRawID(ID::DPAD_LEFT))), "-");
    EXPECT_EQ(gamepad.attachment, NxGamepadAttachment::NONE);

    // Without an attachment the Wii mapping has no sticks, so nothing is emulated.
    NxGamepad bare(1, nullptr, Model::WII_REMOTE);
    bare._device = enabledDevice();
    step(bare, {{Device::LEFT_X, 1}});
    // Only the device's own controls exist, and none beyond them.
    EXPECT_EQ(bare.buttons.size(), static_cast<std::size_t>(Device::kNumControls));
}

// set_model swaps the mapping and model but leaves detectedModel and the inputs list as they were.
// The same input object is found afterward, and GUIDE now maps to raw 11.
TEST(NxGamepad, SetModelReplacesTheMappingButKeepsTheDetectedModelAndTheInputs) {
    NxGamepad gamepad(0, nullptr, Model::XINPUT);
    gamepad._device = enabledDevice();
    step(gamepad, {{Device::BUTTON_A, 1}});
    const auto a = inputAt(gamepad, Device::BUTTON_A);
    EXPECT_EQ(gamepad.set_model(Model::PS4), Model::PS4);
    EXPECT_EQ(gamepad.model, Model::PS4);
    EXPECT_EQ(gamepad.detectedModel, Model::XINPUT);
    EXPECT_NE(dynamic_cast<PS4Mapping*>(gamepad.mapping.get()), nullptr);
    EXPECT_EQ(inputAt(gamepad, Device::BUTTON_A), a);
    EXPECT_EQ(gamepad.mapping->getRawID(ID::GUIDE), 11);
}

// After two steps at 0.7, the x input and the right direction are pressed. reset releases both,
// keeps the last reading and zeroes the six axes. The next step presses x again because the device
// still reads 0.7. The right direction stays released: it is pressed only by crossing 0.5, and
// going from 0.7 to 0.7 crosses nothing.
TEST(NxGamepad, ResetReleasesEveryInputAndAHeldStickIsPressedAgainWithoutItsDirection) {
    NxGamepad gamepad(0, nullptr);
    gamepad._device = enabledDevice();
    const int32_t right = XInputID::LEFT_ANALOG_STICK->rawRight;
    step(gamepad, {{Device::LEFT_X, 0.7}});
    step(gamepad);
    gamepad.axis = {1, 2, 3, 4, 5, 6};
    gamepad.reset();
    EXPECT_EQ(stateOf(inputAt(gamepad, Device::LEFT_X)), "RE");
    EXPECT_EQ(stateOf(inputAt(gamepad, right)), "RE");
    EXPECT_EQ(inputAt(gamepad, Device::LEFT_X)->value, 0.7);
    EXPECT_EQ(gamepad.axis, std::vector<double>(6, 0.0));
    step(gamepad);
    EXPECT_EQ(stateOf(inputAt(gamepad, Device::LEFT_X)), "JP");
    EXPECT_EQ(stateOf(inputAt(gamepad, right)), "RE");
}

namespace {

// A model, a raw id, and whether getButton should make an input for it.
struct RawIDCase {
    Model model;
    int32_t rawID;
    bool made;
};

// XInput's directions are 21 to 28 and OUYA's 23 to 30; the device has controls 0 to 20.
const RawIDCase kRawIDs[] = {
    {Model::XINPUT, -1, false},     {Model::XINPUT, -5, false},       {Model::XINPUT, 0, true},
    {Model::XINPUT, 20, true},      {Model::XINPUT, 21, true},        {Model::XINPUT, 28, true},
    {Model::XINPUT, 29, false},     {Model::XINPUT, 16777234, false}, {Model::OUYA, 16777234, false},
    {Model::OUYA, 30, true},        {Model::LOGITECH, -5, false},     {Model::LOGITECH, 31, true},
    {Model::WII_REMOTE, 22, false},
};

}  // namespace

// LOGITECH's right stick ends at 31, so 31 is made. A WII_REMOTE with no attachment maps none of
// those directions, so 22 is refused. Negative ids, ids past a model's last direction and far-out
// ids are all refused.
TEST(NxGamepad, GetButtonMakesInputsOnlyForDeviceControlsAndStickDirections) {
    for (const auto& c : kRawIDs) {
        SCOPED_TRACE("model " + std::to_string(static_cast<int>(c.model)) + ", raw " +
                     std::to_string(c.rawID));
        NxGamepad gamepad(0, nullptr, c.model);
        gamepad._device = enabledDevice();
        const auto input = gamepad.getButton(c.rawID);
        EXPECT_EQ(input != nullptr, c.made);
        if (input) {
            EXPECT_EQ(input->ID, c.rawID);
            // A second call returns the same input rather than making another.
            EXPECT_EQ(gamepad.getButton(c.rawID), input);
        }
        // No list grown toward an id that is refused.
        EXPECT_LE(gamepad.buttons.size(), 32u);
    }
}

// The standard device controls are handed out even with no device. An id past them, with no
// direction behind it, is refused.
TEST(NxGamepad, AGamepadWithoutADeviceStillHandsOutTheStandardControls) {
    NxGamepad gamepad(0, nullptr);
    EXPECT_NE(gamepad.getButton(Device::BUTTON_DPAD_RIGHT), nullptr);
    EXPECT_EQ(gamepad.getButton(Device::kNumControls + 20), nullptr);
}

// destroy marks the gamepad disconnected, empties its inputs and axes and drops the manager, but
// keeps the device. A later step makes no input, so the state lists answer false. The value list
// still reads 1 for the left stick's x.
TEST(NxGamepad, DestroyDropsInputsAxesAndManagerAndLaterUpdatesChangeNothing) {
    NxGamepadManager manager;
    NxGamepad gamepad(0, &manager);
    gamepad._device = enabledDevice();
    step(gamepad, {{Device::BUTTON_A, 1}, {Device::LEFT_X, 1}});
    gamepad.destroy();
    EXPECT_FALSE(gamepad.connected);
    EXPECT_TRUE(gamepad.buttons.empty());
    EXPECT_TRUE(gamepad.axis.empty());
    EXPECT_EQ(gamepad.manager, nullptr);
    EXPECT_NE(gamepad._device, nullptr);
    step(gamepad, {{Device::BUTTON_A, 1}});
    EXPECT_TRUE(gamepad.buttons.empty());
    EXPECT_FALSE(gamepad.analog.justMoved.get_LEFT_STICK());
    EXPECT_FALSE(gamepad.analog.justReleased.checkRaw(Device::BUTTON_A, NxInputState::RELEASED));
    EXPECT_EQ(gamepad.analog.value.get_LEFT_STICK_X(), 1);
}
