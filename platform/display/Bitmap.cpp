/*
 * Bitmap's bounds and its hit test both use the bitmap's rectangle, so a missing or disposed
 * bitmap gives no bounds and catches no point.
 */
#include "platform/display/Bitmap.hpp"

#include <utility>

namespace aster {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, PixelSnapping pixelSnapping, bool smoothing)
    : bitmapData(std::move(bitmapData)), pixelSnapping(pixelSnapping), smoothing(smoothing) {}

std::optional<Rectangle> Bitmap::contentBounds() const {
    if (!bitmapData || bitmapData->disposed()) return std::nullopt;
    return bitmapData->rect();
}

bool Bitmap::contentContains(double localX, double localY) const {
    const auto bounds = contentBounds();
    return bounds && bounds->contains(localX, localY);
}

RasterContent::Image Bitmap::rasterContent() const {
    // The identity matrix places the bitmap at the object's origin, one pixel per unit.
    return {bitmapData, Matrix(), smoothing, pixelSnapping};
}

}  // namespace aster
