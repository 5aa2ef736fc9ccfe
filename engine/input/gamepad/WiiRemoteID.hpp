#pragma once

#include <memory>

#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

namespace nova {

/// The Wii remote's sticks: its own d-pad read through raw axes 0 and 1 (no attachment), the
/// Nunchuk's or classic controller's left stick, and the classic controller's right stick.
class WiiRemoteID {
public:
    WiiRemoteID() = delete;

    inline static const NxGamepadStickRef REMOTE_DPAD = std::make_shared<const NxGamepadAnalogStick>(
        0, 1,
        NxGamepadAnalogStick::Settings{.up = 22,
                                       .down = 23,
                                       .left = 24,
                                       .right = 25,
                                       .threshold = 0.5,
                                       .mode = NxAnalogToDigitalMode::ONLY_DIGITAL});
    inline static const NxGamepadStickRef LEFT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        0, 1, NxGamepadAnalogStick::Settings{.up = 28, .down = 29, .left = 30, .right = 31});
    inline static const NxGamepadStickRef RIGHT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        2, 3, NxGamepadAnalogStick::Settings{.up = 32, .down = 33, .left = 34, .right = 35});
};

}  // namespace nova
