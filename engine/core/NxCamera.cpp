/*
 * Implements a camera: a view of width × height game pixels placed at (x, y) on the window,
 * scrolled and zoomed, that draws either into a bitmap buffer (blit mode) or into a sprite canvas
 * fed by batched quads (tile mode). NxG::renderBlit, read at init, decides which set of display
 * objects is built. Each update moves scroll toward the follow target and clamps it to the scroll
 * bounds, then advances flash and fade, places flashSprite and adds shake last. Draw calls gather
 * quads into a linked draw stack that render walks in order and clearDrawStack recycles into
 * storage lists. Every zoom change goes through setScale, which recomputes the hidden margins, the
 * clip rectangle and the inner sprites' placement.
 */
#include "engine/core/NxCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/foundation/NxColorTransformUtil.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxDrawQuadsItem.hpp"
#include "engine/graphics/NxDrawTrianglesItem.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

namespace nova {

namespace {

/// Window pixels per game pixel, from the scale mode.
aster::Point windowScale() {
    const auto& mode = NxG::scaleMode;
    // Without a scale mode or its scale, game pixels map 1:1 to window pixels.
    if (!mode || !mode->scale) return {1, 1};
    return {mode->scale->x, mode->scale->y};
}

/// World-space size hidden on each side of a view of `size` game pixels at `scale`. Before the
/// first `setScale` the scale is 0: nothing is hidden yet, and there is no division by zero.
double hiddenMargin(double size, double scale, double initialZoom) {
    // For example, size 320, scale 2 and initial zoom 1 give 0.5 × 320 × 1 / 2 = 80 hidden on each
    // side; scale 0.5 gives −160, a negative margin because the view then shows more of the world
    // than its size.
    return scale == 0 ? 0 : 0.5 * size * (scale - initialZoom) / scale;
}

/// `value` kept within the bounds that are present; the upper one wins when they cross.
double bounded(double value, std::optional<double> lower, std::optional<double> upper) {
    if (lower && value < *lower) value = *lower;
    // When the bounds cross, e.g. lower 10, upper 5 and value 0, the value is first raised to 10
    // and then lowered to 5.
    if (upper && value > *upper) value = *upper;
    return value;
}

/// Runs a copy: a callback may replace itself (start the next effect) while it runs.
void notify(const std::function<void()>& callback) {
    if (!callback) return;
    // The local copy keeps the callable alive even if the member it came from is reassigned during
    // the call.
    const auto run = callback;
    run();
}

}  // namespace

std::shared_ptr<NxCamera> NxCamera::create(double x, double y, int32_t width, int32_t height, double zoom) {
    // Plain new rather than make_shared, so the object comes from NxBasic's arena operator new and
    // is later freed through its sized delete.
    std::shared_ptr<NxCamera> camera(new NxCamera());
    camera->init(x, y, width, height, zoom);
    return camera;
}

NxCamera::NxCamera() {
    // Each point comes from NxPoint::get; destroy hands scroll and targetOffset back through
    // NxDestroyUtil::put.
    scroll = NxPoint::get();
    targetOffset = NxPoint::get();
    followLead = NxPoint::get();
    _flashOffset = NxPoint::get();
    _scrollTarget = NxPoint::get();
    _point = NxPoint::get();
    _bounds = NxRect::get();
    flashSprite = std::make_shared<aster::Sprite>();
    _scrollRect = std::make_shared<aster::Sprite>();
    // Snaps to the follow target at any update rate; before a rate is set, as at 60.
    followLerp = NxG::updateFramerate == 0 ? 1.0 : 60.0 / NxG::updateFramerate;
}

void NxCamera::init(double newX, double newY, int32_t newWidth, int32_t newHeight, double newZoom) {
    set_x(newX);
    set_y(newY);
    // A zero or negative size falls back to the game's size.
    set_width(newWidth > 0 ? newWidth : NxG::width);
    set_height(newHeight > 0 ? newHeight : NxG::height);
    _flashRect = aster::Rectangle(0, 0, width, height);
    flashSprite->addChild(_scrollRect);
    // A present but empty clip; updateScrollRect does nothing while the clip is absent, so this
    // lets it size the clip later.
    _scrollRect->scrollRect = aster::Rectangle();
    pixelPerfectRender = NxG::renderBlit;
    if (NxG::renderBlit) {
        screen = NxSprite::create();
        // A transparent buffer cleared to 0; _fill below has the same size so fill can merge
        // through it.
        buffer = std::make_shared<aster::BitmapData>(width, height, true, 0);
        screen->set_pixels(buffer);
        screen->origin->set(0, 0);
        _flashBitmap = std::make_shared<aster::Bitmap>(buffer);
        _scrollRect->addChild(_flashBitmap);
        _fill = std::make_shared<aster::BitmapData>(width, height, true, 0);
    } else {
        canvas = std::make_shared<aster::Sprite>();
        _scrollRect->addChild(canvas);
    }
    set_color(NxColor::WHITE);
    // A zero zoom takes defaultZoom, as set_zoom does.
    initialZoom = newZoom == 0 ? defaultZoom : newZoom;
    zoom = initialZoom;
    // setScale comes before the update calls below because they read scaleX, the total scales and
    // the margins it sets.
    setScale(zoom, zoom);
    updateScrollRect();
    updateFlashOffset();
    updateFlashSpritePosition();
    updateInternalSpritePositions();
    // Takes the background colour from the camera front end when it exists, otherwise black.
    bgColor = NxG::cameras ? NxG::cameras->get_bgColor() : NxColor::BLACK.value;
}

void NxCamera::destroy() {
    // Only the objects of the camera's render mode exist; the removals and resets below must also
    // cope with the other mode's objects being null.
    NxDestroyUtil::removeChild(flashSprite, _scrollRect);
    // Blit-mode and tile-mode objects: only those of the camera's mode exist.
    NxDestroyUtil::removeChild(_scrollRect, _flashBitmap);
    screen = NxDestroyUtil::destroy(screen);
    buffer = nullptr;
    _flashBitmap = nullptr;
    _fill = NxDestroyUtil::dispose(_fill);
    NxDestroyUtil::removeChild(_scrollRect, canvas);
    if (canvas) {
        // The loop is bounded by the starting child count, so it ends even if removing a child
        // does not shrink the list.
        for (int count = canvas->get_numChildren(); count > 0 && canvas->get_numChildren() > 0; --count)
            canvas->removeChildAt(0);
    }
    canvas = nullptr;
    // Moves any queued draw items to the storage lists before the camera lets go of them.
    if (_headOfDrawStack) clearDrawStack();
    _blitMatrix.identity();
    _helperMatrix.identity();
    _helperPoint = aster::Point();

    _bounds = NxDestroyUtil::put(_bounds);
    scroll = NxDestroyUtil::put(scroll);
    targetOffset = NxDestroyUtil::put(targetOffset);
    deadzone = NxDestroyUtil::put(deadzone);

    target = nullptr;
    flashSprite = nullptr;
    _scrollRect = nullptr;
    _flashRect = aster::Rectangle();
    _flashPoint = aster::Point();
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    // Done last: clears exists and the own camera list through the base class.
    NxBasic::destroy();
}

void NxCamera::update(double elapsed) {
    // Follow runs before the scroll clamp, so a followed position still respects the scroll
    // bounds.
    if (target) updateFollow();
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    if (flashSprite) {
        // The filters are copied onto flashSprite only while filtersEnabled is set and a list
        // exists; otherwise the sprite's filters are emptied.
        if (filtersEnabled && _filters)
            flashSprite->filters = *_filters;
        else
            flashSprite->filters.clear();
    }
    updateFlashSpritePosition();
    // After the position was set afresh, so shake offsets never add up.
    updateShake(elapsed);
}

bool NxCamera::set_visible(bool value) {
    // Mirrored onto flashSprite so that hiding the camera also hides what it shows on screen.
    if (flashSprite) flashSprite->visible = value;
    visible = value;
    return value;
}

// A camera takes no camera list of its own; both accessors throw NxError.
std::shared_ptr<NxCameraList> NxCamera::get_cameras() { throw NxError("don't reference camera.cameras"); }

std::shared_ptr<NxCameraList> NxCamera::set_cameras(std::shared_ptr<NxCameraList>) {
    throw NxError("don't reference camera.cameras");
}

void NxCamera::setScale(double newScaleX, double newScaleY) {
    const aster::Point s = windowScale();
    scaleX = newScaleX;
    scaleY = newScaleY;
    // The totals include the window scale: zoom 2 under a window scale of 1.5 gives 3.
    totalScaleX = newScaleX * s.x;
    totalScaleY = newScaleY * s.y;
    if (NxG::renderBlit) {
        // Built with the margins of the previous scale; `checkResize` catches up every frame.
        rebuildBlitMatrix();
        if (_flashBitmap) {
            // With the blit matrix the zoom is already applied while drawing, so the bitmap
            // carries only the initial zoom; otherwise the bitmap itself carries the full scale.
            _flashBitmap->scaleX = _useBlitMatrix ? initialZoom * s.x : totalScaleX;
            _flashBitmap->scaleY = _useBlitMatrix ? initialZoom * s.y : totalScaleY;
        }
    }
    // Margins are recomputed after rebuildBlitMatrix, so the matrix just built still uses the old
    // ones until checkResize rebuilds it.
    viewMarginX = hiddenMargin(width, scaleX, initialZoom);
    viewMarginY = hiddenMargin(height, scaleY, initialZoom);
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
}

void NxCamera::onResize() {
    // Picks up the new window scale for the offset, then reapplies the current zoom so the clip,
    // sprites and margins follow.
    updateFlashOffset();
    setScale(scaleX, scaleY);
}

void NxCamera::checkResize() {
    if (!NxG::renderBlit) return;
    // The buffer is rebuilt only when its size differs from the view's; the blit matrix is rebuilt
    // on every call.
    if (buffer && (buffer->width() != width || buffer->height() != height)) {
        // The old graphic is kept so the bitmap cache can drop it once the screen points at the
        // new buffer.
        const auto oldGraphic = screen ? screen->graphic : nullptr;
        buffer = std::make_shared<aster::BitmapData>(width, height, true, 0);
        if (screen) {
            screen->set_pixels(buffer);
            screen->origin->set(0, 0);
        }
        if (_flashBitmap) _flashBitmap->bitmapData = buffer;
        _flashRect.width = width;
        _flashRect.height = height;
        _fill = NxDestroyUtil::dispose(_fill);
        _fill = std::make_shared<aster::BitmapData>(width, height, true, 0);
        if (NxG::bitmap) NxG::bitmap->removeIfNoUse(oldGraphic);
    }
    rebuildBlitMatrix();
}

void NxCamera::fill(NxColor fillColor, bool merge, double alpha, aster::Graphics* graphics) {
    if (NxG::renderBlit) {
        if (!buffer) return;
        // A merge paints the colour into _fill and copies it onto the buffer with alpha merging,
        // so a translucent colour blends instead of overwriting; in blit mode the alpha argument
        // is unused and only the colour's own alpha counts.
        if (merge && _fill) {
            _fill->fillRect(_flashRect, fillColor);
            buffer->copyPixels(*_fill, _flashRect, _flashPoint, nullptr, std::nullopt, true);
        } else {
            buffer->fillRect(_flashRect, fillColor);
        }
        return;
    }
    // In tile mode a zero alpha draws nothing; the target is the given graphics, else the canvas,
    // else nothing.
    if (alpha == 0) return;
    aster::Graphics* surface = graphics ? graphics : canvas ? &canvas->graphics : nullptr;
    if (!surface) return;
    surface->beginFill(fillColor, alpha);
    // One pixel past the visible part on every side.
    surface->drawRect(viewMarginX - 1, viewMarginY - 1, width - 2 * viewMarginX + 2, height - 2 * viewMarginY + 2);
    surface->endFill();
}

double NxCamera::set_x(double value) {
    x = value;
    updateFlashSpritePosition();
    return value;
}

double NxCamera::set_y(double value) {
    y = value;
    updateFlashSpritePosition();
    return value;
}

int32_t NxCamera::set_width(int32_t value) {
    // A non-positive or unchanged width is ignored but still returned.
    if (value <= 0 || value == width) return value;
    width = value;
    viewMarginX = hiddenMargin(value, scaleX, initialZoom);
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
    return value;
}

int32_t NxCamera::set_height(int32_t value) {
    if (value <= 0 || value == height) return value;
    height = value;
    viewMarginY = hiddenMargin(value, scaleY, initialZoom);
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
    return value;
}

double NxCamera::set_zoom(double value) {
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

NxColor NxCamera::set_color(NxColor value) {
    color = value;
    aster::DisplayObject* tinted = nullptr;
    // Tints the mode's display object by changing only the RGB multipliers, keeping its alpha and
    // offsets.
    if (NxG::renderBlit)
        tinted = _flashBitmap.get();
    else
        tinted = canvas.get();
    if (!tinted) return value;
    aster::ColorTransform transform = tinted->transform.colorTransform;
    transform.redMultiplier = value.redFraction();
    transform.greenMultiplier = value.greenFraction();
    transform.blueMultiplier = value.blueFraction();
    tinted->transform.colorTransform = transform;
    return value;
}

void NxCamera::updateScroll() {
    if (!scroll) return;
    const double z = zoom;
    // How far zooming lets the view reach past a bound.
    const auto reach = [z](double size) { return z == 0 ? 0 : size * (z - 1) / (2 * z); };
    const auto lowerX = minScrollX ? std::optional(*minScrollX - reach(width)) : std::nullopt;
    const auto upperX = maxScrollX ? std::optional(*maxScrollX + reach(width) - width) : std::nullopt;
    const auto lowerY = minScrollY ? std::optional(*minScrollY - reach(height)) : std::nullopt;
    const auto upperY = maxScrollY ? std::optional(*maxScrollY + reach(height) - height) : std::nullopt;
    scroll->set_x(bounded(scroll->x, lowerX, upperX));
    scroll->set_y(bounded(scroll->y, lowerY, upperY));
}

void NxCamera::updateScrollRect() {
    if (!_scrollRect || !_scrollRect->scrollRect) return;
    const aster::Point s = windowScale();
    const aster::Rectangle clip(0, 0, width * initialZoom * s.x, height * initialZoom * s.y);
    _scrollRect->scrollRect = clip;
    _scrollRect->x = -0.5 * clip.width;
    _scrollRect->y = -0.5 * clip.height;
}

void NxCamera::updateFlashOffset() {
    if (!_flashOffset) return;
    const aster::Point s = windowScale();
    _flashOffset->set_x(width * 0.5 * s.x * initialZoom);
    _flashOffset->set_y(height * 0.5 * s.y * initialZoom);
}

void NxCamera::updateFlashSpritePosition() {
    if (!flashSprite || !_flashOffset) return;
    const aster::Point s = windowScale();
    flashSprite->x = x * s.x + _flashOffset->x;
    flashSprite->y = y * s.y + _flashOffset->y;
}

void NxCamera::updateInternalSpritePositions() {
    const aster::Point s = windowScale();
    if (NxG::renderBlit) {
        if (_flashBitmap) {
            _flashBitmap->x = 0;
            _flashBitmap->y = 0;
        }
        return;
    }
    if (!canvas) return;
    canvas->x = -0.5 * width * (scaleX - initialZoom) * s.x;
    canvas->y = -0.5 * height * (scaleY - initialZoom) * s.y;
    canvas->scaleX = totalScaleX;
    canvas->scaleY = totalScaleY;
}

void NxCamera::updateFollow() {
    const auto box = followBox();
    // All follow points must exist; after destroy some of them are null and following stops.
    if (!box || !scroll || !targetOffset || !_scrollTarget || !_point || !followLead) return;
    if (!deadzone) {
        // Without a deadzone, the target's centre plus targetOffset is held at the view's centre.
        _point->set(box->x + box->width * 0.5 + targetOffset->x, box->y + box->height * 0.5 + targetOffset->y);
        _scrollTarget->set(_point->x - width * 0.5, _point->y - height * 0.5);
    } else {
        const double tx = box->x + targetOffset->x;
        const double ty = box->y + targetOffset->y;
        // The scroll target jumps one whole view width or height once the target leaves the
        // current screen.
        if (style == NxCameraFollowStyle::SCREEN_BY_SCREEN) {
            if (tx >= scroll->x + width)
                _scrollTarget->set_x(_scrollTarget->x + width);
            else if (tx < scroll->x)
                _scrollTarget->set_x(_scrollTarget->x - width);
            if (ty >= scroll->y + height)
                _scrollTarget->set_y(_scrollTarget->y + height);
            else if (ty < scroll->y)
                _scrollTarget->set_y(_scrollTarget->y - height);
        } else {
            // Pushes the scroll target just far enough that the target box stays inside the
            // deadzone, checking the left, right, top and bottom edges in turn.
            double edge = tx - deadzone->x;
            if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
            edge = tx + box->width - deadzone->x - deadzone->width;
            if (_scrollTarget->x < edge) _scrollTarget->set_x(edge);
            edge = ty - deadzone->y;
            if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
            edge = ty + box->height - deadzone->y - deadzone->height;
            if (_scrollTarget->y < edge) _scrollTarget->set_y(edge);
        }
        // Lead, for sprites only: the target's movement since the last update, times followLead,
        // is added ahead. On the first update the position is just recorded, so the lead is 0.
        if (box->isSprite) {
            if (!_lastTargetPosition) _lastTargetPosition = NxPoint::get(box->x, box->y);
            _scrollTarget->set(_scrollTarget->x + (box->x - _lastTargetPosition->x) * followLead->x,
                               _scrollTarget->y + (box->y - _lastTargetPosition->y) * followLead->y);
            _lastTargetPosition->set(box->x, box->y);
        }
    }
    const double rate = NxG::updateFramerate;
    // The step is followLerp × rate / 60 of the remaining distance: at rate 60 with followLerp 0.1
    // the scroll covers 10% of the gap each update. A fraction of 1 or more, or no rate, snaps at
    // once.
    if (rate == 0 || followLerp >= 60.0 / rate) {
        scroll->set(_scrollTarget->x, _scrollTarget->y);
    } else {
        scroll->set(scroll->x + (_scrollTarget->x - scroll->x) * followLerp * rate / 60,
                    scroll->y + (_scrollTarget->y - scroll->y) * followLerp * rate / 60);
    }
}

void NxCamera::updateFlash(double elapsed) {
    if (_fxFlashAlpha <= 0) return;
    // A flash without a positive duration is over at its first update.
    _fxFlashAlpha = _fxFlashDuration > 0 ? _fxFlashAlpha - elapsed / _fxFlashDuration : 0;
    // The callback runs once, on the update that takes the alpha to 0 or below; the next update
    // returns early.
    if (_fxFlashAlpha <= 0) notify(_fxFlashComplete);
}

void NxCamera::updateFade(double elapsed) {
    // A zero duration means no fade is running; completeFade resets it to 0.
    if (_fxFadeDuration == 0) return;
    // A negative duration would run the fade away from its end for ever: it ends at once.
    const bool instant = _fxFadeDuration < 0;
    const double step = instant ? 0 : elapsed / _fxFadeDuration;
    if (_fxFadeIn) {
        _fxFadeAlpha -= step;
        // A fade in ends at alpha 0 and a fade out at 1; each end is set exactly before
        // completion.
        if (!instant && _fxFadeAlpha > 0) return;
        _fxFadeAlpha = 0;
    } else {
        _fxFadeAlpha += step;
        if (!instant && _fxFadeAlpha < 1) return;
        _fxFadeAlpha = 1;
    }
    completeFade();
}

void NxCamera::completeFade() {
    _fxFadeDuration = 0;
    notify(_fxFadeComplete);
}

void NxCamera::updateShake(double elapsed) {
    // The shake time counts down; the update that ends it runs the callback and adds no offset.
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0) {
        notify(_fxShakeComplete);
        return;
    }
    if (!flashSprite || !NxG::random) return;
    const aster::Point s = windowScale();
    // The offset is random within ±intensity × view size, scaled by zoom and window scale.
    // flashSprite was placed afresh in update just before, so offsets do not add up from frame to
    // frame.
    if (_fxShakeAxes == kShakeX || _fxShakeAxes == kShakeXY) {
        const double a = _fxShakeIntensity * width;
        flashSprite->x += NxG::random->float_(-a, a) * zoom * s.x;
    }
    if (_fxShakeAxes == kShakeY || _fxShakeAxes == kShakeXY) {
        const double b = _fxShakeIntensity * height;
        flashSprite->y += NxG::random->float_(-b, b) * zoom * s.y;
    }
}

std::shared_ptr<NxDrawQuadsItem> NxCamera::startQuadBatch(const std::shared_ptr<NxGraphic>& graphic, bool colored,
                                                          bool hasColorOffsets, std::optional<aster::BlendMode> blend,
                                                          bool smoothing,
                                                          const std::shared_ptr<NxGraphicsShader>& shader) {
    // The open batch is reused only if it is the last item, matches every setting and draws the
    // same graphic.
    if (quadBatchOpenFor(colored, hasColorOffsets, blend, smoothing, shader) &&
        _headTiles->graphics == graphic) {
        return _headTiles;
    }

    std::shared_ptr<NxDrawQuadsItem> item;
    // Takes the head of the storage list, unlinks it and clears it before reuse.
    if (_storageTilesHead) {
        item = std::move(_storageTilesHead);
        _storageTilesHead = std::static_pointer_cast<NxDrawQuadsItem>(std::move(item->nextTyped));
        item->reset();
    } else {
        item = std::make_shared<NxDrawQuadsItem>();
    }
    item->graphics = graphic;
    item->colored = colored;
    item->antialiasing = smoothing;
    item->hasColorOffsets = hasColorOffsets;
    item->blending = NxDrawBaseItem::blendToInt(blend);
    item->blend = blend;
    item->shader = shader;

    // nextTyped links the tile items newest first and owns them, while the raw next pointers link
    // every item oldest first from _headOfDrawStack, which is the order render uses.
    item->nextTyped = std::move(_headTiles);
    _headTiles = item;
    if (!_headOfDrawStack) _headOfDrawStack = item;
    if (_currentDrawItem) _currentDrawItem->next = item.get();
    _currentDrawItem = item;
    return item;
}

void NxCamera::clearDrawStack() {
    // Each tile and triangle item is cleared and pushed onto its storage list, and all heads are
    // reset, so none of the raw next pointers can be followed again.
    auto tiles = std::move(_headTiles);
    while (tiles) {
        auto older = std::static_pointer_cast<NxDrawQuadsItem>(std::move(tiles->nextTyped));
        tiles->reset();
        tiles->nextTyped = std::move(_storageTilesHead);
        _storageTilesHead = std::move(tiles);
        tiles = std::move(older);
    }
    auto triangles = std::move(_headTriangles);
    while (triangles) {
        auto older = std::static_pointer_cast<NxDrawTrianglesItem>(std::move(triangles->nextTyped));
        triangles->reset();
        triangles->nextTyped = std::move(_storageTrianglesHead);
        _storageTrianglesHead = std::move(triangles);
        triangles = std::move(older);
    }
    _currentDrawItem = nullptr;
    _headOfDrawStack = nullptr;
    _headTiles = nullptr;
    _headTriangles = nullptr;
}

void NxCamera::drawPixels(const std::shared_ptr<NxFrame>& frame, const std::shared_ptr<aster::BitmapData>& pixels,
                          const aster::Matrix& matrix, const std::optional<aster::ColorTransform>& transform,
                          std::optional<aster::BlendMode> blend, bool smoothing,
                          const std::shared_ptr<NxGraphicsShader>& shader) {
    // In tile mode the quad is batched and pixels is not used.
    if (NxG::renderTile) {
        batchQuad(frame, matrix, transform, blend, smoothing, shader);
        return;
    }
    if (!pixels || !buffer) return;
    // Copies the caller's matrix into the helper, so the concat or translate below leaves the
    // caller's matrix untouched.
    static_cast<aster::Matrix&>(_helperMatrix) = matrix;
    if (_useBlitMatrix) {
        // Zoomed out below the initial zoom the view is drawn through the blit matrix, which the
        // blend mode does not survive.
        _helperMatrix.concat(_blitMatrix);
        buffer->draw(*pixels, _helperMatrix, std::nullopt, aster::BlendMode::NORMAL, std::nullopt,
                     smoothing || antialiasing);
    } else {
        // Without the blit matrix the buffer starts at the hidden margin, so world coordinates
        // shift back by it.
        _helperMatrix.translate(-viewMarginX, -viewMarginY);
        buffer->draw(*pixels, _helperMatrix, std::nullopt, blend.value_or(aster::BlendMode::NORMAL), std::nullopt,
                     smoothing || antialiasing);
    }
}

void NxCamera::copyPixels(const std::shared_ptr<NxFrame>& frame, const std::shared_ptr<aster::BitmapData>& pixels,
                          const std::optional<aster::Rectangle>& sourceRect, const aster::Point& point,
                          const std::optional<aster::ColorTransform>& transform,
                          std::optional<aster::BlendMode> blend, bool smoothing,
                          const std::shared_ptr<NxGraphicsShader>& shader) {
    if (NxG::renderTile) {
        if (!frame) return;
        _helperMatrix.identity();
        _helperMatrix.translate(point.x + (frame->offset ? frame->offset->x : 0),
                                point.y + (frame->offset ? frame->offset->y : 0));
        batchQuad(frame, _helperMatrix, transform, blend, smoothing, shader);
        return;
    }
    if (!buffer) return;
    if (pixels && !_useBlitMatrix) {
        // Truncated margins keep the copy on whole pixels: a margin of 80.6 shifts by 80.
        _helperPoint.x = point.x - std::trunc(viewMarginX);
        _helperPoint.y = point.y - std::trunc(viewMarginY);
        buffer->copyPixels(*pixels, sourceRect ? *sourceRect : pixels->rect(), _helperPoint, nullptr, std::nullopt,
                           true);
    } else if (pixels) {
        _helperMatrix.identity();
        _helperMatrix.translate(point.x, point.y);
        _helperMatrix.concat(_blitMatrix);
        buffer->draw(*pixels, _helperMatrix, std::nullopt, aster::BlendMode::NORMAL, std::nullopt,
                     smoothing || antialiasing);
    } else if (frame) {
        // With no pixels, the frame paints itself into the buffer.
        frame->paint(buffer, point, true);
    }
}

void NxCamera::markScreenDirty() {
    if (screen) screen->dirty = true;
}

void NxCamera::render() {
    // Walks next from the oldest item, so the draw order matches the call order.
    for (NxDrawBaseItem* item = _headOfDrawStack.get(); item; item = item->next) item->render(*this);
}

void NxCamera::drawFX() {
    // Flash is painted first and the fade over it.
    if (_fxFlashAlpha > 0) paintOverlay(_fxFlashColor, _fxFlashAlpha);
    if (_fxFadeAlpha > 0) paintOverlay(_fxFadeColor, _fxFadeAlpha);
}

std::optional<NxCamera::FollowBox> NxCamera::followBox() const {
    if (!target) return std::nullopt;
    // isSprite decides whether updateFollow adds lead.
    return FollowBox{target->x, target->y, target->get_width(), target->get_height(),
                     dynamic_cast<const NxSprite*>(target.get()) != nullptr};
}

void NxCamera::batchQuad(const std::shared_ptr<NxFrame>& frame, const aster::Matrix& matrix,
                         const std::optional<aster::ColorTransform>& transform, std::optional<aster::BlendMode> blend,
                         bool smoothing, const std::shared_ptr<NxGraphicsShader>& shader) {
    if (!frame || !frame->frame) return;
    const bool colored = transform && NxColorTransformUtil::hasRGBMultipliers(*transform);
    const bool offsets = transform && NxColorTransformUtil::hasRGBAOffsets(*transform);
    // Most quads join the open batch. Its item holds the graphic, so the frame's parent is alive
    // when it shares the owner (graphics are never aliased), and needs no locking to compare.
    if (quadBatchOpenFor(colored, offsets, blend, smoothing, shader) && _headTiles->graphics &&
        !frame->parent.owner_before(_headTiles->graphics) &&
        !_headTiles->graphics.owner_before(frame->parent)) {
        _headTiles->addQuad(*frame, matrix, transform);
        return;
    }
    // If the parent graphic is gone, the quad is dropped.
    const auto graphic = frame->parent.lock();
    if (!graphic) return;
    startQuadBatch(graphic, colored, offsets, blend, smoothing, shader)->addQuad(*frame, matrix, transform);
}

bool NxCamera::quadBatchOpenFor(bool colored, bool hasColorOffsets, std::optional<aster::BlendMode> blend,
                                bool smoothing, const std::shared_ptr<NxGraphicsShader>& shader) const {
    // Only the last item may take the quad: joining an earlier one would change the drawing order.
    return _currentDrawItem && _currentDrawItem->type == NxDrawItemType::TILES && _headTiles &&
           _headTiles->colored == colored && _headTiles->hasColorOffsets == hasColorOffsets &&
           _headTiles->blending == NxDrawBaseItem::blendToInt(blend) && _headTiles->blend == blend &&
           _headTiles->antialiasing == smoothing && _headTiles->shader == shader;
}

void NxCamera::dispatchResized() {
    if (!NxG::cameras || !NxG::cameras->cameraResized) return;
    // Dispatches only while a shared_ptr owns the camera; the lock yields null otherwise.
    auto self = std::static_pointer_cast<NxCamera>(weak_from_this().lock());
    if (self) NxG::cameras->cameraResized->dispatch(self);
}

void NxCamera::rebuildBlitMatrix() {
    _blitMatrix.identity();
    _blitMatrix.translate(-viewMarginX, -viewMarginY);
    _blitMatrix.scale(scaleX, scaleY);
    // The blit matrix is used only when either axis is zoomed below the initial zoom.
    _useBlitMatrix = scaleX < initialZoom || scaleY < initialZoom;
}

void NxCamera::paintOverlay(NxColor overlay, double strength) {
    // An overlay colour without alpha means fully opaque at full strength.
    const int alpha = overlay.alpha() == 0 ? 255 : overlay.alpha();
    if (NxG::renderBlit) {
        // For example, alpha 255 at strength 0.5 gives 127, and the clamp keeps the byte within
        // 0–255.
        const double byte = std::clamp(std::trunc(alpha * strength), 0.0, 255.0);
        fill(NxColor((static_cast<uint32_t>(byte) << 24) | (overlay & 0xFFFFFFu)));
        return;
    }
    // Tile mode passes the RGB with the alpha as a fraction: 255 × 0.5 / 255 = 0.5.
    fill(overlay.rgbOnly(), true, alpha * strength / 255, canvas ? &canvas->graphics : nullptr);
}

}  // namespace nova
