#pragma once

#include <memory>

namespace aster {

class BitmapData;

/// A desktop OpenGL 3.3 context (compatibility profile where the driver has one, else core) with
/// no window (EGL on Mesa's surfaceless platform), the same kind the window back-end makes, drawing
/// into a framebuffer object of a given size with colour only, as the window's framebuffer is
/// (the renderer brings a stencil buffer of its own to the frames that need one). Made current on
/// construction.
class OffscreenContext {
public:
    /// Throws aster::Error saying why when no EGL display or no such context can be made.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Entry points of this context, for GLRenderer.
    [[nodiscard]] static void* procAddress(const char* name);

    /// Makes the context current and binds its framebuffer.
    void makeCurrent();
    /// New framebuffer storage; the pixels are undefined until drawn. Sides below 1 or above
    /// BitmapData::kMaxSide throw aster::Error.
    void resize(int width, int height);
    /// Ends a frame as a window's buffer swap would: waits until the frame is drawn, so a driver
    /// that queues drawing (llvmpipe) holds one frame's commands and buffers, not every frame's.
    void present();
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    /// The framebuffer as straight ARGB, top row first.
    [[nodiscard]] std::shared_ptr<BitmapData> readPixels();

private:
    struct Native;
    std::unique_ptr<Native> native;
};

}  // namespace aster
