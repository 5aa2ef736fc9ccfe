/*
 * Maps generic ids onto a PS4 controller's raw ids and gives the mapping the shared PS4 sticks,
 * with motion and pointer support.
 */
#include "engine/input/gamepad/PS4Mapping.hpp"

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/PS4ID.hpp"

namespace nova {

std::shared_ptr<PS4Mapping> PS4Mapping::create(std::optional<NxGamepadAttachment> attachment) {
    // Built with new because the constructor is protected; init then runs this class's initValues.
    std::shared_ptr<PS4Mapping> mapping(new PS4Mapping());
    init(*mapping, attachment);
    return mapping;
}

void PS4Mapping::initValues() {
    // The shared descriptors are assigned, so every PS4 mapping points at the same objects.
    leftStick = PS4ID::LEFT_ANALOG_STICK;
    rightStick = PS4ID::RIGHT_ANALOG_STICK;
    supportsMotion = true;
    supportsPointer = true;
}

int32_t PS4Mapping::getRawID(int32_t id) const {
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
        // The triggers are axes 4 and 5, not buttons.
        case ID::LEFT_TRIGGER: return 4;
        case ID::RIGHT_TRIGGER: return 5;
        // Ids 34 to 41 come from the same descriptors the sticks use; any other id, tilt and
        // pointer ids included, gives -1.
        default: return stickDirection(id, PS4ID::LEFT_ANALOG_STICK.get(), PS4ID::RIGHT_ANALOG_STICK.get());
    }
}

}  // namespace nova
