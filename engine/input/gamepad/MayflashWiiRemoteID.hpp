#pragma once

#include <memory>

#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

namespace nova {

/// A Wii remote through a Mayflash adapter: the remote's d-pad on raw axes 0 and 1 (no attachment)
/// and the attachment's sticks. Both sticks use the same direction ids, 26 to 29.
class MayflashWiiRemoteID {
public:
    MayflashWiiRemoteID() = delete;

    inline static const NxGamepadStickRef REMOTE_DPAD = std::make_shared<const NxGamepadAnalogStick>(
        0, 1,
        NxGamepadAnalogStick::Settings{.up = 22,
                                       .down = 23,
                                       .left = 24,
                                       .right = 25,
                                       .threshold = 0.5,
                                       .mode = NxAnalogToDigitalMode::ONLY_DIGITAL});
    inline static const NxGamepadStickRef LEFT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        0, 1, NxGamepadAnalogStick::Settings{.up = 26, .down = 27, .left = 28, .right = 29});
    inline static const NxGamepadStickRef RIGHT_ANALOG_STICK = std::make_shared<const NxGamepadAnalogStick>(
        2, 3, NxGamepadAnalogStick::Settings{.up = 26, .down = 27, .left = 28, .right = 29});
};

}  // namespace nova
