#pragma once

#include "engine/input/NxInputState.hpp"
#include "engine/input/gamepad/NxGamepadAnalogStateList.hpp"
#include "engine/input/gamepad/NxGamepadAnalogValueList.hpp"

namespace nova {

class NxGamepad;

/// The gamepad's `analog`: stick and trigger values, and the sticks' movement edges.
class NxGamepadAnalogList {
public:
    explicit NxGamepadAnalogList(NxGamepad* gamepad)
        : value(gamepad),
          justMoved(NxInputState::JUST_PRESSED, gamepad),
          justReleased(NxInputState::JUST_RELEASED, gamepad) {}

    NxGamepadAnalogValueList value;
    NxGamepadAnalogStateList justMoved;
    NxGamepadAnalogStateList justReleased;
};

}  // namespace nova
