// The static half of NxUI9SliceSprite: painting nine sections and the caches they share.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/LabelValuePair.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/U.hpp"

namespace nova {

namespace {

// The nine section names in row order, top row first; they are used to create the shared rect map
// and to fix the order of each cache entry's sub-keys.
constexpr std::array<const char*, 9> kSectionOrder = {
    "top.left", "top", "top.right", "left", "middle", "right", "bottom.left", "bottom", "bottom.right"};

// Fills a pooled LabelValuePair with a label and value, for the rect part of the paint id.
std::shared_ptr<LabelValuePair> pair(const char* label, double value) {
    auto entry = LabelValuePair::_pool().get();
    entry->label = label;
    entry->value = value;
    return entry;
}

// Comma-joins the slice values, so {4,4,7,7} gives "4,4,7,7"; with no slices the result is empty.
std::string joinSlices(const std::optional<std::vector<int32_t>>& slice9) {
    std::string out;
    if (!slice9) return out;
    for (std::size_t i = 0; i < slice9->size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string((*slice9)[i]);
    }
    return out;
}

// Key of one cut section: the asset id and the truncated source rect, such as "btn_4_0_3_4_".
// paintScale9 records these keys as sub-keys and paintBitmapSection caches under them, so both
// must build them the same way.
std::string sectionKey(const std::string& assetID, const NxRect& rect) {
    return assetID + "_" + std::to_string(U::intPart(rect.x)) + "_" + std::to_string(U::intPart(rect.y)) +
           "_" + std::to_string(U::intPart(rect.width)) + "_" + std::to_string(U::intPart(rect.height)) + "_";
}

// Drops the fractional parts in place, so sizes and keys are whole pixels.
void truncate(NxRect& rect) {
    rect.set(U::intPart(rect.x), U::intPart(rect.y), U::intPart(rect.width), U::intPart(rect.height));
}

/// The asset's bitmap: the toolkit's lookup, else what the graphics cache holds under the id.
std::shared_ptr<aster::BitmapData> assetBitmap(const std::string& assetID) {
    if (auto bitmap = U::getBmp(assetID)) return bitmap;
    if (!NxG::bitmap) return nullptr;
    const auto found = NxG::bitmap->_cache.find(assetID);
    if (found == NxG::bitmap->_cache.end() || !found->second) return nullptr;
    return found->second->bitmap;
}

}  // namespace

// Equal asset, slices and destination rect give an equal id, and sprites with an equal id share
// one cacheCounter entry. The rect values go in untruncated.
std::string NxUI9SliceSprite::makePaintScale9Id(const std::string& assetID,
                                                const std::optional<std::vector<int32_t>>& slice9,
                                                const NxRect& rect) {
    return assetID + "_" + joinSlices(slice9) + "_" +
           NxStringUtil::getDebugString(
               {pair("x", rect.x), pair("y", rect.y), pair("w", rect.width), pair("h", rect.height)});
}

// Returns "" without painting when there are no slices, and returns the id without painting when
// no bitmap can be found. Otherwise it cuts the source into nine rects, registers the id's
// sub-keys the first time the id is seen, and paints. It does not touch useCount, which the caller
// maintains.
std::string NxUI9SliceSprite::paintScale9(aster::BitmapData& canvas, const std::string& assetID,
                                          const std::optional<std::vector<int32_t>>& slice9, NxRect& rect,
                                          int32_t tile, bool smooth, std::shared_ptr<aster::BitmapData> src) {
    if (!slice9) return "";
    // Looked up once here rather than once per section.
    if (!src) src = assetBitmap(assetID);
    const auto id = makePaintScale9Id(assetID, slice9, rect);
    if (!src) return id;

    const int32_t W = src->width();
    const int32_t H = src->height();
    // Missing slice entries read as 0. With only {4,4}, x2 becomes clamp(0, 4, W) = 4, which
    // leaves a middle column of width 0.
    const auto at = [&](std::size_t i) { return i < slice9->size() ? (*slice9)[i] : 0; };
    // Lines outside the image, or crossed ones, would give sections of negative size.
    const int32_t x1 = std::clamp(at(0), 0, W);
    const int32_t y1 = std::clamp(at(1), 0, H);
    const int32_t x2 = std::clamp(at(2), x1, W);
    const int32_t y2 = std::clamp(at(3), y1, H);

    // The rect map is created once and then overwritten on every call, so the map handed to
    // paintCompoundBitmap holds only this call's sections.
    if (!_staticRects) {
        _staticRects.emplace();
        for (const char* name : kSectionOrder) (*_staticRects)[name] = NxRect::get();
    }
    auto& rects = *_staticRects;
    rects["top.left"]->set(0, 0, x1, y1);
    rects["top"]->set(x1, 0, x2 - x1, y1);
    rects["top.right"]->set(x2, 0, W - x2, y1);
    rects["left"]->set(0, y1, x1, y2 - y1);
    rects["middle"]->set(x1, y1, x2 - x1, y2 - y1);
    rects["right"]->set(x2, y1, W - x2, y2 - y1);
    rects["bottom.left"]->set(0, y2, x1, H - y2);
    rects["bottom"]->set(x1, y2, x2 - x1, H - y2);
    rects["bottom.right"]->set(x2, y2, W - x2, H - y2);

    // Sub-keys are recorded only when the id is first seen. A later paint with the same id reuses
    // the entry and its count, and purgeSections later erases exactly these keys.
    if (!cacheCounter) cacheCounter.emplace();
    if (cacheCounter->find(id) == cacheCounter->end()) {
        CacheEntry entry;
        entry.subKeys.emplace();
        for (const char* name : kSectionOrder) entry.subKeys->push_back(sectionKey(assetID, *rects[name]));
        (*cacheCounter)[id] = std::move(entry);
    }
    paintCompoundBitmap(canvas, assetID, rects, rect, tile, smooth, src);
    return id;
}

void NxUI9SliceSprite::paintCompoundBitmap(aster::BitmapData& canvas, const std::string& assetID,
                                           const std::map<std::string, std::shared_ptr<NxRect>>& sectionData,
                                           NxRect& rect, int32_t tile, bool smooth,
                                           std::shared_ptr<aster::BitmapData> src) {
    // Truncates the caller's rect in place, so a width of 100.7 becomes RW = 100.
    truncate(rect);
    const double RW = rect.width;
    const double RH = rect.height;
    const auto section = [&](const char* name) -> NxRect* {
        const auto found = sectionData.find(name);
        return found == sectionData.end() || !found->second ? nullptr : found->second.get();
    };
    // A missing neighbour counts as an empty section.
    const auto widthOf = [&](const char* name) { return section(name) ? section(name)->width : 0.0; };
    const auto heightOf = [&](const char* name) { return section(name) ? section(name)->height : 0.0; };
    // Every section draws through the one _staticNxRect2 destination. No srcBmp is passed, so
    // paintBitmapSection uses src or else the asset lookup.
    const auto paint = [&](const char* name, double x, double y, double w, double h, int32_t bits) {
        auto* source = section(name);
        if (!source) return;
        _staticNxRect2.set(x, y, w, h);
        paintBitmapSection(canvas, assetID, *source, _staticNxRect2, nullptr, bits, smooth, src);
    };

    // Corners keep their source size. Edges span the gap between corners, so with RW = 100, a
    // top.left width of 4 and a top.right width of 5, "top" is drawn at x = 4 with width 91.
    if (auto* s = section("top.left")) paint("top.left", 0, 0, s->width, s->height, 0);
    if (auto* s = section("top.right")) paint("top.right", RW - s->width, 0, s->width, s->height, 0);
    if (auto* s = section("top"))
        paint("top", widthOf("top.left"), 0, RW - widthOf("top.left") - widthOf("top.right"), s->height,
              tile & TILE_HORIZONTAL);
    if (auto* s = section("bottom.left")) paint("bottom.left", 0, RH - s->height, s->width, s->height, 0);
    if (auto* s = section("bottom.right"))
        paint("bottom.right", RW - s->width, RH - s->height, s->width, s->height, 0);
    if (auto* s = section("bottom"))
        paint("bottom", widthOf("bottom.left"), RH - s->height,
              RW - widthOf("bottom.left") - widthOf("bottom.right"), s->height, tile & TILE_HORIZONTAL);
    if (auto* s = section("left"))
        paint("left", 0, heightOf("top.left"), s->width, RH - heightOf("top.left") - heightOf("bottom.left"),
              tile & TILE_VERTICAL);
    if (auto* s = section("right"))
        paint("right", RW - s->width, heightOf("top.right"), s->width,
              RH - heightOf("top.left") - heightOf("bottom.left"), tile & TILE_VERTICAL);
    // The middle fills the space between the edge sections and takes both tile bits. With RH = 50,
    // a top height of 4 and a bottom height of 5, it is 41 high.
    if (section("middle"))
        paint("middle", widthOf("left"), heightOf("top"), RW - widthOf("left") - widthOf("right"),
              RH - heightOf("top") - heightOf("bottom"), tile);
}

void NxUI9SliceSprite::paintBitmapSection(aster::BitmapData& canvas, const std::string& assetID,
                                          NxRect& srcRect, NxRect& destRect,
                                          std::shared_ptr<aster::BitmapData> srcBmp, int32_t tile,
                                          bool smooth, std::shared_ptr<aster::BitmapData> src) {
    // Source precedence: an explicit srcBmp first, then src, then the asset lookup.
    auto from = srcBmp ? srcBmp : src ? src : assetBitmap(assetID);
    truncate(srcRect);
    truncate(destRect);
    // Nothing to cut, or nothing to cut from: nothing is drawn (and no empty bitmap is made).
    if (!from || srcRect.width < 1 || srcRect.height < 1) return;

    std::shared_ptr<aster::BitmapData> section;
    std::optional<std::string> key;
    // With caching on, a cut section is found by its sectionKey. On a miss it is made and stored,
    // so sprites that cut the same region of the same asset share one bitmap.
    if (useSectionCache) {
        if (!sectionCache) sectionCache.emplace();
        key = sectionKey(assetID, srcRect);
        const auto found = sectionCache->find(*key);
        if (found != sectionCache->end()) section = found->second;
    }
    if (!section) {
        // Copies the source region into a new bitmap the size of srcRect, at its origin.
        // bitmapsCreated counts every fresh cut, whether or not it is cached.
        section = std::make_shared<aster::BitmapData>(static_cast<int>(srcRect.width),
                                                      static_cast<int>(srcRect.height), true, 0x00FFFFFF);
        _staticRect.setTo(srcRect.x, srcRect.y, srcRect.width, srcRect.height);
        section->copyPixels(*from, _staticRect, _staticPointZero);
        if (key) (*sectionCache)[*key] = section;
        ++bitmapsCreated;
    }
    // A zero-sized destination, such as a 0-wide middle when the corners fill the width, still
    // leaves the cut section in the cache but draws nothing.
    if (destRect.width > 0 && destRect.height > 0) {
        _staticRect2.setTo(destRect.x, destRect.y, destRect.width, destRect.height);
        bitmapFillRect(canvas, _staticRect2, *section, tile, smooth);
    }
}

// Renders into a scratch bitmap the size of the destination, then copies it onto the canvas at
// destRect.x and destRect.y. On each axis without its tile bit the section is scaled to fill; on a
// tiled axis it keeps its native size and is repeated.
void NxUI9SliceSprite::bitmapFillRect(aster::BitmapData& canvas, const aster::Rectangle& destRect,
                                      const aster::BitmapData& section, int32_t tile, bool smooth) {
    const int32_t scratchW = U::intPart(destRect.width);
    const int32_t scratchH = U::intPart(destRect.height);
    if (scratchW < 1 || scratchH < 1) return;
    aster::BitmapData scratch(scratchW, scratchH, true, 0);

    _staticMatrix.identity();
    // Cells of at least a pixel, so that tiling always advances.
    _staticRect.setTo(0, 0, std::max(1, section.width()), std::max(1, section.height()));
    if (!(tile & TILE_HORIZONTAL)) {
        _staticMatrix.scale(destRect.width / section.width(), 1);
        _staticRect.width = destRect.width;
    }
    if (!(tile & TILE_VERTICAL)) {
        _staticMatrix.scale(1, destRect.height / section.height());
        _staticRect.height = destRect.height;
    }
    // An exact size match skips the matrix draw and copies the pixels directly.
    if (section.width() == destRect.width && section.height() == destRect.height) {
        scratch.copyPixels(section, section.rect(), _staticPointZero);
    } else {
        scratch.draw(section, _staticMatrix, std::nullopt, aster::BlendMode::NORMAL, std::nullopt, smooth);
    }
    // Each copy doubles the run of whole cells, so a wide fill takes few copies; every pixel
    // still repeats the first cell.
    if (tile & TILE_HORIZONTAL) {
        const double cell = _staticRect.width;
        // Example: with a cell of 3 and a width of 20, the copies go to x = 3 (6 filled), x = 6
        // (12 filled) and x = 12 (24, clipped to 20). At x = 24 the loop stops after three copies.
        for (double x = cell; destRect.width > x; x *= 2) {
            _staticRect.width = x;
            _staticPoint.x = x;
            _staticPoint.y = 0;
            scratch.copyPixels(scratch, _staticRect, _staticPoint);
        }
        _staticRect.width = cell;
    }
    if (tile & TILE_VERTICAL) {
        // The vertical pass copies the full scratch width, so rows already tiled horizontally
        // repeat as wholes.
        _staticRect.width = scratch.width();
        for (double y = _staticRect.height; destRect.height > y; y *= 2) {
            _staticRect.height = y;
            _staticPoint.x = 0;
            _staticPoint.y = y;
            scratch.copyPixels(scratch, _staticRect, _staticPoint);
        }
    }
    _staticPoint.x = destRect.x;
    _staticPoint.y = destRect.y;
    canvas.copyPixels(scratch, scratch.rect(), _staticPoint);
    scratch.dispose();
}

// Decrements the id's count and purges its sections once the count is zero or below. Ids never
// registered, such as "", are ignored.
void NxUI9SliceSprite::noLongerUsingCachedID(const std::string& id) {
    if (!cacheCounter) return;
    const auto found = cacheCounter->find(id);
    if (found == cacheCounter->end()) return;
    found->second.useCount -= 1;
    if (found->second.useCount <= 0) purgeSections(id);
}

// Removes every section bitmap this id registered, then the entry itself. Because sections are
// keyed by region alone, a section that another id also uses is dropped too and is cut again on
// that id's next paint.
void NxUI9SliceSprite::purgeSections(const std::string& id) {
    if (!cacheCounter) return;
    const auto found = cacheCounter->find(id);
    if (found == cacheCounter->end()) return;
    if (sectionCache && found->second.subKeys) {
        for (const auto& key : *found->second.subKeys) sectionCache->erase(key);
    }
    found->second.subKeys.reset();
    cacheCounter->erase(found);
}

}  // namespace nova
