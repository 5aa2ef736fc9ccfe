/*
 * Builds a checkerboard sprite for layout checks. makeTiles makes an image one pixel per tile in
 * colour 1, under a key of its own, and paints colour 2 on every cell whose coordinates sum to an
 * even number. It then scales the sprite so each pixel becomes a square tile whose side constrain
 * derives from the stored counts. resize only rebuilds from the stored fields, and properties
 * extends the sprite's property table with the tile settings.
 */
#include "uikit/core/NxUITileTest.hpp"

#include <algorithm>
#include <string>

#include "engine/foundation/PropertyTable.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/core/U.hpp"

namespace nova {

std::shared_ptr<NxUITileTest> NxUITileTest::create(double X, double Y, int32_t TileWidth, int32_t TileHeight,
                                                   int32_t TilesWide, int32_t TilesTall, NxColor Color1,
                                                   NxColor Color2, bool FloorToEven) {
    // Built with new because the constructor is protected.
    std::shared_ptr<NxUITileTest> made(new NxUITileTest());
    made->initSprite(X, Y, std::nullopt);
    made->tileWidth = TileWidth;
    made->tileHeight = TileHeight;
    // No tiles would divide by zero and make an empty image.
    made->_tilesWide = std::max(1, TilesWide);
    made->_tilesTall = std::max(1, TilesTall);
    made->_color1 = Color1;
    made->_color2 = Color2;
    made->floorToEven = FloorToEven;
    // makeTiles reads _tilesWide and _tilesTall for the tile size, so they are stored before this
    // call.
    made->makeTiles(TileWidth, TileHeight, made->_tilesWide, made->_tilesTall, Color1, Color2);
    return made;
}

const PropertyTable& NxUITileTest::properties() {
    static const auto table =
        PropertyTable::derive<NxUISprite>()
            .add("tileWidth", &NxUITileTest::tileWidth, &NxUITileTest::tileWidth)
            .add("tileHeight", &NxUITileTest::tileHeight, &NxUITileTest::tileHeight)
            .add("_tilesWide", &NxUITileTest::_tilesWide, &NxUITileTest::_tilesWide)
            .add("_tilesTall", &NxUITileTest::_tilesTall, &NxUITileTest::_tilesTall)
            .add("floorToEven", &NxUITileTest::floorToEven, &NxUITileTest::floorToEven)
            .add("baseTileSize", &NxUITileTest::baseTileSize, &NxUITileTest::baseTileSize);
    return table;
}

void NxUITileTest::resize(double, double) {
    makeTiles(tileWidth, tileHeight, _tilesWide, _tilesTall, _color1, _color2);
}

std::shared_ptr<NxPoint> NxUITileTest::constrain(double w, double h) const {
    // Example: w 100, h 60 with 4 by 3 tiles gives min(25, 20) = 20.
    int32_t s = std::min(U::intPart(w / std::max(1, _tilesWide)), U::intPart(h / std::max(1, _tilesTall)));
    if (floorToEven && s % 2 == 1) s -= 1;
    // Integer division floors: with baseTileSize 8, 20 becomes 16, and any s below 8 becomes 0.
    if (baseTileSize >= 1) s = (s / baseTileSize) * baseTileSize;
    return NxPoint::get(s, s);
}

void NxUITileTest::makeTiles(int32_t TileWidth, int32_t TileHeight, int32_t TilesWide, int32_t TilesTall,
                             NxColor Color1, NxColor Color2) {
    TilesWide = std::max(1, TilesWide);
    TilesTall = std::max(1, TilesTall);
    // The stored counts, not the arguments, set the total: tile 10 by 20 with 2 by 2 tiles gives
    // constrain(20, 40), so s = min(10, 20) = 10.
    const auto size = constrain(static_cast<double>(TileWidth) * std::max(1, _tilesWide),
                                static_cast<double>(TileHeight) * std::max(1, _tilesTall));
    const int32_t s = U::intPart(size->x);
    // The pooled point goes back to the pool once its x has been read.
    size->put();

    // A key of the pattern's own: drawn into the shared plain rectangle of colour 1, the
    // checkerboard would show on every sprite of that size and colour.
    const auto key = "tile_test:" + std::to_string(TilesWide) + "x" + std::to_string(TilesTall) + ":" +
                     std::to_string(static_cast<int32_t>(Color1.value)) + ":" +
                     std::to_string(static_cast<int32_t>(Color2.value));
    makeGraphic(TilesWide, TilesTall, Color1, false, key);
    const auto pixels = get_pixels();
    if (pixels) {
        for (int32_t i = 0; i < TilesWide; ++i) {
            for (int32_t j = 0; j < TilesTall; ++j) {
                // (0, 0) sums to 0, so the top-left cell always takes colour 2.
                if ((i + j) % 2 == 0) pixels->setPixel(i, j, Color2);
            }
        }
        set_pixels(pixels);
    }
    // Scaling by s turns each pixel into an s by s tile; updateHitbox then refits the hitbox to
    // the scaled size.
    scale->set(s, s);
    updateHitbox();
}

}  // namespace nova
