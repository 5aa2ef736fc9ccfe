#pragma once

#include <cstdint>

namespace nova {

class NxGamepad;

/// Pointer values (`pointer`); 0 while the current mapping does not support a pointer.
class NxGamepadPointerValueList {
public:
    explicit NxGamepadPointerValueList(NxGamepad* gamepad) : gamepad(gamepad) {}

    [[nodiscard]] bool get_isSupported() const;
    [[nodiscard]] double getAxis(int32_t id) const;
    [[nodiscard]] double get_X() const;
    [[nodiscard]] double get_Y() const;

    NxGamepad* gamepad;
};

}  // namespace nova
