/*
 * Checks how NxGamepadAnalogStick is built. A Settings record replaces only the fields it sets.
 * Otherwise the stick keeps -1 direction ids, a 0.5 threshold and BOTH mode. Each controller's
 * predefined stick descriptors are compared field by field against a transcribed table, and a last
 * test makes sure no two descriptors are the same object.
 */
#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

#include <gtest/gtest.h>

#include "engine/input/gamepad/LogitechID.hpp"
#include "engine/input/gamepad/MFiID.hpp"
#include "engine/input/gamepad/MayflashWiiRemoteID.hpp"
#include "engine/input/gamepad/OUYAID.hpp"
#include "engine/input/gamepad/PS4ID.hpp"
#include "engine/input/gamepad/PSVitaID.hpp"
#include "engine/input/gamepad/SwitchJoyconLeftID.hpp"
#include "engine/input/gamepad/SwitchJoyconRightID.hpp"
#include "engine/input/gamepad/SwitchProID.hpp"
#include "engine/input/gamepad/WiiRemoteID.hpp"
#include "engine/input/gamepad/XInputID.hpp"

using namespace nova;

namespace {

using Mode = NxAnalogToDigitalMode;
using Settings = NxGamepadAnalogStick::Settings;

// The axes, direction ids, threshold and mode a stick should hold.
struct Expected {
    int32_t x, y, up, down, left, right;
    double threshold;
    Mode mode;
};

// Compares every field exactly. The expected thresholds are literals, so exact equality on doubles
// is what is wanted.
void expectStick(const NxGamepadAnalogStick& stick, const Expected& e) {
    EXPECT_EQ(stick.x, e.x);
    EXPECT_EQ(stick.y, e.y);
    EXPECT_EQ(stick.rawUp, e.up);
    EXPECT_EQ(stick.rawDown, e.down);
    EXPECT_EQ(stick.rawLeft, e.left);
    EXPECT_EQ(stick.rawRight, e.right);
    EXPECT_EQ(stick.digitalThreshold, e.threshold);
    EXPECT_EQ(stick.mode, e.mode);
}

struct SettingsCase {
    const char* name;
    Settings settings;
    Expected expected;
};

// In the "everything" case right = 0 stays 0, and a 0.0 threshold stays 0.0, so zero counts as a
// given value rather than an absent one.
const SettingsCase kSettings[] = {
    {"none", {}, {4, 5, -1, -1, -1, -1, 0.5, Mode::BOTH}},
    {"up and down only", {.up = 10, .down = 11}, {4, 5, 10, 11, -1, -1, 0.5, Mode::BOTH}},
    {"left and right only", {.left = 12, .right = 13}, {4, 5, -1, -1, 12, 13, 0.5, Mode::BOTH}},
    {"mode only", {.mode = Mode::ONLY_DIGITAL}, {4, 5, -1, -1, -1, -1, 0.5, Mode::ONLY_DIGITAL}},
    {"threshold only", {.threshold = 0.25}, {4, 5, -1, -1, -1, -1, 0.25, Mode::BOTH}},
    {"everything",
     {.up = 1, .down = 2, .left = 3, .right = 0, .threshold = 0.9, .mode = Mode::ONLY_ANALOG},
     {4, 5, 1, 2, 3, 0, 0.9, Mode::ONLY_ANALOG}},
    {"a zero threshold is kept", {.threshold = 0.0}, {4, 5, -1, -1, -1, -1, 0.0, Mode::BOTH}},
};

}  // namespace

TEST(NxGamepadAnalogStick, PresentSettingsReplaceTheirDefaultsAndAbsentOnesKeepThem) {
    for (const auto& c : kSettings) {
        SCOPED_TRACE(c.name);
        // Each case builds a stick on axes 4 and 5 from its record.
        expectStick(NxGamepadAnalogStick(4, 5, c.settings), c.expected);
    }
    SCOPED_TRACE("no settings record");
    // The two-argument constructor gives the same defaults as an empty record.
    expectStick(NxGamepadAnalogStick(4, 5), kSettings[0].expected);
}

namespace {

// Holds a reference to each controller's stick pointer, so the tests see the very objects the
// controllers expose.
struct DescriptorCase {
    const char* name;
    const NxGamepadStickRef& stick;
    Expected expected;
};

// Transcribed from the controllers' stick tables.
const DescriptorCase kDescriptors[] = {
    {"XInputID.LEFT", XInputID::LEFT_ANALOG_STICK, {0, 1, 21, 22, 23, 24, 0.5, Mode::BOTH}},
    {"XInputID.RIGHT", XInputID::RIGHT_ANALOG_STICK, {2, 3, 25, 26, 27, 28, 0.5, Mode::BOTH}},
    {"PS4ID.LEFT", PS4ID::LEFT_ANALOG_STICK, {0, 1, 22, 23, 24, 25, 0.5, Mode::BOTH}},
    {"PS4ID.RIGHT", PS4ID::RIGHT_ANALOG_STICK, {2, 3, 26, 27, 28, 29, 0.5, Mode::BOTH}},
    {"PSVitaID.LEFT", PSVitaID::LEFT_ANALOG_STICK, {0, 1, 21, 22, 23, 24, 0.5, Mode::BOTH}},
    {"PSVitaID.RIGHT", PSVitaID::RIGHT_ANALOG_STICK, {2, 3, 25, 26, 27, 28, 0.5, Mode::BOTH}},
    {"MFiID.LEFT", MFiID::LEFT_ANALOG_STICK, {0, 1, 21, 22, 23, 24, 0.5, Mode::BOTH}},
    {"MFiID.RIGHT", MFiID::RIGHT_ANALOG_STICK, {2, 3, 25, 26, 27, 28, 0.5, Mode::BOTH}},
    {"OUYAID.LEFT", OUYAID::LEFT_ANALOG_STICK, {0, 1, 23, 24, 25, 26, 0.5, Mode::BOTH}},
    {"OUYAID.RIGHT", OUYAID::RIGHT_ANALOG_STICK, {2, 3, 27, 28, 29, 30, 0.5, Mode::BOTH}},
    {"LogitechID.LEFT", LogitechID::LEFT_ANALOG_STICK, {0, 1, 24, 25, 26, 27, 0.5, Mode::BOTH}},
    {"LogitechID.RIGHT", LogitechID::RIGHT_ANALOG_STICK, {2, 3, 28, 29, 30, 31, 0.5, Mode::BOTH}},
    {"WiiRemoteID.REMOTE_DPAD", WiiRemoteID::REMOTE_DPAD, {0, 1, 22, 23, 24, 25, 0.5, Mode::ONLY_DIGITAL}},
    {"WiiRemoteID.LEFT", WiiRemoteID::LEFT_ANALOG_STICK, {0, 1, 28, 29, 30, 31, 0.5, Mode::BOTH}},
    {"WiiRemoteID.RIGHT", WiiRemoteID::RIGHT_ANALOG_STICK, {2, 3, 32, 33, 34, 35, 0.5, Mode::BOTH}},
    {"MayflashWiiRemoteID.REMOTE_DPAD",
     MayflashWiiRemoteID::REMOTE_DPAD,
     {0, 1, 22, 23, 24, 25, 0.5, Mode::ONLY_DIGITAL}},
    {"MayflashWiiRemoteID.LEFT",
     MayflashWiiRemoteID::LEFT_ANALOG_STICK,
     {0, 1, 26, 27, 28, 29, 0.5, Mode::BOTH}},
    {"MayflashWiiRemoteID.RIGHT",
     MayflashWiiRemoteID::RIGHT_ANALOG_STICK,
     {2, 3, 26, 27, 28, 29, 0.5, Mode::BOTH}},
    {"SwitchProID.LEFT", SwitchProID::LEFT_ANALOG_STICK, {0, 1, 22, 23, 24, 25, 0.5, Mode::BOTH}},
    {"SwitchProID.RIGHT", SwitchProID::RIGHT_ANALOG_STICK, {2, 3, 26, 27, 28, 29, 0.5, Mode::BOTH}},
    {"SwitchJoyconLeftID.LEFT",
     SwitchJoyconLeftID::LEFT_ANALOG_STICK,
     {0, 1, 22, 23, 24, 25, 0.5, Mode::BOTH}},
    {"SwitchJoyconRightID.LEFT",
     SwitchJoyconRightID::LEFT_ANALOG_STICK,
     {0, 1, 22, 23, 24, 25, 0.5, Mode::BOTH}},
};

}  // namespace

// ASSERT_NE ends the test at a null descriptor before it would be dereferenced. In the table only
// the two remote dpads use ONLY_DIGITAL; every other stick is BOTH at 0.5.
TEST(NxGamepadAnalogStick, EveryControllersDescriptorsHoldTheirAxesDirectionsAndModes) {
    for (const auto& c : kDescriptors) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.stick, nullptr);
        expectStick(*c.stick, c.expected);
    }
}

// Compares every ordered pair of entries. Two of the sticks share direction ids 26 to 29, so only
// their addresses tell them apart.
TEST(NxGamepadAnalogStick, EachDescriptorIsItsOwnObject) {
    // The Mayflash sticks share direction ids but not the object: a mapping tells them apart.
    for (const auto& a : kDescriptors) {
        for (const auto& b : kDescriptors) {
            // An entry is not compared with itself.
            if (&a == &b) continue;
            EXPECT_NE(a.stick.get(), b.stick.get()) << a.name << " and " << b.name;
        }
    }
}
