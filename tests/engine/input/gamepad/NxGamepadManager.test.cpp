/*
 * Tests NxGamepadManager. It covers the naming rules that pick a model from a device name. It then
 * uses a fixture that adds and removes devices on the platform's list to check how gamepads are
 * bound to devices and which id and slot each takes. It also checks when the connect and
 * disconnect signals fire and what listeners see then. Last, it checks how update, focus, the
 * global dead zone and destroy reach every gamepad. The manager follows the platform's list
 * itself, so connect and removeDevice act on it with no call on the manager.
 */
#include "engine/input/gamepad/NxGamepadManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/gamepad/NxGamepad.hpp"
#include "engine/input/gamepad/PS4Mapping.hpp"
#include "tests/engine/input/gamepad/GamepadTestUtil.hpp"

using namespace nova;
using nova::test::inputAt;
using nova::test::stateOf;
using Device = aster::GameInputDevice;
using Model = NxGamepadModel;
using Pad = std::shared_ptr<NxGamepad>;

namespace {

// A device name, or none, and the model it should give.
struct NameCase {
    std::optional<std::string> name;
    Model model;
};

// When a name fits two rules, the earlier rule's model wins, as the two mixed names near the end
// show. The lower-case entry with an underscore still gives SWITCH_JOYCON_RIGHT. An empty or
// absent name gives UNKNOWN.
const NameCase kNames[] = {
    {"Controller (XBOX 360 For Windows)", Model::XINPUT},
    {"Xbox One Controller", Model::UNKNOWN},
    {"XInput_Controller", Model::XINPUT},
    {"X-Box 360 pad", Model::XINPUT},
    {"Xbox Controller 360", Model::XINPUT},
    {"Wireless Controller", Model::PS4},
    {"Sony PS4 Controller", Model::PS4},
    {"Logitech Dual Action", Model::LOGITECH},
    {"Nintendo RVL-CNT-01-TR", Model::WII_REMOTE},
    {"Nintendo RVL-CNT-01", Model::WII_REMOTE},
    {"Mayflash WiiMote PC Adapter", Model::MAYFLASH_WII_REMOTE},
    {"Pro Controller", Model::SWITCH_PRO},
    {"Joy-Con L+R", Model::SWITCH_PRO},
    {"Joy-Con (L)", Model::SWITCH_JOYCON_LEFT},
    {"Joy-Con (R)", Model::SWITCH_JOYCON_RIGHT},
    {"joy_con (r)", Model::SWITCH_JOYCON_RIGHT},
    {"MFi Gamepad", Model::MFI},
    {"OUYA Game Controller", Model::OUYA},
    {"ouya wireless controller", Model::OUYA},
    {"Logitech Wireless Controller", Model::PS4},
    {"Pro Controller (XBOX 360)", Model::XINPUT},
    {"", Model::UNKNOWN},
    {"Virtual Controller", Model::UNKNOWN},
    {std::nullopt, Model::UNKNOWN},
};

}  // namespace

TEST(NxGamepadManager, RecognisesTheModelFromTheDeviceNameFirstRuleFirst) {
    for (const auto& c : kNames) {
        SCOPED_TRACE(c.name.value_or("(no name)"));
        EXPECT_EQ(NxGamepadManager::getModelFromDeviceName(c.name), c.model);
    }
}

namespace {

class NxGamepadManagerTest : public nova::test::GameInputTest {
protected:
    /// Writes each signal of the manager down as "+id" or "-id".
    void record(NxGamepadManager& manager) {
        manager.deviceConnected->add(
            [this](const Pad& pad) { events.push_back("+" + std::to_string(pad->id)); });
        manager.deviceDisconnected->add(
            [this](const Pad& pad) { events.push_back("-" + std::to_string(pad->id)); });
    }

    // The signal log, in arrival order.
    std::vector<std::string> events;
};

// Lists the gamepads' ids, with -1 for an empty slot.
std::vector<int32_t> ids(const std::vector<Pad>& pads) {
    std::vector<int32_t> out;
    for (const auto& pad : pads) out.push_back(pad ? pad->id : -1);
    return out;
}

}  // namespace

// A manager made after the devices adopts both at once. Each gamepad's id is its device's index,
// and its model comes from the name. First and last active are the first and last adopted, and
// both devices end up enabled.
TEST_F(NxGamepadManagerTest, AdoptsTheDevicesAlreadyConnectedInListOrder) {
    const auto a = connect("Wireless Controller");
    const auto b = connect("Pro Controller");
    NxGamepadManager manager;
    ASSERT_EQ(manager._gamepads.size(), 2u);
    EXPECT_EQ(manager._gamepads[0]->_device, a);
    EXPECT_EQ(manager._gamepads[1]->_device, b);
    EXPECT_EQ(manager._gamepads[0]->model, Model::PS4);
    EXPECT_EQ(manager._gamepads[1]->model, Model::SWITCH_PRO);
    EXPECT_EQ(manager.firstActive, manager._gamepads[0]);
    EXPECT_EQ(manager.lastActive, manager._gamepads[1]);
    EXPECT_EQ(ids(manager._activeGamepads), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(a->enabled);
    EXPECT_TRUE(b->enabled);
}

// The listener runs inside connect. It finds the gamepad already in both lists, bound to the
// device at index 0, enabled and marked last active. The mapping follows from the name.
TEST_F(NxGamepadManagerTest, AConnectionIsAnnouncedWithTheGamepadAlreadyBoundAndListed) {
    NxGamepadManager manager;
    bool checked = false;
    manager.deviceConnected->add([&](const Pad& pad) {
        ASSERT_EQ(manager._gamepads.size(), 1u);
        EXPECT_EQ(manager._gamepads[0], pad);
        EXPECT_EQ(manager._activeGamepads[0], pad);
        EXPECT_EQ(pad->_device, aster::GameInput::getDeviceAt(0));
        EXPECT_EQ(manager.lastActive, pad);
        EXPECT_TRUE(pad->_device->enabled);
        checked = true;
    });
    connect("Wireless Controller");
    EXPECT_TRUE(checked);
    EXPECT_NE(dynamic_cast<PS4Mapping*>(manager._gamepads[0]->mapping.get()), nullptr);
}

// The listener sees the gamepad still connected, with its input and its manager, though its slots
// are already null and the device has left the platform's list. Afterward the gamepad is
// destroyed, its slot is kept as null rather than erased, and first and last active are cleared.
TEST_F(NxGamepadManagerTest, ADisconnectionIsAnnouncedWithTheGamepadIntactThenItIsDestroyed) {
    NxGamepadManager manager;
    const auto device = connect("Pad");
    manager.update();
    const Pad pad = manager._gamepads[0];
    pad->getButton(Device::BUTTON_A);
    bool checked = false;
    manager.deviceDisconnected->add([&](const Pad& gone) {
        EXPECT_EQ(gone, pad);
        EXPECT_TRUE(gone->connected);
        EXPECT_FALSE(gone->buttons.empty());
        EXPECT_EQ(gone->manager, &manager);
        EXPECT_EQ(manager._gamepads[0], nullptr);
        EXPECT_EQ(manager._activeGamepads[0], nullptr);
        EXPECT_EQ(aster::GameInput::get_numDevices(), 0);
        checked = true;
    });
    aster::GameInput::removeDevice(device);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(pad->connected);
    EXPECT_TRUE(pad->buttons.empty());
    EXPECT_EQ(manager._gamepads.size(), 1u);
    EXPECT_EQ(manager.firstActive, nullptr);
    EXPECT_EQ(manager.lastActive, nullptr);
}

// firstActive is cleared when its gamepad leaves. It is not handed to the gamepad that is still
// connected.
TEST_F(NxGamepadManagerTest, RemovingTheFirstActiveLeavesItEmptyWhileAnotherIsConnected) {
    const auto a = connect("A");
    connect("B");
    NxGamepadManager manager;
    aster::GameInput::removeDevice(a);
    EXPECT_EQ(manager.firstActive, nullptr);
    EXPECT_EQ(manager.lastActive, manager._gamepads[1]);
    EXPECT_TRUE(manager._gamepads[1]->connected);
}

// A device stays tied to its own gamepad rather than to its current index. C arrives at index 1,
// which B's connected gamepad holds, so C takes the free id 0.
TEST_F(NxGamepadManagerTest, ANewDeviceNeverTakesOverTheGamepadOfAConnectedOne) {
    NxGamepadManager manager;
    record(manager);
    const auto a = connect("A");
    const auto b = connect("B");
    const Pad padB = manager._gamepads[1];
    aster::GameInput::removeDevice(a);
    // B has moved to index 0 of the platform's list; C connects at index 1, where B's gamepad is.
    const auto c = connect("Wireless Controller");
    ASSERT_EQ(manager._gamepads.size(), 2u);
    const Pad padC = manager._gamepads[0];
    ASSERT_NE(padC, nullptr);
    EXPECT_EQ(padC->_device, c);
    EXPECT_EQ(padC->model, Model::PS4);
    EXPECT_EQ(manager._gamepads[1], padB);
    EXPECT_EQ(padB->_device, b);
    EXPECT_EQ(manager.lastActive, padC);
    EXPECT_EQ(ids(manager._activeGamepads), (std::vector<int32_t>{0, 1}));
    // B's input still arrives, and its removal finds its own gamepad.
    b->setControlValue(Device::BUTTON_A, 1);
    manager.update();
    EXPECT_EQ(stateOf(inputAt(*padB, Device::BUTTON_A)), "JP");
    EXPECT_EQ(stateOf(inputAt(*padC, Device::BUTTON_A)), "RE");
    aster::GameInput::removeDevice(b);
    EXPECT_FALSE(padB->connected);
    EXPECT_TRUE(padC->connected);
    // C is announced under id 0, and B's removal under its own id 1.
    EXPECT_EQ(events, (std::vector<std::string>{"+0", "+1", "-0", "+0", "-1"}));
}

// D takes id 0, the slot A left, because index 2 still belongs to C's gamepad.
TEST_F(NxGamepadManagerTest, TheFirstFreeIdIsTakenWhenTheDevicesIndexBelongsToAnother) {
    NxGamepadManager manager;
    const auto a = connect("A");
    connect("B");
    connect("C");
    aster::GameInput::removeDevice(a);
    // D lands at index 2, C's id; id 0 is free.
    const auto d = connect("D");
    EXPECT_EQ(manager._gamepads[0]->_device, d);
    const auto e = connect("E");
    // E lands at index 3, a free id.
    ASSERT_EQ(manager._gamepads.size(), 4u);
    EXPECT_EQ(manager._gamepads[3]->_device, e);
}

// createByID makes a gamepad with no device and marks it first active. The next device whose index
// matches that id is bound to it, and the model from the name replaces the one given.
TEST_F(NxGamepadManagerTest, AGamepadMadeForNoDeviceIsBoundToTheNextAtItsIdAndTakesItsModel) {
    NxGamepadManager manager;
    const Pad pad = manager.createByID(0, Model::XINPUT);
    EXPECT_EQ(manager.firstActive, pad);
    const auto device = connect("Wireless Controller");
    EXPECT_EQ(manager._gamepads[0], pad);
    EXPECT_EQ(pad->_device, device);
    EXPECT_EQ(pad->model, Model::PS4);
    EXPECT_NE(dynamic_cast<PS4Mapping*>(pad->mapping.get()), nullptr);
}

// Adding a device that already has a gamepad reuses that gamepad without reading the model again.
// The connect signal still fires a second time.
TEST_F(NxGamepadManagerTest, ADeviceAddedTwiceKeepsItsOneGamepadAndItsModel) {
    NxGamepadManager manager;
    record(manager);
    const auto device = connect("Wireless Controller");
    manager._gamepads[0]->set_model(Model::XINPUT);
    manager.addGamepad(device);
    EXPECT_EQ(manager._gamepads.size(), 1u);
    EXPECT_EQ(manager._gamepads[0]->model, Model::XINPUT);
    EXPECT_EQ(events, (std::vector<std::string>{"+0", "+0"}));
}

// After A leaves, the active list holds an empty slot at 0. Gamepad 5 fills it, while the gamepad
// list grows by id to six slots with 2 to 4 empty. Gamepad 2 then finds no empty active slot and
// is appended.
TEST_F(NxGamepadManagerTest, ANewGamepadTakesTheFirstEmptySlot) {
    NxGamepadManager manager;
    const auto a = connect("A");
    connect("B");
    aster::GameInput::removeDevice(a);
    EXPECT_EQ(ids(manager._activeGamepads), (std::vector<int32_t>{-1, 1}));
    manager.createByID(5, Model::UNKNOWN);
    EXPECT_EQ(ids(manager._activeGamepads), (std::vector<int32_t>{5, 1}));
    EXPECT_EQ(ids(manager._gamepads), (std::vector<int32_t>{-1, 1, -1, -1, -1, 5}));
    manager.createByID(2, Model::UNKNOWN);
    EXPECT_EQ(ids(manager._activeGamepads), (std::vector<int32_t>{5, 1, 2}));
}

// A second createByID for id 1 returns the first gamepad and ignores the new model. An id of -1
// gives null, and the list grew only enough to hold id 1.
TEST_F(NxGamepadManagerTest, CreateByIDReturnsTheExistingGamepadWithItsModel) {
    NxGamepadManager manager;
    const Pad first = manager.createByID(1, Model::PS4);
    const Pad again = manager.createByID(1, Model::OUYA);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->model, Model::PS4);
    EXPECT_EQ(manager.createByID(-1, Model::PS4), nullptr);
    EXPECT_EQ(manager._gamepads.size(), 2u);
}

// A device outside the platform's list, a null device and ids with no gamepad are all ignored. No
// gamepad is made, no signal fires, and findGamepadIndex gives -1.
TEST_F(NxGamepadManagerTest, DevicesOutsideThePlatformsListAndUnknownIdsChangeNothing) {
    NxGamepadManager manager;
    record(manager);
    const auto stray = std::make_shared<Device>("Stray");
    manager.addGamepad(stray);
    manager.addGamepad(nullptr);
    EXPECT_TRUE(manager._gamepads.empty());
    EXPECT_TRUE(stray->enabled);
    manager.removeGamepad(stray);
    manager.removeGamepad(nullptr);
    manager.removeByID(-1);
    manager.removeByID(7);
    EXPECT_EQ(NxGamepadManager::findGamepadIndex(stray), -1);
    EXPECT_EQ(NxGamepadManager::findGamepadIndex(nullptr), -1);
    EXPECT_TRUE(events.empty());
}

// update steps every bound gamepad from its own device. onFocus changes no state, while
// onFocusLost releases every input. After both devices leave, the two slots stay, both empty.
TEST_F(NxGamepadManagerTest, UpdateReadsEveryBoundDeviceAndFocusLossReleasesEverything) {
    NxGamepadManager manager;
    const auto a = connect("A");
    const auto b = connect("B");
    a->setControlValue(Device::BUTTON_X, 1);
    b->setControlValue(Device::LEFT_TRIGGER, 1);
    manager.update();
    const Pad padA = manager._gamepads[0];
    const Pad padB = manager._gamepads[1];
    EXPECT_EQ(stateOf(inputAt(*padA, Device::BUTTON_X)), "JP");
    EXPECT_EQ(stateOf(inputAt(*padB, Device::LEFT_TRIGGER)), "JP");
    manager.onFocus();
    EXPECT_EQ(stateOf(inputAt(*padA, Device::BUTTON_X)), "JP");
    manager.onFocusLost();
    EXPECT_EQ(stateOf(inputAt(*padA, Device::BUTTON_X)), "RE");
    EXPECT_EQ(stateOf(inputAt(*padB, Device::LEFT_TRIGGER)), "RE");
    aster::GameInput::removeDevice(a);
    aster::GameInput::removeDevice(b);
    manager.update();
    manager.reset();
    EXPECT_EQ(ids(manager._gamepads), (std::vector<int32_t>{-1, -1}));
}

// With a global 0.5 dead zone, a 0.4 trigger read through the manager's update stays released and
// reads 0.
TEST_F(NxGamepadManagerTest, TheGlobalDeadZoneReachesEveryGamepad) {
    NxGamepadManager manager;
    const auto device = connect("Pad");
    manager.globalDeadZone = 0.5;
    device->setControlValue(Device::RIGHT_TRIGGER, 0.4);
    manager.update();
    EXPECT_EQ(stateOf(inputAt(*manager._gamepads[0], Device::RIGHT_TRIGGER)), "RE");
    EXPECT_EQ(manager._gamepads[0]->analog.value.get_RIGHT_TRIGGER(), 0);
}

// destroy disconnects each gamepad without a disconnect signal. It empties the gamepad list and
// clears first and last active, but leaves the active list. Later platform events reach no
// listener and no gamepad, and the manager can be freed before more devices arrive.
TEST_F(NxGamepadManagerTest, DestroyEndsEveryGamepadWithoutASignalAndStopsListening) {
    auto manager = std::make_unique<NxGamepadManager>();
    record(*manager);
    connect("A");
    const Pad pad = manager->_gamepads[0];
    manager->destroy();
    EXPECT_FALSE(pad->connected);
    EXPECT_TRUE(manager->_gamepads.empty());
    EXPECT_EQ(manager->firstActive, nullptr);
    EXPECT_EQ(manager->lastActive, nullptr);
    // The active list and the signals stay as they were.
    EXPECT_EQ(manager->_activeGamepads.size(), 1u);
    connect("B");
    aster::GameInput::removeDevice(aster::GameInput::getDeviceAt(0));
    EXPECT_TRUE(manager->_gamepads.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"+0"}));
    manager.reset();
    connect("C");
}

// Freeing the manager without destroy still disconnects its gamepads and clears their manager
// pointer. The later connect and removal then take place with the manager already freed.
TEST_F(NxGamepadManagerTest, AManagerDroppedWithoutDestroyStopsListeningAndEndsItsGamepads) {
    auto manager = std::make_unique<NxGamepadManager>();
    connect("A");
    const Pad pad = manager->_gamepads[0];
    manager.reset();
    EXPECT_FALSE(pad->connected);
    EXPECT_EQ(pad->manager, nullptr);
    connect("B");
    aster::GameInput::removeDevice(aster::GameInput::getDeviceAt(0));
}

// Gamepad 0, made at connect, and gamepad 1 now hold the same device, yet the listener runs only
// once. Destroying the manager from inside the listener leaves the gamepad list empty.
TEST_F(NxGamepadManagerTest, AListenerMayDestroyTheManagerDuringADisconnection) {
    NxGamepadManager manager;
    const auto device = connect("A");
    manager.createByID(1, Model::XINPUT)->_device = device;
    int calls = 0;
    manager.deviceDisconnected->add([&](const Pad&) {
        ++calls;
        manager.destroy();
    });
    aster::GameInput::removeDevice(device);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(manager._gamepads.empty());
}
