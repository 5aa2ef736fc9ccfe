/*
 * Translates generic button ids to the Vita's raw ids and reports which raw axes read inverted.
 * `create` builds the mapping and passes it to the base `init` with the attachment. `initValues`
 * fills both stick slots from `PSVitaID`. `getRawID` answers buttons and the d-pad from its table
 * and hands every other id to `stickDirection` with both sticks.
 */
#include "engine/input/gamepad/PSVitaMapping.hpp"

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/PSVitaID.hpp"

namespace nova {

std::shared_ptr<PSVitaMapping> PSVitaMapping::create(std::optional<NxGamepadAttachment> attachment) {
    std::shared_ptr<PSVitaMapping> mapping(new PSVitaMapping());
    init(*mapping, attachment);
    return mapping;
}

void PSVitaMapping::initValues() {
    leftStick = PSVitaID::LEFT_ANALOG_STICK;
    rightStick = PSVitaID::RIGHT_ANALOG_STICK;
}

// Ids absent from the table fall through to `stickDirection`, among them the stick buttons, guide
// and triggers; whatever it returns for an id that is no stick direction is decided there.
int32_t PSVitaMapping::getRawID(int32_t id) const {
    using ID = NxGamepadGenericID;
    switch (id) {
        case ID::A: return 6;
        case ID::B: return 7;
        case ID::X: return 8;
        case ID::Y: return 9;
        case ID::LEFT_SHOULDER: return 15;
        case ID::RIGHT_SHOULDER: return 16;
        case ID::BACK: return 10;
        case ID::START: return 12;
        case ID::DPAD_UP: return 17;
        case ID::DPAD_DOWN: return 18;
        case ID::DPAD_LEFT: return 19;
        case ID::DPAD_RIGHT: return 20;
        default:
            return stickDirection(id, PSVitaID::LEFT_ANALOG_STICK.get(), PSVitaID::RIGHT_ANALOG_STICK.get());
    }
}

// Compares against the descriptors' y fields, so moving a stick to other raw axes in `PSVitaID`
// carries over here.
bool PSVitaMapping::isAxisFlipped(int32_t axisID) const {
    return axisID == PSVitaID::LEFT_ANALOG_STICK->y || axisID == PSVitaID::RIGHT_ANALOG_STICK->y;
}

}  // namespace nova
