#pragma once

#include <cstdint>

namespace nova {

class NxGamepad;

/// Dead-zoned analog values (`analog.value`), read through the gamepad's current mapping.
class NxGamepadAnalogValueList {
public:
    explicit NxGamepadAnalogValueList(NxGamepad* gamepad) : gamepad(gamepad) {}

    /// The x (y) value of the stick with this generic id, by the gamepad's dead-zone mode; 0
    /// without the stick.
    [[nodiscard]] double getXAxis(int32_t stickID) const;
    [[nodiscard]] double getYAxis(int32_t stickID) const;
    /// The gamepad's `getAxis` of the generic id.
    [[nodiscard]] double getAxis(int32_t id) const;

    [[nodiscard]] double get_LEFT_STICK_X() const;
    [[nodiscard]] double get_LEFT_STICK_Y() const;
    [[nodiscard]] double get_RIGHT_STICK_X() const;
    [[nodiscard]] double get_RIGHT_STICK_Y() const;
    [[nodiscard]] double get_LEFT_TRIGGER() const;
    [[nodiscard]] double get_RIGHT_TRIGGER() const;
    /// Unlike the pointer list, not gated on the mapping's pointer support.
    [[nodiscard]] double get_POINTER_X() const;
    [[nodiscard]] double get_POINTER_Y() const;

    NxGamepad* gamepad;
};

}  // namespace nova
