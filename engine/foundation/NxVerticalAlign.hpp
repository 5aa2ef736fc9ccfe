/*
 * Three vertical alignments and their names as text.
 */
#pragma once

#include <string>

namespace nova {

enum class NxVerticalAlign { TOP, CENTER, BOTTOM };

/// "NxVerticalAlign." followed by the value's name.
[[nodiscard]] inline std::string toString(NxVerticalAlign align) {
    switch (align) {
        case NxVerticalAlign::TOP: return "NxVerticalAlign.TOP";
        case NxVerticalAlign::CENTER: return "NxVerticalAlign.CENTER";
        case NxVerticalAlign::BOTTOM: return "NxVerticalAlign.BOTTOM";
    }
    // Reached only by a value outside the three enumerators, such as one made by a cast.
    return "NxVerticalAlign.?";
}

}  // namespace nova
