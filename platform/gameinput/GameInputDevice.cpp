/*
 * Checks and stores readings for a fixed array of controls. Indices below kNumAxes are axes, and
 * the rest are buttons.
 */
#include "platform/gameinput/GameInputDevice.hpp"

#include <string>

#include "platform/Error.hpp"

namespace aster {

const GameInputControl* GameInputDevice::getControlAt(int index) const {
    if (index < 0 || index >= kNumControls) return nullptr;
    return &controls[static_cast<std::size_t>(index)];
}

void GameInputDevice::setControlValue(int index, double value) {
    if (index < 0 || index >= kNumControls) {
        throw Error("GameInputDevice: no control " + std::to_string(index));
    }
    // Index 4 accepts -1; index 6 has a low bound of 0, so -0.5 there throws.
    const double low = index < kNumAxes ? -1.0 : 0.0;
    // Written so that NaN fails too.
    if (!(value >= low && value <= 1.0)) {
        throw Error("GameInputDevice: " + std::to_string(value) + " is outside the range of control " +
                    std::to_string(index));
    }
    // The checks run before the enabled test, so a disabled device still throws on bad input.
    if (enabled) controls[static_cast<std::size_t>(index)].value = value;
}

}  // namespace aster
