#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/NxColor.hpp"
#include "platform/geom/Matrix.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

/// Linear colour gradients rendered into bitmaps, optionally at reduced vertical resolution
/// (bands of `chunkSize` rows). Stateless.
///
/// Rotation is in degrees: 0 runs the colours left to right, 90 top to bottom, 180 right to
/// left, 270 bottom to top. A chunk size of 0 is taken as 1.
class NxGradient {
public:
    /// What the platform's gradient fill is given besides the colours.
    struct GradientMatrix {
        aster::Matrix matrix;
        std::vector<int> ratio;
        std::vector<double> alpha;
    };

    [[nodiscard]] static GradientMatrix createGradientMatrix(uint32_t width, uint32_t height,
                                                             const std::vector<NxColor>& colors,
                                                             uint32_t chunkSize = 1, int32_t rotation = 90);

    /// A new transparent bitmap of width x height (a side of 0 becomes 1); the caller owns it.
    /// Rows below the last whole band take the last colour. Throws NxError when a side is
    /// larger than a bitmap can be.
    [[nodiscard]] static std::shared_ptr<aster::BitmapData> createGradientBitmapData(
        uint32_t width, uint32_t height, const std::vector<NxColor>& colors, uint32_t chunkSize = 1,
        int32_t rotation = 90, bool interpolate = true);

    /// Lays a gradient over `dest` at (destX, destY), its size cut to the destination's, merging
    /// alpha. Returns `dest`. Throws NxError when `dest` is null.
    static std::shared_ptr<aster::BitmapData> overlayGradientOnBitmapData(
        std::shared_ptr<aster::BitmapData> dest, uint32_t width, uint32_t height,
        const std::vector<NxColor>& colors, int32_t destX = 0, int32_t destY = 0, uint32_t chunkSize = 1,
        int32_t rotation = 90, bool interpolate = true);
};

}  // namespace nova
