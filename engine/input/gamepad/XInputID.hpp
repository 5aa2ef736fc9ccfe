/*
 * Two stick descriptors: the left on raw axes 0 and 1, the right on 2 and 3, each with its own
 * four direction ids. The class cannot be instantiated, and the descriptors are const statics.
 */
#pragma once

#include <memory>

#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

namespace nova {

/// The stick descriptors that every `XInputMapping` shares.
class XInputID {
public:
    XInputID() = delete;

    inline static const NxGamepadStickRef LEFT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        0, 1, NxGamepadAnalogStick::Settings{.up = 21, .down = 22, .left = 23, .right = 24});
    inline static const NxGamepadStickRef RIGHT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        2, 3, NxGamepadAnalogStick::Settings{.up = 25, .down = 26, .left = 27, .right = 28});
};

}  // namespace nova
