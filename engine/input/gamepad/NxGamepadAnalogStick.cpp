/*
 * Builds a stick descriptor from optional settings, each absent one taking its usual default.
 */
#include "engine/input/gamepad/NxGamepadAnalogStick.hpp"

namespace nova {

// value_or keeps -1, 0.5 and BOTH for absent members, so Settings giving only up leaves the other
// three directions unmapped.
NxGamepadAnalogStick::NxGamepadAnalogStick(int32_t x, int32_t y, const Settings& settings)
    : x(x),
      y(y),
      rawUp(settings.up.value_or(-1)),
      rawDown(settings.down.value_or(-1)),
      rawLeft(settings.left.value_or(-1)),
      rawRight(settings.right.value_or(-1)),
      digitalThreshold(settings.threshold.value_or(0.5)),
      mode(settings.mode.value_or(NxAnalogToDigitalMode::BOTH)) {}

}  // namespace nova
