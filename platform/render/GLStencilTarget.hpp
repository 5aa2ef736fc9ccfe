#pragma once

#include "platform/render/GLFramebufferObject.hpp"
#include "platform/render/GLFunctions.hpp"

namespace aster {

/// Internal to platform/render: a framebuffer with a stencil buffer for the frames that clip to a
/// rotated rectangle when the target framebuffer has none. The target stays without one because
/// a driver may fill rectangles on a cheaper path into a framebuffer without depth or stencil
/// (llvmpipe does), so only those frames pay for the copies in and out.
class GLStencilTarget {
public:
    explicit GLStencilTarget(const GLFunctions& gl) : gl(gl) {}
    ~GLStencilTarget();
    GLStencilTarget(const GLStencilTarget&) = delete;
    GLStencilTarget& operator=(const GLStencilTarget&) = delete;

    /// Carries on the frame drawn so far in `target` (`width` x `height`) here: copies its colour
    /// in, clears the stencil to 0 and binds this framebuffer. The scissor test must be off.
    /// False, with `target` still bound, when the driver cannot make such a framebuffer.
    bool enter(GLuint target, int width, int height);
    /// Copies the frame back to the target and binds it again; nothing when not entered.
    void leave();
    [[nodiscard]] bool active() const { return entered; }

private:
    bool allocate(int width, int height, bool alpha);
    void release();

    const GLFunctions& gl;
    GLFramebufferObject buffers;
    int width = 0;
    int height = 0;
    bool alpha = false;
    GLuint target = 0;
    bool entered = false;
};

}  // namespace aster
