#pragma once

#include <string>

namespace nova {

/// How a layout value is rounded once evaluated.
enum class Rounding { Floor, Ceil, Round, None };

/// "Rounding." followed by the constructor's name.
[[nodiscard]] inline std::string toString(Rounding mode) {
    switch (mode) {
        case Rounding::Floor: return "Rounding.Floor";
        case Rounding::Ceil: return "Rounding.Ceil";
        case Rounding::Round: return "Rounding.Round";
        case Rounding::None: break;
    }
    return "Rounding.None";
}

}  // namespace nova
