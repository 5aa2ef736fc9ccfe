#pragma once

#include <memory>

#include "platform/geom/Matrix.hpp"

namespace aster {

class BitmapData;

/// How an image shown by a display object meets the pixel grid.
enum class PixelSnapping {
    NEVER,
    ALWAYS,
    /// Snaps only while the image is drawn unrotated and unscaled.
    AUTO,
};

/// Implemented by display objects whose own content is an image (a bitmap, a text field), so
/// that BitmapData::draw and renderers can show it without knowing the class.
class RasterContent {
public:
    struct Image {
        /// Null: nothing to show.
        std::shared_ptr<BitmapData> bitmap;
        /// From the image's pixels to the object's local coordinates.
        Matrix placement;
        bool smoothing = false;
        PixelSnapping pixelSnapping = PixelSnapping::NEVER;
    };

    virtual ~RasterContent() = default;
    [[nodiscard]] virtual Image rasterContent() const = 0;
};

}  // namespace aster
