/*
 * Tests the gamepad mapping base class and its model factory. A recording subclass pins down the
 * order in which construction runs the attachment setter and initValues. The bare base is checked
 * to map, flip and expose nothing. createForModel is checked per model for the subclass it builds,
 * the stick descriptors and support flags it sets, and the axes it flips. A shared six-column
 * golden table then checks every generic id's raw id for six models whose translation does not
 * depend on the attachment, on plain mappings and on mappings built with an attachment.
 */
#include "engine/input/gamepad/NxGamepadMapping.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/gamepad/LogitechID.hpp"
#include "engine/input/gamepad/LogitechMapping.hpp"
#include "engine/input/gamepad/MFiID.hpp"
#include "engine/input/gamepad/MFiMapping.hpp"
#include "engine/input/gamepad/MayflashWiiRemoteMapping.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/OUYAID.hpp"
#include "engine/input/gamepad/OUYAMapping.hpp"
#include "engine/input/gamepad/PS4ID.hpp"
#include "engine/input/gamepad/PS4Mapping.hpp"
#include "engine/input/gamepad/PSVitaID.hpp"
#include "engine/input/gamepad/PSVitaMapping.hpp"
#include "engine/input/gamepad/SwitchJoyconLeftID.hpp"
#include "engine/input/gamepad/SwitchJoyconLeftMapping.hpp"
#include "engine/input/gamepad/SwitchJoyconRightID.hpp"
#include "engine/input/gamepad/SwitchJoyconRightMapping.hpp"
#include "engine/input/gamepad/SwitchProID.hpp"
#include "engine/input/gamepad/SwitchProMapping.hpp"
#include "engine/input/gamepad/WiiRemoteMapping.hpp"
#include "engine/input/gamepad/XInputID.hpp"
#include "engine/input/gamepad/XInputMapping.hpp"
#include "tests/engine/input/gamepad/GamepadMappingTestUtil.hpp"

using namespace nova;
using nova::test::GoldenRow;
using ID = NxGamepadGenericID;
using Model = NxGamepadModel;
using Attachment = NxGamepadAttachment;

namespace {

/// Writes down, in order, what the two construction calls saw.
class RecordingMapping : public NxGamepadMapping {
public:
    // Builds the object itself and hands it to the base's init, so the two overrides below run on
    // a live mapping whose calls vector already exists; the test then reads calls to see which
    // hooks init ran and in what order.
    static std::shared_ptr<RecordingMapping> create(std::optional<Attachment> attachment) {
        std::shared_ptr<RecordingMapping> mapping(new RecordingMapping());
        init(*mapping, attachment);
        return mapping;
    }
    // Records whether leftStick is set at this moment; only set_attachment below assigns it, so
    // "stick" means the setter ran first and "no stick" means it was skipped or had not run yet.
    void initValues() override {
        calls.push_back("initValues:" + std::string(leftStick ? "stick" : "no stick"));
    }
    // Sets leftStick as a marker before recording, then defers to the base, so the stored
    // attachment and the returned value are the base's own; the recorded number is the enum cast
    // to int.
    Attachment set_attachment(Attachment value) override {
        leftStick = XInputID::LEFT_ANALOG_STICK;
        calls.push_back("set_attachment:" + std::to_string(static_cast<int>(value)));
        return NxGamepadMapping::set_attachment(value);
    }
    // Hook names in the order the two overrides were called.
    std::vector<std::string> calls;
};

// One construction scenario: the optional attachment passed to create, the hook log expected from
// it and the attachment expected to be stored afterwards.
struct OrderCase {
    const char* name;
    std::optional<Attachment> given;
    std::vector<std::string> calls;
    Attachment stored;
};

// An absent optional and an explicit NONE both leave NONE stored, but only the explicit one runs
// the setter, and any given attachment runs it before initValues. The expected strings assume the
// enum casts NONE to 2, WII_NUNCHUCK to 0 and WII_CLASSIC_CONTROLLER to 1.
const OrderCase kOrder[] = {
    {"none given", std::nullopt, {"initValues:no stick"}, Attachment::NONE},
    {"NONE given", Attachment::NONE, {"set_attachment:2", "initValues:stick"}, Attachment::NONE},
    {"Nunchuk given",
     Attachment::WII_NUNCHUCK,
     {"set_attachment:0", "initValues:stick"},
     Attachment::WII_NUNCHUCK},
    {"classic given",
     Attachment::WII_CLASSIC_CONTROLLER,
     {"set_attachment:1", "initValues:stick"},
     Attachment::WII_CLASSIC_CONTROLLER},
};

}  // namespace

TEST(NxGamepadMapping, AGivenAttachmentIsSetBeforeInitValuesAndNoneGivenSkipsTheSetter) {
    for (const auto& c : kOrder) {
        // All cases share one loop, so the trace names the case behind each failure.
        SCOPED_TRACE(c.name);
        auto mapping = RecordingMapping::create(c.given);
        EXPECT_EQ(mapping->calls, c.calls);
        EXPECT_EQ(mapping->attachment, c.stored);
    }
}

// The bare base answers -1 for every id from -2 to 42 and flips no axis from -1 to 30. It has no
// stick descriptors, and its attachment setter still stores and returns the value.
TEST(NxGamepadMapping, TheBaseMapsNothingFlipsNothingAndHasNoSticks) {
    auto mapping = NxGamepadMapping::create();
    for (int32_t id = -2; id <= 42; ++id) EXPECT_EQ(mapping->getRawID(id), -1) << id;
    for (int32_t axis = -1; axis <= 30; ++axis) EXPECT_FALSE(mapping->isAxisFlipped(axis)) << axis;
    // Both whole-stick ids give null, since nothing in the base assigns leftStick or rightStick.
    EXPECT_EQ(mapping->getAnalogStick(ID::LEFT_ANALOG_STICK), nullptr);
    EXPECT_EQ(mapping->getAnalogStick(ID::RIGHT_ANALOG_STICK), nullptr);
    EXPECT_FALSE(mapping->supportsMotion);
    EXPECT_FALSE(mapping->supportsPointer);
    EXPECT_EQ(mapping->attachment, Attachment::NONE);
    // set_attachment returns the value it was given; the next line confirms it was also stored.
    EXPECT_EQ(mapping->set_attachment(Attachment::WII_NUNCHUCK), Attachment::WII_NUNCHUCK);
    EXPECT_EQ(mapping->attachment, Attachment::WII_NUNCHUCK);
}

// Sweeps ids from -2 to 42 against an XInput mapping. Only the generic LEFT_ANALOG_STICK and
// RIGHT_ANALOG_STICK ids return XInput's descriptors; every other id must return an empty
// NxGamepadStickRef.
TEST(NxGamepadMapping, GetAnalogStickAnswersOnlyTheTwoWholeStickIds) {
    auto mapping = XInputMapping::create();
    for (int32_t id = -2; id <= 42; ++id) {
        // Default-constructed, so any id that is neither stick id expects the empty ref.
        NxGamepadStickRef expected;
        if (id == ID::LEFT_ANALOG_STICK) expected = XInputID::LEFT_ANALOG_STICK;
        if (id == ID::RIGHT_ANALOG_STICK) expected = XInputID::RIGHT_ANALOG_STICK;
        EXPECT_EQ(mapping->getAnalogStick(id), expected) << id;
    }
}

namespace {

// Type check used as the hasClass column: dynamic_cast succeeds when the mapping's dynamic type is
// T or derives from it.
template <class T>
bool is(const std::shared_ptr<NxGamepadMapping>& mapping) {
    return dynamic_cast<T*>(mapping.get()) != nullptr;
}

// Expected result of createForModel for one model: the subclass (named for traces, tested by
// predicate), the two stick descriptors, the motion and pointer flags, and the set of axis numbers
// that must report flipped.
struct ModelCase {
    Model model;
    const char* mappingClass;
    std::function<bool(const std::shared_ptr<NxGamepadMapping>&)> hasClass;
    NxGamepadStickRef left;
    NxGamepadStickRef right;
    bool motion;
    bool pointer;
    std::set<int32_t> flippedAxes;
};

// The Wii remote mappings get their sticks from an attachment, and none is given here.
const std::vector<ModelCase>& modelCases() {
    // Built once on first call and shared by the two tests below. UNKNOWN and the out-of-range
    // value 42 expect an XInput mapping. The right Joy-Con's single stick is its ID class's
    // LEFT_ANALOG_STICK, and neither Joy-Con has a right stick.
    static const std::vector<ModelCase> cases = {
        {Model::LOGITECH,
         "LogitechMapping",
         is<LogitechMapping>,
         LogitechID::LEFT_ANALOG_STICK,
         LogitechID::RIGHT_ANALOG_STICK,
         false,
         false,
         {}},
        {Model::OUYA,
         "OUYAMapping",
         is<OUYAMapping>,
         OUYAID::LEFT_ANALOG_STICK,
         OUYAID::RIGHT_ANALOG_STICK,
         false,
         false,
         {}},
        {Model::PS4,
         "PS4Mapping",
         is<PS4Mapping>,
         PS4ID::LEFT_ANALOG_STICK,
         PS4ID::RIGHT_ANALOG_STICK,
         true,
         true,
         {}},
        {Model::PSVITA,
         "PSVitaMapping",
         is<PSVitaMapping>,
         PSVitaID::LEFT_ANALOG_STICK,
         PSVitaID::RIGHT_ANALOG_STICK,
         false,
         false,
         {1, 3}},
        {Model::XINPUT,
         "XInputMapping",
         is<XInputMapping>,
         XInputID::LEFT_ANALOG_STICK,
         XInputID::RIGHT_ANALOG_STICK,
         false,
         false,
         {}},
        {Model::MAYFLASH_WII_REMOTE,
         "MayflashWiiRemoteMapping",
         is<MayflashWiiRemoteMapping>,
         nullptr,
         nullptr,
         false,
         true,
         {}},
        {Model::WII_REMOTE, "WiiRemoteMapping", is<WiiRemoteMapping>, nullptr, nullptr, true, false, {4}},
        {Model::MFI,
         "MFiMapping",
         is<MFiMapping>,
         MFiID::LEFT_ANALOG_STICK,
         MFiID::RIGHT_ANALOG_STICK,
         false,
         false,
         {}},
        {Model::SWITCH_PRO,
         "SwitchProMapping",
         is<SwitchProMapping>,
         SwitchProID::LEFT_ANALOG_STICK,
         SwitchProID::RIGHT_ANALOG_STICK,
         true,
         false,
         {}},
        {Model::SWITCH_JOYCON_LEFT,
         "SwitchJoyconLeftMapping",
         is<SwitchJoyconLeftMapping>,
         SwitchJoyconLeftID::LEFT_ANALOG_STICK,
         nullptr,
         true,
         false,
         {}},
        {Model::SWITCH_JOYCON_RIGHT,
         "SwitchJoyconRightMapping",
         is<SwitchJoyconRightMapping>,
         SwitchJoyconRightID::LEFT_ANALOG_STICK,
         nullptr,
         true,
         false,
         {}},
        {Model::UNKNOWN,
         "XInputMapping",
         is<XInputMapping>,
         XInputID::LEFT_ANALOG_STICK,
         XInputID::RIGHT_ANALOG_STICK,
         false,
         false,
         {}},
        {static_cast<Model>(42),
         "XInputMapping",
         is<XInputMapping>,
         XInputID::LEFT_ANALOG_STICK,
         XInputID::RIGHT_ANALOG_STICK,
         false,
         false,
         {}},
    };
    return cases;
}

}  // namespace

TEST(NxGamepadMapping, EachModelGetsItsClassSharedDescriptorsAndSupportFlags) {
    for (const auto& c : modelCases()) {
        // The trace carries both the model's integer value and the expected class, so the two
        // XInput fallback rows can be told apart.
        SCOPED_TRACE(std::string("model ") + std::to_string(static_cast<int>(c.model)) + ", " +
                     c.mappingClass);
        // Two separate calls per model show that each call builds a new object while both hold the
        // same stick descriptor objects.
        auto first = NxGamepadMapping::createForModel(c.model);
        auto second = NxGamepadMapping::createForModel(c.model);
        // ASSERT ends the whole test, not just this case, if the factory returned null, since the
        // checks below dereference it.
        ASSERT_TRUE(first);
        EXPECT_TRUE(c.hasClass(first));
        // Compares the shared_ptr addresses, so this passes only when two distinct mappings were
        // built.
        EXPECT_NE(first, second);
        // Every mapping of a model holds the id class's own descriptor objects.
        EXPECT_EQ(first->leftStick, c.left);
        EXPECT_EQ(first->rightStick, c.right);
        EXPECT_EQ(second->leftStick, c.left);
        EXPECT_EQ(second->rightStick, c.right);
        EXPECT_EQ(first->supportsMotion, c.motion);
        EXPECT_EQ(first->supportsPointer, c.pointer);
        // No attachment is passed here, so every model must keep the default NONE.
        EXPECT_EQ(first->attachment, Attachment::NONE);
    }
}

TEST(NxGamepadMapping, OnlyPSVitaYAxesAndTheWiiRemotesAxisFourAreFlipped) {
    for (const auto& c : modelCases()) {
        SCOPED_TRACE(c.mappingClass);
        auto mapping = NxGamepadMapping::createForModel(c.model);
        // Axes -2 to 36 are swept. An axis must report flipped exactly when it is in the case's
        // set, so PSVita expects 1 and 3, WiiRemote expects 4, and every other model expects none.
        for (int32_t axis = -2; axis <= 36; ++axis) {
            EXPECT_EQ(mapping->isAxisFlipped(axis), c.flippedAxes.count(axis) == 1) << "axis " << axis;
        }
    }
}

TEST(NxGamepadMapping, TheFactoryHandsTheAttachmentToTheNewMapping) {
    // A Wii remote built with the classic controller gets a right stick, which the attachment-free
    // case above leaves null, so the factory's attachment reached the setter during construction.
    auto wii = NxGamepadMapping::createForModel(Model::WII_REMOTE, Attachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(wii->attachment, Attachment::WII_CLASSIC_CONTROLLER);
    EXPECT_NE(wii->rightStick, nullptr);
    // XInput stores the attachment it is given but keeps its own table: A still translates to 6,
    // as in the family table.
    auto xinput = NxGamepadMapping::createForModel(Model::XINPUT, Attachment::WII_NUNCHUCK);
    EXPECT_EQ(xinput->attachment, Attachment::WII_NUNCHUCK);
    EXPECT_EQ(xinput->getRawID(ID::A), 6);
}

namespace {

// Columns: XInput, PS4, MFi, PS Vita, OUYA, Logitech. Transcribed from the controllers' tables;
// a generic id without a row gives -1 in every column.
const std::vector<GoldenRow<6>> kFamilyTable = {
    {ID::A, {6, 6, 6, 6, 6, 1}},
    {ID::B, {7, 7, 7, 7, 7, 2}},
    {ID::X, {8, 8, 8, 8, 8, 0}},
    {ID::Y, {9, 9, 9, 9, 9, 3}},
    {ID::LEFT_SHOULDER, {15, 15, 15, 15, 15, 4}},
    {ID::RIGHT_SHOULDER, {16, 16, 16, 16, 16, 5}},
    {ID::BACK, {10, 10, 10, 10, -1, 8}},
    {ID::START, {12, 12, 12, 12, -1, 9}},
    {ID::LEFT_STICK_BUTTON, {13, 13, 13, -1, 13, 10}},
    {ID::RIGHT_STICK_BUTTON, {14, 14, 14, -1, 14, 11}},
    {ID::GUIDE, {-1, 11, 11, -1, 16777234, -5}},
    {ID::DPAD_UP, {17, 17, 17, 17, 17, 16}},
    {ID::DPAD_DOWN, {18, 18, 18, 18, 18, 17}},
    {ID::DPAD_LEFT, {19, 19, 19, 19, 19, 18}},
    {ID::DPAD_RIGHT, {20, 20, 20, 20, 20, 19}},
    {ID::LEFT_TRIGGER, {4, 4, 4, -1, 4, 6}},
    {ID::RIGHT_TRIGGER, {5, 5, 5, -1, 5, 7}},
    {ID::LEFT_STICK_UP, {21, 22, 21, 21, 23, 24}},
    {ID::LEFT_STICK_RIGHT, {24, 25, 24, 24, 26, 27}},
    {ID::LEFT_STICK_DOWN, {22, 23, 22, 22, 24, 25}},
    {ID::LEFT_STICK_LEFT, {23, 24, 23, 23, 25, 26}},
    {ID::RIGHT_STICK_UP, {25, 26, 25, 25, 27, 28}},
    {ID::RIGHT_STICK_RIGHT, {28, 29, 28, 28, 30, 31}},
    {ID::RIGHT_STICK_DOWN, {26, 27, 26, 26, 28, 29}},
    {ID::RIGHT_STICK_LEFT, {27, 28, 27, 27, 29, 30}},
};

}  // namespace

// Index i selects both the mapping in columns and the value column of kFamilyTable, so the order
// here must match the table's column comment: XInput, PS4, MFi, PS Vita, OUYA, Logitech.
TEST(NxGamepadMapping, XInputPS4MFiPSVitaOUYAAndLogitechTranslateEveryGenericIdAsTheirTables) {
    const std::vector<std::pair<const char*, std::shared_ptr<NxGamepadMapping>>> columns = {
        {"XInputMapping", XInputMapping::create()}, {"PS4Mapping", PS4Mapping::create()},
        {"MFiMapping", MFiMapping::create()},       {"PSVitaMapping", PSVitaMapping::create()},
        {"OUYAMapping", OUYAMapping::create()},     {"LogitechMapping", LogitechMapping::create()},
    };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& mapping = columns[i].second;
        // Compares the lambda's answers with column i of kFamilyTable, labelling failures with the
        // mapping's name.
        nova::test::expectColumn<6>(
            columns[i].first, [&](int32_t id) { return mapping->getRawID(id); }, kFamilyTable, i);
        // These models ignore the attachment.
        auto attached = NxGamepadMapping::createForModel(
            std::vector<Model>{Model::XINPUT, Model::PS4, Model::MFI, Model::PSVITA, Model::OUYA,
                               Model::LOGITECH}[i],
            Attachment::WII_CLASSIC_CONTROLLER);
        // The model list above is rebuilt on each pass and indexed by the same i, so it must keep
        // the order of columns; the mapping built with the classic controller must give the
        // identical column.
        nova::test::expectColumn<6>(
            std::string(columns[i].first) + " with an attachment",
            [&](int32_t id) { return attached->getRawID(id); }, kFamilyTable, i);
    }
}
