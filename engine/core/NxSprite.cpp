/*
 * Implements a drawable game object that takes its picture from a cached graphic cut into frames,
 * keeps a frame-pixel buffer with flips and tint painted in, and draws itself to each camera on
 * its list. A sprite is built in two steps: create constructs it with initialisation deferred,
 * then initSprite positions it and loads a graphic, and requireInitialised refuses graphic, update
 * and draw calls until initVars has set the helpers up. New graphics flow through set_frames,
 * set_frame and resetHelpers, which keep the frame sizes, the origin and the clipped or shared
 * drawn frame `_frame` in step. Drawing copies pixels in drawSimple when blit rendering meets an
 * untransformed sprite and otherwise builds a matrix in drawComplex; the screen bounds and pixel
 * lookups retrace that same chain of offset, origin, scale and angle.
 */
#include "engine/core/NxSprite.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/NxColorTransformUtil.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxMath.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "engine/graphics/NxTileFrames.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/memory/ObjectAllocator.hpp"

namespace nova {

namespace {
// Angles are kept in degrees and turned into radians with this factor: 90 * kRadians gives pi / 2.
constexpr double kRadians = std::numbers::pi / 180;
constexpr const char* kStampError = "Cannot stamp to or from a NxSprite with no graphics.";
}  // namespace

// Only antialiasing is set here; kDeferInit leaves the rest to initSprite, so a sprite is usable
// only after create, or a subclass's own create, has run it.
NxSprite::NxSprite() : NxObject(kDeferInit), antialiasing(defaultAntialiasing) {}

std::shared_ptr<NxSprite> NxSprite::create(double X, double Y, std::optional<NxGraphicSource> SimpleGraphic) {
    // The sprite is owned by a shared_ptr before initSprite runs, because loadGraphic returns
    // self(), which needs weak_from_this to find an owner.
    std::shared_ptr<NxSprite> sprite(new NxSprite(), std::default_delete<NxSprite>(),
                                     aster::ObjectAllocator<NxSprite>());
    sprite->initSprite(X, Y, SimpleGraphic);
    return sprite;
}

void NxSprite::initSprite(double X, double Y, const std::optional<NxGraphicSource>& SimpleGraphic) {
    initObject(X, Y, 0, 0);
    // Under blit rendering set_useFramePixels turns the buffer on whatever the argument says.
    set_useFramePixels(NxG::renderBlit);
    if (SimpleGraphic) loadGraphic(*SimpleGraphic);
}

// Guards against a sprite constructed but never initialised; `_initialised` becomes true only at
// the end of initVars.
void NxSprite::requireInitialised() const {
    if (_initialised) return;
    throw NxError(
        "NxSprite: used before it was initialised. Make a sprite with NxSprite::create(x, y, graphic); give a "
        "subclass a static create that constructs it (std::shared_ptr<T> made(new T())), then calls "
        "made->initSprite(x, y, graphic) and only then makeGraphic or loadGraphic");
}

std::shared_ptr<NxSprite> NxSprite::self() {
    // Empty when no shared_ptr owns the sprite.
    return std::static_pointer_cast<NxSprite>(weak_from_this().lock());
}

void NxSprite::initVars() {
    NxObject::initVars();
    // The controller is handed the raw `this`, so it must not outlive the sprite; destroy pools it
    // first.
    animation = std::allocate_shared<NxAnimationController>(aster::ObjectAllocator<NxAnimationController>(), this);
    _flashPoint = aster::Point();
    _flashRect = aster::Rectangle();
    _flashRect2 = aster::Rectangle();
    _flashPointZero = aster::Point();
    offset = NxPoint::get(0, 0);
    origin = NxPoint::get(0, 0);
    scale = NxPoint::get(1, 1);
    _halfSize = NxPoint::get(0, 0);
    _matrix.identity();
    colorTransform = aster::ColorTransform();
    _scaledOrigin = NxPoint::get(0, 0);
    // Set last, so requireInitialised passes only once every helper above exists.
    _initialised = true;
}

// --- graphic and frames ---

std::shared_ptr<NxSprite> NxSprite::loadGraphic(const NxGraphicSource& Graphic, bool Animated, int32_t Width,
                                                int32_t Height, bool Unique, std::optional<std::string> Key) {
    requireInitialised();
    if (Width < 0 || Height < 0) throw NxError("NxSprite.loadGraphic: frame sizes must not be negative");
    // A failed add leaves the current frames untouched and just returns the sprite.
    auto loaded = NxG::bitmap->add(Graphic, Unique, std::move(Key));
    if (!loaded) return self();

    // Zero sizes default from the image: an animated 256x32 strip gives Width 32 (the image
    // height) and then Height 32, square tiles; a still image takes its full size. Sizes larger
    // than the image are cut down to it, so Width 300 on a 256-wide image becomes 256.
    if (Width == 0) Width = Animated ? loaded->height : loaded->width;
    if (Width > loaded->width) Width = loaded->width;
    if (Height == 0) Height = Animated ? Width : loaded->height;
    if (Height > loaded->height) Height = loaded->height;

    std::shared_ptr<NxFramesCollection> cut;
    if (Animated) {
        cut = NxTileFrames::fromGraphic(loaded, NxPoint::weak(Width, Height));
    } else {
        // A still graphic is shown whole, as its single image frame.
        cut = loaded->get_imageFrame();
    }
    set_frames(cut);
    return self();
}

std::shared_ptr<NxSprite> NxSprite::makeGraphic(int32_t Width, int32_t Height, NxColor Color, bool Unique,
                                                std::optional<std::string> Key) {
    requireInitialised();
    auto made = NxG::bitmap->create(Width, Height, Color, Unique, std::move(Key));
    // A failed create clears the frames rather than keeping the old ones.
    set_frames(made ? made->get_imageFrame() : nullptr);
    return self();
}

// An empty hook that set_frames calls after each new collection is in place.
void NxSprite::graphicLoaded() {}

std::shared_ptr<NxFramesCollection> NxSprite::set_frames(const std::shared_ptr<NxFramesCollection>& Frames) {
    // Held: dropping the old graphic can destroy the collection the caller passed in.
    const auto given = Frames;
    if (given) requireInitialised();
    // Every call, including one that clears the frames, drops the existing animations first.
    if (animation) animation->destroyAnimations();
    if (given) {
        // The graphic is taken from the collection's weak parent; once that has expired the sprite
        // holds no graphic.
        set_graphic(given->parent.lock());
        frames = given;
        set_frame(given->frames.empty() ? nullptr : given->frames.front());
        numFrames = static_cast<int32_t>(given->frames.size());
        resetHelpers();
        bakedRotationAngle = 0;
        // A new collection always starts on frame index 0.
        if (animation) animation->set_frameIndex(0);
        graphicLoaded();
    } else {
        frames = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
    }
    return given;
}

// A null value falls back to the collection's first frame, keeping the previous sizes; with no
// frames at all `frame` stays null and the drawn frame `_frame` is left as it was.
std::shared_ptr<NxFrame> NxSprite::set_frame(const std::shared_ptr<NxFrame>& Value) {
    frame = Value;
    if (Value) {
        // Sizes keep only the whole part of the source size, so 31.9 becomes 31.
        frameWidth = Value->sourceSize ? NxMath::wholePart(Value->sourceSize->x) : 0;
        frameHeight = Value->sourceSize ? NxMath::wholePart(Value->sourceSize->y) : 0;
        // `_halfSize` is null before initVars and after destroy pools it.
        if (_halfSize) _halfSize->set(frameWidth * 0.5, frameHeight * 0.5);
        _flashRect.setTo(0, 0, frameWidth, frameHeight);
    } else if (frames && !frames->frames.empty() && numFrames > 0) {
        frame = frames->frames.front();
    } else {
        return nullptr;
    }
    dirty = true;
    // In tile mode a wrapper around the old buffer is let go, so updateFramePixels builds a new
    // one for this frame.
    if (NxG::renderTile) releaseFrameGraphic();
    if (clipRect) {
        // clipTo is given the sprite's owned frame, if any, to reuse instead of making a new one.
        _frame = frame->clipTo(clipRect, ownedFrame());
        _ownsFrame = true;
    } else {
        // Unclipped, the drawn frame is the frame itself: a copy per sprite would cost memory for
        // nothing. Its matrices are brought up to date as a copy's would be.
        dropOwnedFrame();
        frame->cacheFrameMatrix();
        _frame = frame;
    }
    return frame;
}

// Use counts follow which sprites show a graphic: switching A to B raises B by one and lowers A by
// one, while setting the same graphic again changes neither.
std::shared_ptr<NxGraphic> NxSprite::set_graphic(const std::shared_ptr<NxGraphic>& Value) {
    // Held: lowering the old count can drop the cache's reference to it.
    const auto incoming = Value;
    const auto outgoing = graphic;
    if (incoming && incoming != outgoing) incoming->set_useCount(incoming->get_useCount() + 1);
    if (outgoing && outgoing != incoming) outgoing->set_useCount(outgoing->get_useCount() - 1);
    graphic = incoming;
    return graphic;
}

std::shared_ptr<aster::BitmapData> NxSprite::get_pixels() {
    return graphic ? graphic->bitmap : nullptr;
}

std::shared_ptr<aster::BitmapData> NxSprite::set_pixels(const std::shared_ptr<aster::BitmapData>& Pixels) {
    std::shared_ptr<NxGraphic> shown;
    // A bitmap already in the cache is shown through its existing entry; any other is added under
    // a fresh unique key.
    if (const auto key = NxG::bitmap->findKeyForBitmap(Pixels)) {
        shown = NxG::bitmap->_cache[*key];
    } else {
        shown = NxG::bitmap->add(Pixels, false, NxG::bitmap->getUniqueKey());
    }
    set_graphic(shown);
    set_frames(shown ? shown->get_imageFrame() : nullptr);
    return Pixels;
}

// Brings every size-derived helper in line with the current frame: the hitbox takes the frame
// size, the origin moves to the frame's centre, and `_flashRect2` spans the whole graphic.
void NxSprite::resetHelpers() {
    if (frame && frame->sourceSize) {
        frameWidth = NxMath::wholePart(frame->sourceSize->x);
        frameHeight = NxMath::wholePart(frame->sourceSize->y);
    }
    _halfSize->set(frameWidth * 0.5, frameHeight * 0.5);
    _flashRect.setTo(0, 0, frameWidth, frameHeight);
    set_width(frameWidth);
    set_height(frameHeight);
    _flashRect2.x = 0;
    _flashRect2.y = 0;
    if (graphic) {
        _flashRect2.width = graphic->width;
        _flashRect2.height = graphic->height;
    }
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
    // Blit rendering repaints the buffer now instead of at the next draw.
    if (NxG::renderBlit) {
        dirty = true;
        updateFramePixels();
    }
}

// Scales the hitbox about its centre. A 32x16 frame at scale (2, -1) gives a 64x16 box and offset
// (-16, 0), so the picture, scaled about its centred origin, stays centred in the box.
void NxSprite::updateHitbox() {
    set_width(std::abs(scale->x) * frameWidth);
    set_height(std::abs(scale->y) * frameHeight);
    offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

std::shared_ptr<NxRect> NxSprite::set_clipRect(const std::shared_ptr<NxRect>& Rect) {
    if (Rect) {
        // The caller's rectangle is rounded in place to whole numbers: floor(v + 0.5) takes 2.5 to
        // 3 and -2.5 to -2.
        Rect->set(std::floor(Rect->x + 0.5), std::floor(Rect->y + 0.5), std::floor(Rect->width + 0.5),
                  std::floor(Rect->height + 0.5));
    }
    clipRect = Rect;
    if (frames) {
        int32_t index = 0;
        // The drawn frame is rebuilt at the controller's current index; an index out of range
        // passes null, which falls back to the first frame.
        if (animation) index = animation->frameIndex;
        const bool inside = index >= 0 && static_cast<std::size_t>(index) < frames->frames.size();
        set_frame(inside ? frames->frames[static_cast<std::size_t>(index)] : nullptr);
    }
    return Rect;
}

// --- colour, alpha, flips, blend ---

double NxSprite::set_alpha(double Value) {
    // An unchanged value returns at once; any other is clamped, so 1.5 stores 1 and -0.2 stores 0.
    if (Value == alpha) return Value;
    alpha = std::clamp(Value, 0.0, 1.0);
    updateColorTransform();
    return alpha;
}

NxColor NxSprite::set_color(NxColor Value) {
    if (Value == color) return Value;
    color = Value;
    updateColorTransform();
    return color;
}

// Each colour channel becomes a multiplier in 0..1 and alpha the fourth: colour 0xFF8000 at alpha
// 0.5 gives 1, about 0.502, 0 and 0.5. Only alpha 1 with the white value 0xFFFFFF turns the tint
// off.
void NxSprite::updateColorTransform() {
    if (!colorTransform) colorTransform = aster::ColorTransform();
    useColorTransform = alpha != 1 || color != 0xFFFFFFu;
    if (useColorTransform) {
        NxColorTransformUtil::setMultipliers(*colorTransform, color.red() / 255.0, color.green() / 255.0,
                                             color.blue() / 255.0, alpha);
    } else {
        NxColorTransformUtil::setMultipliers(*colorTransform, 1, 1, 1, 1);
    }
    dirty = true;
}

std::optional<aster::BlendMode> NxSprite::set_blend(std::optional<aster::BlendMode> Value) {
    return blend = Value;
}

bool NxSprite::set_antialiasing(bool Value) {
    return antialiasing = Value;
}

bool NxSprite::set_flipX(bool Value) {
    // The facing multipliers are kept for tile mode only; the buffer is marked dirty only when the
    // flag really changes.
    if (NxG::renderTile) _facingHorizontalMult = Value ? -1 : 1;
    if (Value != flipX) dirty = true;
    flipX = Value;
    return flipX;
}

bool NxSprite::set_flipY(bool Value) {
    if (NxG::renderTile) _facingVerticalMult = Value ? -1 : 1;
    if (Value != flipY) dirty = true;
    flipY = Value;
    return flipY;
}

double NxSprite::set_angle(double Value) {
    const bool changed = Value != angle;
    NxObject::set_angle(Value);
    // A real change marks the cached sine and cosine stale for drawComplex and updates the
    // controller with no elapsed time.
    if (changed) {
        _angleChanged = true;
        if (animation) animation->update(0);
    }
    return angle;
}

bool NxSprite::effectiveFlipX() const {
    // The three flips cancel in pairs: the sprite's flag, the drawn frame's flag and the current
    // animation's flag are combined by inequality, so a flipped sprite on a flipped frame with an
    // unflipped animation ends unflipped.
    bool flipped = flipX != (_frame && _frame->flipX);
    if (animation && animation->_curAnim) flipped = flipped != animation->_curAnim->flipX;
    return flipped;
}

bool NxSprite::effectiveFlipY() const {
    bool flipped = flipY != (_frame && _frame->flipY);
    if (animation && animation->_curAnim) flipped = flipped != animation->_curAnim->flipY;
    return flipped;
}

bool NxSprite::set_useFramePixels(bool Value) {
    if (NxG::renderBlit) {
        useFramePixels = true;
        return true;
    }
    // Outside blit rendering a real change rebuilds the drawn frame, and turning the buffer on
    // paints it straight away.
    if (Value == useFramePixels) return Value;
    useFramePixels = Value;
    set_frame(frame);
    if (Value) updateFramePixels();
    return Value;
}

// --- frame-pixel buffer ---

void NxSprite::checkEmptyFrame() {
    // A sprite with nothing to draw falls back to the engine's default logo.
    if (!_frame) loadGraphic(std::string(kDefaultLogo));
}

void NxSprite::calcFrame(bool RunOnCpp) {
    checkEmptyFrame();
    // Tile rendering skips painting the buffer unless the caller asks for it with RunOnCpp.
    if (NxG::renderTile && !RunOnCpp) return;
    updateFramePixels();
}

void NxSprite::drawFrame(bool Force) {
    // Under blit rendering a clean buffer is repainted only when forced; in tile mode every call
    // repaints.
    if (NxG::renderBlit) {
        if (Force || dirty) {
            dirty = true;
            calcFrame();
        }
        return;
    }
    dirty = true;
    calcFrame(true);
}

std::shared_ptr<NxFrame> NxSprite::ownedFrame() const {
    // Handed to clipTo and copyTo so they can reuse the sprite's own frame object.
    return _ownsFrame ? _frame : nullptr;
}

void NxSprite::dropOwnedFrame() {
    // A frame handed back through `set_frame` is shown, so it stays whole.
    if (_ownsFrame && _frame != frame) _frame = NxDestroyUtil::destroy(_frame);
    _ownsFrame = false;
}

// Nothing to do when no buffer wrapper exists.
void NxSprite::releaseFrameGraphic() {
    if (!_frameGraphic) return;
    // The wrapper shows the sprite's buffer without owning it: the sprite keeps drawing from
    // the buffer and disposes it itself.
    _frameGraphic->bitmap = nullptr;
    _frameGraphic = NxDestroyUtil::destroy(_frameGraphic);
}

std::shared_ptr<aster::BitmapData> NxSprite::updateFramePixels() {
    // A clean buffer, or no drawn frame, returns the buffer as it stands.
    if (!_frame || !dirty) return framePixels;
    // In tile mode a wrapper, once made, stays until set_frame releases it, so later dirty marks
    // only clear the flag without repainting.
    if (NxG::renderTile && _frameGraphic) {
        dirty = false;
        return framePixels;
    }
    const bool h = effectiveFlipX();
    const bool v = effectiveFlipY();
    // An unflipped regular frame is painted as a plain copy; any flip or other frame type goes
    // through the rotated and flipped painter.
    if (!h && !v && _frame->type == NxFrame::kRegular) {
        framePixels = _frame->paint(framePixels, _flashPointZero, false, true);
    } else {
        framePixels = _frame->paintRotatedAndFlipped(framePixels, _flashPointZero, 0, h, v, false, true);
    }
    // The tint is painted into the buffer over the frame-sized `_flashRect`.
    if (useColorTransform && colorTransform) framePixels->colorTransform(_flashRect, *colorTransform);
    if (NxG::renderTile && useFramePixels) {
        // In tile mode with the buffer on, the buffer is wrapped as a graphic and the drawn frame
        // becomes an owned copy of its image frame, so later draws show the painted pixels.
        _frameGraphic = NxGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
        _frame = _frameGraphic->get_imageFrame()->get_frame()->copyTo(ownedFrame());
        _ownsFrame = true;
    }
    dirty = false;
    return framePixels;
}

// --- life cycle ---

void NxSprite::update(double elapsed) {
    requireInitialised();
    // Fetched while the motion runs: with many sprites the controller is no longer cached.
    __builtin_prefetch(animation.get());
    NxObject::update(elapsed);
    updateAnimation(elapsed);
}

void NxSprite::updateAnimation(double elapsed) {
    if (animation) animation->update(elapsed);
}

const PropertyTable& NxSprite::properties() {
    // Built once on first use, on top of NxObject's table; origin, offset and scale name the field
    // itself as the setter, and the last three entries have no setter at all.
    static const auto table = PropertyTable::derive<NxObject>()
        .add("alpha", &NxSprite::alpha, &NxSprite::set_alpha)
        .add("flipX", &NxSprite::flipX, &NxSprite::set_flipX)
        .add("flipY", &NxSprite::flipY, &NxSprite::set_flipY)
        .add("antialiasing", &NxSprite::antialiasing, &NxSprite::set_antialiasing)
        .add("origin", &NxSprite::origin, &NxSprite::origin)
        .add("offset", &NxSprite::offset, &NxSprite::offset)
        .add("scale", &NxSprite::scale, &NxSprite::scale)
        .add("frameWidth", &NxSprite::frameWidth)
        .add("frameHeight", &NxSprite::frameHeight)
        .add("numFrames", &NxSprite::numFrames);
    return table;
}

void NxSprite::destroy() {
    NxObject::destroy();
    // The controller goes right after the base class, so set_frames below finds no animations to
    // drop.
    animation = NxDestroyUtil::destroy(animation);
    // The helper points go back to their pool and the fields are left holding what put returns.
    offset = NxDestroyUtil::put(offset);
    origin = NxDestroyUtil::put(origin);
    scale = NxDestroyUtil::put(scale);
    _halfSize = NxDestroyUtil::put(_halfSize);
    _scaledOrigin = NxDestroyUtil::put(_scaledOrigin);
    framePixels = NxDestroyUtil::dispose(framePixels);
    _flashPoint = aster::Point();
    _flashRect = aster::Rectangle();
    _flashRect2 = aster::Rectangle();
    _flashPointZero = aster::Point();
    _matrix.identity();
    colorTransform.reset();
    set_blend(std::nullopt);
    // set_frames(nullptr) already lowers the graphic's use count; the set_graphic call after it
    // finds nothing left to release.
    set_frames(nullptr);
    set_graphic(nullptr);
    dropOwnedFrame();
    _frame = nullptr;
    releaseFrameGraphic();
    shader = nullptr;
}

// --- drawing ---

void NxSprite::draw() {
    requireInitialised();
    // With many sprites these are no longer cached: fetched together rather than one by one.
    __builtin_prefetch(_frame.get());
    __builtin_prefetch(scale.get());
    __builtin_prefetch(origin.get());
    __builtin_prefetch(offset.get());
    __builtin_prefetch(scrollFactor.get());
    checkEmptyFrame();
    // Without the engine's logo there is nothing to show either.
    if (!_frame) return;
    // Fully transparent sprites and empty frames draw nothing.
    if (alpha == 0 || _frame->type == NxFrame::kEmpty) return;
    // A dirty buffer is repainted before any camera draws; in tile mode only when the buffer is in
    // use.
    if (dirty) calcFrame(useFramePixels);

    // The sprite's own list, when it has one, is held for the walk: a draw may set another. The
    // default list is read in place, as the cameras' front end and a drawing group keep it: two
    // atomic count changes per sprite are a fair share of a frame's drawing.
    const std::shared_ptr<NxCameraList> own = _cameras;
    const NxCameraList* cameras = own ? own.get() : NxCamera::_defaultCameras.get();
    if (!cameras) return;
    for (const auto& camera : *cameras) {
        // Hidden, non-existent and off-screen cameras are skipped, and so is a null entry.
        if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
        if (NxG::renderBlit && isSimpleRenderBlit(camera)) {
            drawSimple(camera);
        } else {
            drawComplex(camera);
        }
    }
}

bool NxSprite::isSimpleRender(const std::shared_ptr<NxCamera>& camera) {
    // Tile rendering never takes the simple path.
    if (NxG::renderTile) return false;
    return isSimpleRenderBlit(camera);
}

bool NxSprite::isSimpleRenderBlit(const std::shared_ptr<NxCamera>& camera) {
    // With no camera the sprite's own pixelPerfectRender decides, and false when it is unset.
    const bool pixelPerfect = camera ? isPixelPerfectRender(camera) : pixelPerfectRender.value_or(false);
    // Simple means nothing transforms the picture: no angle or a baked rotation, unit scale, no
    // blend and pixel-perfect placement. Scale (1, 1) at angle 30 with nothing baked is drawn the
    // complex way.
    return (angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend && pixelPerfect;
}

void NxSprite::drawSimple(const std::shared_ptr<NxCamera>& camera) {
    // The buffer is copied at the screen position less the offset, floored to whole pixels when
    // the camera is pixel-perfect.
    getScreenPosition(_point, camera);
    _point->set(_point->x - offset->x, _point->y - offset->y);
    if (isPixelPerfectRender(camera)) _point->set(NxMath::floorWhole(_point->x), NxMath::floorWhole(_point->y));
    _flashPoint.setTo(_point->x, _point->y);
    camera->copyPixels(_frame, framePixels, _flashRect, _flashPoint, colorTransform, blend, antialiasing,
                       nullptr);
}

void NxSprite::drawComplex(const std::shared_ptr<NxCamera>& camera) {
    // Tile mode drawing from the frame-pixel buffer: flips and tint are in its pixels already.
    const bool fromBuffer = NxG::renderTile && _frameGraphic;
    const bool h = fromBuffer ? _frame->flipX : effectiveFlipX();
    const bool v = fromBuffer ? _frame->flipY : effectiveFlipY();
    // The chain moves the origin to (0, 0), scales and rotates about it, then moves it to the
    // screen position less the offset. With origin (16, 16), scale 2, screen (100, 50) and no
    // offset, the origin pixel lands at (116, 66).
    _frame->prepareMatrix(_matrix, 0, h, v);
    _matrix.translate(-origin->x, -origin->y);
    _matrix.scale(scale->x, scale->y);
    if (bakedRotationAngle <= 0) {
        // Sine and cosine are recomputed only after set_angle has marked them stale.
        if (_angleChanged) {
            const double r = angle * kRadians;
            _sinAngle = std::sin(r);
            _cosAngle = std::cos(r);
            _angleChanged = false;
        }
        if (angle != 0) {
            const double k = _cosAngle;
            const double n = _sinAngle;
            // Appends a rotation by the angle to every term of the matrix, translation included,
            // using the cached cosine and sine.
            _matrix.setTo(_matrix.a * k - _matrix.b * n, _matrix.a * n + _matrix.b * k,
                          _matrix.c * k - _matrix.d * n, _matrix.c * n + _matrix.d * k,
                          _matrix.tx * k - _matrix.ty * n, _matrix.tx * n + _matrix.ty * k);
        }
    }
    // One scratch point for every sprite, lent and handed back: no reference counting, and not
    // one more object per sprite to fetch from memory every frame.
    static std::shared_ptr<NxPoint> screen = std::make_shared<NxPoint>();
    screen = getScreenPosition(std::move(screen), camera);
    _matrix.translate(screen->x - offset->x + origin->x, screen->y - offset->y + origin->y);
    if (isPixelPerfectRender(camera)) {
        _matrix.tx = NxMath::floorWhole(_matrix.tx);
        _matrix.ty = NxMath::floorWhole(_matrix.ty);
    }
    // Pixels from the buffer already carry the tint, so they are drawn with no colour transform
    // rather than tinted twice.
    static const std::optional<aster::ColorTransform> kNoTransform;
    camera->drawPixels(_frame, framePixels, _matrix, fromBuffer ? kNoTransform : colorTransform, blend,
                       antialiasing, shader);
}

bool NxSprite::isOnScreen(const std::shared_ptr<NxCamera>& camera) {
    const auto& cam = resolveCamera(camera);
    NxRect b;
    screenBoundsInto(b, cam);
    // The bounds must overlap the camera's area inset by its view margins; the tests are strict,
    // so a sprite merely touching the inner edge counts as off-screen.
    return b.x + b.width > cam->viewMarginX && b.x < cam->width - cam->viewMarginX &&
           b.y + b.height > cam->viewMarginY && b.y < cam->height - cam->viewMarginY;
}

std::shared_ptr<NxRect> NxSprite::getScreenBounds(std::shared_ptr<NxRect> newRect,
                                                  const std::shared_ptr<NxCamera>& camera) {
    const auto& cam = resolveCamera(camera);
    // A null rectangle is replaced by one from NxRect::get; the pivot is kept in `_scaledOrigin`.
    if (!newRect) newRect = NxRect::get();
    const aster::Point pivot = screenBoundsInto(*newRect, cam);
    _scaledOrigin->set(pivot.x, pivot.y);
    return newRect;
}

aster::Point NxSprite::screenBoundsInto(NxRect& rect, const std::shared_ptr<NxCamera>& cam) {
    double left = x;
    double top = y;
    if (pixelPerfectPosition) {
        left = NxMath::floorWhole(left);
        top = NxMath::floorWhole(top);
    }
    const NxPoint& s = *scale;
    const NxPoint& o = *origin;
    // The pivot measured from the picture's top-left corner: origin x scale, except that a
    // negative scale mirrors the picture about the pivot, which then lies as far from the
    // picture's left (top) edge as the origin lies from the frame's right (bottom) edge.
    const aster::Point pivot(s.x < 0 ? (o.x - frameWidth) * s.x : o.x * s.x,
                             s.y < 0 ? (o.y - frameHeight) * s.y : o.y * s.y);
    // Only the whole part of the scaled scroll is subtracted. At unit scale the pivot equals the
    // origin, and left is just x less the scroll and the offset.
    left += -NxMath::wholePart(cam->scroll->x * scrollFactor->x) - offset->x + o.x - pivot.x;
    top += -NxMath::wholePart(cam->scroll->y * scrollFactor->y) - offset->y + o.y - pivot.y;
    if (isPixelPerfectRender(cam)) {
        left = NxMath::floorWhole(left);
        top = NxMath::floorWhole(top);
    }
    rect.set(left, top, frameWidth * std::abs(s.x), frameHeight * std::abs(s.y));
    // The scaled rectangle is widened in place to the bounds of the picture turned by the angle
    // about the pivot.
    rect.rotatedBoundsInto(angle, pivot.x, pivot.y, rect);
    return pivot;
}

std::shared_ptr<NxPoint> NxSprite::transformWorldToPixels(const std::shared_ptr<NxPoint>& worldPoint,
                                                          const std::shared_ptr<NxCamera>& camera,
                                                          std::shared_ptr<NxPoint> result) {
    if (!worldPoint) throw NxError("NxSprite.transformWorldToPixels: point is null");
    const auto& cam = resolveCamera(camera);
    // World to screen subtracts the camera's full scroll, with no scroll factor.
    auto screenPoint = NxPoint::weak(worldPoint->x - cam->scroll->x, worldPoint->y - cam->scroll->y);
    // The caller's point is released if it was a weak one.
    worldPoint->putWeak();
    return transformScreenToPixels(screenPoint, cam, std::move(result));
}

std::shared_ptr<NxPoint> NxSprite::transformScreenToPixels(const std::shared_ptr<NxPoint>& screenPoint,
                                                           const std::shared_ptr<NxCamera>& camera,
                                                           std::shared_ptr<NxPoint> result) {
    if (!screenPoint) throw NxError("NxSprite.transformScreenToPixels: point is null");
    // Read first: the caller may pass one point as both the input and the result.
    const double sx = screenPoint->x;
    const double sy = screenPoint->y;
    // Undoes drawComplex's chain: subtracts the screen position and the origin, adds the offset,
    // divides by the scale, turns back by the angle and adds the origin again. At angle 0 and
    // scale 1, with origin (16, 16), no offset and the sprite at screen (100, 50), the point (110,
    // 60) maps to frame pixel (10, 10).
    result = getScreenPosition(std::move(result), camera);
    double px = sx - result->x + offset->x - origin->x;
    double py = sy - result->y + offset->y - origin->y;
    px *= 1 / scale->x;
    py *= 1 / scale->y;
    const double length = std::sqrt(px * px + py * py);
    // The point's own angle in degrees, less the sprite's, converted back to radians.
    const double turned = (std::atan2(py, px) / kRadians - angle) * kRadians;
    px = length * std::cos(turned);
    py = length * std::sin(turned);
    result->set(px + origin->x, py + origin->y);
    screenPoint->putWeak();
    return result;
}

std::optional<NxColor> NxSprite::getPixelAt(const std::shared_ptr<NxPoint>& worldPoint,
                                            const std::shared_ptr<NxCamera>& camera) {
    // The frame pixel is written into `_point`, which pixelsOverlapPoint reads afterwards.
    const auto& q = transformWorldToPixels(worldPoint, camera, _point);
    if (!(q->x >= 0 && q->x <= frameWidth && q->y >= 0 && q->y <= frameHeight)) return std::nullopt;
    // The colour comes from the buffer, so it carries the sprite's tint and flips.
    const auto pixels = updateFramePixels();
    if (!pixels) return std::nullopt;
    return NxColor(pixels->getPixel32(NxMath::wholePart(q->x), NxMath::wholePart(q->y)));
}

bool NxSprite::pixelsOverlapPoint(const std::shared_ptr<NxPoint>& worldPoint, int32_t Mask,
                                  const std::shared_ptr<NxCamera>& camera) {
    if (!getPixelAt(worldPoint, camera)) return false;
    // `_point` still holds the frame pixel getPixelAt read. The buffer carries the tint, alpha
    // included; the sprite's alpha is applied once, here, to the frame's own pixel.
    const int32_t pixelAlpha = untintedAlphaAt(NxMath::wholePart(_point->x), NxMath::wholePart(_point->y));
    // Mask is compared with the pixel's 0..255 alpha scaled by the sprite's alpha: alpha 200 at
    // sprite alpha 0.5 gives 100, which passes a Mask of 100.
    return pixelAlpha * alpha >= Mask;
}

int32_t NxSprite::untintedAlphaAt(int32_t px, int32_t py) {
    // Without a tint the buffer's alpha is the frame's own.
    if (!useColorTransform)
        return framePixels ? static_cast<int32_t>(framePixels->getPixel32(px, py) >> 24) : 0;
    // With a tint the pixel is traced back into the source bitmap instead; any missing or disposed
    // piece reads as alpha 0.
    if (!frame || !frame->frame || frame->type == NxFrame::kEmpty) return 0;
    const auto source = frame->parent.lock();
    if (!source || !source->bitmap || source->bitmap->disposed()) return 0;

    // The mirror the buffer was painted with: a plain copy for an unflipped regular frame,
    // otherwise mirrored where the wanted flip differs from the frame's own.
    const bool h = effectiveFlipX();
    const bool v = effectiveFlipY();
    const bool plain = !h && !v && frame->type == NxFrame::kRegular;
    const bool mirrorX = !plain && h != frame->flipX;
    const bool mirrorY = !plain && v != frame->flipY;

    // Samples the centre of the buffer pixel, so (3, 4) is looked up at (3.5, 4.5).
    const double cx = px + 0.5;
    const double cy = py + 0.5;
    // The clip rectangle is in unmirrored frame space, so the sample is mirrored back before the
    // test; anything clipped away reads as 0.
    if (clipRect) {
        const double qx = mirrorX ? frameWidth - cx : cx;
        const double qy = mirrorY ? frameHeight - cy : cy;
        if (qx < clipRect->x || qx >= clipRect->x + clipRect->width || qy < clipRect->y ||
            qy >= clipRect->y + clipRect->height)
            return 0;
    }
    NxMatrix toBuffer;
    frame->prepareTransformedBlitMatrix(toBuffer, 0, mirrorX, mirrorY);
    if (!toBuffer.isInvertible()) return 0;
    // Inverting the frame's blit matrix takes the buffer position back to the source bitmap;
    // samples outside the frame's region read as 0.
    toBuffer.invert();
    const aster::Point at = toBuffer.transformPoint(aster::Point(cx, cy));
    const double sx = std::floor(at.x);
    const double sy = std::floor(at.y);
    const auto& region = *frame->frame;
    if (sx < region.x || sx >= region.x + region.width || sy < region.y || sy >= region.y + region.height)
        return 0;
    return static_cast<int32_t>(source->bitmap->getPixel32(NxMath::wholePart(sx), NxMath::wholePart(sy)) >> 24);
}

void NxSprite::stamp(const std::shared_ptr<NxSprite>& Brush, int32_t X, int32_t Y) {
    // Stamping changes this sprite's graphic bitmap itself, so every sprite showing that graphic
    // shows the stamp.
    if (!Brush || !graphic) throw NxError(kStampError);
    // Brings the brush's buffer up to date before its pixels are read.
    Brush->drawFrame();
    if (!Brush->graphic) throw NxError(kStampError);
    const auto source = Brush->framePixels;
    const auto target = graphic->bitmap;
    if (!source || !target) return;
    // X and Y are relative to this sprite's frame, so the frame's position inside the graphic is
    // added.
    const double frameX = frame && frame->frame ? frame->frame->x : 0;
    const double frameY = frame && frame->frame ? frame->frame->y : 0;

    if (isSimpleRenderBlit()) {
        _flashPoint.setTo(X + frameX, Y + frameY);
        _flashRect2.width = source->width();
        _flashRect2.height = source->height();
        target->copyPixels(*source, _flashRect2, _flashPoint, nullptr, std::nullopt, true);
        // `_flashRect2` is set back to the target's size after use as the source rectangle.
        _flashRect2.width = target->width();
        _flashRect2.height = target->height();
    } else {
        _matrix.identity();
        // Builds the brush's transform about its origin: scale, then rotation, then placement.
        _matrix.translate(-Brush->origin->x, -Brush->origin->y);
        _matrix.scale(Brush->scale->x, Brush->scale->y);
        if (Brush->angle != 0) _matrix.rotate(Brush->angle * kRadians);
        _matrix.translate(X + frameX + Brush->origin->x, Y + frameY + Brush->origin->y);
        target->draw(*source, _matrix, std::nullopt, Brush->blend.value_or(aster::BlendMode::NORMAL),
                     std::nullopt, Brush->antialiasing);
    }
    // Under blit rendering the sprite's own buffer is repainted at once to show the stamp.
    if (NxG::renderBlit) {
        dirty = true;
        calcFrame();
    }
}

}  // namespace nova
