/*
 * Checks the Wii remote and Mayflash Wii remote mappings, whose translation depends on the stored
 * attachment. Each class has one golden table with a column per attachment. That table is compared
 * with the class's three per-attachment table functions, with mappings built with each attachment,
 * and with one mapping switched between them. Further tests check that only the attachment setter
 * assigns the stick descriptors, that the sticks track each change, and that the motion and
 * pointer flags stay fixed whatever the attachment.
 */
#include "engine/input/gamepad/WiiRemoteMapping.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/gamepad/MayflashWiiRemoteID.hpp"
#include "engine/input/gamepad/MayflashWiiRemoteMapping.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/WiiRemoteID.hpp"
#include "tests/engine/input/gamepad/GamepadMappingTestUtil.hpp"

using namespace nova;
using nova::test::GoldenRow;
using ID = NxGamepadGenericID;
using Attachment = NxGamepadAttachment;

namespace {

// Columns: NONE, WII_NUNCHUCK, WII_CLASSIC_CONTROLLER. Transcribed from the remote's tables.
const std::vector<GoldenRow<3>> kWiiRemote = {
    {ID::A, {11, 9, 10}},
    {ID::B, {12, 10, 9}},
    {ID::X, {9, 13, 11}},
    {ID::Y, {10, 14, 12}},
    {ID::LEFT_SHOULDER, {-1, 11, 15}},
    {ID::RIGHT_SHOULDER, {-1, -1, 16}},
    {ID::BACK, {14, 16, 18}},
    {ID::START, {13, 15, 17}},
    {ID::GUIDE, {15, 17, 19}},
    {ID::DPAD_UP, {22, 5, 5}},
    {ID::DPAD_DOWN, {23, 6, 6}},
    {ID::DPAD_LEFT, {24, 7, 7}},
    {ID::DPAD_RIGHT, {25, 8, 8}},
    {ID::LEFT_TRIGGER, {-1, 12, 13}},
    {ID::RIGHT_TRIGGER, {-1, -1, 14}},
    {ID::TILT_PITCH, {2, 3, -1}},
    {ID::TILT_ROLL, {3, 2, -1}},
    {ID::EXTRA_BUTTON_1, {-1, -1, 20}},
    {ID::EXTRA_BUTTON_2, {-1, -1, 21}},
    {ID::LEFT_STICK_UP, {-1, 28, 28}},
    {ID::LEFT_STICK_RIGHT, {-1, 31, 31}},
    {ID::LEFT_STICK_DOWN, {-1, 29, 29}},
    {ID::LEFT_STICK_LEFT, {-1, 30, 30}},
    {ID::RIGHT_STICK_UP, {-1, -1, 32}},
    {ID::RIGHT_STICK_RIGHT, {-1, -1, 35}},
    {ID::RIGHT_STICK_DOWN, {-1, -1, 33}},
    {ID::RIGHT_STICK_LEFT, {-1, -1, 34}},
};

// Mayflash columns in the same attachment order. Only the nunchuk column has POINTER_X and
// POINTER_Y rows, there are no tilt rows, and the classic column gives the right stick the same
// raw ids, 26 to 29, as the left stick.
const std::vector<GoldenRow<3>> kMayflash = {
    {ID::A, {10, 10, 10}},
    {ID::B, {11, 11, 11}},
    {ID::X, {8, 8, 8}},
    {ID::Y, {9, 9, 9}},
    {ID::LEFT_SHOULDER, {-1, 15, 14}},
    {ID::RIGHT_SHOULDER, {-1, -1, 15}},
    {ID::BACK, {12, 12, 16}},
    {ID::START, {13, 13, 17}},
    {ID::GUIDE, {19, 19, 19}},
    {ID::DPAD_UP, {22, 4, 4}},
    {ID::DPAD_DOWN, {23, 5, 5}},
    {ID::DPAD_LEFT, {24, 6, 6}},
    {ID::DPAD_RIGHT, {25, 7, 7}},
    {ID::LEFT_TRIGGER, {-1, 14, 12}},
    {ID::RIGHT_TRIGGER, {-1, -1, 13}},
    {ID::POINTER_X, {-1, 2, -1}},
    {ID::POINTER_Y, {-1, 3, -1}},
    {ID::LEFT_STICK_UP, {-1, 26, 26}},
    {ID::LEFT_STICK_RIGHT, {-1, 29, 29}},
    {ID::LEFT_STICK_DOWN, {-1, 27, 27}},
    {ID::LEFT_STICK_LEFT, {-1, 28, 28}},
    {ID::RIGHT_STICK_UP, {-1, -1, 26}},
    {ID::RIGHT_STICK_RIGHT, {-1, -1, 29}},
    {ID::RIGHT_STICK_DOWN, {-1, -1, 27}},
    {ID::RIGHT_STICK_LEFT, {-1, -1, 28}},
};

// Indexed in step with both tables' columns and with the tables array in expectTables: 0 is NONE,
// 1 is WII_NUNCHUCK, 2 is WII_CLASSIC_CONTROLLER.
const Attachment kColumns[] = {Attachment::NONE, Attachment::WII_NUNCHUCK,
                               Attachment::WII_CLASSIC_CONTROLLER};
// Used only to label failures, in the same order as kColumns.
const char* const kColumnNames[] = {"NONE", "WII_NUNCHUCK", "WII_CLASSIC_CONTROLLER"};

/// Checks one mapping class's three tables: the direct table operations, `getRawID` of a mapping
/// made with each attachment, and of one mapping switched through all of them (and back).
template <class Mapping>
void expectTables(const char* name, const std::vector<GoldenRow<3>>& table) {
    // Never given an attachment, so it also serves the final check of a mapping made without one.
    auto direct = Mapping::create();
    // The class's three direct table functions in column order; tables[i] must match column i
    // whatever attachment direct holds.
    const std::function<int32_t(int32_t)> tables[] = {
        [&](int32_t id) { return direct->getRawDefault(id); },
        [&](int32_t id) { return direct->getRawNunchuk(id); },
        [&](int32_t id) { return direct->getRawClassicController(id); },
    };
    // One mapping reused across the loop, so each set_attachment call starts from the previous
    // attachment.
    auto switched = Mapping::create();
    // Visits every column twice, switching NONE to nunchuk, nunchuk to classic, classic back to
    // nunchuk, nunchuk to NONE and NONE straight to classic, so a leftover from any earlier table
    // would show.
    for (std::size_t i : {0, 1, 2, 1, 0, 2}) {
        const std::string column = std::string(name) + " " + kColumnNames[i];
        nova::test::expectColumn<3>(column + " table", tables[i], table, i);
        // A fresh mapping built with the attachment checks the construction path alongside the
        // setter path below.
        auto made = Mapping::create(kColumns[i]);
        nova::test::expectColumn<3>(
            column + " made with it", [&](int32_t id) { return made->getRawID(id); }, table, i);
        // The setter must return the attachment it was given at every step of the sequence,
        // including repeats.
        EXPECT_EQ(switched->set_attachment(kColumns[i]), kColumns[i]);
        nova::test::expectColumn<3>(
            column + " switched to it", [&](int32_t id) { return switched->getRawID(id); }, table, i);
    }
    // Made without an attachment, the mapping answers as with NONE.
    nova::test::expectColumn<3>(
        std::string(name) + " made without one", [&](int32_t id) { return direct->getRawID(id); }, table, 0);
}

}  // namespace

TEST(WiiRemoteMapping, EveryGenericIdTranslatesAsTheTableOfTheStoredAttachment) {
    expectTables<WiiRemoteMapping>("WiiRemoteMapping", kWiiRemote);
}

TEST(MayflashWiiRemoteMapping, EveryGenericIdTranslatesAsTheTableOfTheStoredAttachment) {
    expectTables<MayflashWiiRemoteMapping>("MayflashWiiRemoteMapping", kMayflash);
}

namespace {

// One step of an attachment sequence: the attachment to set and the left and right descriptors
// expected afterwards.
struct StickCase {
    Attachment attachment;
    NxGamepadStickRef left;
    NxGamepadStickRef right;
};

// Runs the cases in order on one mapping, so each step also checks that the previous attachment's
// sticks were replaced. For example, the right stick must become null when leaving the classic
// controller for NONE.
template <class Mapping>
void expectSticksFollowTheAttachment(const std::vector<StickCase>& cases) {
    // Made without an attachment: the setter never ran, so there are no sticks at all.
    auto mapping = Mapping::create();
    EXPECT_EQ(mapping->leftStick, nullptr);
    EXPECT_EQ(mapping->rightStick, nullptr);
    EXPECT_EQ(mapping->getAnalogStick(ID::LEFT_ANALOG_STICK), nullptr);
    EXPECT_EQ(mapping->attachment, Attachment::NONE);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attachment));
        mapping->set_attachment(c.attachment);
        // The switched mapping is read through getAnalogStick, while the freshly made one below is
        // read through its fields directly.
        EXPECT_EQ(mapping->getAnalogStick(ID::LEFT_ANALOG_STICK), c.left);
        EXPECT_EQ(mapping->getAnalogStick(ID::RIGHT_ANALOG_STICK), c.right);
        auto made = Mapping::create(c.attachment);
        EXPECT_EQ(made->leftStick, c.left);
        EXPECT_EQ(made->rightStick, c.right);
    }
}

}  // namespace

// Starts on the classic controller and returns to it after the nunchuk, so the right stick is seen
// both set and cleared; with NONE, the remote's own REMOTE_DPAD descriptor serves as the left
// stick.
TEST(WiiRemoteMapping, SticksFollowTheAttachmentAndStayEmptyUntilOneIsSet) {
    expectSticksFollowTheAttachment<WiiRemoteMapping>({
        {Attachment::WII_CLASSIC_CONTROLLER, WiiRemoteID::LEFT_ANALOG_STICK, WiiRemoteID::RIGHT_ANALOG_STICK},
        {Attachment::NONE, WiiRemoteID::REMOTE_DPAD, nullptr},
        {Attachment::WII_NUNCHUCK, WiiRemoteID::LEFT_ANALOG_STICK, nullptr},
        {Attachment::WII_CLASSIC_CONTROLLER, WiiRemoteID::LEFT_ANALOG_STICK, WiiRemoteID::RIGHT_ANALOG_STICK},
        {Attachment::NONE, WiiRemoteID::REMOTE_DPAD, nullptr},
    });
}

// Same checks with the Mayflash ID class's descriptors; this sequence ends on NONE after the
// nunchuk without returning to the classic controller.
TEST(MayflashWiiRemoteMapping, SticksFollowTheAttachmentAndStayEmptyUntilOneIsSet) {
    expectSticksFollowTheAttachment<MayflashWiiRemoteMapping>({
        {Attachment::WII_CLASSIC_CONTROLLER, MayflashWiiRemoteID::LEFT_ANALOG_STICK,
         MayflashWiiRemoteID::RIGHT_ANALOG_STICK},
        {Attachment::NONE, MayflashWiiRemoteID::REMOTE_DPAD, nullptr},
        {Attachment::WII_NUNCHUCK, MayflashWiiRemoteID::LEFT_ANALOG_STICK, nullptr},
        {Attachment::NONE, MayflashWiiRemoteID::REMOTE_DPAD, nullptr},
    });
}

// Covers a mapping made with no attachment, with NONE and with the classic controller. The flags
// must be identical in all three, with motion only on the Wii remote and pointer only on the
// Mayflash.
TEST(WiiRemoteMapping, SupportFlagsDoNotDependOnTheAttachment) {
    for (auto attachment : {std::optional<Attachment>{}, std::optional<Attachment>{Attachment::NONE},
                            std::optional<Attachment>{Attachment::WII_CLASSIC_CONTROLLER}}) {
        auto wii = WiiRemoteMapping::create(attachment);
        EXPECT_TRUE(wii->supportsMotion);
        EXPECT_FALSE(wii->supportsPointer);
        auto mayflash = MayflashWiiRemoteMapping::create(attachment);
        EXPECT_FALSE(mayflash->supportsMotion);
        EXPECT_TRUE(mayflash->supportsPointer);
    }
}
