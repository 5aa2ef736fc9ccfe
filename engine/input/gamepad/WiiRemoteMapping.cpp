/*
 * Maps a Wii remote to raw ids through one of three tables, picked by the stored attachment, and
 * keeps the stick slots in step with that attachment. `set_attachment` is the only place the
 * sticks change. `getRawID` reads the stored `attachment` on every call, so it follows the
 * attachment without any extra state. `initValues` declares motion but not pointer and touches no
 * stick.
 */
#include "engine/input/gamepad/WiiRemoteMapping.hpp"

#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/WiiRemoteID.hpp"

namespace nova {

using ID = NxGamepadGenericID;

std::shared_ptr<WiiRemoteMapping> WiiRemoteMapping::create(std::optional<NxGamepadAttachment> attachment) {
    std::shared_ptr<WiiRemoteMapping> mapping(new WiiRemoteMapping());
    init(*mapping, attachment);
    return mapping;
}

void WiiRemoteMapping::initValues() {
    supportsMotion = true;
    supportsPointer = false;
}

int32_t WiiRemoteMapping::getRawID(int32_t id) const {
    // Any attachment other than the two Wii extensions, NONE included, uses the remote-only table.
    switch (attachment) {
        case NxGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(id);
        case NxGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(id);
        default: return getRawDefault(id);
    }
}

// Axis 4 lies outside every Wii stick descriptor, which use axes 0 to 3.
bool WiiRemoteMapping::isAxisFlipped(int32_t axisID) const { return axisID == 4; }

// The sticks are set before the base call. Example: WII_CLASSIC_CONTROLLER gives LEFT_ANALOG_STICK
// and RIGHT_ANALOG_STICK; WII_NUNCHUCK gives LEFT_ANALOG_STICK and no right stick; anything else
// gives REMOTE_DPAD and no right stick.
NxGamepadAttachment WiiRemoteMapping::set_attachment(NxGamepadAttachment value) {
    const bool classic = value == NxGamepadAttachment::WII_CLASSIC_CONTROLLER;
    const bool nunchuk = value == NxGamepadAttachment::WII_NUNCHUCK;
    leftStick = (classic || nunchuk) ? WiiRemoteID::LEFT_ANALOG_STICK : WiiRemoteID::REMOTE_DPAD;
    rightStick = classic ? WiiRemoteID::RIGHT_ANALOG_STICK : nullptr;
    return NxGamepadMapping::set_attachment(value);
}

// The d-pad entries come from the `REMOTE_DPAD` descriptor's raw direction ids rather than
// literals, so they follow any change there. No stick direction is resolved here: unlisted ids
// give -1.
int32_t WiiRemoteMapping::getRawDefault(int32_t id) const {
    const auto& dpad = *WiiRemoteID::REMOTE_DPAD;
    switch (id) {
        case ID::A: return 11;
        case ID::B: return 12;
        case ID::X: return 9;
        case ID::Y: return 10;
        case ID::BACK: return 14;
        case ID::START: return 13;
        case ID::GUIDE: return 15;
        case ID::DPAD_UP: return dpad.rawUp;
        case ID::DPAD_DOWN: return dpad.rawDown;
        case ID::DPAD_LEFT: return dpad.rawLeft;
        case ID::DPAD_RIGHT: return dpad.rawRight;
        case ID::TILT_PITCH: return 2;
        case ID::TILT_ROLL: return 3;
        default: return -1;
    }
}

// Adds LEFT_SHOULDER and LEFT_TRIGGER. Right-stick ids reach `stickDirection` with a null right
// stick. Pitch and roll swap raw ids compared with the remote-only table: 3 and 2 here, 2 and 3
// there.
int32_t WiiRemoteMapping::getRawNunchuk(int32_t id) const {
    switch (id) {
        case ID::A: return 9;
        case ID::B: return 10;
        case ID::X: return 13;
        case ID::Y: return 14;
        case ID::LEFT_SHOULDER: return 11;
        case ID::BACK: return 16;
        case ID::START: return 15;
        case ID::GUIDE: return 17;
        case ID::DPAD_UP: return 5;
        case ID::DPAD_DOWN: return 6;
        case ID::DPAD_LEFT: return 7;
        case ID::DPAD_RIGHT: return 8;
        case ID::LEFT_TRIGGER: return 12;
        case ID::TILT_PITCH: return 3;
        case ID::TILT_ROLL: return 2;
        default: return stickDirection(id, WiiRemoteID::LEFT_ANALOG_STICK.get(), nullptr);
    }
}

// The only Wii table with two sticks and two extra buttons; the tilt ids are not listed, so they
// fall through to `stickDirection`.
int32_t WiiRemoteMapping::getRawClassicController(int32_t id) const {
    switch (id) {
        case ID::A: return 10;
        case ID::B: return 9;
        case ID::X: return 11;
        case ID::Y: return 12;
        case ID::LEFT_SHOULDER: return 15;
        case ID::RIGHT_SHOULDER: return 16;
        case ID::BACK: return 18;
        case ID::START: return 17;
        case ID::GUIDE: return 19;
        case ID::DPAD_UP: return 5;
        case ID::DPAD_DOWN: return 6;
        case ID::DPAD_LEFT: return 7;
        case ID::DPAD_RIGHT: return 8;
        case ID::LEFT_TRIGGER: return 13;
        case ID::RIGHT_TRIGGER: return 14;
        case ID::EXTRA_BUTTON_1: return 20;
        case ID::EXTRA_BUTTON_2: return 21;
        default:
            return stickDirection(id, WiiRemoteID::LEFT_ANALOG_STICK.get(),
                                  WiiRemoteID::RIGHT_ANALOG_STICK.get());
    }
}

}  // namespace nova
