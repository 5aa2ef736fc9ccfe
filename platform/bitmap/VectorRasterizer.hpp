#pragma once

#include "platform/bitmap/Compositor.hpp"

namespace aster {

class DisplayObject;
class Graphics;

/// Software rendering of display objects into a pixel surface: vector content through Cairo,
/// image content (RasterContent) through the compositor. Internal to platform/bitmap.
///
/// Fills use the even-odd rule and are painted before the lines drawn while they were open.
/// Shader fills, and the quads and triangles drawn with them, are left to the GL renderer.
class VectorRasterizer {
public:
    /// `source` with its content and its visible children; `matrix` and `colorTransform` stand
    /// for the source's own placement and colour.
    static void render(Compositor::Surface& target, const DisplayObject& source,
                       const Matrix& matrix, const ColorTransform& colorTransform,
                       Compositor::Op op, const Compositor::PixelRect& clip);
    static void renderGraphics(Compositor::Surface& target, const Graphics& graphics,
                               const Matrix& matrix, const ColorTransform& colorTransform,
                               Compositor::Op op, const Compositor::PixelRect& clip);
};

}  // namespace aster
