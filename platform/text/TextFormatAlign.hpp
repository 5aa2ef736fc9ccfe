#pragma once

#include <cstdint>

namespace aster {

/// Horizontal placement of a paragraph's lines inside the text field. The numbers are the codes
/// callers store and compare; START and END read as LEFT and RIGHT for left-to-right text.
enum class TextFormatAlign : int32_t {
    CENTER = 0,
    END = 1,
    JUSTIFY = 2,
    LEFT = 3,
    RIGHT = 4,
    START = 5,
};

}  // namespace aster
