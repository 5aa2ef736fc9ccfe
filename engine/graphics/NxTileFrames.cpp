/*
 * Cuts a graphic, or a region of it, into a grid of equal tile frames, and keeps each cut on the
 * graphic's TILES list so that an identical request finds it again. fromGraphic first asks lookUp,
 * which walks that list and tests each grid with matches. Only on a miss does it check and floor
 * the arguments, create and register a new collection, and add one sprite-sheet frame per tile,
 * row by row. equals and findFrame wrap matches and lookUp and then hand weak arguments back to
 * their pools; destroy puts back the cut's own region, size and spacing.
 */
#include "engine/graphics/NxTileFrames.hpp"

#include <cmath>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"

namespace nova {

namespace {
// Uses an absolute tolerance, so a stored double and a requested one that differ only by rounding
// still match.
bool near(double a, double b) { return std::abs(a - b) <= 0.0000001; }

template <class T>
void giveBackIfWeak(const std::shared_ptr<T>& object) {
    // A null argument is skipped; otherwise the weak object is handed back to its pool.
    if (object) object->putWeak();
}

// How many tiles fit along one side: a partial tile at the end is not cut.
int64_t tilesAlong(double length, double tile, double spacing) {
    // With a zero tile the count would divide by the spacing alone, which is zero when the spacing
    // is 0, so that side gets exactly one tile instead.
    if (tile == 0) return 1;
    // Adding one spacing counts the last tile without a trailing gap. For example, length 100,
    // tile 30 and spacing 5 give 105 / 35 = 3 tiles; length 99 gives 104 / 35, which truncates to
    // 2.
    const double count = std::trunc((length + spacing) / (tile + spacing));
    // A negative or NaN count gives 0, because NaN > 0 is false. The 1e18 cap keeps an infinite
    // count within int64 for the cast.
    return count > 0 ? static_cast<int64_t>(std::min(count, 1e18)) : 0;
}
}  // namespace

NxTileFrames::NxTileFrames(const std::shared_ptr<NxGraphic>& parent, std::shared_ptr<NxPoint> border)
    : NxFramesCollection(parent, NxFrameCollectionType::TILES, std::move(border)) {}

std::shared_ptr<NxTileFrames> NxTileFrames::create(const std::shared_ptr<NxGraphic>& parent,
                                                   std::shared_ptr<NxPoint> border) {
    auto collection = std::make_shared<NxTileFrames>(parent, std::move(border));
    collection->registerOnParent();
    return collection;
}

bool NxTileFrames::matches(const NxPoint& size, const NxRect* wantedRegion, const NxFrame* wantedAtlas,
                           const NxPoint* spacing, const NxPoint* wantedBorder) const {
    if (!region && !atlasFrame) return false;
    // A wanted atlas frame replaces the wanted region with that frame's rectangle.
    if (wantedAtlas) wantedRegion = wantedAtlas->frame.get();
    NxRect whole;
    if (!wantedRegion) {
        const auto graphic = parent.lock();
        // A missing region means the whole bitmap; if the graphic is already gone, it counts as 0
        // by 0.
        whole.set(0, 0, graphic ? graphic->width : 0, graphic ? graphic->height : 0);
        wantedRegion = &whole;
    }
    const NxPoint zero(0, 0);
    if (!spacing) spacing = &zero;
    if (!wantedBorder) wantedBorder = &zero;
    // Atlas frames are compared by identity. A lookup passes nullptr, so it finds only grids that
    // have no atlas frame.
    if (atlasFrame.get() != wantedAtlas) return false;

    // A collection whose frames were destroyed has lost these fields: it matches nothing.
    if (!region || !tileSize || !tileSpacing || !border) return false;
    // All ten numbers must agree within the tolerance: the region's four, the tile size, the
    // spacing and the border.
    return near(region->x, wantedRegion->x) && near(region->y, wantedRegion->y) &&
           near(region->width, wantedRegion->width) && near(region->height, wantedRegion->height) &&
           near(tileSize->x, size.x) && near(tileSize->y, size.y) && near(tileSpacing->x, spacing->x) &&
           near(tileSpacing->y, spacing->y) && near(border->x, wantedBorder->x) && near(border->y, wantedBorder->y);
}

bool NxTileFrames::equals(const std::shared_ptr<NxPoint>& size, const std::shared_ptr<NxRect>& wantedRegion,
                          const std::shared_ptr<NxFrame>& wantedAtlas, const std::shared_ptr<NxPoint>& spacing,
                          const std::shared_ptr<NxPoint>& wantedBorder) {
    // A null size throws before any argument is handed back.
    if (!size) throw NxError("NxTileFrames.equals: tileSize is null");
    const bool result = matches(*size, wantedRegion.get(), wantedAtlas.get(), spacing.get(), wantedBorder.get());
    // The arguments are handed back only after the comparison, because matches reads through them.
    giveBackIfWeak(size);
    giveBackIfWeak(wantedRegion);
    giveBackIfWeak(spacing);
    giveBackIfWeak(wantedBorder);
    return result;
}

std::shared_ptr<NxTileFrames> NxTileFrames::lookUp(const std::shared_ptr<NxGraphic>& graphic, const NxPoint& size,
                                                   const NxRect* wantedRegion, const NxPoint* spacing,
                                                   const NxPoint* wantedBorder) {
    // Asking creates the graphic's (empty) list of grids, as any lookup by type does.
    auto& list = graphic->frameCollections[NxFrameCollectionType::TILES];
    // The first match in list order wins. Entries that are not NxTileFrames fail the cast and are
    // skipped.
    for (const auto& collection : list) {
        auto tiles = std::dynamic_pointer_cast<NxTileFrames>(collection);
        if (tiles && tiles->matches(size, wantedRegion, nullptr, spacing, wantedBorder)) return tiles;
    }
    return nullptr;
}

std::shared_ptr<NxTileFrames> NxTileFrames::findFrame(const std::shared_ptr<NxGraphic>& graphic,
                                                      const std::shared_ptr<NxPoint>& size,
                                                      const std::shared_ptr<NxRect>& wantedRegion,
                                                      const std::shared_ptr<NxFrame>&,
                                                      const std::shared_ptr<NxPoint>& spacing,
                                                      const std::shared_ptr<NxPoint>& wantedBorder) {
    if (!graphic) throw NxError("NxTileFrames.findFrame: graphic is null");
    if (!size) throw NxError("NxTileFrames.findFrame: tileSize is null");
    auto found = lookUp(graphic, *size, wantedRegion.get(), spacing.get(), wantedBorder.get());
    giveBackIfWeak(size);
    giveBackIfWeak(wantedRegion);
    giveBackIfWeak(spacing);
    giveBackIfWeak(wantedBorder);
    return found;
}

std::shared_ptr<NxTileFrames> NxTileFrames::fromGraphic(const std::shared_ptr<NxGraphic>& graphic,
                                                        const std::shared_ptr<NxPoint>& size,
                                                        std::shared_ptr<NxRect> cutRegion,
                                                        std::shared_ptr<NxPoint> spacing) {
    if (!graphic) throw NxError("NxTileFrames.fromGraphic: graphic is null");
    if (!size) throw NxError("NxTileFrames.fromGraphic: tileSize is null");

    // The lookup sees the arguments as given, before they are completed and floored.
    if (auto found = lookUp(graphic, *size, cutRegion.get(), spacing.get(), nullptr)) {
        // A found grid keeps none of the caller's objects, so the weak ones go straight back.
        giveBackIfWeak(size);
        giveBackIfWeak(cutRegion);
        giveBackIfWeak(spacing);
        return found;
    }

    // The size is floored before it is checked, so 16.7 becomes 16. A NaN stays NaN and is caught
    // by the finiteness test.
    const double tileW = std::floor(size->x);
    const double tileH = std::floor(size->y);
    if (!std::isfinite(tileW) || !std::isfinite(tileH) || tileW < 0 || tileH < 0) {
        throw NxError("NxTileFrames.fromGraphic: the tile size must be finite and not negative");
    }
    if (!cutRegion) {
        cutRegion = NxRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // A width of exactly 0 reaches from x to the bitmap's right edge; x 32 on a 128-wide
        // bitmap gives width 96. This writes into the caller's rectangle.
        if (cutRegion->width == 0) cutRegion->width = graphic->width - cutRegion->x;
        if (cutRegion->height == 0) cutRegion->height = graphic->height - cutRegion->y;
    }
    if (!spacing) spacing = NxPoint::get(0, 0);
    // The region and spacing are floored the same way, so that every tile starts on a whole pixel.
    const double regionX = std::floor(cutRegion->x);
    const double regionY = std::floor(cutRegion->y);
    const double regionW = std::floor(cutRegion->width);
    const double regionH = std::floor(cutRegion->height);
    const double spaceX = std::floor(spacing->x);
    const double spaceY = std::floor(spacing->y);
    if (!std::isfinite(regionX) || !std::isfinite(regionY) || !std::isfinite(regionW) || !std::isfinite(regionH) ||
        !std::isfinite(spaceX) || !std::isfinite(spaceY)) {
        throw NxError("NxTileFrames.fromGraphic: the region and spacing must be finite");
    }
    // These are the distances between the origins of neighbouring tiles.
    const double spacedWidth = tileW + spaceX;
    const double spacedHeight = tileH + spaceY;
    // A negative spacing can cancel the tile: tile 8 with spacing -8 would stack every tile at the
    // same place, so it is refused. A zero tile is exempt because tilesAlong gives it a single
    // tile.
    if ((tileW > 0 && spacedWidth <= 0) || (tileH > 0 && spacedHeight <= 0)) {
        throw NxError("NxTileFrames.fromGraphic: the tile spacing leaves the tiles no room");
    }
    const int64_t rows = tilesAlong(regionH, tileH, spaceY);
    const int64_t cols = tilesAlong(regionW, tileW, spaceX);
    // Each count is checked alone first, and the || stops early. The product is therefore only
    // computed when both counts are at most 2^22, so it cannot overflow.
    if (rows > kMaxTiles || cols > kMaxTiles || rows * cols > kMaxTiles) {
        throw NxError("NxTileFrames.fromGraphic: too many tiles");
    }

    // create registers the collection on the graphic, so later lookups find this grid.
    auto tiles = create(graphic);
    // The caller's objects become the grid's own, so they are no longer anyone's weak argument.
    cutRegion->_weak = false;
    size->_weak = false;
    spacing->_weak = false;
    tiles->region = cutRegion;
    tiles->atlasFrame = nullptr;
    tiles->tileSize = size;
    tiles->tileSpacing = spacing;
    // From here on the stored objects hold the floored values, and later lookups compare against
    // these.
    cutRegion->set(regionX, regionY, regionW, regionH);
    spacing->set(spaceX, spaceY);
    size->set(tileW, tileH);

    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t col = 0; col < cols; ++col) {
            // Tile (row, col) starts at the region's origin plus col times spacedWidth and row
            // times spacedHeight. With region x 0, tile 16 and spacing 2, column 3 starts at x 54.
            tiles->addSpriteSheetFrame(NxRect::get(regionX + static_cast<double>(col) * spacedWidth,
                                                   regionY + static_cast<double>(row) * spacedHeight, tileW, tileH));
        }
    }
    // These casts cannot overflow int32, because both counts were capped at kMaxTiles.
    tiles->numCols = static_cast<int32_t>(cols);
    tiles->numRows = static_cast<int32_t>(rows);
    return tiles;
}

void NxTileFrames::destroy() {
    // The base collection is torn down first. Each owned object is then replaced by whatever
    // NxDestroyUtil::put returns, while the atlas frame is only dropped.
    NxFramesCollection::destroy();
    atlasFrame = nullptr;
    region = NxDestroyUtil::put(region);
    tileSize = NxDestroyUtil::put(tileSize);
    tileSpacing = NxDestroyUtil::put(tileSpacing);
}

}  // namespace nova
