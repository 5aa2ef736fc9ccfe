/*
 * Maps generic gamepad ids to this controller's raw ids: fixed buttons come from a switch, and any
 * other id is resolved against the two shared stick descriptors.
 */
#include "engine/input/gamepad/LogitechMapping.hpp"

#include "engine/input/gamepad/LogitechID.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"

namespace nova {

std::shared_ptr<LogitechMapping> LogitechMapping::create(std::optional<NxGamepadAttachment> attachment) {
    // Built with new because the constructor is protected; the base's init receives the optional
    // attachment before the mapping is returned.
    std::shared_ptr<LogitechMapping> mapping(new LogitechMapping());
    init(*mapping, attachment);
    return mapping;
}

void LogitechMapping::initValues() {
    leftStick = LogitechID::LEFT_ANALOG_STICK;
    rightStick = LogitechID::RIGHT_ANALOG_STICK;
}

int32_t LogitechMapping::getRawID(int32_t id) const {
    using ID = NxGamepadGenericID;
    switch (id) {
        case ID::A: return 1;
        case ID::B: return 2;
        case ID::X: return 0;
        case ID::Y: return 3;
        case ID::LEFT_SHOULDER: return 4;
        case ID::RIGHT_SHOULDER: return 5;
        case ID::BACK: return 8;
        case ID::START: return 9;
        case ID::LEFT_STICK_BUTTON: return 10;
        case ID::RIGHT_STICK_BUTTON: return 11;
        // Negative, so NxGamepad::getButton gives no input for it and NxGamepad::getAxis reads 0.
        case ID::GUIDE: return -5;
        case ID::DPAD_UP: return 16;
        case ID::DPAD_DOWN: return 17;
        case ID::DPAD_LEFT: return 18;
        case ID::DPAD_RIGHT: return 19;
        case ID::LEFT_TRIGGER: return 6;
        case ID::RIGHT_TRIGGER: return 7;
        default:
            // Ids outside the switch, stick directions among them, go to stickDirection with both
            // descriptors.
            return stickDirection(id, LogitechID::LEFT_ANALOG_STICK.get(),
                                  LogitechID::RIGHT_ANALOG_STICK.get());
    }
}

}  // namespace nova
