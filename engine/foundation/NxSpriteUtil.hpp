#pragma once

#include <memory>
#include <optional>

#include "engine/foundation/NxColor.hpp"
#include "platform/display/BlendMode.hpp"
#include "platform/display/GraphicsCommand.hpp"
#include "platform/geom/ColorTransform.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {
class Graphics;
class Sprite;
}  // namespace aster

namespace nova {

class NxSprite;

/// Draws vector shapes into a sprite's own pixels through one off-screen vector surface shared
/// by the whole program, so the calls are not reentrant.
///
/// Drawing changes the bitmap of the sprite's graphic itself: every sprite sharing that cached
/// graphic shows it. Give a sprite a unique graphic before drawing into it.
class NxSpriteUtil {
public:
    /// Defaults that a call fills in are written back into the caller's record, so a record
    /// reused later already carries them; a missing colour is drawn black but not written.
    struct LineStyle {
        std::optional<double> thickness;
        std::optional<NxColor> color;
        std::optional<bool> pixelHinting;
        std::optional<aster::LineScaleMode> scaleMode;
        std::optional<aster::CapsStyle> capsStyle;
        std::optional<aster::JointStyle> jointStyle;
        std::optional<double> miterLimit;
    };

    /// How the surface is laid over the sprite's pixels; a missing smoothing is written back
    /// as false.
    struct DrawStyle {
        std::optional<aster::Matrix> matrix;
        std::optional<aster::ColorTransform> colorTransform;
        std::optional<aster::BlendMode> blendMode;
        std::optional<aster::Rectangle> clipRect;
        std::optional<bool> smoothing;
    };

    /// The surface's sprite; never on the display list.
    [[nodiscard]] static const std::shared_ptr<aster::Sprite>& flashGfxSprite();
    /// The vector surface every shape is drawn on; it keeps the last shape until the next call.
    [[nodiscard]] static aster::Graphics& flashGfx();

    /// Draws the rectangle (sprite pixel coordinates) over what the sprite's bitmap holds and
    /// marks the sprite dirty. A fill colour of exactly 0 means no fill; any other colour fills,
    /// even with alpha 0. Without a line style there is no outline. Returns `sprite`.
    /// Throws NxError when the sprite is null or has no graphic.
    static std::shared_ptr<NxSprite> drawRect(const std::shared_ptr<NxSprite>& sprite, double x, double y,
                                              double width, double height, NxColor fillColor = NxColor::WHITE,
                                              const std::shared_ptr<LineStyle>& lineStyle = nullptr,
                                              const std::shared_ptr<DrawStyle>& drawStyle = nullptr);

    /// Renders the surface's current content over the sprite's pixels and marks it dirty.
    /// Returns `sprite`. Throws NxError when the sprite is null or has no graphic.
    static std::shared_ptr<NxSprite> updateSpriteGraphic(
        const std::shared_ptr<NxSprite>& sprite, const std::shared_ptr<DrawStyle>& drawStyle = nullptr);

private:
    static void beginDraw(const std::shared_ptr<LineStyle>& lineStyle);
};

}  // namespace nova
