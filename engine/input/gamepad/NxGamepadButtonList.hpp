#pragma once

#include "engine/input/gamepad/NxBaseGamepadList.hpp"

namespace nova {

/// The gamepad's `pressed`, `released`, `justPressed` and `justReleased`: they carry their state
/// and their gamepad and answer no queries; read buttons through the gamepad's `getButton`.
class NxGamepadButtonList : public NxBaseGamepadList {
public:
    NxGamepadButtonList(NxInputState status, NxGamepad* gamepad) : NxBaseGamepadList(status, gamepad) {}
};

}  // namespace nova
