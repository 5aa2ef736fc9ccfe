/*
 * Declares the three horizontal alignments and a toString that spells each one with its qualified
 * name.
 */
#pragma once

#include <string>

namespace nova {

enum class NxHorizontalAlign { LEFT, CENTER, RIGHT };

/// "NxHorizontalAlign." followed by the value's name.
[[nodiscard]] inline std::string toString(NxHorizontalAlign align) {
    switch (align) {
        case NxHorizontalAlign::LEFT: return "NxHorizontalAlign.LEFT";
        case NxHorizontalAlign::CENTER: return "NxHorizontalAlign.CENTER";
        case NxHorizontalAlign::RIGHT: return "NxHorizontalAlign.RIGHT";
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return "NxHorizontalAlign.?";
}

}  // namespace nova
