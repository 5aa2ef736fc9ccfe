#pragma once

#include <cstdint>

#include "engine/input/NxInput.hpp"

namespace nova {

/// One input of a gamepad, under its raw id: a device control, or an emulated stick direction.
class NxGamepadButton : public NxInput {
public:
    explicit NxGamepadButton(int32_t rawID) : NxInput(rawID) {}

    /// The control's reading in the latest step; an emulated direction keeps 0.
    double value = 0;
};

}  // namespace nova
