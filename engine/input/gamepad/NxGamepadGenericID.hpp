#pragma once

#include <cstdint>

namespace nova {

/// Model-independent names of a controller's inputs; a mapping turns them into raw ids. The
/// numbering has gaps (15, 16, 21 to 25, 32, 33) that no mapping translates.
class NxGamepadGenericID {
public:
    NxGamepadGenericID() = delete;

    static constexpr int32_t A = 0;
    static constexpr int32_t B = 1;
    static constexpr int32_t X = 2;
    static constexpr int32_t Y = 3;
    static constexpr int32_t LEFT_SHOULDER = 4;
    static constexpr int32_t RIGHT_SHOULDER = 5;
    static constexpr int32_t BACK = 6;
    static constexpr int32_t START = 7;
    static constexpr int32_t LEFT_STICK_BUTTON = 8;
    static constexpr int32_t RIGHT_STICK_BUTTON = 9;
    static constexpr int32_t GUIDE = 10;
    static constexpr int32_t DPAD_UP = 11;
    static constexpr int32_t DPAD_DOWN = 12;
    static constexpr int32_t DPAD_LEFT = 13;
    static constexpr int32_t DPAD_RIGHT = 14;
    static constexpr int32_t LEFT_TRIGGER = 17;
    static constexpr int32_t RIGHT_TRIGGER = 18;
    /// The sticks as a whole: reached through `getAnalogStick`, never through `getRawID`.
    static constexpr int32_t LEFT_ANALOG_STICK = 19;
    static constexpr int32_t RIGHT_ANALOG_STICK = 20;
    static constexpr int32_t TILT_PITCH = 26;
    static constexpr int32_t TILT_ROLL = 27;
    static constexpr int32_t POINTER_X = 28;
    static constexpr int32_t POINTER_Y = 29;
    static constexpr int32_t EXTRA_BUTTON_1 = 30;
    static constexpr int32_t EXTRA_BUTTON_2 = 31;
    // Stick directions read as buttons run up, right, down, left.
    static constexpr int32_t LEFT_STICK_UP = 34;
    static constexpr int32_t LEFT_STICK_RIGHT = 35;
    static constexpr int32_t LEFT_STICK_DOWN = 36;
    static constexpr int32_t LEFT_STICK_LEFT = 37;
    static constexpr int32_t RIGHT_STICK_UP = 38;
    static constexpr int32_t RIGHT_STICK_RIGHT = 39;
    static constexpr int32_t RIGHT_STICK_DOWN = 40;
    static constexpr int32_t RIGHT_STICK_LEFT = 41;
};

}  // namespace nova
