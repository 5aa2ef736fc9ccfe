/*
 * Checks GameInput. Its device list is shared by all GameInput objects and changed through the
 * static addDevice and removeDevice, and every live object dispatches DEVICE_ADDED or
 * DEVICE_REMOVED for each change. The tests cover list order and indexing, that the list is
 * updated before listeners run, which objects are told and in what order, refusal of duplicate,
 * null and unknown devices, and removal from inside a listener. The GameInputDevice tests cover
 * its 21 controls, recording only while enabled, and refusal of readings outside a control or its
 * range.
 */
#include "platform/gameinput/GameInput.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Error.hpp"

using aster::Event;
using aster::GameInput;
using aster::GameInputDevice;
using aster::GameInputEvent;

namespace {

using Device = std::shared_ptr<GameInputDevice>;

class GameInputTest : public ::testing::Test {
protected:
    // The device list outlives each test, so it is emptied here. Removing index 0 until none
    // remain works even as indexes shift down.
    void TearDown() override {
        while (GameInput::get_numDevices() > 0) GameInput::removeDevice(GameInput::getDeviceAt(0));
    }

    // Each call makes a distinct device object, even for an equal name.
    static Device device(const char* name) { return std::make_shared<GameInputDevice>(name); }

    // A snapshot of the shared list in index order.
    static std::vector<Device> list() {
        std::vector<Device> devices;
        for (int i = 0; i < GameInput::get_numDevices(); ++i) devices.push_back(GameInput::getDeviceAt(i));
        return devices;
    }
};

}  // namespace

TEST_F(GameInputTest, AddedDevicesAreListedInConnectionOrderAndRemovalMovesLaterOnesDown) {
    const Device a = device("a"), b = device("b"), c = device("c");
    GameInput::addDevice(a);
    GameInput::addDevice(b);
    GameInput::addDevice(c);
    EXPECT_EQ(list(), (std::vector<Device>{a, b, c}));
    // Removing a moves b and c down to indexes 0 and 1.
    EXPECT_TRUE(GameInput::removeDevice(a));
    EXPECT_EQ(list(), (std::vector<Device>{b, c}));
    // Indexes outside 0 to count-1 give nullptr rather than an error.
    EXPECT_EQ(GameInput::getDeviceAt(-1), nullptr);
    EXPECT_EQ(GameInput::getDeviceAt(2), nullptr);
}

TEST_F(GameInputTest, TheListAlreadyHoldsAnAddedDeviceAndNoLongerHoldsARemovedOneWhenListenersRun) {
    GameInput input;
    const Device a = device("a"), b = device("b");
    std::vector<std::string> seen;
    input.addEventListener(GameInputEvent::DEVICE_ADDED, [&](Event& event) {
        const auto& device = event.as<GameInputEvent>().device;
        // When this listener runs, the new device must already sit at the last index.
        const int last = GameInput::get_numDevices() - 1;
        seen.push_back("added " + *device->name + " at " + std::to_string(last) +
                       (GameInput::getDeviceAt(last) == device ? "" : " (not listed)"));
    });
    input.addEventListener(GameInputEvent::DEVICE_REMOVED, [&](Event& event) {
        const auto& device = event.as<GameInputEvent>().device;
        // When this listener runs, the device must be gone and the rest shifted down.
        const auto devices = list();
        const bool listed = std::find(devices.begin(), devices.end(), device) != devices.end();
        seen.push_back("removed " + *device->name + (listed ? " (still listed)" : "") + ", " +
                       std::to_string(devices.size()) + " left, first " +
                       (devices.empty() ? std::string("none") : *devices[0]->name));
    });
    GameInput::addDevice(a);
    GameInput::addDevice(b);
    GameInput::removeDevice(a);
    GameInput::removeDevice(b);
    EXPECT_EQ(seen, (std::vector<std::string>{"added a at 0", "added b at 1", "removed a, 1 left, first b",
                                              "removed b, 0 left, first none"}));
}

TEST_F(GameInputTest, EveryLiveObjectHearsEachEventInTheOrderTheObjectsWereMade) {
    std::vector<std::string> heard;
    auto first = std::make_unique<GameInput>();
    GameInput second;
    auto gone = std::make_unique<GameInput>();
    // Three objects are made, and gone is destroyed before any device is added.
    for (auto [object, objectName] :
         {std::pair{first.get(), "first"}, std::pair{&second, "second"}, std::pair{gone.get(), "gone"}}) {
        // A structured binding is not captured by clang 14: a plain copy is.
        const char* name = objectName;
        object->addEventListener(GameInputEvent::DEVICE_ADDED, [&heard, name](Event& event) {
            heard.push_back(std::string(name) + " " + event.type);
            // Each object is both the target and the current target of its own event.
            EXPECT_EQ(event.target, event.currentTarget);
        });
    }
    gone.reset();
    GameInput::addDevice(device("pad"));
    // Only live objects hear the event, in creation order.
    EXPECT_EQ(heard, (std::vector<std::string>{"first deviceAdded", "second deviceAdded"}));
}

TEST_F(GameInputTest, AnObjectDestroyedByAnEarlierListenerIsNotTold) {
    auto killer = std::make_unique<GameInput>();
    auto victim = std::make_unique<GameInput>();
    bool victimHeard = false;
    // killer was made first, so its listener runs first and destroys victim before victim's turn.
    killer->addEventListener(GameInputEvent::DEVICE_ADDED, [&](Event&) { victim.reset(); });
    victim->addEventListener(GameInputEvent::DEVICE_ADDED, [&](Event&) { victimHeard = true; });
    GameInput::addDevice(device("pad"));
    EXPECT_FALSE(victimHeard);
    EXPECT_EQ(victim, nullptr);
}

TEST_F(GameInputTest, ConnectingTheSameDeviceTwiceOrNoDeviceIsRefusedAndRemovingAnUnknownOneDoesNothing) {
    GameInput input;
    int events = 0;
    input.addEventListener(GameInputEvent::DEVICE_ADDED, [&](Event&) { ++events; });
    input.addEventListener(GameInputEvent::DEVICE_REMOVED, [&](Event&) { ++events; });
    const Device pad = device("pad");
    GameInput::addDevice(pad);
    // A device already listed and a null device both throw, and neither dispatches an event.
    EXPECT_THROW(GameInput::addDevice(pad), aster::Error);
    EXPECT_THROW(GameInput::addDevice(nullptr), aster::Error);
    // Unknown and null devices return false without an event.
    EXPECT_FALSE(GameInput::removeDevice(device("other")));
    EXPECT_FALSE(GameInput::removeDevice(nullptr));
    EXPECT_EQ(GameInput::get_numDevices(), 1);
    // Only the first addDevice raised an event.
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(GameInput::removeDevice(pad));
    EXPECT_FALSE(GameInput::removeDevice(pad));
    EXPECT_EQ(events, 2);
}

TEST_F(GameInputTest, AListenerMayDisconnectTheDeviceItIsToldAbout) {
    GameInput input;
    std::vector<std::string> seen;
    input.addEventListener(GameInputEvent::DEVICE_ADDED, [&](Event& event) {
        seen.push_back("added");
        // Removing the device from inside its own added listener is allowed. The log shows added
        // then removed, and the list ends empty.
        GameInput::removeDevice(event.as<GameInputEvent>().device);
    });
    input.addEventListener(GameInputEvent::DEVICE_REMOVED, [&](Event&) { seen.push_back("removed"); });
    GameInput::addDevice(device("pad"));
    EXPECT_EQ(seen, (std::vector<std::string>{"added", "removed"}));
    EXPECT_EQ(GameInput::get_numDevices(), 0);
}

TEST(GameInputDevice, HasTwentyOneControlsAndNoneOutsideThem) {
    GameInputDevice pad;
    // A default device has 21 controls, no name, and starts disabled.
    EXPECT_EQ(pad.get_numControls(), 21);
    EXPECT_FALSE(pad.name.has_value());
    EXPECT_FALSE(pad.enabled);
    for (int i = 0; i < 21; ++i) {
        ASSERT_NE(pad.getControlAt(i), nullptr) << i;
        EXPECT_EQ(pad.getControlAt(i)->value, 0) << i;
    }
    // Indexes outside 0 to 20 give nullptr.
    EXPECT_EQ(pad.getControlAt(-1), nullptr);
    EXPECT_EQ(pad.getControlAt(21), nullptr);
}

TEST(GameInputDevice, ReadingsAreRecordedOnlyWhileEnabled) {
    GameInputDevice pad("pad");
    pad.setControlValue(GameInputDevice::BUTTON_A, 1);
    // While the device is disabled, the reading is dropped without an error.
    EXPECT_EQ(pad.getControlAt(GameInputDevice::BUTTON_A)->value, 0);
    pad.enabled = true;
    pad.setControlValue(GameInputDevice::BUTTON_A, 1);
    pad.setControlValue(GameInputDevice::LEFT_Y, -0.25);
    // The checks read by index: BUTTON_A is control 6 and LEFT_Y is control 1.
    EXPECT_EQ(pad.getControlAt(6)->value, 1);
    EXPECT_EQ(pad.getControlAt(1)->value, -0.25);
    pad.enabled = false;
    pad.setControlValue(GameInputDevice::BUTTON_A, 0);
    // Disabling again keeps the last recorded value.
    EXPECT_EQ(pad.getControlAt(6)->value, 1);
}

namespace {
struct BadReading {
    int index;
    double value;
};
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Indexes -1 and 21 fall outside the controls. 1.5, -1.01, 2 and 1.01 lie outside -1 to 1. Control
// 6 refuses -0.5, although control 0 takes -1. NaN and infinity are refused.
const BadReading kBadReadings[] = {
    {-1, 0},   {21, 0},    {0, 1.5},  {0, -1.01}, {5, 2},
    {6, -0.5}, {20, 1.01}, {3, kNaN}, {7, kNaN},  {0, std::numeric_limits<double>::infinity()},
};
}  // namespace

TEST(GameInputDevice, ReadingsOutsideAControlOrItsRangeAreRefusedAndChangeNothing) {
    GameInputDevice pad("pad");
    pad.enabled = true;
    for (const auto& bad : kBadReadings) {
        SCOPED_TRACE(std::to_string(bad.index) + " " + std::to_string(bad.value));
        EXPECT_THROW(pad.setControlValue(bad.index, bad.value), aster::Error);
    }
    // The refused readings left every control at 0.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(pad.getControlAt(i)->value, 0) << i;
    // The ends of each range are readings like any other.
    pad.setControlValue(0, -1);
    pad.setControlValue(5, 1);
    // Control 6 accepts 0 although it refused -0.5.
    pad.setControlValue(6, 0);
    EXPECT_EQ(pad.getControlAt(0)->value, -1);
}
