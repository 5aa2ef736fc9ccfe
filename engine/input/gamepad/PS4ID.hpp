/*
 * Holds the two PS4 stick descriptors, made once and shared by every PS4 mapping.
 */
#pragma once

#include <memory>

#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

namespace nova {

/// The stick descriptors that every `PS4Mapping` shares.
class PS4ID {
public:
    PS4ID() = delete;

    // Axes 0 and 1; the emulated directions take raw ids 22 to 25, above the device's buttons.
    inline static const NxGamepadStickRef LEFT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        0, 1, NxGamepadAnalogStick::Settings{.up = 22, .down = 23, .left = 24, .right = 25});
    // Axes 2 and 3 with directions 26 to 29; threshold and mode keep their defaults.
    inline static const NxGamepadStickRef RIGHT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        2, 3, NxGamepadAnalogStick::Settings{.up = 26, .down = 27, .left = 28, .right = 29});
};

}  // namespace nova
