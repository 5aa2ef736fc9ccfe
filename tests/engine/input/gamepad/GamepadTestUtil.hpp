#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/input/NxInput.hpp"
#include "engine/input/gamepad/NxGamepad.hpp"
#include "platform/gameinput/GameInput.hpp"

namespace nova::test {

/// The input's current state as a short code, "-" for no input.
inline std::string stateOf(const std::shared_ptr<NxGamepadButton>& input) {
    if (!input) return "-";
    switch (input->current) {
        case NxInputState::JUST_PRESSED:
            return "JP";
        case NxInputState::PRESSED:
            return "PR";
        case NxInputState::JUST_RELEASED:
            return "JR";
        case NxInputState::RELEASED:
            return "RE";
    }
    return "??";
}

/// The input at the raw id without making it.
inline std::shared_ptr<NxGamepadButton> inputAt(const NxGamepad& gamepad, int32_t rawID) {
    if (rawID < 0 || static_cast<std::size_t>(rawID) >= gamepad.buttons.size()) return nullptr;
    return gamepad.buttons[static_cast<std::size_t>(rawID)];
}

/// An enabled device that is not in the platform's list, for a gamepad read directly.
inline std::shared_ptr<aster::GameInputDevice> enabledDevice(const char* name = "Pad") {
    auto device = std::make_shared<aster::GameInputDevice>(name);
    device->enabled = true;
    return device;
}

/// Sets readings, then runs one step of the gamepad.
inline void step(NxGamepad& gamepad, std::initializer_list<std::pair<int, double>> readings = {}) {
    for (const auto& [control, value] : readings) gamepad._device->setControlValue(control, value);
    gamepad.update();
}

/// Leaves the platform's device list empty after each test.
class GameInputTest : public ::testing::Test {
protected:
    void TearDown() override {
        while (aster::GameInput::get_numDevices() > 0) {
            aster::GameInput::removeDevice(aster::GameInput::getDeviceAt(0));
        }
    }

    static std::shared_ptr<aster::GameInputDevice> connect(const char* name) {
        auto device = std::make_shared<aster::GameInputDevice>(name);
        aster::GameInput::addDevice(device);
        return device;
    }
};

}  // namespace nova::test
