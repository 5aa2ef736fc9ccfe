#pragma once

#include <cstdint>
#include <string>

namespace nova {

/// The eight ways a value bar fills, in index order.
enum class NxBarFillDirection : int32_t {
    LEFT_TO_RIGHT,
    RIGHT_TO_LEFT,
    TOP_TO_BOTTOM,
    BOTTOM_TO_TOP,
    HORIZONTAL_INSIDE_OUT,
    HORIZONTAL_OUTSIDE_IN,
    VERTICAL_INSIDE_OUT,
    VERTICAL_OUTSIDE_IN,
};

/// "NxBarFillDirection." followed by the value's name.
[[nodiscard]] std::string toString(NxBarFillDirection direction);

/// True for the directions that fill along x.
[[nodiscard]] bool isHorizontal(NxBarFillDirection direction);

}  // namespace nova
