/*
 * Creates the framebuffer and its renderbuffers on first use. Every allocate re-stores them at the
 * new size and reattaches them. release deletes them and zeroes the ids, so a later allocate
 * starts over.
 */
#include "platform/render/GLFramebufferObject.hpp"

namespace aster {

GLenum GLFramebufferObject::allocate(const GLFunctions& gl, int width, int height, GLenum colourFormat,
                                     bool withDepthStencil) {
    // A zero framebuffer id marks first use, and the colour renderbuffer is created along with it.
    if (framebuffer == 0) {
        gl.GenFramebuffers(1, &framebuffer);
        gl.GenRenderbuffers(1, &colour);
    }
    if (withDepthStencil && depthStencil == 0) gl.GenRenderbuffers(1, &depthStencil);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.RenderbufferStorage(GL_RENDERBUFFER, colourFormat, width, height);
    if (withDepthStencil) {
        gl.BindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    // Only the renderbuffer binding is cleared; the framebuffer stays bound for the caller to
    // check or draw into.
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (withDepthStencil) {
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    }
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
}

void GLFramebufferObject::release(const GLFunctions& gl) {
    if (framebuffer == 0) return;
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.DeleteRenderbuffers(1, &colour);
    if (depthStencil != 0) gl.DeleteRenderbuffers(1, &depthStencil);
    framebuffer = colour = depthStencil = 0;
}

}  // namespace aster
