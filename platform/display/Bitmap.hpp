#pragma once

#include <memory>
#include <optional>

#include "platform/bitmap/BitmapData.hpp"
#include "platform/bitmap/RasterContent.hpp"
#include "platform/display/DisplayObject.hpp"

namespace aster {

/// A display object showing a BitmapData at its origin, one pixel a unit; its width and height
/// are the bitmap's (times the scale). Several bitmaps may show one BitmapData.
class Bitmap : public DisplayObject, public RasterContent {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr,
                    PixelSnapping pixelSnapping = PixelSnapping::AUTO, bool smoothing = false);

    /// Empty while there is no bitmap or it has been disposed.
    [[nodiscard]] std::optional<Rectangle> contentBounds() const override;
    [[nodiscard]] bool contentContains(double localX, double localY) const override;
    [[nodiscard]] Image rasterContent() const override;

    std::shared_ptr<BitmapData> bitmapData;
    PixelSnapping pixelSnapping = PixelSnapping::AUTO;
    bool smoothing = false;
};

}  // namespace aster
