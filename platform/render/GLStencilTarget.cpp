#include "platform/render/GLStencilTarget.hpp"

namespace aster {

namespace {
// The default framebuffer names its colour buffer apart from a framebuffer object's.
bool hasAlpha(const GLFunctions& gl, GLuint framebuffer) {
    const GLenum attachment = framebuffer == 0 ? GL_BACK_LEFT : GL_COLOR_ATTACHMENT0;
    GLint bits = 0;
    gl.GetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                           &bits);
    if (gl.GetError() != GL_NO_ERROR) return true;
    return bits > 0;
}

void copy(const GLFunctions& gl, GLuint from, GLuint to, int width, int height) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
}  // namespace

GLStencilTarget::~GLStencilTarget() { release(); }

bool GLStencilTarget::enter(GLuint frameTarget, int w, int h) {
    if (entered) return true;
    // Same colour channels as the target, so blending reads the destination alpha it would there.
    const bool wantAlpha = hasAlpha(gl, frameTarget);
    if ((w != width || h != height || wantAlpha != alpha) && !allocate(w, h, wantAlpha)) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, frameTarget);
        return false;
    }
    target = frameTarget;
    copy(gl, target, framebuffer, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.StencilMask(0xFF);
    gl.ClearStencil(0);
    gl.Clear(GL_STENCIL_BUFFER_BIT);
    entered = true;
    return true;
}

void GLStencilTarget::leave() {
    if (!entered) return;
    copy(gl, framebuffer, target, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    entered = false;
}

bool GLStencilTarget::allocate(int w, int h, bool withAlpha) {
    if (framebuffer == 0) {
        gl.GenFramebuffers(1, &framebuffer);
        gl.GenRenderbuffers(1, &colour);
        gl.GenRenderbuffers(1, &depthStencil);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.RenderbufferStorage(GL_RENDERBUFFER, withAlpha ? GL_RGBA8 : GL_RGB8, w, h);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {
    }
    if (!complete) {
        release();
        return false;
    }
    width = w;
    height = h;
    alpha = withAlpha;
    return true;
}

void GLStencilTarget::release() {
    if (framebuffer == 0) return;
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.DeleteRenderbuffers(1, &colour);
    gl.DeleteRenderbuffers(1, &depthStencil);
    framebuffer = colour = depthStencil = 0;
    width = height = 0;
}

}  // namespace aster
