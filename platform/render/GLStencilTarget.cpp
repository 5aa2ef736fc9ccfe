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
    copy(gl, target, buffers.id(), width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, buffers.id());
    gl.StencilMask(0xFF);
    gl.ClearStencil(0);
    gl.Clear(GL_STENCIL_BUFFER_BIT);
    entered = true;
    return true;
}

void GLStencilTarget::leave() {
    if (!entered) return;
    copy(gl, buffers.id(), target, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    entered = false;
}

bool GLStencilTarget::allocate(int w, int h, bool withAlpha) {
    const bool complete = buffers.allocate(gl, w, h, withAlpha ? GL_RGBA8 : GL_RGB8, true) == GL_FRAMEBUFFER_COMPLETE;
    // A driver that cannot make it leaves errors behind; the frame carries on without it.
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
    buffers.release(gl);
    width = height = 0;
}

}  // namespace aster
