/*
 * Tests the outline effect. It returns a new, larger bitmap with a coloured band drawn around the
 * counted pixels of the image it is given, and disposes the given image. The canvas is the image
 * grown by the thickness t on every side, and the offset (-t, -t) tells the caller how far to
 * shift it. The band and canvas are worked out once and kept until dirty is set. Between
 * recomputes, each image is drawn onto the kept canvas and a copy is returned, so colour,
 * thickness and size changes wait for dirty. The mode picks which neighbours get the band, quality
 * picks how many rings it has, and the threshold picks which pixels count.
 */
#include "engine/motion/NxOutlineEffect.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap/BitmapData.hpp"

using namespace nova;

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kNone = 0;

/// A transparent bitmap with the given pixels set.
std::shared_ptr<aster::BitmapData> image(int w, int h, const std::vector<std::pair<std::pair<int, int>, uint32_t>>& set) {
    // Starts fully transparent, so only the listed pixels are set.
    auto bitmap = std::make_shared<aster::BitmapData>(w, h, true, 0);
    for (const auto& [at, colour] : set) bitmap->setPixel32(at.first, at.second, colour);
    return bitmap;
}

/// The bitmap as rows of characters: '.' transparent, 'W' opaque white, 'R' opaque red, '?' other.
std::vector<std::string> picture(const aster::BitmapData& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.width(); ++x) {
            const uint32_t p = bitmap.getPixel32(x, y);
            // Any colour other than the three known ones shows as '?', so a blended pixel fails a
            // comparison visibly.
            row += p == kNone ? '.' : p == kWhite ? 'W' : p == kRed ? 'R' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(NxOutlineEffect, SurroundsASinglePixelAsEachModeDraws) {
    struct Case {
        NxOutlineMode mode;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {NxOutlineMode::NORMAL, {".....", ".WWW.", ".WRW.", ".WWW.", "....."}},
        {NxOutlineMode::FAST, {".....", ".W.W.", "..R..", ".W.W.", "....."}},
        // t to the left and above, t - 1 to the right and below.
        {NxOutlineMode::PIXEL_BY_PIXEL, {".....", ".WW..", ".WR..", ".....", "....."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        NxOutlineEffect effect(c.mode, kWhite, 1);
        const auto given = image(3, 3, {{{1, 1}, kRed}});
        const auto result = effect.apply(given);
        // The result is a new bitmap and the given one is disposed, so a caller must not use the
        // image it passed in.
        ASSERT_NE(result, given);
        EXPECT_TRUE(given->disposed());
        EXPECT_EQ(picture(*result), c.expected);
        // For thickness 1 the picture moves one pixel up and left.
        EXPECT_EQ(effect.offset->x, -1);
        EXPECT_EQ(effect.offset->y, -1);
        // Apply clears dirty, so the band is kept for the next call.
        EXPECT_FALSE(effect.dirty);
        effect.destroy();
    }
}

TEST(NxOutlineEffect, TheCanvasIsTheImageGrownByTheThicknessOnEverySide) {
    struct Case {
        int w, h, thickness;
    };
    // Thickness 0 gives a canvas of the image's own size and a zero offset.
    for (const auto& c : {Case{3, 2, 2}, Case{1, 1, 5}, Case{4, 7, 0}}) {
        SCOPED_TRACE(c.thickness);
        NxOutlineEffect effect(NxOutlineMode::NORMAL, kWhite, c.thickness);
        const auto result = effect.apply(image(c.w, c.h, {{{0, 0}, kRed}}));
        // For 3 by 2 with thickness 2: 3 + 4 = 7 wide and 2 + 4 = 6 high.
        EXPECT_EQ(result->width(), c.w + 2 * c.thickness);
        EXPECT_EQ(result->height(), c.h + 2 * c.thickness);
        EXPECT_EQ(effect.offset->x, -c.thickness);
        EXPECT_EQ(effect.offset->y, -c.thickness);
        // The image itself sits at (t, t).
        EXPECT_EQ(result->getPixel32(c.thickness, c.thickness), kRed);
        effect.destroy();
    }
}

TEST(NxOutlineEffect, ThicknessZeroLooksLikeTheImage) {
    NxOutlineEffect effect(NxOutlineMode::NORMAL, kWhite, 0);
    const auto result = effect.apply(image(3, 1, {{{0, 0}, kRed}, {{2, 0}, kRed}}));
    // With no band, the two red pixels and the gap between them come back as they were.
    EXPECT_EQ(picture(*result), std::vector<std::string>{"R.R"});
    effect.destroy();
}

TEST(NxOutlineEffect, RingsFollowTheQuality) {
    // A single pixel with thickness 4: which distances to its right the band covers.
    struct Case {
        double quality;
        NxOutlineMode mode;
        std::string right;  // pixels at distance 1..4
    };
    // With thickness 4, quality 0.5 gives two rings, at 2 and 4, and 0.25 gives one ring, at the
    // full thickness. A quality of zero or below still draws that outermost ring.
    const Case cases[] = {
        {1.0, NxOutlineMode::NORMAL, "WWWW"},
        {0.5, NxOutlineMode::NORMAL, ".W.W"},  // two rings, at 2 and 4
        {0.25, NxOutlineMode::NORMAL, "...W"},  // one ring, at t
        {0.0, NxOutlineMode::NORMAL, "...W"},
        {-3.0, NxOutlineMode::NORMAL, "...W"},
        {0.5, NxOutlineMode::FAST, "...."},  // diagonals only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        NxOutlineEffect effect(c.mode, kWhite, 4, 0, c.quality);
        const auto result = effect.apply(image(1, 1, {{{0, 0}, kRed}}));
        std::string right;
        // Row 4 is the pixel's own row, since the canvas puts the 1 by 1 image at (4, 4); columns
        // 5 to 8 are distances 1 to 4 to its right.
        for (int k = 1; k <= 4; ++k) right += picture(*result)[4][4 + k];
        // FAST draws no band straight to the right at any quality, so every FAST case expects
        // transparency there.
        EXPECT_EQ(right, c.mode == NxOutlineMode::FAST ? "...." : c.right);
        if (c.mode == NxOutlineMode::FAST) {
            // The diagonal to the lower right: the rings of quality 0.5 at 2 and 4.
            std::string diagonal;
            for (int k = 1; k <= 4; ++k) diagonal += picture(*result)[4 + k][4 + k];
            EXPECT_EQ(diagonal, ".W.W");
        }
        effect.destroy();
    }
}

TEST(NxOutlineEffect, PixelByPixelCountsOnlyAlphaAboveTheThreshold) {
    struct Case {
        int32_t threshold;
        uint32_t pixel;
        bool outlined;
    };
    // Only alpha strictly above the threshold counts. 0x80 against a threshold of 0x80 is not
    // outlined, but against 0x7F it is. A threshold of -1 counts even a fully transparent pixel,
    // and 255 counts nothing.
    const Case cases[] = {
        {0, 0x01FF0000, true},   {0, 0x00000000, false}, {0x80, 0x80FF0000, false},
        {0x7F, 0x80FF0000, true}, {255, 0xFFFF0000, false}, {-1, 0x00000000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        NxOutlineEffect effect(NxOutlineMode::PIXEL_BY_PIXEL, kWhite, 1, c.threshold);
        const auto result = effect.apply(image(1, 1, {{{0, 0}, c.pixel}}));
        // In this mode with thickness 1 the band covers canvas (0, 0), so that pixel is white only
        // when the image pixel counted.
        EXPECT_EQ(result->getPixel32(0, 0), c.outlined ? kWhite : kNone);
        effect.destroy();
    }
}

TEST(NxOutlineEffect, TheOutlineIsKeptUntilDirtyAndImagesAccumulateOnIt) {
    NxOutlineEffect effect(NxOutlineMode::NORMAL, kWhite, 1);
    const auto first = effect.apply(image(1, 1, {{{0, 0}, 0x80FF0000}}));
    // Alpha of the image pixel, which sits at (1, 1) on the canvas for thickness 1.
    const uint32_t once = first->getPixel32(1, 1) >> 24;
    // Another colour without `dirty` changes nothing of the band.
    effect.color = 0xFF00FF00;
    const auto second = effect.apply(image(1, 1, {{{0, 0}, 0x80FF0000}}));
    // The band of a half-transparent image is half transparent too: only its colour is compared.
    EXPECT_EQ(second->getPixel32(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    // The second image is drawn over the first on the kept canvas, so the half-transparent pixel's
    // alpha builds above 0x80 and rises again on the third apply.
    const uint32_t twice = second->getPixel32(1, 1) >> 24;
    const auto third = effect.apply(image(1, 1, {{{0, 0}, 0x80FF0000}}));
    const uint32_t thrice = third->getPixel32(1, 1) >> 24;
    EXPECT_EQ(once, 0x80u);
    EXPECT_GT(twice, once);
    EXPECT_GT(thrice, twice);
    // Each result is its own copy of the canvas.
    EXPECT_EQ(first->getPixel32(1, 1) >> 24, once);

    effect.dirty = true;
    const auto recomputed = effect.apply(image(1, 1, {{{0, 0}, 0x80FF0000}}));
    // After dirty, the band is recomputed in the new green and the canvas starts afresh, so the
    // pixel's alpha is back to a single 0x80.
    EXPECT_EQ(recomputed->getPixel32(0, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(recomputed->getPixel32(1, 1) >> 24, once);
    effect.destroy();
}

TEST(NxOutlineEffect, TheCanvasGrowsButNeverShrinksAndCutsALargerImageUntilDirty) {
    NxOutlineEffect effect(NxOutlineMode::NORMAL, kWhite, 1);
    // A 3 by 3 image with thickness 1 makes a canvas 5 wide.
    EXPECT_EQ(effect.apply(image(3, 3, {}))->width(), 5);
    effect.dirty = true;
    // Even with dirty, a smaller image keeps the 5-wide canvas instead of shrinking it to 3.
    EXPECT_EQ(effect.apply(image(1, 1, {}))->width(), 5);
    const auto canvas = effect._pixels;
    // Larger without `dirty`: laid over the old canvas and cut at its edge.
    const auto cut = effect.apply(image(6, 6, {{{5, 5}, kRed}}));
    EXPECT_EQ(cut->width(), 5);
    // The cut result comes from the same canvas, not a new one, and the red pixel at (5, 5) falls
    // outside it.
    EXPECT_EQ(effect._pixels, canvas);
    effect.dirty = true;
    // With dirty, the 6 by 6 image gets a canvas of 6 + 2 = 8.
    EXPECT_EQ(effect.apply(image(6, 6, {}))->width(), 8);
    effect.destroy();
}

TEST(NxOutlineEffect, ThicknessChangedWithoutDirtyOnlyMovesTheImageAndTheOffset) {
    NxOutlineEffect effect(NxOutlineMode::NORMAL, kWhite, 2);
    effect.apply(image(1, 1, {{{0, 0}, kRed}}));
    effect.thickness = 1;
    const auto result = effect.apply(image(1, 1, {{{0, 0}, kRed}}));
    // The canvas stays the 5 pixels wide made for thickness 2, while the offset and the image's
    // place follow the new thickness of 1.
    EXPECT_EQ(result->width(), 5);
    EXPECT_EQ(effect.offset->x, -1);
    EXPECT_EQ(result->getPixel32(1, 1), kRed);
    effect.destroy();
}

TEST(NxOutlineEffect, SurroundPixelFillsASquareOfTheCanvas) {
    NxOutlineEffect effect(NxOutlineMode::PIXEL_BY_PIXEL, kRed, 1);
    // Before any apply there is no canvas to fill, so nullptr comes back.
    EXPECT_EQ(effect.surroundPixel(0, 0, 2), nullptr);  // no canvas yet
    effect.apply(image(2, 2, {}));
    const auto canvas = effect.surroundPixel(1, 1, 2);
    ASSERT_EQ(canvas, effect._pixels);
    // A 2 by 2 image with thickness 1 gives a 4 by 4 canvas. The square of side 2 with its corner
    // at (1, 1) is filled with the effect's colour.
    EXPECT_EQ(picture(*canvas), (std::vector<std::string>{"....", ".RR.", ".RR.", "...."}));
    effect.destroy();
}

TEST(NxOutlineEffect, DestroyReleasesTheBitmapsAndTheOffset) {
    NxOutlineEffect effect(NxOutlineMode::NORMAL, kWhite, 1);
    effect.apply(image(2, 2, {}));
    const auto canvas = effect._pixels;
    // The second bitmap the effect keeps; destroy disposes it along with the canvas.
    const auto silhouette = effect._borderPixels;
    effect.destroy();
    EXPECT_TRUE(canvas->disposed());
    EXPECT_TRUE(silhouette->disposed());
    EXPECT_EQ(effect._pixels, nullptr);
    EXPECT_EQ(effect._borderPixels, nullptr);
    EXPECT_EQ(effect.offset, nullptr);
}

}  // namespace
