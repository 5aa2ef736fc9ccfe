#pragma once

#include <cstdint>

namespace nova {

/// The add-on plugged into a controller; only the Wii remote mappings read it.
enum class NxGamepadAttachment : int32_t { WII_NUNCHUCK = 0, WII_CLASSIC_CONTROLLER = 1, NONE = 2 };

}  // namespace nova
