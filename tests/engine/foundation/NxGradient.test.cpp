/*
 * Tests check NxGradient's three builders. createGradientMatrix describes a gradient from a size,
 * a colour list, a chunk height and an angle in degrees: evenly spread ratios, one alpha for each
 * colour, and a box matrix. createGradientBitmapData draws that description into a new bitmap in
 * bands chunk rows tall. overlayGradientOnBitmapData draws it onto an existing bitmap at an
 * offset.
 */
#include "engine/foundation/NxGradient.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/NxError.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/platform/BitmapTestUtil.hpp"

namespace nova {
namespace {

using aster::test::pixelNear;

constexpr NxColor kRed = 0xFFFF0000u;
constexpr NxColor kBlue = 0xFF0000FFu;
constexpr NxColor kBlack = 0xFF000000u;
constexpr NxColor kWhite = 0xFFFFFFFFu;

// Keeps the lowest byte, blue. A black-to-white gradient moves all three colour channels together,
// so blue alone tracks how far along a pixel is.
int blueOf(const aster::BitmapData& bitmap, int x, int y) {
    return static_cast<int>(bitmap.getPixel(x, y) & 0xFF);
}

// The step is 255 / (count - 1), truncated, and the last stop is forced to 255. Five colours give
// a step of 63, so the stops are 0, 63, 126, 189 and then 255 rather than 252. Fewer than two
// colours still give both ends.
TEST(NxGradient, RatiosSpreadEvenlyWithTheLastStopAt255) {
    const struct {
        size_t count;
        std::vector<int> ratios;
    } cases[] = {
        {0, {0, 255}},      {1, {0, 255}},          {2, {0, 255}},
        {3, {0, 127, 255}}, {4, {0, 85, 170, 255}}, {5, {0, 63, 126, 189, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<NxColor> colors(c.count, kRed);
        EXPECT_EQ(NxGradient::createGradientMatrix(10, 10, colors).ratio, c.ratios);
    }
}

TEST(NxGradient, AlphasAreEachColoursAlphaFraction) {
    const auto description =
        NxGradient::createGradientMatrix(10, 10, {0xFF000000u, 0x80FFFFFFu, 0x00123456u});
    ASSERT_EQ(description.alpha.size(), 3u);
    EXPECT_DOUBLE_EQ(description.alpha[0], 1.0);
    EXPECT_DOUBLE_EQ(description.alpha[1], 128 / 255.0);
    EXPECT_DOUBLE_EQ(description.alpha[2], 0.0);
}

// At 0 degrees, a is the width over kSpan and d is the band height over kSpan. tx and ty put the
// box centre at half of each, so 100 by 50 gives 50 and 25. At 90 degrees the sizes move to c and
// b, with c negative, and at 180 degrees a and d both turn negative. A chunk of 0 leaves the
// height undivided, as a chunk of 1 does.
TEST(NxGradient, BoxCoversTheWidthAndOneBandPerRowOfTheHeight) {
    constexpr double kSpan = 1638.4;
    const struct {
        uint32_t width, height, chunk;
        int32_t degrees;
        double a, b, c, d, tx, ty;
    } cases[] = {
        {100, 50, 1, 0, 100 / kSpan, 0, 0, 50 / kSpan, 50, 25},
        // The height is divided as a real number: 10 / 3, not 3.
        {100, 10, 3, 90, 0, 10.0 / 3 / kSpan, -100 / kSpan, 0, 50, 5.0 / 3},
        {100, 10, 0, 90, 0, 10 / kSpan, -100 / kSpan, 0, 50, 5},
        {40, 20, 1, 180, -40 / kSpan, 0, 0, -20 / kSpan, 20, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " chunk " << c.chunk << " at " << c.degrees);
        const auto m =
            NxGradient::createGradientMatrix(c.width, c.height, {kRed, kBlue}, c.chunk, c.degrees).matrix;
        EXPECT_NEAR(m.a, c.a, 1e-12);
        EXPECT_NEAR(m.b, c.b, 1e-12);
        EXPECT_NEAR(m.c, c.c, 1e-12);
        EXPECT_NEAR(m.d, c.d, 1e-12);
        EXPECT_NEAR(m.tx, c.tx, 1e-12);
        EXPECT_NEAR(m.ty, c.ty, 1e-12);
    }
}

// A zero width and height are raised to a 1 by 1 bitmap, which is transparent.
TEST(NxGradient, ZeroSizeGivesOneByOneBitmap) {
    const auto bitmap = NxGradient::createGradientBitmapData(0, 0, {kRed, kBlue});
    EXPECT_EQ(bitmap->width(), 1);
    EXPECT_EQ(bitmap->height(), 1);
    EXPECT_TRUE(bitmap->transparent());
}

// At 0 degrees the colours run left to right along the middle row and at 90 degrees top to bottom;
// 180 and 270 run the reverse ways.
TEST(NxGradient, RotationTurnsWhereTheColoursRun) {
    const struct {
        int32_t degrees;
        int firstX, firstY, lastX, lastY;
    } cases[] = {{0, 0, 5, 19, 5}, {90, 5, 0, 5, 9}, {180, 19, 5, 0, 5}, {270, 5, 9, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Not square, so a box turned without its sides swapped would show.
        const auto bitmap = NxGradient::createGradientBitmapData(20, 10, {kRed, kBlue}, 1, c.degrees);
        EXPECT_TRUE(pixelNear(*bitmap, c.firstX, c.firstY, kRed, 0x20));
        EXPECT_TRUE(pixelNear(*bitmap, c.lastX, c.lastY, kBlue, 0x20));
    }
}

// With no angle given, the colours run top to bottom, as at 90 degrees. Row 10 samples 10.5 / 20
// of the way down: 0.525 × 255 ≈ 134, which is 0x86.
TEST(NxGradient, DefaultRunsTopToBottomAcrossTheWholeHeight) {
    const auto bitmap = NxGradient::createGradientBitmapData(200, 20, {kBlack, kWhite});
    EXPECT_LT(blueOf(*bitmap, 100, 0), 0x10);
    EXPECT_NEAR(blueOf(*bitmap, 100, 10), 0x86, 3);  // row centre 10.5 of 20
    EXPECT_GT(blueOf(*bitmap, 100, 19), 0xF0);
    for (int x : {0, 199}) EXPECT_EQ(bitmap->getPixel32(x, 10), bitmap->getPixel32(100, 10));
}

// Only whole bands are drawn, chunk × floor(height / chunk) rows in all, and rows past them take
// the last colour. Each band takes the colour at its centre within height / chunk rows of
// gradient. For height 8 and chunk 4 that is 2 rows, with centres 0.5 and 1.5 giving 0.25 × 255 ≈
// 64 and 0.75 × 255 ≈ 191.
TEST(NxGradient, ChunksMakeBandsAndTheRemainderTakesTheLastColour) {
    const struct {
        uint32_t height, chunk;
        std::vector<int> bandBlue;  // one sample a band, from a black-to-white gradient
        int bandedRows;
    } cases[] = {
        // 10 / 3 = 3.33 rows of gradient, drawn 3 rows tall: band centres at 0.5, 1.5, 2.5 of 3.33.
        {10, 3, {38, 115, 191}, 9},
        {9, 3, {43, 128, 213}, 9},
        {8, 4, {64, 191}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "height " << c.height << " chunk " << c.chunk);
        const auto bitmap = NxGradient::createGradientBitmapData(4, c.height, {kBlack, kWhite}, c.chunk);
        ASSERT_EQ(bitmap->height(), static_cast<int>(c.height));
        for (int y = 0; y < c.bandedRows; ++y) {
            const int band = y / static_cast<int>(c.chunk);
            EXPECT_NEAR(blueOf(*bitmap, 2, y), c.bandBlue[static_cast<size_t>(band)], 3) << "row " << y;
            EXPECT_EQ(bitmap->getPixel32(2, y), bitmap->getPixel32(2, band * static_cast<int>(c.chunk)));
        }
        for (int y = c.bandedRows; y < static_cast<int>(c.height); ++y) {
            EXPECT_EQ(bitmap->getPixel32(2, y), 0xFFFFFFFFu) << "remainder row " << y;
        }
    }
}

// Bands of five rows leave no whole band in two rows, so every row is remainder and takes blue,
// the last colour.
TEST(NxGradient, ChunkTallerThanTheBitmapFillsItWithTheLastColour) {
    const auto bitmap = NxGradient::createGradientBitmapData(3, 2, {kRed, kBlue}, 5);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap->getPixel32(x, y), 0xFF0000FFu);
    }
}

TEST(NxGradient, ChunkOfZeroDrawsLikeChunkOfOne) {
    const auto zero = NxGradient::createGradientBitmapData(3, 12, {kRed, kBlue}, 0);
    const auto one = NxGradient::createGradientBitmapData(3, 12, {kRed, kBlue}, 1);
    EXPECT_TRUE(std::equal(zero->pixels().begin(), zero->pixels().end(), one->pixels().begin()));
}

// From black to white, 0x80 is the even mix of the byte values halfway down. The brighter 0xBC is
// what a mix made in linear light gives once converted back.
TEST(NxGradient, InterpolationChoosesBetweenRgbAndLinearLight) {
    const struct {
        bool interpolate;
        int middle;  // black to white, halfway down 256 rows
    } cases[] = {{true, 0x80}, {false, 0xBC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interpolate);
        const auto bitmap =
            NxGradient::createGradientBitmapData(2, 256, {kBlack, kWhite}, 1, 90, c.interpolate);
        EXPECT_NEAR(blueOf(*bitmap, 0, 128), c.middle, 3);
        EXPECT_LT(blueOf(*bitmap, 0, 0), 0x08);
        EXPECT_GT(blueOf(*bitmap, 0, 255), 0xF7);
    }
}

// The first colour is fully transparent white, so the top row has almost no alpha and the bottom
// row almost full alpha.
TEST(NxGradient, ColourAlphaReachesThePixels) {
    const auto bitmap = NxGradient::createGradientBitmapData(2, 4, {0x00FFFFFFu, 0xFFFFFFFFu}, 1, 90);
    EXPECT_LT(bitmap->getPixel32(0, 0) >> 24, 0x30u);
    EXPECT_GT(bitmap->getPixel32(0, 3) >> 24, 0xD0u);
}

// An empty list gives transparent black everywhere, and a single colour fills the whole bitmap,
// with or without bands.
TEST(NxGradient, FewColoursDoNotFail) {
    const struct {
        std::vector<NxColor> colors;
        uint32_t chunk;
        uint32_t everywhere;
    } cases[] = {
        {{}, 1, 0},
        {{}, 3, 0},
        {{0xFF336699u}, 1, 0xFF336699u},
        {{0xFF336699u}, 3, 0xFF336699u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.colors.size() << " colours, chunk " << c.chunk);
        const auto bitmap = NxGradient::createGradientBitmapData(3, 7, c.colors, c.chunk);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 3; ++x) EXPECT_TRUE(pixelNear(*bitmap, x, y, c.everywhere));
        }
    }
}

// A width of 4000000000, and a height of 20000 on a one-pixel-wide bitmap, must both raise
// NxError.
TEST(NxGradient, OversizedBitmapIsAClearError) {
    EXPECT_THROW((void)NxGradient::createGradientBitmapData(4000000000u, 1, {kRed}), NxError);
    EXPECT_THROW((void)NxGradient::createGradientBitmapData(1, 20000, {kRed}), NxError);
}

// The gradient spreads over the 4 columns that fit. Column 0's centre is 0.5 / 4 of the way along:
// 0.125 × 255 ≈ 32 (0x20) of blue and 223 (0xDF) of red, with column 3 the mirror of that.
TEST(NxGradient, OverlayWiderThanTheDestinationIsCutToIt) {
    auto dest = std::make_shared<aster::BitmapData>(4, 2, false, 0xFF000000);
    const auto result = NxGradient::overlayGradientOnBitmapData(dest, 10, 2, {kRed, kBlue}, 0, 0, 1, 0);
    EXPECT_EQ(result, dest);
    EXPECT_EQ(dest->width(), 4);
    // Spread over 4 columns, not 10: the last column is nearly the last colour.
    EXPECT_TRUE(pixelNear(*dest, 0, 1, 0xFFDF0020, 3));
    EXPECT_TRUE(pixelNear(*dest, 3, 1, 0xFF2000DF, 3));
}

// Cut to 4 rows, the last row is near the white end, not only 4 rows into 100.
TEST(NxGradient, OverlayTallerThanTheDestinationIsCutToIt) {
    auto dest = std::make_shared<aster::BitmapData>(2, 4, false, 0xFF000000);
    NxGradient::overlayGradientOnBitmapData(dest, 2, 100, {kBlack, kWhite});
    EXPECT_GT(blueOf(*dest, 0, 3), 0xD0);
}

// Red at alpha 0x80 over opaque blue gives red 255 × 128 / 255 = 0x80 and blue 255 × 127 / 255 =
// 0x7F. Only the 2 by 2 block at 1, 1 changes.
TEST(NxGradient, HalfTransparentOverlayShowsTheDestinationThrough) {
    auto dest = std::make_shared<aster::BitmapData>(4, 4, true, 0xFF0000FF);
    NxGradient::overlayGradientOnBitmapData(dest, 2, 2, {0x80FF0000u, 0x80FF0000u}, 1, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(::testing::Message() << x << ", " << y);
            const bool covered = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_TRUE(pixelNear(*dest, x, y, covered ? 0xFF80007F : 0xFF0000FF, 2));
        }
    }
}

// Placed at -2, 2, the 3 by 3 gradient covers columns -2 to 0 and rows 2 to 4, so only pixel 0, 2
// lands on the bitmap.
TEST(NxGradient, OverlayPartlyOffTheDestinationKeepsTheRest) {
    auto dest = std::make_shared<aster::BitmapData>(3, 3, true, 0);
    NxGradient::overlayGradientOnBitmapData(dest, 3, 3, {kRed, kRed}, -2, 2);
    EXPECT_EQ(dest->getPixel32(0, 2), 0xFFFF0000u);
    EXPECT_EQ(dest->getPixel32(1, 2), 0u);
    EXPECT_EQ(dest->getPixel32(0, 1), 0u);
}

TEST(NxGradient, OverlayOnNoBitmapIsAClearError) {
    EXPECT_THROW(NxGradient::overlayGradientOnBitmapData(nullptr, 2, 2, {kRed}), NxError);
}

}  // namespace
}  // namespace nova
