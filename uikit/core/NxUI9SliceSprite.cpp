/*
 * Builds and resizes a nine-slice sprite. create records the slices, tiling, smoothing and the
 * source (an asset key, a raw bitmap or an NxGraphic), then sizes the sprite. resize first looks
 * for a finished image in the graphics cache under graphicKey; on a miss it paints a new canvas
 * with paintScale9 and loads it under that key. The sprite holds one use count on its current
 * paint id, moves that count whenever the id changes, and gives it up in destroy.
 */
#include "uikit/core/NxUI9SliceSprite.hpp"

#include <variant>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/core/U.hpp"

namespace nova {

namespace {

/// An id of its own for a source that came without one: sources that share an id share their
/// painted images and sections, so two different bitmaps must never both be known as "".
std::string idForUnnamedSource() {
    // The counter only grows, so each call within the process yields a new id.
    static uint64_t counter = 0;
    return "__nxui9slice_source_" + std::to_string(++counter);
}

}  // namespace

std::shared_ptr<NxUI9SliceSprite> NxUI9SliceSprite::create(
    double X, double Y, std::optional<NxGraphicSource> Graphic, const aster::Rectangle& Rect,
    std::optional<std::vector<int32_t>> slice9, int32_t tile, bool smooth, const std::string& id,
    double ratio, std::shared_ptr<NxPoint> resizePoint, int32_t ratioAxis, bool sizeOnly, NxColor color) {
    std::shared_ptr<NxUI9SliceSprite> made(new NxUI9SliceSprite());
    made->initSprite(X, Y, std::nullopt);
    made->set_color(color);
    made->_slice9 = std::move(slice9);
    made->_tile = tile;
    made->_smooth = smooth;

    // Without a graphic, the DEFAULT_IMAGE asset key is used.
    if (!Graphic) Graphic = std::string(DEFAULT_IMAGE);
    if (const auto* key = std::get_if<std::string>(&*Graphic)) {
        made->_asset_id = *key;
        made->_raw_pixels = nullptr;
    } else if (const auto* bitmap = std::get_if<std::shared_ptr<aster::BitmapData>>(&*Graphic);
               bitmap && *bitmap) {
        made->_asset_id = id.empty() ? idForUnnamedSource() : id;
        made->_raw_pixels = *bitmap;
    } else if (const auto* graphic = std::get_if<std::shared_ptr<NxGraphic>>(&*Graphic);
               graphic && *graphic) {
        const auto& key = (*graphic)->key;
        made->_asset_id = key && !key->empty() ? *key : idForUnnamedSource();
        made->_raw_pixels = (*graphic)->bitmap;
    }

    made->set_resize_ratio(ratio);
    made->resize_ratio_axis = ratioAxis;
    if (resizePoint) made->set_resize_point(resizePoint);

    // sizeOnly sets the width and height through applyResize without painting. The pooled size
    // point is returned with put.
    if (sizeOnly) {
        const auto size =
            U::applyResize(made->resize_ratio, made->resize_ratio_axis, Rect.width, Rect.height);
        made->set_width(size->x);
        made->set_height(size->y);
        size->put();
    } else {
        made->resize(Rect.width, Rect.height);
    }
    return made;
}

const PropertyTable& NxUI9SliceSprite::properties() {
    static const auto table =
        PropertyTable::derive<NxUISprite>()
            .add("paintScale9_id", &NxUI9SliceSprite::paintScale9_id, &NxUI9SliceSprite::paintScale9_id)
            .add("_tile", &NxUI9SliceSprite::_tile, &NxUI9SliceSprite::_tile)
            .add("_smooth", &NxUI9SliceSprite::_smooth, &NxUI9SliceSprite::_smooth)
            .add("_asset_id", &NxUI9SliceSprite::_asset_id, &NxUI9SliceSprite::_asset_id);
    return table;
}

void NxUI9SliceSprite::destroy() {
    noLongerUsingCachedID(paintScale9_id);
    // A second destroy must not give up a count this sprite no longer holds.
    paintScale9_id.clear();
    NxUISprite::destroy();
}

// Key of the finished image: the asset id, slices, integer size, tile bits and smoothing, such as
// "btn_4,4,7,7_100x40_0_true". Any change to one of these selects a different cached image.
std::string NxUI9SliceSprite::graphicKey(int32_t width, int32_t height) const {
    std::string slices;
    if (_slice9) {
        for (std::size_t i = 0; i < _slice9->size(); ++i) {
            if (i > 0) slices += ',';
            slices += std::to_string((*_slice9)[i]);
        }
    }
    return _asset_id + "_" + slices + "_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
           std::to_string(_tile) + "_" + (_smooth ? "true" : "false");
}

void NxUI9SliceSprite::resize(double w, double h) {
    // Sizes below one whole pixel are raised to 1 before the ratio is applied.
    if (U::intPart(w) < 1) w = 1;
    if (U::intPart(h) < 1) h = 1;
    const double oldWidth = get_width();
    const double oldHeight = get_height();

    const auto size = U::applyResize(resize_ratio, resize_ratio_axis, w, h);
    const double fw = size->x;
    const double fh = size->y;
    size->put();
    const int32_t tw = U::intPart(fw);
    const int32_t th = U::intPart(fh);

    // Without slices, {4,4,7,7} is used, so keys and painting always have slices.
    if (!_slice9) _slice9 = std::vector<int32_t>{4, 4, 7, 7};
    const auto key = graphicKey(tw, th);

    // Cache hit: the stored image is reused with no painting and no change to any use count.
    if (NxG::bitmap && NxG::bitmap->_cache.count(key) > 0 && NxG::bitmap->_cache.at(key)) {
        loadGraphic(key, false, tw, th);
    } else {
        const auto canvas = std::make_shared<aster::BitmapData>(tw, th, true, 0xFFFFFFFF);
        _staticNxRect.set(0, 0, fw, fh);
        const auto newId = makePaintScale9Id(_asset_id, _slice9, _staticNxRect);
        // The new id's count goes up before the old id's count goes down. If the old count then
        // reaches zero, only the old id's sections are purged.
        if (newId != paintScale9_id) {
            const auto oldId = paintScale9_id;
            paintScale9_id =
                paintScale9(*canvas, _asset_id, _slice9, _staticNxRect, _tile, _smooth, _raw_pixels);
            if (cacheCounter) {
                const auto entry = cacheCounter->find(paintScale9_id);
                if (entry != cacheCounter->end()) entry->second.useCount += 1;
            }
            noLongerUsingCachedID(oldId);
        } else {
            // The same paint id but no image under the key (the cache was cleared, or only the
            // tiling or smoothing changed): paint anew, holding no further count.
            paintScale9(*canvas, _asset_id, _slice9, _staticNxRect, _tile, _smooth, _raw_pixels);
        }
        loadGraphic(canvas, false, canvas->width(), canvas->height(), false, key);
    }

    const double dW = get_width() - oldWidth;
    const double dH = get_height() - oldHeight;
    // Keeps the anchor point fixed: if the width grows by 20 with resize_point.x at 0.5, x moves
    // left by 10.
    if (resize_point) {
        set_x(x - dW * resize_point->x);
        set_y(y - dH * resize_point->y);
    }
}

}  // namespace nova
