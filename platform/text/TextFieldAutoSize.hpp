#pragma once

namespace aster {

/// Whether a text field sizes itself to its text, and which edge stays put while it does.
enum class TextFieldAutoSize {
    NONE,
    LEFT,
    CENTER,
    RIGHT,
};

}  // namespace aster
