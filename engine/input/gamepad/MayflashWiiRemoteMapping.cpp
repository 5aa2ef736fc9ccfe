/*
 * Maps generic ids to raw ids for a Wii remote through an adapter, choosing one of three tables by
 * the current attachment; set_attachment swaps the stick descriptors at the same time, so the
 * table and the sticks NxGamepad emulates directions for agree.
 */
#include "engine/input/gamepad/MayflashWiiRemoteMapping.hpp"

#include "engine/input/gamepad/MayflashWiiRemoteID.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"

namespace nova {

using ID = NxGamepadGenericID;

std::shared_ptr<MayflashWiiRemoteMapping> MayflashWiiRemoteMapping::create(
    std::optional<NxGamepadAttachment> attachment) {
    std::shared_ptr<MayflashWiiRemoteMapping> mapping(new MayflashWiiRemoteMapping());
    init(*mapping, attachment);
    return mapping;
}

// Set for every attachment, though only the nunchuk table maps POINTER_X and POINTER_Y.
void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

int32_t MayflashWiiRemoteMapping::getRawID(int32_t id) const {
    // Any attachment other than nunchuk or classic controller, including none, uses the bare
    // remote's table.
    switch (attachment) {
        case NxGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(id);
        case NxGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(id);
        default: return getRawDefault(id);
    }
}

NxGamepadAttachment MayflashWiiRemoteMapping::set_attachment(NxGamepadAttachment value) {
    const bool classic = value == NxGamepadAttachment::WII_CLASSIC_CONTROLLER;
    const bool nunchuk = value == NxGamepadAttachment::WII_NUNCHUCK;
    // With no stick attachment the remote's d-pad descriptor becomes the left stick, so axes 0 and
    // 1 press its direction ids; its ONLY_DIGITAL mode keeps that emulation running.
    leftStick =
        (classic || nunchuk) ? MayflashWiiRemoteID::LEFT_ANALOG_STICK : MayflashWiiRemoteID::REMOTE_DPAD;
    // Only the classic controller has a right stick; null leaves axes 2 and 3 outside every stick,
    // so NxGamepad neither flips them nor emulates directions on them.
    rightStick = classic ? MayflashWiiRemoteID::RIGHT_ANALOG_STICK : nullptr;
    return NxGamepadMapping::set_attachment(value);
}

int32_t MayflashWiiRemoteMapping::getRawDefault(int32_t id) const {
    const auto& dpad = *MayflashWiiRemoteID::REMOTE_DPAD;
    switch (id) {
        case ID::A: return 10;
        case ID::B: return 11;
        case ID::X: return 8;
        case ID::Y: return 9;
        case ID::BACK: return 12;
        case ID::START: return 13;
        case ID::GUIDE: return 19;
        // D-pad ids come from the descriptor, the same ids handleAxisMoveSub presses, so the
        // generic d-pad reads the emulated buttons.
        case ID::DPAD_UP: return dpad.rawUp;
        case ID::DPAD_DOWN: return dpad.rawDown;
        case ID::DPAD_LEFT: return dpad.rawLeft;
        case ID::DPAD_RIGHT: return dpad.rawRight;
        // Unmapped ids give -1, which getButton and getAxis treat as absent.
        default: return -1;
    }
}

int32_t MayflashWiiRemoteMapping::getRawNunchuk(int32_t id) const {
    switch (id) {
        case ID::A: return 10;
        case ID::B: return 11;
        case ID::X: return 8;
        case ID::Y: return 9;
        case ID::LEFT_SHOULDER: return 15;
        case ID::BACK: return 12;
        case ID::START: return 13;
        case ID::GUIDE: return 19;
        case ID::DPAD_UP: return 4;
        case ID::DPAD_DOWN: return 5;
        case ID::DPAD_LEFT: return 6;
        case ID::DPAD_RIGHT: return 7;
        case ID::LEFT_TRIGGER: return 14;
        // Axes 2 and 3 belong to no stick in this mode, so they are read unflipped and free of
        // direction emulation.
        case ID::POINTER_X: return 2;
        case ID::POINTER_Y: return 3;
        default: return stickDirection(id, MayflashWiiRemoteID::LEFT_ANALOG_STICK.get(), nullptr);
    }
}

int32_t MayflashWiiRemoteMapping::getRawClassicController(int32_t id) const {
    switch (id) {
        case ID::A: return 10;
        case ID::B: return 11;
        case ID::X: return 8;
        case ID::Y: return 9;
        case ID::LEFT_SHOULDER: return 14;
        case ID::RIGHT_SHOULDER: return 15;
        case ID::BACK: return 16;
        case ID::START: return 17;
        case ID::GUIDE: return 19;
        case ID::DPAD_UP: return 4;
        case ID::DPAD_DOWN: return 5;
        case ID::DPAD_LEFT: return 6;
        case ID::DPAD_RIGHT: return 7;
        case ID::LEFT_TRIGGER: return 12;
        case ID::RIGHT_TRIGGER: return 13;
        default:
            return stickDirection(id, MayflashWiiRemoteID::LEFT_ANALOG_STICK.get(),
                                  MayflashWiiRemoteID::RIGHT_ANALOG_STICK.get());
    }
}

}  // namespace nova
