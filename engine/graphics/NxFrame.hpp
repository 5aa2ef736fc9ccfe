#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxMatrix.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxRect.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

class NxGraphic;

/// One drawable region of a graphic's bitmap, with the size of the picture it stands for, where
/// it sits in that picture, how it is stored (turned, mirrored) and the matrices that carry its
/// pixels into the picture's box, cached by `cacheFrameMatrix`.
class NxFrame : public INxDestroyable {
public:
    /// Values of `type`.
    static constexpr int32_t kRegular = 0;
    static constexpr int32_t kEmpty = 2;

    explicit NxFrame(const std::shared_ptr<NxGraphic>& parent, int32_t angle = 0, bool flipX = false,
                     bool flipY = false, double duration = 0);

    /// Stores the region and derives `uv` from the parent's size. The frame takes ownership.
    std::shared_ptr<NxRect> set_frame(std::shared_ptr<NxRect> value);
    /// Fills `blitMatrix` and, in tile mode, `tileMatrix` from `frame`, `angle` and `offset`.
    void cacheFrameMatrix();
    /// The per-draw matrix: the cached tile matrix, turned by `rotation` (0, 90, -90) and mirrored
    /// where the wanted flips differ from the frame's own. The identity in blit mode.
    NxMatrix& prepareMatrix(NxMatrix& mat, int32_t rotation = 0, bool flipX = false, bool flipY = false);
    /// The matrix for painting into a bitmap; the flips are applied as given.
    NxMatrix& prepareTransformedBlitMatrix(NxMatrix& mat, int32_t rotation = 0, bool flipX = false,
                                           bool flipY = false);
    /// Copies the frame's pixels, in the picture's box, into `bmd` at `point` (a new transparent
    /// bitmap of the source size when `bmd` is null). Returns the bitmap written to.
    std::shared_ptr<aster::BitmapData> paint(std::shared_ptr<aster::BitmapData> bmd = nullptr,
                                             std::optional<aster::Point> point = std::nullopt, bool mergeAlpha = false,
                                             bool disposeIfNotEqual = false);
    std::shared_ptr<aster::BitmapData> paintRotatedAndFlipped(std::shared_ptr<aster::BitmapData> bmd = nullptr,
                                                              std::optional<aster::Point> point = std::nullopt,
                                                              int32_t rotation = 0, bool flipX = false,
                                                              bool flipY = false, bool mergeAlpha = false,
                                                              bool disposeIfNotEqual = false);
    /// The part of this frame inside `rect` (in the picture's box), written into `clippedFrame`
    /// when given. `rect` is returned to its values.
    std::shared_ptr<NxFrame> clipTo(const std::shared_ptr<NxRect>& rect, std::shared_ptr<NxFrame> clippedFrame = nullptr);
    std::shared_ptr<NxFrame> copyTo(std::shared_ptr<NxFrame> clone = nullptr);
    /// Safe to repeat.
    void destroy() override;

    aster::Point point1;
    aster::Point point2;
    aster::Rectangle rect;
    NxMatrix matrix;
    std::optional<std::string> name;
    /// Written through `set_frame`.
    std::shared_ptr<NxRect> frame;
    /// Left, top, right and bottom texture coordinates (width and height hold right and bottom).
    std::shared_ptr<NxRect> uv;
    /// The graphic does not belong to the frame; the frame stops painting once it is gone.
    std::weak_ptr<NxGraphic> parent;
    int32_t angle = 0;
    bool flipX = false;
    bool flipY = false;
    std::shared_ptr<NxPoint> sourceSize;
    std::shared_ptr<NxPoint> offset;
    double duration = 0;
    int32_t type = kRegular;
    /// Only frames made in tile mode have one.
    std::optional<std::array<double, 6>> tileMatrix;
    std::optional<std::array<double, 6>> blitMatrix;

private:
    /// Clears or creates the target of a paint: `w` x `h` at `at`.
    std::shared_ptr<aster::BitmapData> prepareTarget(std::shared_ptr<aster::BitmapData> bmd, const aster::Point& at,
                                                     int32_t w, int32_t h, bool mergeAlpha, bool disposeIfNotEqual);
    /// Draws the parent's bitmap through `matrix`, clipped to the box the region lands in.
    void drawThroughMatrix(aster::BitmapData& target);
};

}  // namespace nova
