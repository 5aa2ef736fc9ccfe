#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxColor.hpp"
#include "engine/motion/INxEffect.hpp"
#include "engine/motion/NxOutlineMode.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Point.hpp"

namespace nova {

/// Surrounds the opaque part of an image with a band of one colour, `thickness` pixels wide.
/// The band is computed when `dirty` and kept on a canvas that only grows; each apply lays the
/// new image over that canvas at (thickness, thickness) and returns a copy, so the result is
/// 2 x thickness larger than the image each way and `offset` is (-thickness, -thickness).
/// Changes of mode, colour, thickness, threshold or quality show once `dirty` is set again.
class NxOutlineEffect : public INxEffect {
public:
    explicit NxOutlineEffect(NxOutlineMode Mode = NxOutlineMode::FAST, NxColor Color = 0xFFFFFFFF,
                             int32_t Thickness = 1, int32_t Threshold = 0, double Quality = 1.0);

    /// Disposes the canvas and the silhouette and returns `offset` to its pool.
    void destroy() override;
    /// Nothing to advance.
    void update(double elapsed) override;
    /// Recomputes the outline when dirty, then lays the image over it. Returns the image itself
    /// when no canvas exists; otherwise disposes it and returns a new copy of the canvas.
    std::shared_ptr<aster::BitmapData> apply(const std::shared_ptr<aster::BitmapData>& bitmapData) override;
    [[nodiscard]] bool get_active() const override { return active; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_offset() const override { return offset; }

    /// Stamps the silhouette at the four diagonals of each ring, `steps` rings out to thickness.
    void drawFast(int32_t steps);
    /// Stamps the silhouette at the eight neighbours of each ring, `steps` rings out to thickness.
    void drawNormal(int32_t steps);
    /// A 2t x 2t square of `color` at each pixel whose alpha is above `threshold`.
    void drawPixelByPixel(const std::shared_ptr<aster::BitmapData>& bitmapData);
    /// Fills the `size` x `size` square at (x, y) of the canvas with `color`; returns the canvas.
    std::shared_ptr<aster::BitmapData> surroundPixel(int32_t x, int32_t y, double size);

    bool active = true;
    std::shared_ptr<NxPoint> offset;
    bool dirty = true;
    NxOutlineMode mode = NxOutlineMode::FAST;
    NxColor color = 0xFFFFFFFF;
    int32_t thickness = 1;
    /// PIXEL_BY_PIXEL: a pixel counts as opaque when its alpha is greater than this.
    int32_t threshold = 0;
    /// FAST and NORMAL: rings per pixel of thickness.
    double quality = 1.0;
    /// The canvas: band plus image. Grows, never shrinks.
    std::shared_ptr<aster::BitmapData> _pixels;
    /// FAST and NORMAL: the image's shape in the outline colour.
    std::shared_ptr<aster::BitmapData> _borderPixels;
    aster::Point _flashPoint;
    aster::Matrix _matrix;

private:
    /// Draws the silhouette through the matrix moved by (dx, dy) first.
    void stamp(double dx, double dy);
};

}  // namespace nova
