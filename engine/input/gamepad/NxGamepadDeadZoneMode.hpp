#pragma once

#include <cstdint>

namespace nova {

/// INDEPENDENT_AXES compares each axis with the dead zone by itself; CIRCULAR reports a stick
/// axis only while the length of the stick's (x, y) vector exceeds it.
enum class NxGamepadDeadZoneMode : int32_t { INDEPENDENT_AXES = 0, CIRCULAR = 1 };

}  // namespace nova
