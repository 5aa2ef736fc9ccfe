/*
 * Makes a windowless desktop OpenGL 3.3 context through EGL on Mesa's surfaceless platform and
 * draws into a colour-only framebuffer object it owns. All EGL and GL state lives in Native. open
 * chooses the display, config and context and loads the GL entry points. allocate makes the
 * framebuffer storage, and close destroys the context but leaves the display initialised. The
 * constructor runs open and then allocate, and closes again if either throws. readPixels makes the
 * context current itself and turns the bottom-up, premultiplied GL rows into a top-down BitmapData
 * with straight alpha.
 */
#include "platform/render/OffscreenContext.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/render/GLFramebufferObject.hpp"
#include "platform/render/GLFunctions.hpp"

namespace aster {

namespace {
[[noreturn]] void fail(const std::string& why) { throw Error("OffscreenContext: " + why); }

// Extension lists are space-separated, so a bare strstr hit may sit inside a longer name ("EGL_A"
// in "EGL_A_B"); a hit counts only when it starts at the list start or after a space and ends at a
// space or the terminator.
bool hasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t length = std::strlen(name);
    // Searching again from at + 1 reaches later occurrences when an earlier hit was part of
    // another name.
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

std::string eglErrorText() {
    char code[16];
    // At least four hex digits; 16 chars leave room for any 32-bit code.
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(" (EGL error ") + code + ")";
}

void checkSize(int width, int height) {
    if (width < 1 || height < 1 || width > BitmapData::kMaxSide || height > BitmapData::kMaxSide) {
        fail("invalid framebuffer size " + std::to_string(width) + "x" + std::to_string(height));
    }
}

}  // namespace

struct OffscreenContext::Native {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::unique_ptr<GLFunctions> gl;
    GLFramebufferObject framebuffer;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rows;

    void open() {
        // Client extensions are queried with EGL_NO_DISPLAY, before any display exists.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        }
        // An extension function, not core EGL, so it must be looked up at run time.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) fail("EGL has no eglGetPlatformDisplayEXT");
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) fail("no surfaceless EGL display" + eglErrorText());
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            display = EGL_NO_DISPLAY;  // nothing to release
            fail("cannot initialise the EGL display" + eglErrorText());
        }
        const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
        // Without it the context could not be made current with no surface.
        if (!hasExtension(extensions, "EGL_KHR_surfaceless_context")) fail("EGL has no surfaceless contexts");
        if (!eglBindAPI(EGL_OPENGL_API)) fail("EGL cannot bind desktop OpenGL" + eglErrorText());

        EGLConfig config = EGL_NO_CONFIG_KHR;
        // With EGL_KHR_no_config_context the context needs no config, as it never draws to an EGL
        // surface; otherwise any config able to render desktop OpenGL is taken.
        if (!hasExtension(extensions, "EGL_KHR_no_config_context")) {
            const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
            EGLint count = 0;
            if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1) {
                fail("no EGL config for desktop OpenGL" + eglErrorText());
            }
        }
        // The window's kind of context: compatibility where there is one, else core.
        for (const EGLint profile :
             {EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT}) {
            const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3,
                                         EGL_CONTEXT_MINOR_VERSION, 3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK, profile,
                                         EGL_NONE};
            // If both profiles fail, the loop ends with context still EGL_NO_CONTEXT and the check
            // below throws.
            context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
            if (context != EGL_NO_CONTEXT) break;
        }
        if (context == EGL_NO_CONTEXT) fail("cannot create an OpenGL 3.3 context" + eglErrorText());
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            fail("cannot make the context current" + eglErrorText());
        }
        // The entry points are loaded only after the context is current.
        gl = std::make_unique<GLFunctions>(&OffscreenContext::procAddress);
    }

    void allocate(int w, int h) {
        // The recorded size changes only when the framebuffer comes out complete; otherwise this
        // throws.
        const GLenum status = framebuffer.allocate(*gl, w, h, GL_RGBA8, false);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            fail("incomplete framebuffer (status " + std::to_string(status) + ")");
        }
        width = w;
        height = h;
    }

    void close() {
        // Also covers a failed open and a second call, which return here.
        if (display == EGL_NO_DISPLAY) return;
        if (context != EGL_NO_CONTEXT) {
            // GL objects are deleted with their context current; if it cannot be made current,
            // only the context itself is destroyed.
            if (gl && framebuffer.id() != 0 && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
                framebuffer.release(*gl);
            }
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
            context = EGL_NO_CONTEXT;
        }
        // The display stays initialised for the process: it is one object shared by every
        // context, initialising it loads the driver (slow), and terminating it unloads the
        // driver with memory still held for the thread.
        display = EGL_NO_DISPLAY;
    }
};

OffscreenContext::OffscreenContext(int width, int height) : native(std::make_unique<Native>()) {
    // Checked before any EGL object is made, so a bad size throws without touching the driver.
    checkSize(width, height);
    try {
        native->open();
        native->allocate(width, height);
    } catch (...) {
        // close copes with whatever open got to, including an uninitialised display.
        native->close();
        throw;
    }
}

OffscreenContext::~OffscreenContext() { native->close(); }

void* OffscreenContext::procAddress(const char* name) {
    // Static, so it can be handed to GLFunctions as a plain function pointer.
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void OffscreenContext::makeCurrent() {
    if (!eglMakeCurrent(native->display, EGL_NO_SURFACE, EGL_NO_SURFACE, native->context)) {
        fail("cannot make the context current" + eglErrorText());
    }
    // Binds the framebuffer object each time, as this context has no surface of its own to draw
    // to.
    native->gl->BindFramebuffer(GL_FRAMEBUFFER, native->framebuffer.id());
}

void OffscreenContext::resize(int width, int height) {
    checkSize(width, height);
    // The same size keeps the existing storage and its pixels.
    if (width == native->width && height == native->height) return;
    makeCurrent();
    native->allocate(width, height);
}

// glFinish blocks until every queued command has run.
void OffscreenContext::present() { native->gl->Finish(); }

int OffscreenContext::width() const { return native->width; }

int OffscreenContext::height() const { return native->height; }

std::shared_ptr<BitmapData> OffscreenContext::readPixels() {
    makeCurrent();
    const GLFunctions& gl = *native->gl;
    const int w = native->width;
    const int h = native->height;
    // The buffer is reused across calls and grows only when the size does.
    native->rows.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Rows of 4-byte pixels never need padding at alignment 4.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, native->rows.data());
    auto bitmap = std::make_shared<BitmapData>(w, h, true, 0);
    // GL rows run bottom-up and hold premultiplied colour.
    for (int y = 0; y < h; ++y) {
        // GL row 0 is the bottom: with h = 4, bitmap row 0 comes from GL row 3.
        const uint32_t* row = native->rows.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Zero-alpha pixels are skipped and keep the bitmap's initial value.
            if (a == 0) continue;
            // Rounded to nearest and capped at 255: a = 128 and c = 128 give (32640 + 64) / 128 =
            // 255.
            const auto straight = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
            bitmap->setPixel32(x, y, (a << 24) | (straight((p >> 16) & 0xFF) << 16) |
                                         (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF));
        }
    }
    return bitmap;
}

}  // namespace aster
