#pragma once

#include <cstdint>

namespace nova {

/// Where a transition effect (or one of its tiles) stands.
enum class EffectStatus : int32_t { UNSET = -1, IN = 0, OUT = 1, EMPTY = 2, FULL = 3 };

}  // namespace nova
