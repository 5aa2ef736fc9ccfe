#pragma once

namespace aster {

/// How a display object's pixels combine with what lies below; NORMAL when none is set.
enum class BlendMode {
    NORMAL,
    ADD,
    ALPHA,
    DARKEN,
    DIFFERENCE,
    ERASE,
    HARDLIGHT,
    INVERT,
    LAYER,
    LIGHTEN,
    MULTIPLY,
    OVERLAY,
    SCREEN,
    SHADER,
    SUBTRACT,
};

}  // namespace aster
