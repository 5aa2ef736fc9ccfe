/*
 * Draws shapes into a sprite's bitmap through one static off-screen sprite whose vector graphics
 * serve as a scratch surface. beginDraw clears that surface and sets the outline, drawRect adds a
 * filled rectangle, and updateSpriteGraphic renders the surface into the sprite's pixels and marks
 * the sprite dirty. The surface keeps its last shape between calls, so each shape must be drawn
 * and rendered before the next begins.
 */
#include "engine/foundation/NxSpriteUtil.hpp"

#include <string>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Sprite.hpp"

namespace nova {

namespace {

// Returns the sprite's bitmap, or throws NxError naming the calling operation: "drawRect" with a
// null sprite gives "NxSpriteUtil.drawRect: the sprite is null".
std::shared_ptr<aster::BitmapData> pixelsOf(const std::shared_ptr<NxSprite>& sprite, const char* operation) {
    if (!sprite) throw NxError(std::string("NxSpriteUtil.") + operation + ": the sprite is null");
    auto pixels = sprite->get_pixels();
    if (!pixels)
        throw NxError(std::string("NxSpriteUtil.") + operation + ": the sprite has no graphic to draw into");
    return pixels;
}

}  // namespace

const std::shared_ptr<aster::Sprite>& NxSpriteUtil::flashGfxSprite() {
    // A function-local static, built on first call, so every caller draws on the same surface.
    static const std::shared_ptr<aster::Sprite> sprite = std::make_shared<aster::Sprite>();
    return sprite;
}

aster::Graphics& NxSpriteUtil::flashGfx() {
    return flashGfxSprite()->graphics;
}

std::shared_ptr<NxSprite> NxSpriteUtil::drawRect(const std::shared_ptr<NxSprite>& sprite, double x, double y,
                                                 double width, double height, NxColor fillColor,
                                                 const std::shared_ptr<LineStyle>& lineStyle,
                                                 const std::shared_ptr<DrawStyle>& drawStyle) {
    // Fail before the surface is touched, so a bad call leaves the last shape in place.
    (void)pixelsOf(sprite, "drawRect");
    beginDraw(lineStyle);
    aster::Graphics& gfx = flashGfx();
    // Only the exact TRANSPARENT value skips the fill; any other colour, even one with zero alpha,
    // fills with its alpha as a fraction.
    if (fillColor != NxColor::TRANSPARENT) gfx.beginFill(fillColor.rgbOnly(), fillColor.alphaFraction());
    gfx.drawRect(x, y, width, height);
    gfx.endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

std::shared_ptr<NxSprite> NxSpriteUtil::updateSpriteGraphic(const std::shared_ptr<NxSprite>& sprite,
                                                            const std::shared_ptr<DrawStyle>& drawStyle) {
    const auto pixels = pixelsOf(sprite, "updateSpriteGraphic");
    DrawStyle fallback;
    // Without a caller record, the defaults go into a local one and are discarded; with one, false
    // smoothing is written back into it.
    DrawStyle& style = drawStyle ? *drawStyle : fallback;
    if (!style.smoothing) style.smoothing = false;
    pixels->draw(*flashGfxSprite(), style.matrix, style.colorTransform,
                 style.blendMode.value_or(aster::BlendMode::NORMAL), style.clipRect, *style.smoothing);
    sprite->dirty = true;
    return sprite;
}

void NxSpriteUtil::beginDraw(const std::shared_ptr<LineStyle>& lineStyle) {
    aster::Graphics& gfx = flashGfx();
    gfx.clear();
    if (!lineStyle) return;
    const NxColor color = lineStyle->color.value_or(NxColor::BLACK);
    // Missing thickness, hinting and miter limit are stored into the caller's record as 1, false
    // and 3.
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    if (!lineStyle->pixelHinting) lineStyle->pixelHinting = false;
    if (!lineStyle->miterLimit) lineStyle->miterLimit = 3;
    gfx.lineStyle(*lineStyle->thickness, color.rgbOnly(), color.alphaFraction(), *lineStyle->pixelHinting,
                  lineStyle->scaleMode.value_or(aster::LineScaleMode::NORMAL), lineStyle->capsStyle,
                  lineStyle->jointStyle, *lineStyle->miterLimit);
}

}  // namespace nova
