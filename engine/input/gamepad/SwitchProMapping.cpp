/*
 * Maps a Switch Pro controller to raw ids, with both sticks and both triggers. `create` builds the
 * mapping and passes it to the base `init`. `initValues` declares motion but not pointer and sets
 * both stick slots from `SwitchProID`. `getRawID` covers the buttons, the d-pad and the triggers
 * directly.
 */
#include "engine/input/gamepad/SwitchProMapping.hpp"

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/SwitchProID.hpp"

namespace nova {

std::shared_ptr<SwitchProMapping> SwitchProMapping::create(std::optional<NxGamepadAttachment> attachment) {
    std::shared_ptr<SwitchProMapping> mapping(new SwitchProMapping());
    init(*mapping, attachment);
    return mapping;
}

void SwitchProMapping::initValues() {
    supportsMotion = true;
    supportsPointer = false;
    leftStick = SwitchProID::LEFT_ANALOG_STICK;
    rightStick = SwitchProID::RIGHT_ANALOG_STICK;
}

// Shares its button ids with the Vita and Joy-Con tables; EXTRA_BUTTON_1 is 21 here but 10 on a
// single Joy-Con, where 10 is free because BACK is missing.
int32_t SwitchProMapping::getRawID(int32_t id) const {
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
        case ID::LEFT_STICK_BUTTON: return 13;
        case ID::RIGHT_STICK_BUTTON: return 14;
        case ID::GUIDE: return 11;
        case ID::DPAD_UP: return 17;
        case ID::DPAD_DOWN: return 18;
        case ID::DPAD_LEFT: return 19;
        case ID::DPAD_RIGHT: return 20;
        case ID::LEFT_TRIGGER: return 4;
        case ID::RIGHT_TRIGGER: return 5;
        case ID::EXTRA_BUTTON_1: return 21;
        // Stick direction ids resolve through the two `SwitchProID` descriptors; any other id gets
        // `stickDirection`'s answer.
        default:
            return stickDirection(id, SwitchProID::LEFT_ANALOG_STICK.get(),
                                  SwitchProID::RIGHT_ANALOG_STICK.get());
    }
}

}  // namespace nova
