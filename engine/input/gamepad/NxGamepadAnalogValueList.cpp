/*
 * Forwards each named value to the gamepad. Stick axes go through the current mapping's stick
 * descriptor for the generic id. Triggers and pointer axes go straight to the gamepad's getAxis by
 * generic id. The mapping is looked up at every call, so a model change shows at once.
 */
#include "engine/input/gamepad/NxGamepadAnalogValueList.hpp"

#include "engine/input/gamepad/NxGamepad.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"

namespace nova {

using ID = NxGamepadGenericID;

double NxGamepadAnalogValueList::getXAxis(int32_t stickID) const {
    // The descriptor is fetched on each call rather than stored, so it follows whichever mapping
    // the gamepad holds now.
    return gamepad->getAnalogXAxisValue(gamepad->mapping->getAnalogStick(stickID));
}

double NxGamepadAnalogValueList::getYAxis(int32_t stickID) const {
    return gamepad->getAnalogYAxisValue(gamepad->mapping->getAnalogStick(stickID));
}

double NxGamepadAnalogValueList::getAxis(int32_t id) const {
    return gamepad->getAxis(id);
}

double NxGamepadAnalogValueList::get_LEFT_STICK_X() const {
    return getXAxis(ID::LEFT_ANALOG_STICK);
}
double NxGamepadAnalogValueList::get_LEFT_STICK_Y() const {
    return getYAxis(ID::LEFT_ANALOG_STICK);
}
double NxGamepadAnalogValueList::get_RIGHT_STICK_X() const {
    return getXAxis(ID::RIGHT_ANALOG_STICK);
}
double NxGamepadAnalogValueList::get_RIGHT_STICK_Y() const {
    return getYAxis(ID::RIGHT_ANALOG_STICK);
}
double NxGamepadAnalogValueList::get_LEFT_TRIGGER() const {
    return getAxis(ID::LEFT_TRIGGER);
}
double NxGamepadAnalogValueList::get_RIGHT_TRIGGER() const {
    return getAxis(ID::RIGHT_TRIGGER);
}
double NxGamepadAnalogValueList::get_POINTER_X() const {
    return getAxis(ID::POINTER_X);
}
double NxGamepadAnalogValueList::get_POINTER_Y() const {
    return getAxis(ID::POINTER_Y);
}

}  // namespace nova
