/*
 * Holds the two OUYA stick descriptors, made once and shared by every OUYA mapping.
 */
#pragma once

#include <memory>

#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

namespace nova {

/// The stick descriptors that every `OUYAMapping` shares.
class OUYAID {
public:
    OUYAID() = delete;

    // Axes 0 and 1; the emulated directions take raw ids 23 to 26, above the device's buttons.
    inline static const NxGamepadStickRef LEFT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        0, 1, NxGamepadAnalogStick::Settings{.up = 23, .down = 24, .left = 25, .right = 26});
    // Axes 2 and 3 with directions 27 to 30; threshold and mode keep their defaults.
    inline static const NxGamepadStickRef RIGHT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        2, 3, NxGamepadAnalogStick::Settings{.up = 27, .down = 28, .left = 29, .right = 30});
};

}  // namespace nova
