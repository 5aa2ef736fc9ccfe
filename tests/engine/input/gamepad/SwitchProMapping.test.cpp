/*
 * Checks the Switch Pro and both Joy-Con mappings against one three-column golden table of raw
 * ids. It also checks that setting any of the three attachments neither changes a translation nor
 * replaces the stick descriptors. Each mapping is switched through NONE, WII_NUNCHUCK and
 * WII_CLASSIC_CONTROLLER in turn, with the setter's return value and the stored attachment checked
 * at each step.
 */
#include "engine/input/gamepad/SwitchProMapping.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/SwitchJoyconLeftMapping.hpp"
#include "engine/input/gamepad/SwitchJoyconRightMapping.hpp"
#include "tests/engine/input/gamepad/GamepadMappingTestUtil.hpp"

using namespace nova;
using nova::test::GoldenRow;
using ID = NxGamepadGenericID;
using Attachment = NxGamepadAttachment;

namespace {

// Columns: Switch Pro, left Joy-Con, right Joy-Con. Transcribed from the Switch table.
const std::vector<GoldenRow<3>> kSwitch = {
    {ID::A, {6, 6, 6}},
    {ID::B, {7, 7, 7}},
    {ID::X, {8, 8, 8}},
    {ID::Y, {9, 9, 9}},
    {ID::LEFT_SHOULDER, {15, 15, 15}},
    {ID::RIGHT_SHOULDER, {16, 16, 16}},
    {ID::BACK, {10, -1, -1}},
    {ID::START, {12, 12, 12}},
    {ID::LEFT_STICK_BUTTON, {13, 13, 13}},
    {ID::RIGHT_STICK_BUTTON, {14, -1, -1}},
    {ID::GUIDE, {11, -1, 11}},
    {ID::DPAD_UP, {17, -1, -1}},
    {ID::DPAD_DOWN, {18, -1, -1}},
    {ID::DPAD_LEFT, {19, -1, -1}},
    {ID::DPAD_RIGHT, {20, -1, -1}},
    {ID::LEFT_TRIGGER, {4, 4, -1}},
    {ID::RIGHT_TRIGGER, {5, -1, 5}},
    {ID::EXTRA_BUTTON_1, {21, 10, 10}},
    {ID::LEFT_STICK_UP, {22, 22, 22}},
    {ID::LEFT_STICK_RIGHT, {25, 25, 25}},
    {ID::LEFT_STICK_DOWN, {23, 23, 23}},
    {ID::LEFT_STICK_LEFT, {24, 24, 24}},
    {ID::RIGHT_STICK_UP, {26, -1, -1}},
    {ID::RIGHT_STICK_RIGHT, {29, -1, -1}},
    {ID::RIGHT_STICK_DOWN, {27, -1, -1}},
    {ID::RIGHT_STICK_LEFT, {28, -1, -1}},
};

}  // namespace

TEST(SwitchProMapping, SwitchMappingsTranslateEveryGenericIdAsTheirTablesWhateverTheAttachment) {
    // Factories rather than built mappings, so each column's mapping is made inside its own loop
    // pass; the order must match the table's columns.
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<NxGamepadMapping>()>>> columns = {
        {"SwitchProMapping", [] { return SwitchProMapping::create(); }},
        {"SwitchJoyconLeftMapping", [] { return SwitchJoyconLeftMapping::create(); }},
        {"SwitchJoyconRightMapping", [] { return SwitchJoyconRightMapping::create(); }},
    };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        auto mapping = columns[i].second();
        // Sticks are captured before any attachment is set, so the checks below show the setter
        // leaves them exactly as construction made them.
        const auto left = mapping->leftStick;
        const auto right = mapping->rightStick;
        for (auto attachment :
             {Attachment::NONE, Attachment::WII_NUNCHUCK, Attachment::WII_CLASSIC_CONTROLLER}) {
            EXPECT_EQ(mapping->set_attachment(attachment), attachment);
            EXPECT_EQ(mapping->attachment, attachment);
            // The same column i must hold after every attachment, so one table row per id covers
            // all three attachments.
            nova::test::expectColumn<3>(
                std::string(columns[i].first) + " with attachment " +
                    std::to_string(static_cast<int>(attachment)),
                [&](int32_t id) { return mapping->getRawID(id); }, kSwitch, i);
            EXPECT_EQ(mapping->leftStick, left);
            EXPECT_EQ(mapping->rightStick, right);
        }
    }
}
