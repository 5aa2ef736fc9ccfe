/*
 * Maps a lone left Joy-Con's buttons to raw ids. `create` builds it and passes it to the base
 * `init`. `initValues` declares motion but not pointer and fills only the left stick slot.
 * `getRawID` sends unlisted ids to `stickDirection` without a right stick.
 */
#include "engine/input/gamepad/SwitchJoyconLeftMapping.hpp"

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/SwitchJoyconLeftID.hpp"

namespace nova {

std::shared_ptr<SwitchJoyconLeftMapping> SwitchJoyconLeftMapping::create(
    std::optional<NxGamepadAttachment> attachment) {
    std::shared_ptr<SwitchJoyconLeftMapping> mapping(new SwitchJoyconLeftMapping());
    init(*mapping, attachment);
    return mapping;
}

void SwitchJoyconLeftMapping::initValues() {
    supportsMotion = true;
    supportsPointer = false;
    leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK;
}

int32_t SwitchJoyconLeftMapping::getRawID(int32_t id) const {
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
        case ID::LEFT_TRIGGER: return 4;
        case ID::EXTRA_BUTTON_1: return 10;
        // With a null right stick, right-stick direction ids get whatever `stickDirection` gives
        // for a missing stick.
        default: return stickDirection(id, SwitchJoyconLeftID::LEFT_ANALOG_STICK.get(), nullptr);
    }
}

}  // namespace nova
