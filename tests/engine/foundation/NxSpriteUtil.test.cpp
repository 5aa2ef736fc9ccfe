/*
 * Checks NxSpriteUtil::drawRect and updateSpriteGraphic on real sprites. Each test builds canvases
 * with the fixture's canvas helper, draws a rectangle with optional line and draw style records,
 * then reads the pixels back or inspects the commands recorded on NxSpriteUtil::flashGfx(). The
 * fixture resets NxG and Assets around every test and destroys every sprite it tracked. The
 * expectations cover the defaults drawRect writes into a caller's style records, when a fill
 * colour counts as no fill, blending, shared graphics, the reuse of the drawing surface and the
 * errors for sprites with no pixels.
 */
#include "engine/foundation/NxSpriteUtil.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "tests/platform/BitmapTestUtil.hpp"

namespace nova {
namespace {

using aster::test::pixelNear;
using LineStyle = NxSpriteUtil::LineStyle;
using DrawStyle = NxSpriteUtil::DrawStyle;

// Gives each test a fresh program start and asset store, and keeps every sprite it hands out in
// `made` so the destructor can destroy them.
class NxSpriteUtilTest : public ::testing::Test {
protected:
    NxSpriteUtilTest() {
        NxG::restoreProgramStart();
        aster::Assets::reset();
    }
    ~NxSpriteUtilTest() override {
        // Destroys each tracked sprite first, then resets the shared state again so the next test
        // starts from the same point as this one.
        for (const auto& sprite : made) sprite->destroy();
        NxG::restoreProgramStart();
        aster::Assets::reset();
    }

    /// A sprite on a graphic of its own, filled with `color`, not dirty.
    std::shared_ptr<NxSprite> canvas(int32_t width, int32_t height, NxColor color, bool unique = true) {
        auto sprite = NxSprite::create();
        // With unique false, canvases of the same size and colour may share one graphic, which
        // EverySpriteSharingTheGraphicSeesTheChange asserts before relying on it.
        sprite->makeGraphic(width, height, color, unique);
        // Cleared so that a later `dirty == true` can only have been set by the call under test.
        sprite->dirty = false;
        made.push_back(sprite);
        return sprite;
    }

    // Copies the pixel words into a vector, giving a snapshot that can be compared after a draw
    // has changed the bitmap.
    static std::vector<uint32_t> pixelsOf(const std::shared_ptr<NxSprite>& sprite) {
        const auto pixels = sprite->get_pixels()->pixels();
        return {pixels.begin(), pixels.end()};
    }

    // Sprites created through canvas or pushed by a test; the destructor destroys all of them.
    std::vector<std::shared_ptr<NxSprite>> made;
};

// drawRect writes the missing LineStyle fields into the caller's own record: thickness 1,
// pixelHinting false and miterLimit 3. A missing colour stays missing, and fields the caller set
// are kept.
TEST_F(NxSpriteUtilTest, MissingLineStyleFieldsAreWrittenIntoTheCallersRecord) {
    const struct {
        const char* what;
        LineStyle given;
        LineStyle after;
    } cases[] = {
        {"colour only",
         {.color = NxColor(0xFFFF0000u)},
         {.thickness = 1, .color = NxColor(0xFFFF0000u), .pixelHinting = false, .miterLimit = 3}},
        {"empty record: no colour is added", {}, {.thickness = 1, .pixelHinting = false, .miterLimit = 3}},
        {"given values stay",
         {.thickness = 4, .pixelHinting = true, .capsStyle = aster::CapsStyle::SQUARE, .miterLimit = 9},
         {.thickness = 4, .pixelHinting = true, .capsStyle = aster::CapsStyle::SQUARE, .miterLimit = 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = std::make_shared<LineStyle>(c.given);
        // The record is shared with drawRect, so any field it fills in is visible through `record`
        // after the call.
        NxSpriteUtil::drawRect(canvas(8, 8, 0), 1, 1, 4, 4, NxColor::WHITE, record);
        EXPECT_EQ(record->thickness, c.after.thickness);
        EXPECT_EQ(record->color, c.after.color);
        EXPECT_EQ(record->pixelHinting, c.after.pixelHinting);
        EXPECT_EQ(record->miterLimit, c.after.miterLimit);
        // The `after` records leave scaleMode, capsStyle and jointStyle at their defaults (the
        // last case sets capsStyle), so drawRect must not change these.
        EXPECT_EQ(record->scaleMode, c.after.scaleMode);
        EXPECT_EQ(record->capsStyle, c.after.capsStyle);
        EXPECT_EQ(record->jointStyle, c.after.jointStyle);
    }
}

// The outline uses the record's colour, or opaque black when the record has none. Unlike the
// defaults in the previous test, that black is never written back into the record.
TEST_F(NxSpriteUtilTest, OutlineTakesTheRecordsColourOrBlack) {
    const struct {
        std::optional<NxColor> color;
        uint32_t outline;
    } cases[] = {{std::nullopt, 0xFF000000u}, {NxColor(0xFF00FF00u), 0xFF00FF00u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outline);
        const auto sprite = canvas(12, 12, 0);
        // Thickness 2 on whole coordinates covers two whole pixel columns: 1 and 2 for x = 2.
        auto record = std::make_shared<LineStyle>(LineStyle{.thickness = 2, .color = c.color});
        // A transparent fill means only the outline is drawn, so the centre pixel must stay 0.
        NxSpriteUtil::drawRect(sprite, 2, 2, 8, 8, NxColor::TRANSPARENT, record);
        const auto& pixels = *sprite->get_pixels();
        EXPECT_TRUE(pixelNear(pixels, 1, 6, c.outline));
        EXPECT_TRUE(pixelNear(pixels, 2, 6, c.outline));
        // The right edge at x = 10 spreads the same way, so column 10 is one of the two columns it
        // covers.
        EXPECT_TRUE(pixelNear(pixels, 10, 6, c.outline));
        EXPECT_EQ(pixels.getPixel32(6, 6), 0u) << "no fill inside";
        EXPECT_EQ(pixels.getPixel32(0, 6), 0u) << "nothing outside";
        EXPECT_EQ(record->color, c.color);
    }
}

// A fill of exactly zero with no line style draws nothing. drawRect still returns the sprite it
// was given and marks it dirty.
TEST_F(NxSpriteUtilTest, FillZeroWithoutLineDrawsNothingButMarksDirty) {
    const auto sprite = canvas(6, 6, 0x80336699u);
    const auto before = pixelsOf(sprite);
    const auto result = NxSpriteUtil::drawRect(sprite, 0, 0, 6, 6, NxColor::TRANSPARENT);
    EXPECT_EQ(result, sprite);
    EXPECT_EQ(pixelsOf(sprite), before);
    EXPECT_TRUE(sprite->dirty);
}

// Only the all-zero colour leaves out BeginFill. Otherwise the low 24 bits become the fill colour
// and the top byte over 255 becomes alpha, so 0x80336699 gives colour 0x336699 with alpha 128 /
// 255 ≈ 0.502, and 0x00FF0000 still records a fill with alpha 0.
TEST_F(NxSpriteUtilTest, OnlyAFillColourOfExactlyZeroMeansNoFill) {
    const struct {
        uint32_t fillColor;
        std::optional<aster::gfx::BeginFill> fill;
    } cases[] = {
        {0x00000000u, std::nullopt},
        {0x00FF0000u, aster::gfx::BeginFill{0xFF0000, 0.0}},
        {0x80336699u, aster::gfx::BeginFill{0x336699, 128 / 255.0}},
        {0xFF000000u, aster::gfx::BeginFill{0x000000, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fillColor);
        NxSpriteUtil::drawRect(canvas(4, 4, 0), 0, 0, 4, 4, c.fillColor);
        std::optional<aster::gfx::BeginFill> recorded;
        // Scans the shared command list and keeps the last BeginFill seen, which is the one this
        // draw recorded.
        for (const auto& command : NxSpriteUtil::flashGfx().commands()) {
            if (const auto* fill = std::get_if<aster::gfx::BeginFill>(&command)) recorded = *fill;
        }
        ASSERT_EQ(recorded.has_value(), c.fill.has_value());
        if (recorded) {
            EXPECT_EQ(recorded->color, c.fill->color);
            EXPECT_DOUBLE_EQ(recorded->alpha, c.fill->alpha);
        }
    }
}

// Source-over blending: 0x80FF0000 over opaque blue gives red 255 × 128/255 = 128 (0x80) and blue
// 255 × 127/255 = 127 (0x7F), with alpha staying 0xFF. The tolerance of 2 allows for rounding.
TEST_F(NxSpriteUtilTest, HalfTransparentFillBlendsOverTheExistingPixels) {
    const auto sprite = canvas(4, 4, 0xFF0000FFu);
    NxSpriteUtil::drawRect(sprite, 1, 1, 2, 2, 0x80FF0000u);
    const auto& pixels = *sprite->get_pixels();
    EXPECT_TRUE(pixelNear(pixels, 1, 1, 0xFF80007Fu, 2));
    EXPECT_TRUE(pixelNear(pixels, 2, 2, 0xFF80007Fu, 2));
    EXPECT_EQ(pixels.getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixels.getPixel32(3, 3), 0xFF0000FFu);
}

TEST_F(NxSpriteUtilTest, EverySpriteSharingTheGraphicSeesTheChange) {
    const auto first = canvas(5, 5, 0xFF000000u, false);
    const auto second = canvas(5, 5, 0xFF000000u, false);
    ASSERT_EQ(first->graphic, second->graphic);
    // The draw goes through `first` only; the checks read `second` to show the shared bitmap was
    // changed in place.
    NxSpriteUtil::drawRect(first, 0, 0, 2, 2, NxColor::WHITE);
    EXPECT_EQ(second->get_pixels()->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(second->get_pixels()->getPixel32(3, 3), 0xFF000000u);
}

// Each DrawStyle field reaches the bitmap draw. A 3-pixel shift moves columns 0–2 to 3–5, a
// 1-pixel-wide clip leaves column 0, zero green and blue multipliers with alpha 0.5 turn white
// into 0x80FF0000, and ERASE clears the covered pixels to 0.
TEST_F(NxSpriteUtilTest, DrawStyleIsHandedToTheBitmapDraw) {
    aster::Matrix shift;
    shift.translate(3, 0);
    aster::ColorTransform halfRed;
    halfRed.greenMultiplier = 0;
    halfRed.blueMultiplier = 0;
    halfRed.alphaMultiplier = 0.5;
    const struct {
        const char* what;
        DrawStyle style;
        int paintedFrom, paintedTo;  // columns painted on row 1
        uint32_t painted;
    } cases[] = {
        {"matrix moves the shape", {.matrix = shift}, 3, 5, 0xFFFFFFFFu},
        {"clip rectangle cuts it", {.clipRect = aster::Rectangle(0, 0, 1, 8)}, 0, 0, 0xFFFFFFFFu},
        {"colour transform tints it", {.colorTransform = halfRed}, 0, 2, 0x80FF0000u},
        {"erase clears under it", {.blendMode = aster::BlendMode::ERASE}, 0, 2, 0x00000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the erase case sets blendMode, so only it gets an opaque blue background to erase.
        // The other cases draw on a transparent one.
        const uint32_t background = c.style.blendMode ? 0xFF0000FFu : 0u;
        const auto sprite = canvas(8, 4, background);
        auto style = std::make_shared<DrawStyle>(c.style);
        NxSpriteUtil::drawRect(sprite, 0, 0, 3, 3, NxColor::WHITE, nullptr, style);
        const auto& pixels = *sprite->get_pixels();
        for (int x = 0; x < 8; ++x) {
            const bool painted = x >= c.paintedFrom && x <= c.paintedTo;
            EXPECT_TRUE(pixelNear(pixels, x, 1, painted ? c.painted : background, 1)) << "column " << x;
        }
        // None of the records sets smoothing, yet each comes back with it set to false, so
        // drawRect writes that default into the caller's DrawStyle.
        EXPECT_EQ(style->smoothing, std::optional<bool>(false));
    }
}

// Every drawRect clears the shared drawing surface before drawing. updateSpriteGraphic then copies
// whatever the surface still holds, here b's rectangle at (5, 5), into another sprite and marks it
// dirty.
TEST_F(NxSpriteUtilTest, EachShapeStartsOnAClearSurfaceThatKeepsItUntilTheNext) {
    const auto a = canvas(8, 8, 0);
    const auto b = canvas(8, 8, 0);
    const auto c = canvas(8, 8, 0);
    NxSpriteUtil::drawRect(a, 0, 0, 2, 2, NxColor::WHITE);
    NxSpriteUtil::drawRect(b, 5, 5, 2, 2, NxColor::WHITE);
    // a's rectangle covered (0, 0); b's empty pixel there shows a's rectangle did not carry over
    // to b's draw.
    EXPECT_EQ(b->get_pixels()->getPixel32(0, 0), 0u) << "the first rectangle was cleared away";
    NxSpriteUtil::updateSpriteGraphic(c);
    EXPECT_EQ(c->get_pixels()->getPixel32(5, 5), 0xFFFFFFFFu) << "the surface still holds the last one";
    EXPECT_EQ(c->get_pixels()->getPixel32(0, 0), 0u);
    EXPECT_TRUE(c->dirty);
}

// Drawing into a sprite with no graphic, or passing a null sprite to either function, throws
// NxError instead of doing nothing.
TEST_F(NxSpriteUtilTest, ASpriteWithNothingToDrawIntoIsAClearError) {
    const auto bare = NxSprite::create();
    made.push_back(bare);
    EXPECT_THROW(NxSpriteUtil::drawRect(bare, 0, 0, 1, 1), NxError);
    EXPECT_THROW(NxSpriteUtil::drawRect(nullptr, 0, 0, 1, 1), NxError);
    EXPECT_THROW(NxSpriteUtil::updateSpriteGraphic(nullptr), NxError);
}

}  // namespace
}  // namespace nova
