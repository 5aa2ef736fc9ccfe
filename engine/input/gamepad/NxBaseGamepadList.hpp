#pragma once

#include "engine/input/NxInputState.hpp"

namespace nova {

class NxGamepad;

/// A gamepad and the input state a list stands for. The gamepad owns its lists; `gamepad`
/// points back to it.
class NxBaseGamepadList {
public:
    NxBaseGamepadList(NxInputState status, NxGamepad* gamepad) : status(status), gamepad(gamepad) {}

    NxInputState status;
    NxGamepad* gamepad;
};

}  // namespace nova
