#pragma once

#include <cstdint>

namespace nova {

/// How a text draws a border around its glyphs, in the border colour, before the text itself.
enum class NxTextBorderStyle : int32_t {
    NONE = 0,
    /// Copies shifted down and right.
    SHADOW = 1,
    /// Eight copies around the text per iteration.
    OUTLINE = 2,
    /// Four diagonal copies per iteration.
    OUTLINE_FAST = 3,
};

/// "NONE", "SHADOW", "OUTLINE" or "OUTLINE_FAST", as cache keys spell the style.
[[nodiscard]] constexpr const char* nameOf(NxTextBorderStyle style) {
    switch (style) {
        case NxTextBorderStyle::SHADOW: return "SHADOW";
        case NxTextBorderStyle::OUTLINE: return "OUTLINE";
        case NxTextBorderStyle::OUTLINE_FAST: return "OUTLINE_FAST";
        default: return "NONE";
    }
}

}  // namespace nova
