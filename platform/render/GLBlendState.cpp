/*
 * Sets GL's blend equation and factors for a blend mode on premultiplied colour, and skips the
 * calls when the mode matches the one applied last. Any mode the switch does not list keeps
 * source-over.
 */
#include "platform/render/GLBlendState.hpp"

namespace aster {

void GLBlendState::apply(BlendMode mode) {
    if (current == mode) return;
    current = mode;
    GLenum equation = GL_FUNC_ADD;
    GLenum src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
    GLenum srcAlpha = GL_ONE, dstAlpha = GL_ONE_MINUS_SRC_ALPHA;
    switch (mode) {
        case BlendMode::ADD: dst = GL_ONE; break;
        case BlendMode::MULTIPLY: src = GL_DST_COLOR; break;
        case BlendMode::SCREEN: dst = GL_ONE_MINUS_SRC_COLOR; break;
        case BlendMode::LIGHTEN: equation = GL_MAX; break;
        case BlendMode::SUBTRACT: equation = GL_FUNC_REVERSE_SUBTRACT; dst = GL_ONE; break;
        case BlendMode::ERASE: src = srcAlpha = GL_ZERO; break;
        case BlendMode::ALPHA: src = srcAlpha = GL_ZERO; dst = dstAlpha = GL_SRC_ALPHA; break;
        default: break;
    }
    // The alpha equation stays an add, so LIGHTEN and SUBTRACT change only the colour channels.
    gl.BlendEquationSeparate(equation, GL_FUNC_ADD);
    gl.BlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
}

}  // namespace aster
