/*
 * Maps a lone right Joy-Con's buttons to raw ids and presents its one stick as the left stick.
 * Construction follows the other mappings: `create`, then the base `init` with the attachment.
 * Motion is declared; pointer is not.
 */
#include "engine/input/gamepad/SwitchJoyconRightMapping.hpp"

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/SwitchJoyconRightID.hpp"

namespace nova {

std::shared_ptr<SwitchJoyconRightMapping> SwitchJoyconRightMapping::create(
    std::optional<NxGamepadAttachment> attachment) {
    std::shared_ptr<SwitchJoyconRightMapping> mapping(new SwitchJoyconRightMapping());
    init(*mapping, attachment);
    return mapping;
}

void SwitchJoyconRightMapping::initValues() {
    supportsMotion = true;
    supportsPointer = false;
    // The Joy-Con's only stick fills the left slot, so code reading the left stick gets it; the
    // right slot is not set here.
    leftStick = SwitchJoyconRightID::LEFT_ANALOG_STICK;
}

int32_t SwitchJoyconRightMapping::getRawID(int32_t id) const {
    using ID = NxGamepadGenericID;
    switch (id) {
        case ID::A: return 6;
        case ID::B: return 7;
        case ID::X: return 8;
        case ID::Y: return 9;
        case ID::LEFT_SHOULDER: return 15;
        case ID::RIGHT_SHOULDER: return 16;
        case ID::START: return 12;
        case ID::LEFT_STICK_BUTTON: return 13;
        // Unlike the left Joy-Con, this one reports a guide button and the right trigger; both
        // Joy-Cons use raw id 10 for EXTRA_BUTTON_1.
        case ID::GUIDE: return 11;
        case ID::RIGHT_TRIGGER: return 5;
        case ID::EXTRA_BUTTON_1: return 10;
        default: return stickDirection(id, SwitchJoyconRightID::LEFT_ANALOG_STICK.get(), nullptr);
    }
}

}  // namespace nova
