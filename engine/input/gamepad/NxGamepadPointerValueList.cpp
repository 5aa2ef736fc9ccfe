/*
 * Reads pointer position through the gamepad's getAxis, gated on the current mapping's
 * supportsPointer flag, checked on every call.
 */
#include "engine/input/gamepad/NxGamepadPointerValueList.hpp"

#include "engine/input/gamepad/NxGamepad.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"

namespace nova {

bool NxGamepadPointerValueList::get_isSupported() const {
    return gamepad->mapping->supportsPointer;
}

double NxGamepadPointerValueList::getAxis(int32_t id) const {
    // A mapping without a pointer gives 0 in place of any axis reading.
    return get_isSupported() ? gamepad->getAxis(id) : 0;
}

double NxGamepadPointerValueList::get_X() const {
    return getAxis(NxGamepadGenericID::POINTER_X);
}
double NxGamepadPointerValueList::get_Y() const {
    return getAxis(NxGamepadGenericID::POINTER_Y);
}

}  // namespace nova
