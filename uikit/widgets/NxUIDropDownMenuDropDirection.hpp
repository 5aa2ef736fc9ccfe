#pragma once

#include <string>

namespace nova {

/// Where a drop-down menu opens its panel.
enum class NxUIDropDownMenuDropDirection {
    Automatic,  ///< below, unless the panel would pass the bottom of the game area
    Down,
    Up,
};

[[nodiscard]] inline std::string toString(NxUIDropDownMenuDropDirection d) {
    switch (d) {
        case NxUIDropDownMenuDropDirection::Down: return "NxUIDropDownMenuDropDirection.Down";
        case NxUIDropDownMenuDropDirection::Up: return "NxUIDropDownMenuDropDirection.Up";
        case NxUIDropDownMenuDropDirection::Automatic: break;
    }
    return "NxUIDropDownMenuDropDirection.Automatic";
}

}  // namespace nova
