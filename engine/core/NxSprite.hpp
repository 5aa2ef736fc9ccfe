#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxMatrix.hpp"
#include "engine/graphics/NxGraphicSource.hpp"
#include "platform/display/BlendMode.hpp"
#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

class NxAnimationController;
class NxFrame;
class NxFramesCollection;
class NxGraphic;
class NxGraphicsShader;

/// The engine's visible object: an object that shows one frame of a cached graphic, drawn on
/// each of its cameras once per frame.
///
/// Make one with `create`. A subclass builds in two phases like its base: a protected
/// constructor (plain fields only), then `initSprite` from its own factory once owned, so that
/// its overrides of `initVars`, the setters and `loadGraphic` run. A sprite whose second phase
/// never ran throws NxError, saying so, when given a graphic, updated or drawn.
///
/// In tile mode the sprite hands the camera its frame of the cached graphic under a matrix; in
/// blit mode it keeps the frame as a bitmap (`framePixels`) and the camera copies that. The
/// frame-pixel buffer is rebuilt only while `dirty`.
class NxSprite : public NxObject {
public:
    [[nodiscard]] static std::shared_ptr<NxSprite> create(
        double X = 0, double Y = 0, std::optional<NxGraphicSource> SimpleGraphic = std::nullopt);
    ~NxSprite() override = default;

    // --- graphic and frames ---
    /// Attaches an asset, bitmap or graphic. Animated cuts it into frames of Width x Height
    /// (square frames as tall as the image when no sizes are given; sizes larger than the image
    /// are cut to it); otherwise one frame over the whole image. A source the cache cannot
    /// resolve leaves the sprite as it was.
    virtual std::shared_ptr<NxSprite> loadGraphic(const NxGraphicSource& Graphic, bool Animated = false,
                                                  int32_t Width = 0, int32_t Height = 0, bool Unique = false,
                                                  std::optional<std::string> Key = std::nullopt);
    /// A solid rectangle of one colour, shared through the cache by size and colour unless keyed.
    virtual std::shared_ptr<NxSprite> makeGraphic(int32_t Width, int32_t Height, NxColor Color = 0xFFFFFFFF,
                                                  bool Unique = false,
                                                  std::optional<std::string> Key = std::nullopt);
    /// Called at the end of every non-empty `set_frames`; for subclasses.
    virtual void graphicLoaded();
    /// Sizes the hit box to the scaled frame and centres the picture on it.
    virtual void updateHitbox();
    /// Frame size, scratch rectangles, hit box and origin from the current frame.
    virtual void resetHelpers();
    /// Paints Brush's current picture into this sprite's graphic at (X, Y) from the top-left
    /// corner of the current frame. Every sprite sharing the graphic shows the change. Throws
    /// NxError when either side has no graphic, before anything is painted.
    virtual void stamp(const std::shared_ptr<NxSprite>& Brush, int32_t X = 0, int32_t Y = 0);
    /// Brings the frame-pixel buffer up to date now.
    virtual void drawFrame(bool Force = false);
    virtual void updateColorTransform();
    /// Whether the sprite's own (untinted) pixel under the world point, its alpha byte times
    /// `alpha`, reaches Mask.
    virtual bool pixelsOverlapPoint(const std::shared_ptr<NxPoint>& worldPoint, int32_t Mask = 0xFF,
                                    const std::shared_ptr<NxCamera>& camera = nullptr);
    /// Makes sure a frame exists and, unless tile mode without RunOnCpp, that the buffer is current.
    virtual void calcFrame(bool RunOnCpp = false);
    /// The graphic's bitmap, or nullptr.
    [[nodiscard]] virtual std::shared_ptr<aster::BitmapData> get_pixels();
    /// Shows the bitmap: the graphic cached over it, else a new one under a fresh "pixels" key.
    virtual std::shared_ptr<aster::BitmapData> set_pixels(const std::shared_ptr<aster::BitmapData>& Pixels);
    virtual std::shared_ptr<NxFrame> set_frame(const std::shared_ptr<NxFrame>& Value);
    /// Clamped to 0..1; the current value changes nothing.
    virtual double set_alpha(double Value);
    /// The tint; its alpha byte is not used, but a colour with one is not plain white.
    virtual NxColor set_color(NxColor Value);
    virtual std::optional<aster::BlendMode> set_blend(std::optional<aster::BlendMode> Value);
    /// Keeps the graphics' use counts: +1 for the new one, -1 for the old one.
    virtual std::shared_ptr<NxGraphic> set_graphic(const std::shared_ptr<NxGraphic>& Value);
    /// Rounds the rectangle to whole pixels in place (halves up) and clips the frame again.
    virtual std::shared_ptr<NxRect> set_clipRect(const std::shared_ptr<NxRect>& Rect);
    virtual std::shared_ptr<NxFramesCollection> set_frames(const std::shared_ptr<NxFramesCollection>& Frames);
    virtual bool set_flipX(bool Value);
    virtual bool set_flipY(bool Value);

    // --- overrides ---
    void initVars() override;
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    /// On screen when the rotated, scaled picture reaches strictly inside the visible area.
    bool isOnScreen(const std::shared_ptr<NxCamera>& camera = nullptr) override;
    double set_angle(double Value) override;
    /// The class's properties by name; see PropertyTable.
    static const PropertyTable& properties();
    [[nodiscard]] const PropertyTable& propertyTable() const override { return properties(); }

    bool set_antialiasing(bool Value);
    /// Always true in blit mode.
    bool set_useFramePixels(bool Value);
    /// Loads the engine's default logo when the sprite has nothing to show.
    void checkEmptyFrame();
    /// Rebuilds the buffer when dirty; returns it.
    std::shared_ptr<aster::BitmapData> updateFramePixels();
    void updateAnimation(double elapsed);

    // --- drawing ---
    /// A plain bitmap copy: never in tile mode.
    [[nodiscard]] bool isSimpleRender(const std::shared_ptr<NxCamera>& camera = nullptr);
    /// Unturned (or pre-rotated), unscaled, unblended and pixel-perfect.
    [[nodiscard]] bool isSimpleRenderBlit(const std::shared_ptr<NxCamera>& camera = nullptr);
    void drawSimple(const std::shared_ptr<NxCamera>& camera);
    void drawComplex(const std::shared_ptr<NxCamera>& camera);
    /// The axis-aligned screen rectangle the rotated, scaled picture covers.
    std::shared_ptr<NxRect> getScreenBounds(std::shared_ptr<NxRect> newRect = nullptr,
                                            const std::shared_ptr<NxCamera>& camera = nullptr);
    /// The frame pixel under a world point (the frame's own placement aside).
    std::shared_ptr<NxPoint> transformWorldToPixels(const std::shared_ptr<NxPoint>& worldPoint,
                                                    const std::shared_ptr<NxCamera>& camera = nullptr,
                                                    std::shared_ptr<NxPoint> result = nullptr);
    /// The frame pixel under a point given relative to the camera.
    std::shared_ptr<NxPoint> transformScreenToPixels(const std::shared_ptr<NxPoint>& screenPoint,
                                                     const std::shared_ptr<NxCamera>& camera = nullptr,
                                                     std::shared_ptr<NxPoint> result = nullptr);
    /// The frame-pixel buffer's ARGB pixel under the world point; nothing outside the frame.
    [[nodiscard]] std::optional<NxColor> getPixelAt(const std::shared_ptr<NxPoint>& worldPoint,
                                                    const std::shared_ptr<NxCamera>& camera = nullptr);

    /// The initial `antialiasing` of sprites made afterwards.
    inline static bool defaultAntialiasing = false;
    /// The engine's picture for a sprite without one.
    static constexpr const char* kDefaultLogo = "nova/images/logo/default.png";

    std::shared_ptr<NxAnimationController> animation;
    std::shared_ptr<aster::BitmapData> framePixels;
    /// Written through `set_useFramePixels`.
    bool useFramePixels = true;
    /// Written through `set_antialiasing`.
    bool antialiasing = false;
    bool dirty = true;
    /// Written through `set_frame`.
    std::shared_ptr<NxFrame> frame;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t numFrames = 0;
    /// Written through `set_frames`.
    std::shared_ptr<NxFramesCollection> frames;
    /// Written through `set_graphic`.
    std::shared_ptr<NxGraphic> graphic;
    /// Greater than 0: the frames carry the rotation, the draw does not turn them.
    double bakedRotationAngle = 0;
    /// Written through `set_alpha`, `set_flipX`, `set_flipY`, `set_color`, `set_blend`.
    double alpha = 1;
    bool flipX = false;
    bool flipY = false;
    /// Pivot of rotation and scaling, in frame pixels.
    std::shared_ptr<NxPoint> origin;
    /// The picture is drawn at the position less `offset`.
    std::shared_ptr<NxPoint> offset;
    std::shared_ptr<NxPoint> scale;
    std::optional<aster::BlendMode> blend;
    NxColor color{0xFFFFFFu};
    std::optional<aster::ColorTransform> colorTransform;
    bool useColorTransform = false;
    /// Written through `set_clipRect`.
    std::shared_ptr<NxRect> clipRect;
    std::shared_ptr<NxGraphicsShader> shader;
    /// What is drawn: `frame` itself, or the sprite's own copy of it clipped to `clipRect` or
    /// over the frame-pixel buffer. Only the sprite's own copy is ever written.
    std::shared_ptr<NxFrame> _frame;
    /// Tile mode with `useFramePixels`: an uncached graphic over `framePixels`, which it does
    /// not own.
    std::shared_ptr<NxGraphic> _frameGraphic;
    int32_t _facingHorizontalMult = 1;
    int32_t _facingVerticalMult = 1;
    aster::Point _flashPoint;
    aster::Rectangle _flashRect;
    aster::Rectangle _flashRect2;
    aster::Point _flashPointZero;
    NxMatrix _matrix;
    std::shared_ptr<NxPoint> _halfSize;
    std::shared_ptr<NxPoint> _scaledOrigin;
    double _sinAngle = 0;
    double _cosAngle = 1;
    bool _angleChanged = true;

protected:
    /// Plain fields only; see the class comment.
    NxSprite();
    /// The second phase: the object's, then the render-method choice of `useFramePixels`, then
    /// the graphic when one is given.
    void initSprite(double X, double Y, const std::optional<NxGraphicSource>& SimpleGraphic);

private:
    /// Flips of the frame as drawn: the sprite's, the frame's own and the playing animation's.
    [[nodiscard]] bool effectiveFlipX() const;
    [[nodiscard]] bool effectiveFlipY() const;
    /// `getScreenBounds` into `rect`, touching no scratch object; returns the scaled pivot.
    aster::Point screenBoundsInto(NxRect& rect, const std::shared_ptr<NxCamera>& cam);
    /// Drops `_frameGraphic` without disposing the buffer it wraps.
    void releaseFrameGraphic();
    /// `_frame` when it is the sprite's own copy, to be written over; otherwise none.
    [[nodiscard]] std::shared_ptr<NxFrame> ownedFrame() const;
    /// Destroys the sprite's own copy, if `_frame` is one.
    void dropOwnedFrame();
    /// The frame's alpha byte at a buffer pixel, before any tint.
    [[nodiscard]] int32_t untintedAlphaAt(int32_t px, int32_t py);
    [[nodiscard]] std::shared_ptr<NxSprite> self();
    /// Throws NxError, with how to make a sprite, until `initVars` has run.
    void requireInitialised() const;

    bool _initialised = false;
    /// `_frame` is the sprite's own copy rather than a frame of the collection.
    bool _ownsFrame = false;
};

}  // namespace nova
