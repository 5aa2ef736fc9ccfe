#pragma once

#include "platform/render/GLFunctions.hpp"

namespace aster {

/// Internal to platform/render: a framebuffer object over a colour renderbuffer, with a
/// depth-stencil one when asked, made on the first `allocate` and resized by the next ones. Its
/// GL objects go in `release`, which the owner calls with its context current.
class GLFramebufferObject {
public:
    /// Gives the buffers `width` x `height` storage, leaves the framebuffer bound and returns its
    /// status (GL_FRAMEBUFFER_COMPLETE when it can be drawn into).
    GLenum allocate(const GLFunctions& gl, int width, int height, GLenum colourFormat, bool depthStencil);
    void release(const GLFunctions& gl);
    [[nodiscard]] GLuint id() const { return framebuffer; }

private:
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
};

}  // namespace aster
