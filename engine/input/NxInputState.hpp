#pragma once

#include <cstdint>

namespace nova {

/// The states of a pressable input; the edge states last one step. Held as a signed 32-bit
/// value, so a value outside the four can reach `NxInput::hasState` (which answers false).
enum class NxInputState : int32_t { JUST_RELEASED = -1, RELEASED = 0, PRESSED = 1, JUST_PRESSED = 2 };

}  // namespace nova
