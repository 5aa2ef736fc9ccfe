#pragma once

#include <string>

namespace nova {

/// The direction of a line's length.
enum class LineAxis { HORIZONTAL, VERTICAL };

/// "LineAxis." followed by the constructor's name.
[[nodiscard]] inline std::string toString(LineAxis axis) {
    return axis == LineAxis::VERTICAL ? "LineAxis.VERTICAL" : "LineAxis.HORIZONTAL";
}

}  // namespace nova
