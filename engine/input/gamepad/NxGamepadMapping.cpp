/*
 * Builds controller mappings and gives the base class its defaults. createForModel picks the
 * model's subclass factory, and each factory runs the shared two-phase init. The base lookups
 * report nothing mapped. stickDirection lets subclasses translate the eight stick-direction ids
 * from their shared descriptors in one fixed order.
 */
#include "engine/input/gamepad/NxGamepadMapping.hpp"

#include "engine/input/gamepad/LogitechMapping.hpp"
#include "engine/input/gamepad/MFiMapping.hpp"
#include "engine/input/gamepad/MayflashWiiRemoteMapping.hpp"
#include "engine/input/gamepad/NxGamepadGenericID.hpp"
#include "engine/input/gamepad/OUYAMapping.hpp"
#include "engine/input/gamepad/PS4Mapping.hpp"
#include "engine/input/gamepad/PSVitaMapping.hpp"
#include "engine/input/gamepad/SwitchJoyconLeftMapping.hpp"
#include "engine/input/gamepad/SwitchJoyconRightMapping.hpp"
#include "engine/input/gamepad/SwitchProMapping.hpp"
#include "engine/input/gamepad/WiiRemoteMapping.hpp"
#include "engine/input/gamepad/XInputMapping.hpp"

namespace nova {

std::shared_ptr<NxGamepadMapping> NxGamepadMapping::create(std::optional<NxGamepadAttachment> attachment) {
    // Built with new because the constructor is protected and so out of make_shared's reach.
    std::shared_ptr<NxGamepadMapping> mapping(new NxGamepadMapping());
    // init runs after construction so the virtual set_attachment and initValues reach the finished
    // object's overrides.
    init(*mapping, attachment);
    return mapping;
}

std::shared_ptr<NxGamepadMapping> NxGamepadMapping::createForModel(
    NxGamepadModel model, std::optional<NxGamepadAttachment> attachment) {
    using enum NxGamepadModel;
    switch (model) {
        case LOGITECH: return LogitechMapping::create(attachment);
        case OUYA: return OUYAMapping::create(attachment);
        case PS4: return PS4Mapping::create(attachment);
        case PSVITA: return PSVitaMapping::create(attachment);
        case MAYFLASH_WII_REMOTE: return MayflashWiiRemoteMapping::create(attachment);
        case WII_REMOTE: return WiiRemoteMapping::create(attachment);
        case MFI: return MFiMapping::create(attachment);
        case SWITCH_PRO: return SwitchProMapping::create(attachment);
        case SWITCH_JOYCON_LEFT: return SwitchJoyconLeftMapping::create(attachment);
        case SWITCH_JOYCON_RIGHT: return SwitchJoyconRightMapping::create(attachment);
        case XINPUT:
        // UNKNOWN shares the XInput case, and default catches values cast outside the enumeration.
        case UNKNOWN:
        default: return XInputMapping::create(attachment);
    }
}

void NxGamepadMapping::init(NxGamepadMapping& mapping, std::optional<NxGamepadAttachment> attachment) {
    // Without an attachment the mapping keeps NONE. set_attachment runs before initValues, so the
    // model's values can read it.
    if (attachment) mapping.set_attachment(*attachment);
    mapping.initValues();
}

int32_t NxGamepadMapping::getRawID(int32_t) const {
    return -1;
}

bool NxGamepadMapping::isAxisFlipped(int32_t) const {
    return false;
}

NxGamepadAttachment NxGamepadMapping::set_attachment(NxGamepadAttachment value) {
    attachment = value;
    // Returns the value now stored.
    return attachment;
}

NxGamepadStickRef NxGamepadMapping::getAnalogStick(int32_t id) const {
    // Any other generic id, the stick-direction ids included, gives an empty reference.
    if (id == NxGamepadGenericID::LEFT_ANALOG_STICK) return leftStick;
    if (id == NxGamepadGenericID::RIGHT_ANALOG_STICK) return rightStick;
    return nullptr;
}

int32_t NxGamepadMapping::stickDirection(int32_t id, const NxGamepadAnalogStick* left,
                                         const NxGamepadAnalogStick* right) {
    using ID = NxGamepadGenericID;
    const NxGamepadAnalogStick* stick = nullptr;
    int32_t direction = 0;
    // The ranges pick the stick and an offset, e.g. RIGHT_STICK_DOWN (40) picks right with offset
    // 40 - 38 = 2.
    if (id >= ID::LEFT_STICK_UP && id <= ID::LEFT_STICK_LEFT) {
        stick = left;
        direction = id - ID::LEFT_STICK_UP;
    } else if (id >= ID::RIGHT_STICK_UP && id <= ID::RIGHT_STICK_LEFT) {
        stick = right;
        direction = id - ID::RIGHT_STICK_UP;
    }
    // Also -1 when the id is in range but its descriptor pointer is null.
    if (!stick) return -1;
    switch (direction) {
        case 0: return stick->rawUp;
        case 1: return stick->rawRight;
        case 2: return stick->rawDown;
        // Offset 3 is the only value left, since each range spans four ids; with PS4 sticks,
        // LEFT_STICK_LEFT (37) gives rawLeft 24.
        default: return stick->rawLeft;
    }
}

}  // namespace nova
