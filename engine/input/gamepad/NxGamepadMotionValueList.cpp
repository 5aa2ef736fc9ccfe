/*
 * Reads tilt through the gamepad's getAxis, gated on the current mapping's supportsMotion flag,
 * which is checked on every call.
 */
#include "engine/input/gamepad/NxGamepadMotionValueList.hpp"

#include "engine/input/gamepad/NxGamepad.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"

namespace nova {

bool NxGamepadMotionValueList::get_isSupported() const {
    return gamepad->mapping->supportsMotion;
}

double NxGamepadMotionValueList::getAxis(int32_t id) const {
    // A mapping without motion gives 0 in place of any axis reading.
    return get_isSupported() ? gamepad->getAxis(id) : 0;
}

double NxGamepadMotionValueList::get_TILT_PITCH() const {
    return getAxis(NxGamepadGenericID::TILT_PITCH);
}
double NxGamepadMotionValueList::get_TILT_ROLL() const {
    return getAxis(NxGamepadGenericID::TILT_ROLL);
}

}  // namespace nova
