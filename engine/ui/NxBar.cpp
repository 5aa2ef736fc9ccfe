/*
 * Implements a bar whose value is kept inside [min, max] and drawn as an empty image with a filled
 * part over it. In blit mode the bar owns a pixel buffer: the empty image is copied in whole, then
 * the filled image's rectangle, sized by value and divisions and placed by fill direction, is
 * copied on top. In tile mode the empty image is the sprite's frames and the filled part is a
 * front frame clipped to that rectangle and drawn in draw. Images come from colours, gradients or
 * graphic sources; with a parent set, update pulls the value from its named property.
 */
#include "engine/ui/NxBar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/LabelValuePair.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxGradient.hpp"
#include "engine/foundation/NxMath.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "engine/foundation/PropertyObject.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {

namespace {

constexpr const char* kRangeError = "NxBar: max cannot be less than or equal to min";

/// Truncation toward zero; a length that is not a number (no range yet, no divisions) is 0
/// rather than an undefined conversion.
int32_t truncated(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double kLimit = std::numeric_limits<int32_t>::max();
    // Clamped to plus or minus INT32_MAX before the cast, so huge lengths saturate instead of
    // overflowing.
    return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}

std::shared_ptr<LabelValuePair> pair(const char* label, double value) {
    // Entries come from the shared pool and are handed to getDebugString by toString.
    auto entry = LabelValuePair::_pool().get();
    entry->label = label;
    entry->value = value;
    return entry;
}

// Prefix for cache keys, so an empty and a filled image of the same size and colour get separate
// keys.
const char* prefixOf(bool empty) { return empty ? "empty: " : "filled: "; }

}  // namespace

std::shared_ptr<NxBar> NxBar::create(double X, double Y, NxBarFillDirection Direction, int32_t Width, int32_t Height,
                                     const std::shared_ptr<PropertyObject>& ParentRef, const std::string& Variable,
                                     double Min, double Max, bool ShowBorder) {
    std::shared_ptr<NxBar> bar(new NxBar());
    bar->initBar(X, Y, Direction, Width, Height, ParentRef, Variable, Min, Max, ShowBorder);
    return bar;
}

void NxBar::initBar(double X, double Y, NxBarFillDirection Direction, int32_t Width, int32_t Height,
                    const std::shared_ptr<PropertyObject>& ParentRef, const std::string& Variable, double Min,
                    double Max, bool ShowBorder) {
    // Set before any image is made: updateFilledBar reads numDivisions, and setRange divides by
    // _maxPercent.
    _maxPercent = 100;
    numDivisions = 100;
    killOnEmpty = false;
    fixedPosition = true;
    initSprite(X, Y, std::nullopt);
    barWidth = Width;
    barHeight = Height;
    _filledBarPoint = aster::Point(0, 0);
    _filledBarRect = aster::Rectangle(0, 0, 0, 0);
    // Blit mode needs the offset, the empty rectangle and its own pixel buffer before the images
    // are made; tile mode needs the clip rectangle for the front frame.
    if (NxG::renderBlit) {
        _zeroOffset = aster::Point();
        _emptyBarRect = aster::Rectangle();
        makeOwnPixels();
    } else {
        _filledNxRect = NxRect::get(0, 0, 0, 0);
    }
    // Without a parent, update leaves the value alone and it changes only through set_value.
    if (ParentRef) {
        parent = ParentRef;
        parentVariable = Variable;
    }
    // The direction is set before the images so updateFilledBar already knows the axis.
    set_fillDirection(Direction);
    createColoredEmptyBar(0xFF005100, ShowBorder, 0xFFFFFFFF);
    createColoredFilledBar(0xFF00F400, ShowBorder, 0xFFFFFFFF);
    // Last, because it fixes min, max and the pixel scale and clamps the value, which redraws both
    // parts.
    setRange(Min, Max);
}

// weak_from_this yields null for a bar not owned by a shared_ptr; create makes every bar it
// returns owned.
std::shared_ptr<NxBar> NxBar::selfBar() { return std::static_pointer_cast<NxBar>(weak_from_this().lock()); }

// A transparent buffer the size of the bar that the empty and filled images are copied into.
void NxBar::makeOwnPixels() { makeGraphic(barWidth, barHeight, 0x00000000, true); }

// --- range and value ---

void NxBar::setRange(double Min, double Max) {
    // Written as !(Min < Max) so NaN bounds are rejected too.
    if (!(Min < Max)) throw NxError(kRangeError);
    range = Max - Min;
    min = Min;
    // pct is the value span of one percent: Min 0, Max 200 gives 2.
    pct = range / _maxPercent;
    max = Max;
    // Pixels per percent along the fill axis: a 200 pixel wide horizontal bar gives 2.
    pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
    // A value never set (NaN) starts at min; otherwise the current value is kept and clamped into
    // the new range.
    set_value(std::isnan(value) ? min : std::clamp(value, min, max));
}

double NxBar::set_value(double Value) {
    // A value that is not a number (a text property, say) would leave the range: the minimum.
    value = std::isnan(Value) ? min : std::clamp(Value, min, max);
    if (value == min && emptyCallback) {
        // Each callback is copied before it runs, so one that replaces or clears itself is not
        // destroyed mid-call.
        const Callback keep = emptyCallback;
        keep();
    }
    if (value == max && filledCallback) {
        const Callback keep = filledCallback;
        keep();
    }
    // Killing comes after both callbacks, and both parts are still redrawn afterwards.
    if (value == min && killOnEmpty) kill();
    updateEmptyBar();
    updateFilledBar();
    // Returns the argument as given, not the clamped value.
    return Value;
}

int32_t NxBar::get_percent() const {
    if (value > max) return _maxPercent;
    // Floor of the share of the range: value 37.5 in [0, 50] gives 75; a non-finite result gives
    // 0.
    return truncated(std::floor((value - min) / range * _maxPercent));
}

NxBarFillDirection NxBar::set_fillDirection(NxBarFillDirection Direction) {
    fillDirection = Direction;
    // The axis is cached for setRange, updateFilledBar and createImageFilledBar.
    _fillHorizontal = isHorizontal(Direction);
    return fillDirection;
}

// --- drawing the parts ---

void NxBar::updateBar() {
    updateEmptyBar();
    updateFilledBar();
}

void NxBar::updateEmptyBar() {
    // Only blit mode copies; in tile mode the empty image is the sprite's own frames.
    if (!NxG::renderBlit || !_emptyBar || !_emptyBarRect) return;
    const auto pixels = get_pixels();
    if (!pixels) return;
    // The whole empty image is copied at (0, 0), covering the previous filled part before
    // updateFilledBar draws the new one.
    pixels->copyPixels(*_emptyBar, *_emptyBarRect, *_zeroOffset);
    dirty = true;
}

void NxBar::updateFilledBar() {
    // Only width and height are reset here; x, y and the point are written by the direction cases
    // below.
    _filledBarRect.width = barWidth;
    _filledBarRect.height = barHeight;

    const double fraction = (value - min) / range;
    const double percent = fraction * _maxPercent;
    const double maxScale = _fillHorizontal ? barWidth : barHeight;
    const double step = maxScale / numDivisions;
    // Snaps the filled length to whole divisions: 150 pixels with 100 divisions gives step 1.5,
    // and fraction 0.37 gives 55.5 / 1.5 = 37 steps, 37 * 1.5 = 55.5, rounded to 56.
    const int32_t interval = truncated(std::floor(truncated(maxScale * fraction / step) * step + 0.5));

    if (_fillHorizontal) {
        _filledBarRect.width = interval;
    } else {
        _filledBarRect.height = interval;
    }

    // At 0 percent nothing is placed or copied, so in blit mode only the empty image shows.
    if (percent > 0) {
        auto& rect = _filledBarRect;
        auto& point = _filledBarPoint;
        switch (fillDirection) {
            // These grow from the top-left, leaving the rectangle and point where they are.
            case NxBarFillDirection::LEFT_TO_RIGHT:
            case NxBarFillDirection::TOP_TO_BOTTOM:
                break;
            case NxBarFillDirection::RIGHT_TO_LEFT:
                // Set against the right edge: 56 filled on a 150 bar starts at x = 94.
                rect.x = barWidth - rect.width;
                point.x = barWidth - rect.width;
                break;
            case NxBarFillDirection::BOTTOM_TO_TOP:
                rect.y = barHeight - rect.height;
                point.y = barHeight - rect.height;
                break;
            case NxBarFillDirection::HORIZONTAL_INSIDE_OUT:
                // Centred: 56 filled on 150 gives x = 75 - 28 = 47.
                rect.x = truncated(barWidth / 2.0 - rect.width / 2);
                point.x = rect.x;
                break;
            case NxBarFillDirection::HORIZONTAL_OUTSIDE_IN:
                // The complement is drawn: with 56 filled on 150 the copied width is 94, placed at
                // x = 28.
                rect.width = truncated(maxScale - interval);
                point.x = truncated((barWidth - rect.width) / 2);
                break;
            case NxBarFillDirection::VERTICAL_INSIDE_OUT:
                rect.y = truncated(barHeight / 2.0 - rect.height / 2);
                point.y = rect.y;
                break;
            case NxBarFillDirection::VERTICAL_OUTSIDE_IN:
                rect.height = truncated(maxScale - interval);
                point.y = truncated((barHeight - rect.height) / 2);
                break;
        }

        // The filled rectangle is copied over the empty copy that set_value and updateBar make
        // just before.
        if (NxG::renderBlit) {
            const auto pixels = get_pixels();
            if (pixels && _filledBar) pixels->copyPixels(*_filledBar, rect, point, nullptr, std::nullopt, true);
        } else if (frontFrames && _filledNxRect) {
            // Tile mode rounds the rectangle to whole pixels and clips the whole front image to
            // it, reusing _frontFrame.
            _filledNxRect->x = std::floor(rect.x + 0.5);
            _filledNxRect->y = std::floor(rect.y + 0.5);
            _filledNxRect->width = std::floor(rect.width + 0.5);
            _filledNxRect->height = std::floor(rect.height + 0.5);
            const auto whole = frontFrames->get_frame();
            // Below one percent no new clip is made, so the previous _frontFrame stays.
            if (truncated(percent) > 0 && whole) _frontFrame = whole->clipTo(_filledNxRect, _frontFrame);
        }
    }

    if (NxG::renderBlit) dirty = true;
}

void NxBar::draw() {
    // The base sprite draws the empty image; in tile mode the filled part is then drawn on top
    // from _frontFrame.
    NxSprite::draw();
    if (!NxG::renderTile) return;
    // No front frame (an empty collection was given): there is no filled part to draw.
    if (alpha == 0 || get_percent() <= 0 || !_frontFrame || _frontFrame->type == NxFrame::kEmpty) return;

    const auto cameras = get_cameras();
    if (!cameras) return;
    for (const auto& camera : *cameras) {
        if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
        // Placed like the sprite: screen position minus offset, scaled and rotated about the
        // origin, then moved to the position, floored when pixel-perfect.
        getScreenPosition(_point, camera);
        _point->set(_point->x - offset->x, _point->y - offset->y);
        _frontFrame->prepareMatrix(_matrix, 0, flipX, flipY);
        _matrix.translate(-origin->x, -origin->y);
        _matrix.scale(scale->x, scale->y);
        // angle is in degrees; the matrix takes radians.
        if (angle != 0) _matrix.rotate(angle * std::numbers::pi / 180);
        _point->set(_point->x + origin->x, _point->y + origin->y);
        if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->x), std::floor(_point->y));
        _matrix.translate(_point->x, _point->y);
        // No bitmap is passed: the front frame carries the image.
        camera->drawPixels(_frontFrame, nullptr, _matrix, colorTransform, blend, antialiasing, shader);
    }
}

std::shared_ptr<aster::BitmapData> NxBar::set_pixels(const std::shared_ptr<aster::BitmapData>& Pixels) {
    // In tile mode the pixels are not replaced and the argument is returned unused.
    if (NxG::renderTile) return Pixels;
    return NxSprite::set_pixels(Pixels);
}

// Blit mode keeps no front frames and reports null.
std::shared_ptr<NxImageFrame> NxBar::get_frontFrames() const { return NxG::renderTile ? frontFrames : nullptr; }

std::shared_ptr<NxImageFrame> NxBar::set_frontFrames(const std::shared_ptr<NxImageFrame>& Value) {
    if (NxG::renderTile) {
        frontFrames = Value;
        const auto whole = Value ? Value->get_frame() : nullptr;
        // _frontFrame is made from the whole frame here; updateFilledBar later clips the whole
        // frame into it.
        _frontFrame = whole ? whole->copyTo(_frontFrame) : nullptr;
    } else if (Value) {
        const auto whole = Value->get_frame();
        // Blit mode keeps no front frames: the frame is painted into a graphic source and becomes
        // the filled image.
        if (whole) createImageFilledBar(NxGraphicSource(whole->paint()));
    }
    return Value;
}

// --- bar images ---

std::shared_ptr<NxGraphic> NxBar::cached(const std::string& key,
                                         const std::function<std::shared_ptr<aster::BitmapData>()>& make) {
    // make() is called only when nothing non-null is cached under key, so bars with the same key
    // share one graphic.
    const auto found = NxG::bitmap->_cache.find(key);
    if (found != NxG::bitmap->_cache.end() && found->second) return found->second;
    return NxG::bitmap->add(make(), false, key);
}

std::shared_ptr<aster::BitmapData> NxBar::solidBitmap(NxColor color, bool showBorder, NxColor border) const {
    // With a border the bitmap starts in the border colour and a 1 pixel inset gets the bar
    // colour: 100 x 10 leaves an inner 98 x 8.
    auto bitmap = std::make_shared<aster::BitmapData>(barWidth, barHeight, true, showBorder ? border : color);
    if (showBorder) bitmap->fillRect(aster::Rectangle(1, 1, barWidth - 2, barHeight - 2), color);
    return bitmap;
}

void NxBar::useImage(Part part, const std::shared_ptr<aster::BitmapData>& image, const std::optional<std::string>& key) {
    const bool empty = part == Part::EMPTY;
    if (NxG::renderTile) {
        // In tile mode an image is used only through the cache; without a key nothing changes.
        const auto graphic = key ? cached(*key, [&] { return image; }) : nullptr;
        if (!graphic) return;
        if (empty) {
            set_frames(graphic->get_imageFrame());
        } else {
            set_frontFrames(graphic->get_imageFrame());
        }
        return;
    }
    if (empty) {
        // The previous image is disposed before it is replaced, and the rectangle covers the whole
        // bar.
        _emptyBar = NxDestroyUtil::dispose(_emptyBar);
        _emptyBar = image;
        _emptyBarRect = aster::Rectangle(0, 0, barWidth, barHeight);
        updateEmptyBar();
    } else {
        _filledBar = NxDestroyUtil::dispose(_filledBar);
        _filledBar = image;
        _filledBarRect = aster::Rectangle(0, 0, barWidth, barHeight);
        updateFilledBar();
    }
}

std::shared_ptr<NxBar> NxBar::coloredBar(Part part, NxColor color, bool showBorder, NxColor border) {
    if (NxG::renderTile) {
        // The key names part, size, colour and border, as "filled: 100x10:" followed by the
        // colour's hex text, so each distinct image is made once.
        std::string key = std::string(prefixOf(part == Part::EMPTY)) + std::to_string(barWidth) + "x" +
                          std::to_string(barHeight) + ":" + color.toHexText();
        if (showBorder) key += ",border: " + border.toHexText();
        const auto graphic = cached(key, [&] { return solidBitmap(color, showBorder, border); });
        if (part == Part::EMPTY) {
            set_frames(graphic->get_imageFrame());
        } else {
            set_frontFrames(graphic->get_imageFrame());
        }
    } else {
        // Blit mode makes a fresh bitmap on every call; nothing is cached.
        useImage(part, solidBitmap(color, showBorder, border), std::nullopt);
    }
    return selfBar();
}

std::shared_ptr<NxBar> NxBar::gradientBar(Part part, const std::vector<NxColor>& colors, int32_t chunkSize,
                                          int32_t rotation, bool showBorder, NxColor border) {
    // Chunk sizes below 1 become 1; the cache key keeps chunkSize as given.
    const auto chunk = static_cast<uint32_t>(std::max(chunkSize, 1));
    const auto make = [&]() -> std::shared_ptr<aster::BitmapData> {
        if (!showBorder) {
            return NxGradient::createGradientBitmapData(static_cast<uint32_t>(barWidth),
                                                        static_cast<uint32_t>(barHeight), colors, chunk, rotation);
        }
        // With a border the gradient is laid over a border-coloured bitmap at (1, 1), inset 1
        // pixel per side and never below 0.
        auto bitmap = std::make_shared<aster::BitmapData>(barWidth, barHeight, true, border);
        NxGradient::overlayGradientOnBitmapData(bitmap, static_cast<uint32_t>(std::max(barWidth - 2, 0)),
                                                static_cast<uint32_t>(std::max(barHeight - 2, 0)), colors, 1, 1,
                                                chunk, rotation);
        return bitmap;
    };
    if (NxG::renderTile) {
        std::string key = "Gradient:" + std::to_string(barWidth) + "x" + std::to_string(barHeight) + ",colors:[";
        for (const auto& color : colors) key += color.toHexText() + ",";
        key += "],chunkSize: " + std::to_string(chunkSize) + ",rotation: " + std::to_string(rotation);
        if (showBorder) key += ",border: " + border.toHexText();
        const auto graphic = cached(key, make);
        if (part == Part::EMPTY) {
            set_frames(graphic->get_imageFrame());
        } else {
            set_frontFrames(graphic->get_imageFrame());
        }
    } else {
        useImage(part, make(), std::nullopt);
    }
    return selfBar();
}

std::shared_ptr<NxBar> NxBar::createFilledBar(NxColor empty, NxColor fill, bool showBorder, NxColor border) {
    createColoredEmptyBar(empty, showBorder, border);
    createColoredFilledBar(fill, showBorder, border);
    return selfBar();
}

std::shared_ptr<NxBar> NxBar::createColoredEmptyBar(NxColor empty, bool showBorder, NxColor border) {
    return coloredBar(Part::EMPTY, empty, showBorder, border);
}

std::shared_ptr<NxBar> NxBar::createColoredFilledBar(NxColor fill, bool showBorder, NxColor border) {
    return coloredBar(Part::FILLED, fill, showBorder, border);
}

std::shared_ptr<NxBar> NxBar::createGradientBar(const std::vector<NxColor>& empty, const std::vector<NxColor>& fill,
                                                int32_t chunkSize, int32_t rotation, bool showBorder, NxColor border) {
    createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
    createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
    return selfBar();
}

std::shared_ptr<NxBar> NxBar::createGradientEmptyBar(const std::vector<NxColor>& empty, int32_t chunkSize,
                                                     int32_t rotation, bool showBorder, NxColor border) {
    return gradientBar(Part::EMPTY, empty, chunkSize, rotation, showBorder, border);
}

std::shared_ptr<NxBar> NxBar::createGradientFilledBar(const std::vector<NxColor>& fill, int32_t chunkSize,
                                                      int32_t rotation, bool showBorder, NxColor border) {
    return gradientBar(Part::FILLED, fill, chunkSize, rotation, showBorder, border);
}

std::shared_ptr<NxBar> NxBar::createImageBar(const std::optional<NxGraphicSource>& empty,
                                             const std::optional<NxGraphicSource>& fill, NxColor emptyBackground,
                                             NxColor fillBackground) {
    createImageEmptyBar(empty, emptyBackground);
    createImageFilledBar(fill, fillBackground);
    return selfBar();
}

std::shared_ptr<NxBar> NxBar::createImageEmptyBar(const std::optional<NxGraphicSource>& empty,
                                                  NxColor emptyBackground) {
    // With no source the empty part falls back to a plain colour bar.
    if (!empty) return createColoredEmptyBar(emptyBackground);
    const auto loaded = NxG::bitmap->add(*empty);
    if (!loaded) return selfBar();
    if (NxG::renderTile) {
        set_frames(loaded->get_imageFrame());
        return selfBar();
    }
    if (!loaded->bitmap) return selfBar();
    // The empty image is cloned and sets the bar's size; the own buffer is remade unless the
    // sprite has a graphic whose frame is already that size.
    _emptyBar = loaded->bitmap->clone();
    barWidth = _emptyBar->width();
    barHeight = _emptyBar->height();
    _emptyBarRect = aster::Rectangle(0, 0, barWidth, barHeight);
    const bool sized = frame && frame->sourceSize && frame->sourceSize->x == barWidth &&
                       frame->sourceSize->y == barHeight;
    if (!graphic || !sized) makeOwnPixels();
    updateEmptyBar();
    return selfBar();
}

std::shared_ptr<NxBar> NxBar::createImageFilledBar(const std::optional<NxGraphicSource>& fill,
                                                   NxColor fillBackground) {
    if (!fill) return createColoredFilledBar(fillBackground);
    const auto loaded = NxG::bitmap->add(*fill);
    if (!loaded) return selfBar();
    if (NxG::renderTile) {
        set_frontFrames(loaded->get_imageFrame());
        return selfBar();
    }
    if (!loaded->bitmap) return selfBar();
    _filledBar = loaded->bitmap->clone();
    _filledBarRect = aster::Rectangle(0, 0, barWidth, barHeight);
    // The filled image does not resize the bar; only pixels per percent is recomputed from the
    // current size.
    pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
    updateFilledBar();
    return selfBar();
}

void NxBar::updateValueFromParent() {
    bool present = false;
    // present is ignored here; a NaN read becomes min in set_value.
    set_value(readParent(parentVariable, present));
}

double NxBar::readParent(const std::string& name, bool& present) const {
    const auto owner = parent.lock();
    present = false;
    if (!owner) return 0;
    const auto read = owner->getProperty(name);
    // present tells an empty read from one that is 0; the value converts whatever was read.
    present = !read.isEmpty();
    return read.toFloat();
}

void NxBar::update(double elapsed) {
    if (!parent.expired()) {
        bool present = false;
        const double read = readParent(parentVariable, present);
        // Reset only when the property is missing or differs, so an unchanged value does not
        // refire callbacks; a NaN read differs from every value and resets each frame.
        if (!present || read != value) updateValueFromParent();
        // With fixedPosition off the bar follows the parent's x and y plus positionOffset; whether
        // they exist is not checked.
        if (!fixedPosition && positionOffset) {
            bool hasX = false;
            bool hasY = false;
            const double px = readParent("x", hasX);
            const double py = readParent("y", hasY);
            set_x(px + positionOffset->x);
            set_y(py + positionOffset->y);
        }
    }
    NxSprite::update(elapsed);
}

// --- life cycle ---

std::string NxBar::toString() const {
    return NxStringUtil::getDebugString({pair("min", min), pair("max", max), pair("range", range), pair("%", pct),
                                         pair("px/%", pxPerPercent), pair("value", value)});
}

// Built once: the sprite's table plus a read-write "value" and a read-only "percent".
const PropertyTable& NxBar::properties() {
    static const auto table = PropertyTable::derive<NxSprite>()
        .add("value", &NxBar::get_value, &NxBar::set_value)
        .add("percent", &NxBar::get_percent);
    return table;
}

void NxBar::destroy() {
    // Each mode frees what it made: front frame and clip rectangle in tile mode, images and
    // rectangles in blit mode.
    positionOffset = NxDestroyUtil::put(positionOffset);
    if (NxG::renderTile) {
        _frontFrame = NxDestroyUtil::destroy(_frontFrame);
        _filledNxRect = NxDestroyUtil::put(_filledNxRect);
    } else {
        _emptyBarRect.reset();
        _zeroOffset.reset();
        _emptyBar = NxDestroyUtil::dispose(_emptyBar);
        _filledBar = NxDestroyUtil::dispose(_filledBar);
    }
    _filledBarRect = aster::Rectangle();
    _filledBarPoint = aster::Point();
    // The parent link and both callbacks are cleared before the base sprite is destroyed.
    parent.reset();
    emptyCallback = nullptr;
    filledCallback = nullptr;
    NxSprite::destroy();
}

}  // namespace nova
