/*
 * Keeps a stack of clips, each with its pixel box already intersected with the box beneath it, so
 * the scissor needs only the innermost box. A clip that is not axis-aligned also increments the
 * stencil inside its quad where the value equals the current depth. Drawing then reaches only
 * pixels inside every stencilled clip, and pop decrements to undo it. begin resets the stack, the
 * depth and the stencil question for each frame.
 */
#include "platform/render/GLClipStack.hpp"

#include <algorithm>
#include <cmath>

namespace aster {

namespace {
int pixelEdge(double v) {
    // Pixels whose centres fall inside: the edge rounds half down.
    const double limit = 1 << 29;
    return static_cast<int>(std::ceil(std::clamp(v - 0.5, -limit, limit)));
}
}  // namespace

PixelBox PixelBox::intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void GLClipStack::begin(int width, int height, double sx, double sy) {
    fbWidth = width;
    fbHeight = height;
    scaleX = sx;
    scaleY = sy;
    stencil = Stencil::UNASKED;
    clips.clear();
    stencilDepth = 0;
}

PixelBox GLClipStack::box() const {
    return clips.empty() ? PixelBox{0, 0, fbWidth, fbHeight} : clips.back().box;
}

void GLClipStack::applyScissor(const PixelBox& box) {
    // A box covering the whole framebuffer turns the scissor off rather than setting it.
    if (box.x0 <= 0 && box.y0 <= 0 && box.x1 >= fbWidth && box.y1 >= fbHeight) {
        gl.Disable(GL_SCISSOR_TEST);
        return;
    }
    gl.Enable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom.
    gl.Scissor(box.x0, fbHeight - box.y1, std::max(0, box.x1 - box.x0), std::max(0, box.y1 - box.y0));
}

bool GLClipStack::push(const Rectangle& rect, const Matrix& m) {
    Clip clip;
    const Point local[4] = {{rect.left(), rect.top()},
                            {rect.right(), rect.top()},
                            {rect.right(), rect.bottom()},
                            {rect.left(), rect.bottom()}};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int k = 0; k < 4; ++k) {
        clip.corners[k] = m.transformPoint(local[k]);
        x0 = std::min(x0, clip.corners[k].x * scaleX);
        y0 = std::min(y0, clip.corners[k].y * scaleY);
        x1 = std::max(x1, clip.corners[k].x * scaleX);
        y1 = std::max(y1, clip.corners[k].y * scaleY);
    }
    clip.box = PixelBox{pixelEdge(x0), pixelEdge(y0), pixelEdge(x1), pixelEdge(y1)}.intersect(box());
    // A box with no pixels, or a rect with no area, pushes nothing, so the caller pops only after
    // true.
    if (clip.box.empty() || rect.width <= 0 || rect.height <= 0) return false;
    // A quarter turn or mirror swaps or flips the axes but keeps the rectangle aligned, so the
    // scissor box alone is exact.
    const bool axisAligned = (m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0);
    // The depth stays at most 255, the count the 0xFF mask allows. Past that, or with no stencil
    // buffer, the clip falls back to its bounding box. stencilReady comes last so that the source
    // is asked only for a rotated clip.
    clip.stencil = !axisAligned && stencilDepth < 255 && stencilReady();
    clips.push_back(clip);
    applyScissor(clip.box);
    if (clip.stencil) stencilPolygon(clip.corners, GL_INCR);
    return true;
}

bool GLClipStack::stencilReady() {
    if (stencil == Stencil::UNASKED) {
        gl.Disable(GL_SCISSOR_TEST);
        stencil = source() ? Stencil::READY : Stencil::NONE;
    }
    return stencil == Stencil::READY;
}

void GLClipStack::pop() {
    const Clip clip = clips.back();
    if (clip.stencil) stencilPolygon(clip.corners, GL_DECR);
    clips.pop_back();
    applyScissor(box());
}

void GLClipStack::stencilPolygon(const Point (&corners)[4], GLenum op) {
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilFunc(GL_EQUAL, stencilDepth, 0xFF);
    gl.StencilOp(GL_KEEP, GL_KEEP, op);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The corners were stored going around the rectangle, but draw wants TL, TR, BL, BR, so the
    // last two swap.
    const Point quad[4] = {corners[0], corners[1], corners[3], corners[2]};
    draw(quad);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    stencilDepth += op == GL_INCR ? 1 : -1;
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl.StencilFunc(GL_EQUAL, stencilDepth, 0xFF);
    if (stencilDepth == 0) gl.Disable(GL_STENCIL_TEST);
}

}  // namespace aster
