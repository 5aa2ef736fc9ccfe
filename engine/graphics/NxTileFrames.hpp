#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/NxFramesCollection.hpp"

namespace nova {

class NxFrame;

/// The frames of a sprite sheet: a graphic, or a region of it, cut into a grid of equal tiles,
/// numbered row by row from the top left. The same cut of the same graphic is found again
/// instead of being made twice.
class NxTileFrames : public NxFramesCollection {
public:
    /// Unregistered: use `create`.
    explicit NxTileFrames(const std::shared_ptr<NxGraphic>& parent, std::shared_ptr<NxPoint> border = nullptr);

    [[nodiscard]] static std::shared_ptr<NxTileFrames> create(const std::shared_ptr<NxGraphic>& parent,
                                                              std::shared_ptr<NxPoint> border = nullptr);

    /// The graphic's grid for this tile size, region (the whole bitmap when null; a width or
    /// height of exactly 0 reaches to the bitmap's edge) and spacing ((0, 0) when null), found
    /// again or cut now. A new cut keeps the objects passed in as its own, floored in place; a
    /// found one keeps none of them (weak ones go back to their pools). A partial tile at the
    /// right or bottom is not cut; a tile size of 0 gives one column or row.
    /// Throws NxError for a missing graphic or tile size, a negative or non-finite size, a
    /// spacing that leaves tiles no room, or a grid of more than `kMaxTiles` tiles.
    static std::shared_ptr<NxTileFrames> fromGraphic(const std::shared_ptr<NxGraphic>& graphic,
                                                     const std::shared_ptr<NxPoint>& tileSize,
                                                     std::shared_ptr<NxRect> region = nullptr,
                                                     std::shared_ptr<NxPoint> tileSpacing = nullptr);
    /// The first grid of the graphic that `equals` these arguments (looked for without atlas
    /// frame), or nullptr. Weak arguments go back to their pools.
    [[nodiscard]] static std::shared_ptr<NxTileFrames> findFrame(const std::shared_ptr<NxGraphic>& graphic,
                                                                 const std::shared_ptr<NxPoint>& tileSize,
                                                                 const std::shared_ptr<NxRect>& region = nullptr,
                                                                 const std::shared_ptr<NxFrame>& atlasFrame = nullptr,
                                                                 const std::shared_ptr<NxPoint>& tileSpacing = nullptr,
                                                                 const std::shared_ptr<NxPoint>& border = nullptr);
    /// Whether this grid was cut with these arguments, each number within 1e-7; a missing
    /// region is the whole bitmap, a missing spacing or border (0, 0). Weak arguments go back
    /// to their pools.
    [[nodiscard]] bool equals(const std::shared_ptr<NxPoint>& tileSize, const std::shared_ptr<NxRect>& region = nullptr,
                              const std::shared_ptr<NxFrame>& atlasFrame = nullptr,
                              const std::shared_ptr<NxPoint>& tileSpacing = nullptr,
                              const std::shared_ptr<NxPoint>& border = nullptr);
    void destroy() override;

    /// More tiles than this in one grid is a mistake (a tile size of 1 on a huge region).
    static constexpr int64_t kMaxTiles = int64_t{1} << 22;

    /// Never set here: the engine cuts no atlases.
    std::shared_ptr<NxFrame> atlasFrame;
    std::shared_ptr<NxRect> region;
    std::shared_ptr<NxPoint> tileSize;
    std::shared_ptr<NxPoint> tileSpacing;
    int32_t numRows = 0;
    int32_t numCols = 0;

private:
    /// `equals` without giving weak arguments back, so that a lookup can still keep them.
    [[nodiscard]] bool matches(const NxPoint& tileSize, const NxRect* region, const NxFrame* atlasFrame,
                               const NxPoint* tileSpacing, const NxPoint* border) const;
    [[nodiscard]] static std::shared_ptr<NxTileFrames> lookUp(const std::shared_ptr<NxGraphic>& graphic,
                                                              const NxPoint& tileSize, const NxRect* region,
                                                              const NxPoint* tileSpacing, const NxPoint* border);
};

}  // namespace nova
