#pragma once

#include <cstdint>

#include "engine/input/NxInputState.hpp"

namespace nova {

class NxGamepad;

/// Whether a stick's axes entered or left their dead zone in this step (`analog.justMoved`,
/// `analog.justReleased`). Reads the gamepad and its current mapping at every call and never
/// creates an input; every answer is false on a destroyed gamepad.
class NxGamepadAnalogStateList {
public:
    NxGamepadAnalogStateList(NxInputState status, NxGamepad* gamepad) : gamepad(gamepad), status(status) {}

    /// The input at the raw id has the given state (not the list's); false for an id without an
    /// input, negative ids included.
    [[nodiscard]] bool checkRaw(int32_t rawID, NxInputState state) const;
    /// The input of the stick's x (y) axis has the list's state; false without the stick.
    [[nodiscard]] bool checkX(int32_t stickID) const;
    [[nodiscard]] bool checkY(int32_t stickID) const;
    /// The whole stick: both axes have the state, or one has it while the other is at rest.
    [[nodiscard]] bool checkXY(int32_t stickID) const;

    [[nodiscard]] bool get_LEFT_STICK() const;
    [[nodiscard]] bool get_RIGHT_STICK() const;
    [[nodiscard]] bool get_LEFT_STICK_X() const;
    [[nodiscard]] bool get_LEFT_STICK_Y() const;
    [[nodiscard]] bool get_RIGHT_STICK_X() const;
    [[nodiscard]] bool get_RIGHT_STICK_Y() const;

    NxGamepad* gamepad;
    NxInputState status;
};

}  // namespace nova
