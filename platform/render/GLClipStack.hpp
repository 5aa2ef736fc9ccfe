#pragma once

#include <functional>
#include <vector>

#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"
#include "platform/render/GLFunctions.hpp"

namespace aster {

/// Framebuffer pixels, top-left origin; right and bottom edges outside.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] PixelBox intersect(const PixelBox& o) const;
};

/// Internal to platform/render: nested scrollRect clips. An axis-aligned clip is a scissor box;
/// a rotated one also counts up in the stencil buffer where one can be had (drawing passes where
/// it holds the depth), else it clips to its bounding box.
class GLClipStack {
public:
    /// Draws a quad's corners (stage coordinates, in the order top-left, top-right, bottom-left,
    /// bottom-right) into the stencil buffer with the state the stack has set.
    using StencilDraw = std::function<void(const Point (&)[4])>;
    /// Asked once a frame, when a rotated clip first needs one, to make a stencil buffer of zeros
    /// ready with the scissor test off; false when there is none.
    using StencilSource = std::function<bool()>;

    GLClipStack(const GLFunctions& gl, StencilDraw draw, StencilSource source)
        : gl(gl), draw(std::move(draw)), source(std::move(source)) {}

    /// A new frame of `width` x `height` pixels showing the stage at this scale; no clip.
    void begin(int width, int height, double scaleX, double scaleY);
    /// Limits drawing to `rect` (local coordinates through `m`); false when nothing can show,
    /// and then nothing is pushed.
    bool push(const Rectangle& rect, const Matrix& m);
    void pop();

    /// The pixels drawing may reach: the framebuffer, or the innermost clip's box.
    [[nodiscard]] PixelBox box() const;
    /// Whether a rotated clip holds drawing to its shape in the stencil buffer.
    [[nodiscard]] bool stencilled() const { return stencilDepth > 0; }

private:
    struct Clip {
        PixelBox box;
        bool stencil = false;
        Point corners[4];
    };

    void applyScissor(const PixelBox& box);
    void stencilPolygon(const Point (&corners)[4], GLenum op);
    bool stencilReady();

    const GLFunctions& gl;
    StencilDraw draw;
    StencilSource source;
    std::vector<Clip> clips;
    int stencilDepth = 0;
    int fbWidth = 1;
    int fbHeight = 1;
    double scaleX = 1;
    double scaleY = 1;
    enum class Stencil { UNASKED, READY, NONE } stencil = Stencil::UNASKED;
};

}  // namespace aster
