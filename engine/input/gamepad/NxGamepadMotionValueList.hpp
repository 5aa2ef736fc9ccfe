#pragma once

#include <cstdint>

namespace nova {

class NxGamepad;

/// Tilt values (`motion`); 0 while the current mapping does not support motion.
class NxGamepadMotionValueList {
public:
    explicit NxGamepadMotionValueList(NxGamepad* gamepad) : gamepad(gamepad) {}

    [[nodiscard]] bool get_isSupported() const;
    [[nodiscard]] double getAxis(int32_t id) const;
    [[nodiscard]] double get_TILT_PITCH() const;
    [[nodiscard]] double get_TILT_ROLL() const;

    NxGamepad* gamepad;
};

}  // namespace nova
