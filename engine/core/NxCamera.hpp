#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/NxBasic.hpp"
#include "engine/core/NxCameraFollowStyle.hpp"
#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxMatrix.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "platform/display/BlendMode.hpp"
#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {
class Bitmap;
class BitmapData;
class BitmapFilter;
class Graphics;
class Sprite;
}  // namespace aster

namespace nova {

class NxDrawBaseItem;
class NxDrawQuadsItem;
class NxDrawTrianglesItem;
class NxFrame;
class NxGraphic;
class NxGraphicsShader;
class NxObject;
class NxRect;
class NxSprite;

/// A view of the game world: a rectangle of the game area that shows the world from `scroll`
/// at a zoom, over a background colour. Its display objects sit in the game object; in tile
/// mode objects draw into `canvas`, in blit mode into `buffer`.
class NxCamera : public NxBasic {
public:
    /// Shaken axes (`_fxShakeAxes`).
    static constexpr int32_t kShakeX = 0x01;
    static constexpr int32_t kShakeY = 0x10;
    static constexpr int32_t kShakeXY = 0x11;

    /// A width or height of 0 or less takes the game's; a zoom of 0 takes `defaultZoom`.
    static std::shared_ptr<NxCamera> create(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0,
                                            double zoom = 0);
    ~NxCamera() override = default;

    void destroy() override;
    void update(double elapsed) override;
    bool set_visible(bool value) override;
    /// A camera has no camera list: both throw.
    [[nodiscard]] std::shared_ptr<NxCameraList> get_cameras() override;
    std::shared_ptr<NxCameraList> set_cameras(std::shared_ptr<NxCameraList> list) override;

    /// Sets the view's scale and everything derived from it; announces the change.
    void setScale(double x, double y);
    /// Re-derives the window-pixel geometry after the window or the scale mode changed;
    /// `flashSprite` follows at the next update.
    void onResize();
    /// Blit mode: makes the buffer match the size and rebuilds the blit matrix.
    void checkResize();
    /// Paints the whole view. Blit mode: `merge` blends a translucent colour over the buffer
    /// (`alpha` and `graphics` play no part). Tile mode: `alpha` is 0..1 and the colour's RGB
    /// is used; paints on `graphics`, or on the canvas when none is given.
    void fill(NxColor color, bool merge = true, double alpha = 1.0, aster::Graphics* graphics = nullptr);

    double set_x(double value);
    double set_y(double value);
    /// Values of 0 or less, and the current value, change nothing.
    int32_t set_width(int32_t value);
    int32_t set_height(int32_t value);
    /// 0 means `defaultZoom`; returns the zoom stored.
    double set_zoom(double value);
    /// Tints everything the camera shows (red, green and blue multipliers).
    NxColor set_color(NxColor value);

    void updateScroll();
    void updateScrollRect();
    void updateFlashOffset();
    void updateFlashSpritePosition();
    void updateInternalSpritePositions();
    void updateFollow();
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void completeFade();
    void updateShake(double elapsed);

    /// The item the next quad with this rendering state goes to: the last item of the frame
    /// when it has exactly this state, else a recycled or new item appended to the draw stack.
    /// Graphic and shader are matched by identity, the flags and the blend by value.
    std::shared_ptr<NxDrawQuadsItem> startQuadBatch(const std::shared_ptr<NxGraphic>& graphic, bool colored,
                                                    bool hasColorOffsets = false,
                                                    std::optional<aster::BlendMode> blend = std::nullopt,
                                                    bool smoothing = false,
                                                    const std::shared_ptr<NxGraphicsShader>& shader = nullptr);
    /// Returns the frame's draw items, reset, to the shared free lists.
    void clearDrawStack();
    /// Draws `frame` through `matrix` (frame pixels to camera coordinates, before zoom). Tile
    /// mode batches the frame (`pixels` plays no part; no frame, or a frame whose graphic is
    /// gone, draws nothing); blit mode draws `pixels` into the buffer.
    void drawPixels(const std::shared_ptr<NxFrame>& frame, const std::shared_ptr<aster::BitmapData>& pixels,
                    const aster::Matrix& matrix, const std::optional<aster::ColorTransform>& transform = std::nullopt,
                    std::optional<aster::BlendMode> blend = std::nullopt, bool smoothing = false,
                    const std::shared_ptr<NxGraphicsShader>& shader = nullptr);
    /// Draws a frame or bitmap unscaled and unturned at `point` in camera coordinates. Blit mode
    /// copies `sourceRect` of `pixels` (all of it when absent), or paints the frame when there
    /// are no pixels.
    void copyPixels(const std::shared_ptr<NxFrame>& frame, const std::shared_ptr<aster::BitmapData>& pixels,
                    const std::optional<aster::Rectangle>& sourceRect, const aster::Point& point,
                    const std::optional<aster::ColorTransform>& transform = std::nullopt,
                    std::optional<aster::BlendMode> blend = std::nullopt, bool smoothing = false,
                    const std::shared_ptr<NxGraphicsShader>& shader = nullptr);
    /// Tile mode: renders the frame's draw items into the canvas, in drawing order.
    void render();
    /// Paints the flash, then the fade, over everything drawn this frame.
    void drawFX();
    /// Blit mode: the buffer changed, so `screen` must paint its frame again before use.
    void markScreenDirty();

    /// Used when a constructor or `set_zoom` is given 0.
    inline static double defaultZoom = 1.0;
    /// What objects without a camera list of their own draw on; the camera front-end points
    /// it at its `defaults`.
    inline static std::shared_ptr<NxCameraList> _defaultCameras;
    /// Free lists of draw items shared by all cameras.
    /// Chained through `nextTyped`, the item freed last first.
    inline static std::shared_ptr<NxDrawQuadsItem> _storageTilesHead;
    inline static std::shared_ptr<NxDrawTrianglesItem> _storageTrianglesHead;

    /// Left and top edge in game pixels; written through `set_x`/`set_y`.
    double x = 0;
    double y = 0;
    /// Written only by `setScale`.
    double scaleX = 0;
    double scaleY = 0;
    /// Game pixels to window pixels.
    double totalScaleX = 0;
    double totalScaleY = 0;
    std::optional<NxCameraFollowStyle> style;
    std::shared_ptr<NxObject> target;
    std::shared_ptr<NxPoint> targetOffset;
    double followLerp = 0;
    /// Follow dead zone, in view coordinates.
    std::shared_ptr<NxRect> deadzone;
    /// Bounds of the view in world coordinates; absent means unbounded.
    std::optional<double> minScrollX;
    std::optional<double> maxScrollX;
    std::optional<double> minScrollY;
    std::optional<double> maxScrollY;
    /// World position shown at the top-left corner at zoom 1.
    std::shared_ptr<NxPoint> scroll;
    /// Blit mode: the render target.
    std::shared_ptr<aster::BitmapData> buffer;
    uint32_t bgColor = 0;
    /// Blit mode: the buffer as a sprite (origin at its corner); not in the display list.
    std::shared_ptr<NxSprite> screen;
    /// Blit mode: blend the background over the previous frame instead of replacing it.
    bool useBgAlphaBlending = false;
    /// The camera's root display object, a child of the game object; its origin is the view's
    /// centre in window pixels.
    std::shared_ptr<aster::Sprite> flashSprite;
    bool pixelPerfectRender = false;
    /// View size in game pixels; written through `set_width`/`set_height`.
    int32_t width = 0;
    int32_t height = 0;
    /// Written through `set_zoom`.
    double zoom = 0;
    /// World-space size hidden on each side of the view by zooming in past `initialZoom`.
    double viewMarginX = 0;
    double viewMarginY = 0;
    NxMatrix _blitMatrix;
    bool _useBlitMatrix = false;
    /// Written through `set_color`.
    NxColor color{0xFFFFFFFFu};
    bool antialiasing = false;
    std::shared_ptr<NxPoint> followLead;
    bool filtersEnabled = true;
    aster::Rectangle _flashRect;
    aster::Point _flashPoint;
    /// Window-pixel offset from the camera's corner to `flashSprite`'s origin.
    std::shared_ptr<NxPoint> _flashOffset;
    NxColor _fxFlashColor{0u};
    double _fxFlashDuration = 0;
    std::function<void()> _fxFlashComplete;
    /// 0 means no flash.
    double _fxFlashAlpha = 0;
    NxColor _fxFadeColor{0u};
    std::shared_ptr<NxPoint> _lastTargetPosition;
    std::shared_ptr<NxPoint> _scrollTarget;
    /// 0 means no fade running.
    double _fxFadeDuration = 0;
    /// True: from the colour back to clear; false: towards the colour.
    bool _fxFadeIn = false;
    std::function<void()> _fxFadeComplete;
    double _fxFadeAlpha = 0;
    /// Amplitude as a fraction of the view size.
    double _fxShakeIntensity = 0;
    /// Remaining seconds; 0 means no shake.
    double _fxShakeDuration = 0;
    std::function<void()> _fxShakeComplete;
    int32_t _fxShakeAxes = kShakeXY;
    std::shared_ptr<NxPoint> _point;
    std::optional<std::vector<std::shared_ptr<aster::BitmapFilter>>> _filters;
    /// The zoom at construction; sizes the clip and the flash offset.
    double initialZoom = 1.0;
    std::shared_ptr<aster::BitmapData> _fill;
    std::shared_ptr<aster::Bitmap> _flashBitmap;
    /// The clipping container of the view.
    std::shared_ptr<aster::Sprite> _scrollRect;
    std::shared_ptr<NxRect> _bounds;
    /// Tile mode: its vector graphics receive the frame's background and batches.
    std::shared_ptr<aster::Sprite> canvas;
    NxMatrix _helperMatrix;
    aster::Point _helperPoint;
    /// The frame's draw stack: from `_headOfDrawStack` along `next`, in drawing order, to
    /// `_currentDrawItem`, the item appended last. Empty after `clearDrawStack`.
    std::shared_ptr<NxDrawBaseItem> _currentDrawItem;
    std::shared_ptr<NxDrawBaseItem> _headOfDrawStack;
    /// The frame's newest item of each kind; older ones follow along `nextTyped`. These chains
    /// own the frame's items.
    std::shared_ptr<NxDrawQuadsItem> _headTiles;
    std::shared_ptr<NxDrawTrianglesItem> _headTriangles;

protected:
    /// Only the scratch state; `init` builds the rest, once the camera is owned by a shared
    /// pointer that the resize signal can carry.
    NxCamera();
    /// Places and sizes the camera and builds its display objects.
    virtual void init(double x, double y, int32_t width, int32_t height, double zoom);

private:
    /// What the follow step reads of its target.
    struct FollowBox {
        double x, y, width, height;
        bool isSprite;
    };
    [[nodiscard]] std::optional<FollowBox> followBox() const;
    /// Tile mode: one quad of the frame's region into the batch for its rendering state.
    void batchQuad(const std::shared_ptr<NxFrame>& frame, const aster::Matrix& matrix,
                   const std::optional<aster::ColorTransform>& transform, std::optional<aster::BlendMode> blend,
                   bool smoothing, const std::shared_ptr<NxGraphicsShader>& shader);
    /// Whether the last draw item is a quad batch that a quad of these settings may join, its
    /// graphic aside.
    [[nodiscard]] bool quadBatchOpenFor(bool colored, bool hasColorOffsets,
                                        std::optional<aster::BlendMode> blend, bool smoothing,
                                        const std::shared_ptr<NxGraphicsShader>& shader) const;
    void dispatchResized();
    void rebuildBlitMatrix();
    void paintOverlay(NxColor overlay, double strength);
};

}  // namespace nova
