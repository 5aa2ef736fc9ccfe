/*
 * Maps each fill direction to a printable name and to its fill axis. The name table is indexed by
 * the enumerator's integer value, so it must stay in the enum's declaration order.
 */
#include "engine/ui/NxBarFillDirection.hpp"

#include <array>

namespace nova {

std::string toString(NxBarFillDirection direction) {
    static constexpr std::array<const char*, 8> kNames = {
        "LEFT_TO_RIGHT",         "RIGHT_TO_LEFT",         "TOP_TO_BOTTOM",      "BOTTOM_TO_TOP",
        "HORIZONTAL_INSIDE_OUT", "HORIZONTAL_OUTSIDE_IN", "VERTICAL_INSIDE_OUT", "VERTICAL_OUTSIDE_IN",
    };
    // VERTICAL_INSIDE_OUT has value 6 and gives "NxBarFillDirection.VERTICAL_INSIDE_OUT".
    return std::string("NxBarFillDirection.") + kNames[static_cast<std::size_t>(direction)];
}

bool isHorizontal(NxBarFillDirection direction) {
    switch (direction) {
        case NxBarFillDirection::LEFT_TO_RIGHT:
        case NxBarFillDirection::RIGHT_TO_LEFT:
        case NxBarFillDirection::HORIZONTAL_INSIDE_OUT:
        case NxBarFillDirection::HORIZONTAL_OUTSIDE_IN:
            return true;
        default:
            return false;
    }
}

}  // namespace nova
