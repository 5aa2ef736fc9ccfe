#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/render/ShaderDialect.hpp"

namespace aster {

class Stage;

/// Draws a stage's display list with OpenGL 3.3 core calls (or any context that runs them; in a
/// compatibility profile quads go as GL_QUADS, see README.md) into the framebuffer bound when
/// `render` is called.
///
/// What it draws: every visible object with its transform, alpha, colour transform and blend
/// mode (NORMAL, ADD, MULTIPLY, SCREEN, LIGHTEN, SUBTRACT, ERASE, ALPHA; the others, which
/// blending hardware cannot express on premultiplied colour, as NORMAL); scrollRect clipping
/// (scissor while the object is axis-aligned, else a stencil buffer: the framebuffer's, or where
/// it has none the renderer's own, see `ownStencil`); bitmaps (images of RasterContent objects); and Graphics commands.
/// Shader, bitmap and solid fills of `drawQuads` and `drawTriangles` go straight to GL, one
/// draw call per command; solid rectangle fills go straight to GL too; other vector content
/// (paths, circles, lines, gradients, bitmap-filled shapes) is rasterised by the software
/// vector rasteriser into a texture kept until the content, its placement or the framebuffer
/// size changes. Masks and filters are not drawn.
///
/// The GL context must be current for construction, every call and destruction.
class GLRenderer {
public:
    using ProcLoader = std::function<void*(const char*)>;

    struct FrameStats {
        /// GL draw calls that put pixels on the framebuffer (clip stencils not counted; an opaque
        /// background put down as a clear counts as one).
        int drawCalls = 0;
        /// Texture uploads: bitmaps met for the first time or changed, new vector layers.
        int textureUploads = 0;
        /// Vector layers rasterised in software this frame.
        int layersRasterised = 0;
    };

    /// Loads the GL functions through `loader` (EGL or SDL proc-address). Throws aster::Error
    /// when the context lacks one, or the platform's default shader does not build.
    /// `ownStencil`: a frame that clips to a rotated rectangle while its framebuffer has no
    /// stencil buffer is finished in a framebuffer of the renderer's own that has one, then
    /// copied back; false clips such a frame's rotated rectangles to their bounding boxes.
    explicit GLRenderer(const ProcLoader& loader, ShaderDialect dialect = ShaderDialect::AUTO,
                        bool ownStencil = true);
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    /// Clears to the stage colour and draws the stage's children, the stage's area stretched
    /// over the framebuffer of `framebufferWidth` x `framebufferHeight` pixels. A shader whose
    /// programs do not build throws aster::Error with the compiler's log.
    void render(const Stage& stage, int framebufferWidth, int framebufferHeight);

    /// What the last `render` did.
    [[nodiscard]] const FrameStats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace aster
