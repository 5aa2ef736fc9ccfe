#pragma once

#include <cstdint>

namespace nova {

/// Whether a stick drives its four direction buttons; analog values are reported in every mode.
enum class NxAnalogToDigitalMode : int32_t { BOTH = 0, ONLY_DIGITAL = 1, ONLY_ANALOG = 2 };

}  // namespace nova
