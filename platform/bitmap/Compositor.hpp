#pragma once

#include <cstdint>

#include "platform/display/BlendMode.hpp"
#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {

/// Pixel arithmetic shared by BitmapData and the vector rasteriser. Internal to platform/bitmap.
///
/// Pixels are straight (not premultiplied) 0xAARRGGBB. Results are rounded to the nearest
/// byte. A pixel whose alpha is 0 is stored as 0, and a bitmap without transparency stores
/// alpha 255 whatever it is given.
class Compositor {
public:
    /// How a source pixel meets the pixel under it.
    enum class Op {
        Normal, Multiply, Screen, Lighten, Darken, Difference, Add, Subtract, Invert,
        Alpha, Erase, Overlay, HardLight,
    };

    /// Whole pixels, right and bottom edges outside; empty when a side is 0 or less.
    struct PixelRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
        [[nodiscard]] int right() const { return x + width; }
        [[nodiscard]] int bottom() const { return y + height; }
    };

    struct Surface {
        uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        bool transparent = true;
    };

    struct Image {
        const uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
    };

    /// LAYER and SHADER composite as NORMAL.
    [[nodiscard]] static Op fromBlendMode(BlendMode mode);

    /// A coordinate truncated toward zero, NaN as 0, held far from int overflow.
    [[nodiscard]] static int toPixel(double value);
    /// Each field truncated toward zero on its own, as whole-pixel rectangles are given.
    [[nodiscard]] static PixelRect toPixelRect(const Rectangle& rect);
    [[nodiscard]] static PixelRect intersect(const PixelRect& a, const PixelRect& b);

    [[nodiscard]] static uint32_t normalise(uint32_t argb, bool transparent);
    /// `src` over `dst`; `dst` comes back unchanged when `src` is fully transparent.
    [[nodiscard]] static uint32_t blend(uint32_t dst, uint32_t src, Op op);
    [[nodiscard]] static uint32_t transform(uint32_t argb, const ColorTransform& ct);

    /// Draws `src` through `matrix` onto the pixels of `dst` inside `clip` whose centres fall
    /// on the image. Nearest pixel, or bilinear with `smoothing`. A degenerate matrix draws
    /// nothing.
    static void drawImage(Surface& dst, const Image& src, const Matrix& matrix,
                          const ColorTransform* ct, Op op, const PixelRect& clip, bool smoothing);
    /// Composites a premultiplied layer (native-endian ARGB words, `stride` words a row) whose
    /// pixel (0, 0) lies on `area`'s top-left corner of `dst`.
    static void compositePremultiplied(Surface& dst, const uint32_t* layer, int stride,
                                       const PixelRect& area, Op op);
};

}  // namespace aster
