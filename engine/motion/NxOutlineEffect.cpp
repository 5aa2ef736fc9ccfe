/*
 * Draws a coloured outline around an image in one of three modes and returns a larger image.
 * `apply` rebuilds the outline canvas `_pixels` only while `dirty` is set. It then copies the
 * incoming image onto the canvas at (thickness, thickness), returns a clone and reports an offset
 * of (-thickness, -thickness). FAST and NORMAL build a silhouette in `_borderPixels` and stamp it
 * around at growing distances through `_matrix`. PIXEL_BY_PIXEL fills a square for each pixel
 * above the alpha threshold.
 */
#include "engine/motion/NxOutlineEffect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {

NxOutlineEffect::NxOutlineEffect(NxOutlineMode Mode, NxColor Color, int32_t Thickness, int32_t Threshold,
                                 double Quality)
    : offset(NxPoint::get(0, 0)),
      mode(Mode),
      color(Color),
      thickness(Thickness),
      threshold(Threshold),
      quality(Quality) {}

void NxOutlineEffect::destroy() {
    _pixels = NxDestroyUtil::dispose(_pixels);
    _borderPixels = NxDestroyUtil::dispose(_borderPixels);
    _flashPoint = aster::Point();
    _matrix.identity();
    offset = NxDestroyUtil::put(offset);
}

// Nothing changes over time; the outline is rebuilt only when `dirty` is set.
void NxOutlineEffect::update(double) {}

std::shared_ptr<aster::BitmapData> NxOutlineEffect::apply(const std::shared_ptr<aster::BitmapData>& bitmapData) {
    if (!bitmapData) return bitmapData;
    const int32_t t = thickness;
    // The outline is built from the image passed while `dirty` is set; later images reuse it until
    // `dirty` is set again.
    if (dirty) {
        // Room for the thickness on each side: a 10x10 image with thickness 2 needs 14x14.
        const int32_t width = bitmapData->width() + 2 * t;
        const int32_t height = bitmapData->height() + 2 * t;
        // An existing canvas is reused whenever it is at least as large, so the canvas only ever
        // grows, and the returned clone keeps the larger size.
        if (!_pixels || _pixels->width() < width || _pixels->height() < height) {
            _pixels = NxDestroyUtil::dispose(_pixels);
            _pixels = std::make_shared<aster::BitmapData>(width, height, true, color);
        } else {
            // Filled with the outline colour rather than cleared: the masked copy below needs a
            // solid-coloured source.
            _pixels->fillRect(_pixels->rect(), color);
        }
        if (mode == NxOutlineMode::PIXEL_BY_PIXEL) {
            drawPixelByPixel(bitmapData);
        } else {
            if (!_borderPixels || _borderPixels->width() < bitmapData->width() ||
                _borderPixels->height() < bitmapData->height()) {
                _borderPixels = NxDestroyUtil::dispose(_borderPixels);
                _borderPixels =
                    std::make_shared<aster::BitmapData>(bitmapData->width(), bitmapData->height(), true, 0);
            } else {
                _borderPixels->fillRect(_borderPixels->rect(), 0);
            }
            _flashPoint.setTo(0, 0);
            // The canvas is all outline colour: masked by the image, it is the image's shape.
            _borderPixels->copyPixels(*_pixels, _pixels->rect(), _flashPoint, bitmapData.get(), std::nullopt, true);
            // Cleared once the silhouette is taken, so the canvas ends up holding only the stamps.
            _pixels->fillRect(_pixels->rect(), 0);
            _matrix.identity();
            // Starts the stamp position where the image sits inside the padded canvas.
            _matrix.translate(t, t);
            // Held below the 32-bit limit: a huge or NaN quality must not make the conversion undefined.
            const double product = t * quality;
            // A product of 1 or less, 0 and NaN included, gives one step. Example: thickness 3 and
            // quality 0.5 give 1.5, truncated to 1.
            const auto steps = static_cast<int32_t>(product > 1.0 ? std::min(product, 2147483647.0) : 1.0);
            if (mode == NxOutlineMode::FAST) {
                drawFast(steps);
            } else {
                drawNormal(steps);
            }
        }
        dirty = false;
    }
    // With no canvas, no outline was ever built: the image passes through unchanged and the offset
    // is left alone.
    if (!_pixels) return bitmapData;
    if (offset) offset->set(-t, -t);
    _flashPoint.setTo(t, t);
    // The original image goes over the outline, at the position that centres it in the padding.
    _pixels->copyPixels(*bitmapData, bitmapData->rect(), _flashPoint, nullptr, std::nullopt, true);
    // The input is consumed: it is disposed here, so a caller cannot keep using it after `apply`.
    bitmapData->dispose();
    // A clone, so the canvas stays with the effect and the caller gets a bitmap of its own.
    return _pixels->clone();
}

// `_matrix` accumulates: each stamp moves relative to the previous one, not to the start.
void NxOutlineEffect::stamp(double dx, double dy) {
    _matrix.translate(dx, dy);
    _pixels->draw(*_borderPixels, _matrix);
}

// Each ring first moves to the top-left corner at distance d, then to the other three corners in
// turn. The final translate (d, -d) returns to (t, t), so the next ring starts from the centre.
// Example: thickness 4 with 2 steps stamps rings at d = 2 and d = 4.
void NxOutlineEffect::drawFast(int32_t steps) {
    if (steps <= 0 || !_pixels || !_borderPixels) return;
    const double step = static_cast<double>(thickness) / steps;
    for (int32_t k = 1; k <= steps; ++k) {
        const double d = k * step;
        stamp(-d, -d);
        stamp(2 * d, 0);
        stamp(0, 2 * d);
        stamp(-2 * d, 0);
        _matrix.translate(d, -d);
    }
}

// Eight stamps walk clockwise around the square of side 2d, ending at the left middle point (t -
// d, t). The translate (d, 0) brings the matrix back to (t, t) for the next ring.
void NxOutlineEffect::drawNormal(int32_t steps) {
    if (steps <= 0 || !_pixels || !_borderPixels) return;
    const double step = static_cast<double>(thickness) / steps;
    for (int32_t k = 1; k <= steps; ++k) {
        const double d = k * step;
        stamp(-d, -d);  // top left
        stamp(d, 0);    // top
        stamp(d, 0);    // top right
        stamp(0, d);    // right
        stamp(0, d);    // bottom right
        stamp(-d, 0);   // bottom
        stamp(-d, 0);   // bottom left
        stamp(0, -d);   // left
        _matrix.translate(d, 0);
    }
}

// Clears the canvas the caller filled with colour, then paints a square of side 2 * thickness at
// every pixel whose alpha exceeds `threshold`. Example: with thickness 2, an opaque pixel at (5,5)
// fills the 4x4 square starting at (5,5).
void NxOutlineEffect::drawPixelByPixel(const std::shared_ptr<aster::BitmapData>& bitmapData) {
    if (!_pixels || !bitmapData) return;
    _pixels->fillRect(_pixels->rect(), 0);
    const double size = 2.0 * thickness;
    for (int32_t y = 0; y < bitmapData->height(); ++y) {
        for (int32_t x = 0; x < bitmapData->width(); ++x) {
            // The top byte of the 32-bit pixel is its alpha, 0..255. It is compared as int64, so
            // any int32 threshold works, and a negative threshold marks every pixel.
            const uint32_t alpha = bitmapData->getPixel32(x, y) >> 24;
            if (static_cast<int64_t>(alpha) > threshold) _pixels->fillRect(aster::Rectangle(x, y, size, size), color);
        }
    }
}

// Paints one square in the outline colour at (x, y) and returns the canvas, or null if none has
// been made yet.
std::shared_ptr<aster::BitmapData> NxOutlineEffect::surroundPixel(int32_t x, int32_t y, double size) {
    if (_pixels) _pixels->fillRect(aster::Rectangle(x, y, size, size), color);
    return _pixels;
}

}  // namespace nova
