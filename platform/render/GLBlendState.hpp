#pragma once

#include <optional>

#include "platform/display/BlendMode.hpp"
#include "platform/render/GLFunctions.hpp"

namespace aster {

/// Internal to platform/render: the blend equation and factors of each blend mode on
/// premultiplied colour, set only when the mode changes.
class GLBlendState {
public:
    explicit GLBlendState(const GLFunctions& gl) : gl(gl) {}

    /// Forgets the mode set last: the next `apply` sets its state whatever it is.
    void reset() { current.reset(); }
    void apply(BlendMode mode);

private:
    const GLFunctions& gl;
    std::optional<BlendMode> current;
};

}  // namespace aster
