#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "uikit/core/NxUISprite.hpp"

namespace nova {

/// A checkerboard for checking layouts on screen: one pixel per tile, scaled up to square tiles
/// that fit the requested tile width and height. The top-left tile has the second colour.
class NxUITileTest : public NxUISprite {
public:
    /// Counts below 1 count as 1.
    [[nodiscard]] static std::shared_ptr<NxUITileTest> create(double X, double Y, int32_t TileWidth,
                                                              int32_t TileHeight, int32_t TilesWide,
                                                              int32_t TilesTall, NxColor Color1 = 0x808080,
                                                              NxColor Color2 = 0xC4C4C4,
                                                              bool FloorToEven = false);
    ~NxUITileTest() override = default;

    /// Rebuilds the pattern from the stored settings; the size asked for is ignored.
    void resize(double w, double h) override;
    /// The pattern with the stored counts deciding the tile size; the arguments are not kept.
    void makeTiles(int32_t TileWidth, int32_t TileHeight, int32_t TilesWide, int32_t TilesTall,
                   NxColor Color1 = 0xFF808080, NxColor Color2 = 0xFFC4C4C4);
    /// The square tile size for a total size: the smaller whole share per tile, lowered to even
    /// and to a multiple of `baseTileSize` when asked. A pooled point the caller owns.
    [[nodiscard]] std::shared_ptr<NxPoint> constrain(double w, double h) const;

    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t _tilesWide = 2;
    int32_t _tilesTall = 2;
    /// Odd cells; `_color2` the even ones.
    NxColor _color1 = 0;
    NxColor _color2 = 0;
    bool floorToEven = false;
    /// From 1 up, tiles are a multiple of it; read at the next `makeTiles`.
    int32_t baseTileSize = -1;

protected:
    NxUITileTest() = default;
};

}  // namespace nova
