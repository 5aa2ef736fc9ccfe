// The layout builder's picture elements: sprites, boxes, 9-slice panels and tile tests, and
// the image-variant rules the button and bar loaders share with them.

#include <algorithm>
#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/Error.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUISprite.hpp"
#include "uikit/core/NxUITileTest.hpp"
#include "uikit/core/U.hpp"

namespace nova {

using aster::StringTools;
using aster::XmlNode;

namespace {

/// Minimums first, then maximums, each truncated.
void clampSize(int32_t& w, int32_t& h, const std::optional<NxUI::SizeLimits>& limits) {
    // With no limits the size is unchanged. On each axis the minimum is tested before the maximum.
    // A -1 meaning "no size given" is raised to min_width or min_height when either exceeds it, so
    // limits can turn an unset side into a set one.
    if (!limits) return;
    if (limits->min_width > w) {
        w = U::intPart(limits->min_width);
    } else if (limits->max_width < w) {
        w = U::intPart(limits->max_width);
    }
    if (limits->min_height > h) {
        h = U::intPart(limits->min_height);
    } else if (limits->max_height < h) {
        h = U::intPart(limits->max_height);
    }
}

/// An image of some pixels, or none.
std::shared_ptr<aster::BitmapData> sizedImage(const std::string& path) {
    auto image = U::getBmp(path);
    // A zero-width or zero-height image counts as no image, so callers never divide by an empty
    // size.
    return image && image->width() > 0 && image->height() > 0 ? image : nullptr;
}

/// A bitmap size the platform refuses fails the element as any other bad value of a layout does.
template <class Build>
NxUI::WidgetPtr refusingOversize(Build build) {
    try {
        return build();
    } catch (const aster::Error& e) {
        // Only the message is carried over. Exceptions of any other type pass through unchanged.
        throw NxError(e.what());
    }
}

}  // namespace

int32_t NxUI::loadTile(const XmlNode& data) {
    const auto word = U::xml_word(data, "tile", {"h", "horizontal", "v", "vertical", "all", "both", "hv", "true", "vh", "none", "false"},
                                  "tile mode", "none is used");
    if (word == "h" || word == "horizontal") return NxUI9SliceSprite::TILE_HORIZONTAL;
    if (word == "v" || word == "vertical") return NxUI9SliceSprite::TILE_VERTICAL;
    if (word == "all" || word == "both" || word == "hv" || word == "true" || word == "vh")
        return NxUI9SliceSprite::TILE_BOTH;
    // The words "none" and "false", and any word xml_word does not accept, all give 0, which means
    // no tiling.
    return 0;
}

bool NxUI::loadSmooth(const XmlNode& data, bool defaultValue) {
    // When get reports smooth as empty, antialias is read instead. Otherwise smooth itself is
    // read, and both fall back to the same default.
    if (data.get("smooth") == "") return U::xml_bool(data, "antialias", defaultValue);
    return U::xml_bool(data, "smooth", defaultValue);
}

// Only logs, and never stops the load. An empty attribute is not checked. A picture counts as
// found if it exists as an image asset or has a non-null entry in the bitmap cache under its gfx
// path.
void NxUI::checkPicture(const XmlNode& element, const std::string& att) {
    const auto text = U::xml_str(element, att);
    if (text.empty()) return;
    const auto path = U::gfx(text);
    if (aster::Assets::exists(path, aster::AssetType::IMAGE)) return;
    if (NxG::bitmap) {
        const auto found = NxG::bitmap->_cache.find(path);
        if (found != NxG::bitmap->_cache.end() && found->second) return;
    }
    // The element still gets its stand-in; the log says which picture to add or respell.
    U::logAt(element, "no picture \"" + text + "\" for " + att + " on <" + element.name() + ">", "picture:" + att);
}

// Chooses the first <scaleNode> child that gives no screen_ratio, or whose ratio is within
// tolerance (default 0.1) of the screen's. From it, builds a copy of the att picture at the asked
// size and returns its key, registered through addToScaledAssets. With no match, no usable size or
// no image, it returns the plain gfx path instead, or an empty string when att is absent or empty.
std::string NxUI::loadScaledSrc(const XmlNode& data, const std::string& att, const std::string& scaleNode,
                                int32_t tilesWide, int32_t tilesTall) {
    checkPicture(data, att);
    const auto text = U::xml_str(data, att);
    const auto fallback = [&]() -> std::string { return data.has(att) && !text.empty() ? U::gfx(text) : ""; };

    XmlNode match;
    const double screenRatio = static_cast<double>(NxG::width) / static_cast<double>(NxG::height);
    for (const auto& child : data.elements(scaleNode)) {
        const double ratio = U::xml_f(child, "screen_ratio", -1);
        const double tolerance = U::xml_f(child, "tolerance", 0.1);
        // A missing ratio reads as -1 and matches any screen, while 0 matches none. For example, a
        // 1280 x 720 screen gives about 1.778, so screen_ratio 1.7 matches with the default
        // tolerance.
        if (ratio < 0 || (ratio > 0 && std::abs(ratio - screenRatio) <= tolerance)) {
            match = child;
            break;
        }
    }
    if (!match) return fallback();

    // The suffix changes only the picture that is loaded. Sizes are still measured on the plain,
    // unsuffixed image.
    const auto suffixed = text + U::xml_str(match, "suffix");
    const bool smooth = loadSmooth(match, true);
    const double toHeight = _loadHeight(match, -1, "to_height");
    double sx = -1;
    double sy = -1;
    bool perAxis = true;
    // to_height takes precedence, then scale, then value, then scale_x and scale_y. For example,
    // to_height 360 on a 720-high image gives 0.5 on both axes. If the image cannot be read,
    // to_height is dropped and scale_x and scale_y are read instead.
    if (toHeight != -1) {
        if (const auto plain = sizedImage(U::gfx(text))) {
            sx = sy = toHeight / plain->height();
            perAxis = false;
        }
    } else {
        double s = _loadScale(match, -1);
        if (s == -1) s = _loadScale(match, -1, "value");
        if (s != -1) {
            sx = sy = s;
            perAxis = false;
        }
    }
    if (perAxis) {
        sx = _loadScaleX(match, -1);
        sy = _loadScaleY(match, -1);
    }

    double w = _loadWidth(match, -1);
    double h = _loadHeight(match, -1);
    // Scales apply only when both are positive. Explicit sizes are scaled too, so width 100,
    // height 50 and scale 2 give 200 x 100. A missing side takes the image's own size before
    // scaling.
    if (sx > 0 && sy > 0) {
        if (w == -1 || h == -1) {
            // Without the image there is no size to scale.
            const auto plain = sizedImage(U::gfx(text));
            if (!plain) return fallback();
            w = plain->width();
            h = plain->height();
        }
        w *= sx;
        h *= sy;
    }
    if (w == 0 || h == 0) return fallback();

    std::string key;
    // For a tileset, each source tile is the sheet divided by the tile counts. For example, a 256
    // x 128 sheet with 4 x 2 tiles gives 64 x 64 tiles, and the target height is divided by
    // tilesTall.
    if (tilesWide <= 1 && tilesTall <= 1) {
        key = U::loadScaledImage(suffixed, w, h, smooth).value_or("");
    } else {
        const auto sheet = sizedImage(U::gfx(text));
        if (!sheet) return fallback();
        key = U::scaleAndStoreTileset(U::gfx(suffixed), sy,
                                      U::intPart(sheet->width() / static_cast<double>(tilesWide)),
                                      U::intPart(sheet->height() / static_cast<double>(tilesTall)),
                                      U::intPart(w), U::intPart(h / tilesTall), smooth);
    }
    // An empty key is returned without being registered.
    if (key.empty()) return key;
    addToScaledAssets(key);
    return key;
}

// Moves the slice9 grid from the plain image's coordinates to the scaled image's, editing the
// caller's grid in place and returning it. The grid is left unchanged when the keys match, an
// image is missing or empty, or both ratios are within 0.001 of 1.
std::optional<std::vector<int32_t>> NxUI::load9SliceSprite_scaleSub(
    const XmlNode& data, std::optional<std::vector<int32_t>>& slice9, const std::string& scaledKey,
    const std::string& att) {
    const auto text = U::xml_str(data, att);
    const std::string plainKey = data.has(att) && !text.empty() ? U::gfx(text) : "";
    if (plainKey == scaledKey) return slice9;

    std::shared_ptr<aster::BitmapData> scaled;
    if (NxG::bitmap) {
        const auto found = NxG::bitmap->_cache.find(scaledKey);
        if (found != NxG::bitmap->_cache.end() && found->second) scaled = found->second->bitmap;
    }
    // The scaled key is looked up in the bitmap cache first and in the assets after that.
    if (!scaled) scaled = aster::Assets::getBitmapData(scaledKey);
    const auto plain = aster::Assets::getBitmapData(plainKey, false);
    // Without both images, or with an empty one, there is no ratio to scale by.
    if (!scaled || !plain || plain->width() < 1 || plain->height() < 1) return slice9;

    const double rx = static_cast<double>(scaled->width()) / plain->width();
    const double ry = static_cast<double>(scaled->height()) / plain->height();
    if (std::abs(1 - rx) <= 0.001 && std::abs(1 - ry) <= 0.001) return slice9;
    if (slice9) {
        auto& grid = *slice9;
        // A grid with fewer than four values is padded with zeros first.
        if (grid.size() < 4) grid.resize(4, 0);
        // The near edges scale directly. The far edges keep their scaled distance from the right
        // and bottom. For example, a plain 100 x 60 image scaled to 200 x 120 turns [10, 10, 90,
        // 50] into [20, 20, 180, 100].
        grid[0] = U::intPart(grid[0] * rx);
        grid[1] = U::intPart(grid[1] * ry);
        grid[2] = U::intPart(scaled->width() - U::intPart((plain->width() - grid[2]) * rx));
        grid[3] = U::intPart(scaled->height() - U::intPart((plain->height() - grid[3]) * ry));
    }
    return slice9;
}

// Has three cases. With no source it builds a plain-colour graphic. With a source but no size it
// loads the key from loadScaledSrc as it is. With any size it reloads the raw src text at that
// size, filling a missing side from the resize ratio.
NxUI::WidgetPtr NxUI::_loadSprite(const XmlNode& data) {
    return refusingOversize([&]() -> WidgetPtr {
        const auto src = loadScaledSrc(data, "src", "scale");
        const auto limits = calcMaxMinSize(data);
        const auto ratioAxis = getResizeRatio(data, -1);
        const double ratio = ratioAxis->x;
        auto axis = U::intPart(ratioAxis->y);
        ratioAxis->put();
        const auto point = _loadCompass(data, "resize_point");
        int32_t W = U::intPart(_loadWidth(data, -1));
        int32_t H = U::intPart(_loadHeight(data, -1));
        clampSize(W, H, limits);

        std::shared_ptr<NxUISprite> sprite;
        if (src.empty()) {
            // With no color attribute the colour is 0.
            const NxColor color = *U::xml_color(data, "color", NxColor(0));
            sprite = NxUISprite::create(0, 0);
            // A sprite given no size at all is a single pixel rather than an image of no pixels.
            sprite->makeGraphic(std::max(1, W), std::max(1, H), color);
        } else if (W == -1 && H == -1) {
            sprite = NxUISprite::create(0, 0, src);
        } else {
            if (ratio != -1 && (W == -1 || H == -1)) {
                // With no axis given, the missing side decides: a missing width is derived from
                // the height. For example, ratio 2 and H 50 give W 100, while W 80 on axis 1 gives
                // H 40.
                if (axis == -1) axis = W == -1 ? 0 : 1;
                // The ratio is width over height on either axis.
                if (axis == 0) {
                    W = U::intPart(H * ratio);
                } else if (axis == 1) {
                    H = U::intPart(W * (1 / ratio));
                }
            }
            const bool smooth = loadSmooth(data, true);
            const auto key = U::loadScaledImage(U::xml_str(data, "src"), W, H, smooth);
            // If the scaled image cannot be made, the sprite is created with no graphic.
            sprite = key ? NxUISprite::create(0, 0, *key) : NxUISprite::create(0, 0);
        }
        sprite->set_resize_point(point);
        point->put();
        sprite->set_resize_ratio(ratio);
        sprite->resize_ratio_axis = axis;
        return sprite;
    });
}

// Draws a rectangle outline: a W x H bitmap filled with the colour, with the inside, thickness
// pixels in from every edge, cleared to transparent. The thickness defaults to 1. Bitmaps are
// cached under a key made of size, colour and thickness, so equal boxes share one graphic.
NxUI::WidgetPtr NxUI::_loadBox(const XmlNode& data) {
    return refusingOversize([&]() -> WidgetPtr {
        const int32_t thickness = U::intPart(_loadWidth(data, 1, "thickness"));
        const auto limits = calcMaxMinSize(data);
        int32_t W = U::intPart(_loadWidth(data));
        int32_t H = U::intPart(_loadHeight(data));
        clampSize(W, H, limits);
        // Every bitmap made here has a pixel at least.
        W = std::max(1, W);
        H = std::max(1, H);

        // An empty color attribute gives colour 0. Otherwise xml_color is read, with opaque black
        // as the default.
        const NxColor color = data.get("color") == "" ? NxColor(0) : *U::xml_color(data, "color", NxColor(0xFF000000u));

        auto sprite = NxUISprite::create(0, 0);
        const auto key = std::to_string(W) + "x" + std::to_string(H) + ":" +
                         std::to_string(static_cast<int32_t>(color.value)) + ":" + std::to_string(thickness);
        if (!NxG::bitmap->_cache.count(key) || !NxG::bitmap->_cache.at(key)) {
            sprite->makeGraphic(W, H, color, false, key);
            // The sums are done in 64 bits so that twice the thickness cannot overflow. When no
            // inside is left, the box stays solid: for example, 4 x 4 with thickness 2 gives 0 x
            // 0.
            const int64_t innerW = int64_t{W} - 2 * int64_t{thickness};
            const int64_t innerH = int64_t{H} - 2 * int64_t{thickness};
            if (const auto pixels = sprite->get_pixels();
                pixels && thickness >= 0 && innerW > 0 && innerH > 0)
                pixels->fillRect(aster::Rectangle(thickness, thickness, innerW, innerH), 0x00000000);
        } else {
            sprite->loadGraphic(key);
        }
        return sprite;
    });
}

// Resolves the source first. When <scale_src> children exist, the scaled variant replaces the
// plain path, and the plain path is queued for cleanup. A zero width or height returns null
// instead of a widget. With a scaled source, the slice9 grid is remapped onto the scaled image and
// the cached bitmap becomes the graphic.
NxUI::WidgetPtr NxUI::_load9SliceSprite(const XmlNode& data, const std::string& loadCode) {
    return refusingOversize([&]() -> WidgetPtr {
        const auto ratioAxis = getResizeRatio(data, 1);
        const double ratio = ratioAxis->x;
        const int32_t axis = U::intPart(ratioAxis->y);
        ratioAxis->put();
        const auto color = _loadColor(data, "color", 0xFFFFFFFF);
        const auto point = _loadCompass(data, "resize_point");
        const auto limits = calcMaxMinSize(data);

        std::string src;
        checkPicture(data, "src");
        if (const auto text = U::xml_str(data, "src"); !text.empty()) src = U::gfx(text);
        const bool scaledSource = !data.firstElement("scale_src").empty();
        if (scaledSource) {
            const auto scaled = loadScaledSrc(data, "src", "scale_src");
            if (scaled != src) {
                if (!src.empty()) addToCleanup(src);
                src = scaled;
            }
        }
        // A tab menu with no source falls back to a built-in chrome image.
        if (src.empty() && loadCode == "tab_menu") src = "nova/nova-ui/img/chrome_flat.png";

        int32_t W = U::intPart(_loadWidth(data));
        int32_t H = U::intPart(_loadHeight(data));
        clampSize(W, H, limits);
        if (W == 0 || H == 0) {
            point->put();
            return nullptr;
        }

        const aster::Rectangle rect(0, 0, W, H);
        std::optional<std::string> sliceText;
        if (data.has("slice9")) sliceText = U::xml_str(data, "slice9");
        // The grid text is passed only when slice9 is present on the element.
        auto slice9 = NxStringUtil::toIntArray(sliceText);

        std::optional<NxGraphicSource> graphic;
        if (!src.empty()) graphic = src;
        if (scaledSource) {
            slice9 = load9SliceSprite_scaleSub(data, slice9, src);
            // The scaled copy lives in the graphics cache; the plain image (a copy of scale 1)
            // stays an asset path.
            if (NxG::bitmap) {
                const auto found = NxG::bitmap->_cache.find(src);
                if (found != NxG::bitmap->_cache.end() && found->second) graphic = found->second;
            }
        }
        const bool smooth = U::xml_bool(data, "smooth", false);
        const int32_t tile = loadTile(data);

        auto sprite = NxUI9SliceSprite::create(0, 0, graphic, rect, slice9, tile, smooth,
                                               scaledSource ? src : "", ratio, point, axis, false, color);
        point->put();
        return sprite;
    });
}

// Builds square checker tiles. The side is the largest that fits across by down tiles in W x H,
// after minimums raise W and H and maximums cap the whole grid, with a floor of 2. For example,
// 300 x 200 with 4 x 2 tiles gives 75, and max_width 200 lowers that to 50.
NxUI::WidgetPtr NxUI::_loadTileTest(const XmlNode& data) {
    return refusingOversize([&]() -> WidgetPtr {
        // Fewer than one tile would divide by zero.
        const int32_t across = std::max(1, U::xml_i(data, "tiles_w", 2));
        const int32_t down = std::max(1, U::xml_i(data, "tiles_h", 2));
        double W = _loadWidth(data);
        double H = _loadHeight(data);
        const auto limits = calcMaxMinSize(data);
        if (limits) {
            if (limits->min_width > W) W = limits->min_width;
            if (limits->min_height > H) H = limits->min_height;
        }
        int32_t size = std::min(U::intPart(W / across), U::intPart(H / down));
        if (limits) {
            const int32_t sizeW = static_cast<double>(size) * across > limits->max_width
                                      ? U::intPart(limits->max_width / across)
                                      : size;
            const int32_t sizeH = static_cast<double>(size) * down > limits->max_height
                                      ? U::intPart(limits->max_height / down)
                                      : size;
            size = std::min(sizeW, sizeH);
        }
        if (size < 2) size = 2;

        const auto color1 = U::xml_colorOrClear(data, "color1", NxColor(0xFF808080u));
        const auto color2 = U::xml_colorOrClear(data, "color2", NxColor(0xFFC4C4C4u));
        auto tiles = NxUITileTest::create(0, 0, size, size, across, down, color1, color2,
                                          U::xml_bool(data, "floor_to_even", false));
        // Set after create, with a default of -1.
        tiles->baseTileSize = U::xml_i(data, "base_tile_size", -1);
        return tiles;
    });
}

}  // namespace nova
