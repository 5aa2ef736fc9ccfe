#pragma once

#include <memory>

#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

namespace nova {

/// A single right Joy-Con: its one stick, presented as the left stick.
class SwitchJoyconRightID {
public:
    SwitchJoyconRightID() = delete;

    inline static const NxGamepadStickRef LEFT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        0, 1, NxGamepadAnalogStick::Settings{.up = 22, .down = 23, .left = 24, .right = 25});
};

}  // namespace nova
