/*
 * Answers stick movement-state queries for a gamepad by reading the buttons NxGamepad keeps under
 * each stick axis's raw id, which update presses outside the dead zone and releases inside it. The
 * stick comes from the mapping by generic id, and every query only reads.
 */
#include "engine/input/gamepad/NxGamepadAnalogStateList.hpp"

#include "engine/input/gamepad/NxGamepad.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"

namespace nova {

bool NxGamepadAnalogStateList::checkRaw(int32_t rawID, NxInputState state) const {
    // Never through getButton: a query must not create an input.
    const auto& buttons = gamepad->buttons;
    // Negative ids and ids past the list give false instead of growing it; an empty slot also
    // gives false.
    if (rawID < 0 || static_cast<std::size_t>(rawID) >= buttons.size()) return false;
    const auto& input = buttons[static_cast<std::size_t>(rawID)];
    return input && input->hasState(state);
}

bool NxGamepadAnalogStateList::checkX(int32_t stickID) const {
    const auto stick = gamepad->mapping->getAnalogStick(stickID);
    // False when the mapping returns no stick for the generic id.
    return stick && checkRaw(stick->x, status);
}

bool NxGamepadAnalogStateList::checkY(int32_t stickID) const {
    const auto stick = gamepad->mapping->getAnalogStick(stickID);
    return stick && checkRaw(stick->y, status);
}

bool NxGamepadAnalogStateList::checkXY(int32_t stickID) const {
    const auto stick = gamepad->mapping->getAnalogStick(stickID);
    if (!stick) return false;
    const bool xs = checkRaw(stick->x, status);
    const bool ys = checkRaw(stick->y, status);
    if (xs && ys) return true;
    // RELEASED also holds in the just-released step.
    if (xs) return checkRaw(stick->y, NxInputState::RELEASED);
    if (ys) return checkRaw(stick->x, NxInputState::RELEASED);
    return false;
}

bool NxGamepadAnalogStateList::get_LEFT_STICK() const {
    return checkXY(NxGamepadGenericID::LEFT_ANALOG_STICK);
}
bool NxGamepadAnalogStateList::get_RIGHT_STICK() const {
    return checkXY(NxGamepadGenericID::RIGHT_ANALOG_STICK);
}
bool NxGamepadAnalogStateList::get_LEFT_STICK_X() const {
    return checkX(NxGamepadGenericID::LEFT_ANALOG_STICK);
}
bool NxGamepadAnalogStateList::get_LEFT_STICK_Y() const {
    return checkY(NxGamepadGenericID::LEFT_ANALOG_STICK);
}
bool NxGamepadAnalogStateList::get_RIGHT_STICK_X() const {
    return checkX(NxGamepadGenericID::RIGHT_ANALOG_STICK);
}
bool NxGamepadAnalogStateList::get_RIGHT_STICK_Y() const {
    return checkY(NxGamepadGenericID::RIGHT_ANALOG_STICK);
}

}  // namespace nova
