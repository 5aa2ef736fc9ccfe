/*
 * Holds two immutable stick descriptors that LogitechMapping assigns as its sticks in initValues
 * and hands to stickDirection in getRawID; each names its two raw axes and its four direction ids.
 */
#pragma once

#include <memory>

#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

namespace nova {

/// The stick descriptors that every `LogitechMapping` shares.
class LogitechID {
public:
    LogitechID() = delete;

    inline static const NxGamepadStickRef LEFT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        0, 1, NxGamepadAnalogStick::Settings{.up = 24, .down = 25, .left = 26, .right = 27});
    inline static const NxGamepadStickRef RIGHT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        2, 3, NxGamepadAnalogStick::Settings{.up = 28, .down = 29, .left = 30, .right = 31});
};

}  // namespace nova
