#pragma once

#include <cstdint>

namespace aster {

/// The window and its rendering context, fixed when the window opens. The title comes from
/// Application::meta().title.
struct WindowConfig {
    int width = 853;
    int height = 480;
    bool resizable = true;
    bool fullscreen = false;
    bool allowHighDPI = false;
    double frameRate = 60;
    /// Require a hardware-accelerated context; false accepts any.
    bool hardware = true;
    /// Bits per pixel of the colour buffer: 16, 24 or 32 (with alpha).
    int colorDepth = 32;
    /// Whether frames get depth and stencil buffers. The window's own framebuffer has neither;
    /// with `stencilBuffer` the renderer draws a frame that clips to a rotated rectangle with a
    /// depth and stencil buffer of its own (exact clipping), without it such clips are their
    /// bounding boxes. Nothing the renderer draws tests depth.
    bool depthBuffer = true;
    bool stencilBuffer = true;
    bool vsync = false;
    /// 0xRRGGBB; the stage's colour at start.
    uint32_t background = 0x000000;
};

}  // namespace aster
