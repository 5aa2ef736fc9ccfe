/*
 * Exercises BitmapData through its public calls: size limits, how the transparency flag shapes
 * stored colours, clipped pixel access and fills, copyPixels with and without merge and an alpha
 * mask, colorTransform, matrix-driven draw with blend modes and smoothing, clone, dispose and the
 * version counter. Pixels are built with bitmapOf and read back with rowsOf, so each expectation
 * can be written as rows of ARGB words, top row first. Most tests are tables of cases looped under
 * SCOPED_TRACE, so a failure names its case. Exact results are compared as rows or hex strings,
 * while rounded blends go through pixelNear with a tolerance of one.
 */
#include "platform/bitmap/BitmapData.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "tests/platform/BitmapTestUtil.hpp"

namespace aster {
namespace {

using test::hex;
using test::pixelNear;

// Rows of ARGB values, top row first.
std::shared_ptr<BitmapData> bitmapOf(const std::vector<std::vector<uint32_t>>& rows,
                                     bool transparent = true) {
    // Width comes from the first row, so there must be at least one row and every row should be as
    // long as the first. The bitmap starts filled with 0 and each pixel then goes through
    // setPixel32, so the transparency flag applies to what is stored.
    auto bitmap = std::make_shared<BitmapData>(static_cast<int>(rows[0].size()),
                                               static_cast<int>(rows.size()), transparent, 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            bitmap->setPixel32(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
        }
    }
    return bitmap;
}

std::vector<std::vector<uint32_t>> rowsOf(const BitmapData& bitmap) {
    // One vector per row, filled by getPixel32 from left to right, so the result compares directly
    // against the literal tables in the tests.
    std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(bitmap.height()));
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) rows[static_cast<size_t>(y)].push_back(bitmap.getPixel32(x, y));
    }
    return rows;
}

void expectMessage(const std::function<void()>& action, const std::string& fragment) {
    // Only aster::Error is caught. Any other exception escapes to gtest and fails the test there,
    // and a normal return records a failure that names the expected fragment.
    try {
        action();
        ADD_FAILURE() << "no aster::Error; expected one mentioning \"" << fragment << "\"";
    } catch (const Error& e) {
        // A substring match, so the message may carry more text around the fragment.
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

TEST(BitmapData, RejectsSidesOutsideOneToTheLimit) {
    const struct {
        int width, height;
    } bad[] = {{0, 1}, {1, 0}, {0, 0}, {-5, 10}, {10, -1}, {BitmapData::kMaxSide + 1, 1},
               {1, BitmapData::kMaxSide + 1}};
    // Zero, negative and one-past-the-limit sides each throw, while kMaxSide itself is accepted,
    // so the limit is inclusive.
    for (const auto& c : bad) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Constructing a temporary is enough, because the test expects the throw to come from the
        // constructor itself.
        expectMessage([&] { BitmapData(c.width, c.height); }, "Invalid BitmapData size");
    }
    EXPECT_NO_THROW(BitmapData(1, 1));
    EXPECT_NO_THROW(BitmapData(BitmapData::kMaxSide, 1));
}

TEST(BitmapData, StoresColoursAsTheTransparencyFlagAllows) {
    const struct {
        bool transparent;
        uint32_t written, read;
    } cases[] = {
        {true, 0x80FF8040, 0x80FF8040},   // half-transparent comes back unchanged
        {true, 0x01FFFFFF, 0x01FFFFFF},
        {true, 0x00FF8040, 0x00000000},   // no alpha, no colour
        {false, 0x80FF8040, 0xFFFF8040},  // an opaque bitmap ignores alpha
        {false, 0x00000000, 0xFF000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.written) + (c.transparent ? " transparent" : " opaque"));
        // Both paths are checked: the fill colour given to the constructor, and a later setPixel32
        // over a white bitmap. getPixel must return the same colour without its alpha byte. The
        // 0x01FFFFFF case needs an exact round trip at the lowest non-zero alpha, so colour may
        // not be lost to rounding when alpha is small.
        BitmapData filled(2, 1, c.transparent, c.written);
        EXPECT_TRUE(pixelNear(filled, 1, 0, c.read));
        BitmapData set(2, 1, c.transparent, 0xFFFFFFFF);
        set.setPixel32(0, 0, c.written);
        EXPECT_TRUE(pixelNear(set, 0, 0, c.read));
        EXPECT_EQ(set.getPixel(0, 0), c.read & 0xFFFFFF);
    }
}

TEST(BitmapData, PixelAccessOutsideTheBitmapReadsZeroAndWritesNothing) {
    BitmapData bitmap(3, 2, true, 0xFF112233);
    const struct {
        int x, y;
    } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {-100000, 100000}};
    // Every coordinate is out of range on at least one axis, and each must read 0 through both
    // getters.
    for (const auto& p : outside) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        bitmap.setPixel32(p.x, p.y, 0xFFFFFFFF);
        bitmap.setPixel(p.x, p.y, 0xFFFFFF);
        EXPECT_EQ(bitmap.getPixel32(p.x, p.y), 0u);
        EXPECT_EQ(bitmap.getPixel(p.x, p.y), 0u);
    }
    // Sweeping every pixel proves that none of the out-of-range writes landed anywhere inside the
    // bitmap.
    for (const auto& row : rowsOf(bitmap)) {
        for (uint32_t p : row) EXPECT_EQ(hex(p), hex(0xFF112233));
    }
}

TEST(BitmapData, SetPixelKeepsThePixelsAlpha) {
    BitmapData bitmap(1, 1, true, 0x40102030);
    bitmap.setPixel(0, 0, 0xAABBCCDD);  // the alpha byte of the argument is not used
    EXPECT_TRUE(pixelNear(bitmap, 0, 0, 0x40BBCCDD));
}

TEST(BitmapData, FillRectClipsToTheBitmapAndTruncatesEachField) {
    const struct {
        const char* name;
        Rectangle rect;
        std::vector<std::vector<uint32_t>> expected;  // 1 where filled
    } cases[] = {
        {"inside", {1, 1, 2, 1}, {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}}},
        {"over the top-left corner", {-2, -2, 3, 4}, {{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
        {"over the bottom-right corner", {3, 2, 10, 10}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}},
        {"wholly outside", {4, 0, 5, 5}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"zero width", {1, 1, 0, 2}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"negative size", {2, 2, -2, -2}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"fractions", {0.9, 0.9, 2.9, 1.5}, {{1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"huge", {-1e300, -1e300, 1e308, 1e308}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
    };
    // Each case starts from a zeroed 4x3 bitmap. Worked: the fractions rectangle {0.9, 0.9, 2.9,
    // 1.5} truncates to x 0, y 0, width 2, height 1, so only the first two pixels of the top row
    // fill. The rectangle {-2, -2, 3, 4} spans x -2..1 and y -2..2 and clips to column 0 of rows 0
    // and 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapData bitmap(4, 3, true, 0);
        bitmap.fillRect(c.rect, 0xFFABCDEF);
        // The 0/1 tables become the fill colour or 0 here, so they can be compared with rowsOf
        // output.
        auto expected = c.expected;
        for (auto& row : expected) {
            for (auto& p : row) p = p ? 0xFFABCDEF : 0;
        }
        EXPECT_EQ(rowsOf(bitmap), expected);
    }
}

TEST(BitmapData, CopyPixelsWithoutMergeReplacesColourAndAlpha) {
    auto source = bitmapOf({{0x00000000, 0x80FF0000}});
    BitmapData dest(2, 1, true, 0xFF0000FF);
    // Without merge, the destination's opaque blue is overwritten outright, even by the fully
    // transparent first source pixel.
    dest.copyPixels(*source, source->rect(), Point(0, 0));
    EXPECT_EQ(rowsOf(dest), (std::vector<std::vector<uint32_t>>{{0x00000000, 0x80FF0000}}));
}

TEST(BitmapData, CopyPixelsWithMergeLaysTheSourceOverTheDestination) {
    const struct {
        uint32_t under, over, result;
    } cases[] = {
        {0xFF0000FF, 0x80FF0000, 0xFF80007F},  // half red over opaque blue
        {0xFF0000FF, 0x00FF0000, 0xFF0000FF},  // nothing over anything leaves it alone
        {0x00000000, 0x80FF0000, 0x80FF0000},  // anything over nothing is itself
        {0xFF123456, 0xFF654321, 0xFF654321},
        {0x80FFFFFF, 0x80000000, 0xC0555555},  // two halves make three quarters
    };
    // Worked for the first case: source alpha 0x80 is about 0.502, so red becomes 255 * 0.502 =
    // 128 (0x80) and blue keeps 255 * 0.498 = 127 (0x7F), with an opaque result. For two halves,
    // alpha is 0.502 + 0.502 * 0.498 = 0.752 (0xC0), and the white below adds 255 * 0.25 / 0.752 =
    // 85 (0x55) to each channel.
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.over) + " over " + hex(c.under));
        auto source = bitmapOf({{c.over}});
        BitmapData dest(1, 1, true, c.under);
        dest.copyPixels(*source, source->rect(), Point(0, 0), nullptr, std::nullopt, true);
        // A tolerance of 1 allows either rounding of these fractional channels.
        EXPECT_TRUE(pixelNear(dest, 0, 0, c.result, 1));
    }
}

TEST(BitmapData, CopyPixelsClipsToSourceAndDestination) {
    auto source = bitmapOf({{0xFF000001, 0xFF000002, 0xFF000003},
                            {0xFF000004, 0xFF000005, 0xFF000006},
                            {0xFF000007, 0xFF000008, 0xFF000009}});
    const struct {
        const char* name;
        Rectangle sourceRect;
        Point destPoint;
        std::vector<std::vector<uint32_t>> expected;
    } cases[] = {
        {"whole at origin", {0, 0, 3, 3}, {0, 0},
         {{0xFF000001, 0xFF000002, 0xFF000003}, {0xFF000004, 0xFF000005, 0xFF000006}, {0xFF000007, 0xFF000008, 0xFF000009}}},
        {"destination off the top-left", {0, 0, 3, 3}, {-1, -2},
         {{0xFF000008, 0xFF000009, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"destination off the bottom-right", {0, 0, 3, 3}, {2, 1},
         {{0, 0, 0}, {0, 0, 0xFF000001}, {0, 0, 0xFF000004}}},
        {"source rectangle off the source", {-1, -1, 2, 2}, {0, 0},
         {{0, 0, 0}, {0, 0xFF000001, 0}, {0, 0, 0}}},
        {"source rectangle past the source", {2, 2, 5, 5}, {0, 0},
         {{0xFF000009, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"empty source rectangle", {1, 1, 0, 0}, {0, 0}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"negative source rectangle", {2, 2, -1, -1}, {0, 0}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"far away", {0, 0, 3, 3}, {1e12, -1e12}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    // Clipping keeps source and destination aligned, so trimming the source rectangle on one side
    // shifts where its remaining pixels land. With {-1, -1, 2, 2}, only source (0, 0) is real, and
    // it lands at destination (1, 1). With the destination at (-1, -2), source (1, 2) and (2, 2)
    // land at (0, 0) and (1, 0).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapData dest(3, 3, true, 0);
        dest.copyPixels(*source, c.sourceRect, c.destPoint);
        EXPECT_EQ(rowsOf(dest), c.expected);
    }
}

TEST(BitmapData, CopyPixelsWithinOneBitmapReadsTheOriginalPixels) {
    auto bitmap = bitmapOf({{0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}});
    // Source and destination overlap, with the destination one pixel to the right. Reading the
    // original pixels gives 1, 1, 2, 3, while copying left to right in place would smear pixel 1
    // and give 1, 1, 1, 1.
    bitmap->copyPixels(*bitmap, Rectangle(0, 0, 3, 1), Point(1, 0));
    EXPECT_EQ(rowsOf(*bitmap),
              (std::vector<std::vector<uint32_t>>{{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003}}));
}

TEST(BitmapData, AlphaBitmapMasksTheCopyAtTheAlphaPoint) {
    auto source = std::make_shared<BitmapData>(3, 1, true, 0xFFFFFFFF);
    auto mask = bitmapOf({{0xFF000000, 0x80000000, 0x00000000, 0x40000000}});
    // The mask pixel under source x is mask x + 1; the source's last pixel has no mask pixel.
    BitmapData dest(3, 1, true, 0xFF0000FF);
    // Without merge, each copied pixel takes the source colour with the mask pixel's alpha and
    // replaces the blue. Source x 0 uses mask x 1 (0x80), x 1 uses mask x 2 (0x00, giving 0) and x
    // 2 uses mask x 3 (0x40).
    dest.copyPixels(*source, source->rect(), Point(0, 0), mask.get(), Point(1, 0), false);
    EXPECT_EQ(rowsOf(dest), (std::vector<std::vector<uint32_t>>{{0x80FFFFFF, 0x00000000, 0x40FFFFFF}}));

    BitmapData offMask(3, 1, true, 0xFF0000FF);
    // An alpha point of (2, 0) puts source x 2 over mask x 4, past the mask's width, and the test
    // requires that destination pixel to keep its blue.
    offMask.copyPixels(*source, source->rect(), Point(0, 0), mask.get(), Point(2, 0), false);
    EXPECT_EQ(hex(offMask.getPixel32(2, 0)), hex(0xFF0000FF)) << "no mask pixel, no copy";
}

// The silhouette step of an outline: a flat colour through an image's alpha onto nothing.
TEST(BitmapData, AlphaBitmapWithMergeGivesTheColourTheMasksShape) {
    // With no alpha point, the mask lines up with the source from its own origin. Merging onto an
    // empty bitmap leaves red at each mask pixel's alpha: 0xFF, 0x80 and 0. The image's own
    // colours play no part.
    auto colour = std::make_shared<BitmapData>(3, 1, true, 0xFFFF0000);
    auto image = bitmapOf({{0xFF00FF00, 0x800000FF, 0x00000000}});
    BitmapData silhouette(3, 1, true, 0);
    silhouette.copyPixels(*colour, colour->rect(), Point(0, 0), image.get(), std::nullopt, true);
    EXPECT_EQ(rowsOf(silhouette), (std::vector<std::vector<uint32_t>>{{0xFFFF0000, 0x80FF0000, 0}}));
}

TEST(BitmapData, CopyFromATransparentSourceIntoAnOpaqueBitmapStaysOpaque) {
    auto source = bitmapOf({{0x00000000, 0x80FF0000}});
    BitmapData dest(2, 1, false, 0xFF00FF00);
    // An opaque destination forces alpha to 0xFF. A plain copy keeps the source colour, so the
    // empty pixel becomes opaque black and the half red becomes solid red.
    dest.copyPixels(*source, source->rect(), Point(0, 0));
    EXPECT_EQ(hex(dest.getPixel32(0, 0)), hex(0xFF000000));
    EXPECT_EQ(hex(dest.getPixel32(1, 0)), hex(0xFFFF0000));
    BitmapData merged(2, 1, false, 0xFF00FF00);
    // Merging instead blends over the green: half red gives about 0x80 red and 0x7F green, and the
    // empty pixel leaves the green alone.
    merged.copyPixels(*source, source->rect(), Point(0, 0), nullptr, std::nullopt, true);
    EXPECT_TRUE(pixelNear(merged, 0, 0, 0xFF00FF00));
    EXPECT_TRUE(pixelNear(merged, 1, 0, 0xFF807F00, 1));
}

TEST(BitmapData, ColorTransformChangesOnlyTheClippedRectangle) {
    BitmapData bitmap(3, 1, true, 0xFFFFFFFF);
    // The rectangle from x -5 reaches x 2 and clips to pixels 0 and 1, where green is multiplied
    // to 0 and alpha halved. Pixel 2 lies outside the span and stays white.
    bitmap.colorTransform(Rectangle(-5, 0, 7, 1), ColorTransform(1, 0, 1, 0.5));
    EXPECT_TRUE(pixelNear(bitmap, 0, 0, 0x80FF00FF));  // 127.5 rounds up
    EXPECT_TRUE(pixelNear(bitmap, 1, 0, 0x80FF00FF));
    EXPECT_TRUE(pixelNear(bitmap, 2, 0, 0xFFFFFFFF));
}

TEST(BitmapData, ColorTransformClampsEachChannel) {
    const struct {
        uint32_t before;
        ColorTransform ct;
        uint32_t after;
    } cases[] = {
        {0xFF808080, ColorTransform(2, 1, 0.5, 1, 0, 0, 0, 0), 0xFFFF8040},
        {0xFF808080, ColorTransform(1, 1, 1, 1, 200, -200, 10, 0), 0xFFFF008A},
        {0x80102030, ColorTransform(1, 1, 1, 1, 0, 0, 0, -128), 0x00000000},  // gone: no colour
        {0x00000000, ColorTransform(1, 1, 1, 1, 10, 20, 30, 255), 0xFF0A141E},
    };
    // Results clamp to 0..255 per channel: 128 * 2 = 256 becomes 255, 128 + 200 clamps to 255, 128
    // - 200 clamps to 0, and 128 + 10 gives 0x8A. Alpha dropping to 0 clears the colour too. A
    // fully transparent pixel starts with colour 0, so the offsets alone give 0x0A, 0x14 and 0x1E.
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.before));
        BitmapData bitmap(1, 1, true, c.before);
        bitmap.colorTransform(bitmap.rect(), c.ct);
        EXPECT_TRUE(pixelNear(bitmap, 0, 0, c.after));
    }
}

TEST(BitmapData, DrawPlacesSourcePixelsThroughTheMatrix) {
    auto source = bitmapOf({{0xFF000001, 0xFF000002}, {0xFF000003, 0xFF000004}});
    const struct {
        const char* name;
        Matrix matrix;
        std::vector<std::vector<uint32_t>> expected;
    } cases[] = {
        {"identity", Matrix(),
         {{0xFF000001, 0xFF000002, 0, 0}, {0xFF000003, 0xFF000004, 0, 0}, {0, 0, 0, 0}}},
        {"whole-pixel move", Matrix(1, 0, 0, 1, 2, 1),
         {{0, 0, 0, 0}, {0, 0, 0xFF000001, 0xFF000002}, {0, 0, 0xFF000003, 0xFF000004}}},
        // A pixel centre on a source pixel's left or top edge belongs to that pixel.
        {"half-pixel move goes to the lower whole pixel", Matrix(1, 0, 0, 1, 1.5, 0.5),
         {{0, 0xFF000001, 0xFF000002, 0}, {0, 0xFF000003, 0xFF000004, 0}, {0, 0, 0, 0}}},
        {"doubled", Matrix(2, 0, 0, 1, 0, 0),
         {{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000002}, {0xFF000003, 0xFF000003, 0xFF000004, 0xFF000004}, {0, 0, 0, 0}}},
        {"mirrored", Matrix(-1, 0, 0, 1, 2, 0),
         {{0xFF000002, 0xFF000001, 0, 0}, {0xFF000004, 0xFF000003, 0, 0}, {0, 0, 0, 0}}},
        {"quarter turn", Matrix(0, 1, -1, 0, 2, 0),
         {{0xFF000003, 0xFF000001, 0, 0}, {0xFF000004, 0xFF000002, 0, 0}, {0, 0, 0, 0}}},
        {"partly off the left", Matrix(1, 0, 0, 1, -1, 0),
         {{0xFF000002, 0, 0, 0}, {0xFF000004, 0, 0, 0}, {0, 0, 0, 0}}},
        {"collapsed", Matrix(0, 0, 0, 0, 1, 1), {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"not a number", Matrix(NAN, 0, 0, 1, 0, 0), {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    // The tables expect each destination pixel to take the source pixel under its mapped centre.
    // For the quarter turn, x' = -y + 2 and y' = x, so source (0, 0), centred at (0.5, 0.5), lands
    // at (1.5, 0.5), which is destination (1, 0). Source (0, 1) lands at destination (0, 0). A
    // collapsed or NaN matrix draws nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapData dest(4, 3, true, 0);
        dest.draw(*source, c.matrix);
        EXPECT_EQ(rowsOf(dest), c.expected);
    }
}

TEST(BitmapData, DrawStaysInsideTheClipRectangle) {
    auto source = std::make_shared<BitmapData>(4, 4, true, 0xFFFFFFFF);
    BitmapData dest(4, 4, true, 0);
    // The clip {1, 2, 2, 5} runs past the bottom edge and is cut to columns 1..2 of rows 2..3.
    dest.draw(*source, std::nullopt, std::nullopt, BlendMode::NORMAL, Rectangle(1, 2, 2, 5));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 2;
            EXPECT_EQ(hex(dest.getPixel32(x, y)), hex(inside ? 0xFFFFFFFF : 0)) << x << "," << y;
        }
    }
    BitmapData untouched(4, 4, true, 0);
    // A clip of zero width draws nothing at all.
    untouched.draw(*source, std::nullopt, std::nullopt, BlendMode::NORMAL, Rectangle(1, 1, 0, 3));
    EXPECT_EQ(untouched.getPixel32(1, 1), 0u);
}

TEST(BitmapData, DrawAppliesTheColourTransformThenBlends) {
    auto source = std::make_shared<BitmapData>(1, 1, true, 0xFFFFFFFF);
    BitmapData dest(1, 1, true, 0xFF000000);
    // The transform turns white into half-transparent red before the normal blend over black, so
    // the result is opaque with red near 0x80.
    dest.draw(*source, std::nullopt, ColorTransform(1, 0, 0, 0.5));
    EXPECT_TRUE(pixelNear(dest, 0, 0, 0xFF800000, 1));
}

TEST(BitmapData, DrawBlendModesCombineWithThePixelsBelow) {
    const struct {
        BlendMode mode;
        uint32_t under, over, result;
    } cases[] = {
        {BlendMode::NORMAL, 0xFF204080, 0xFF806040, 0xFF806040},
        {BlendMode::LAYER, 0xFF204080, 0xFF806040, 0xFF806040},
        {BlendMode::MULTIPLY, 0xFF808080, 0xFF80FF00, 0xFF408000},
        {BlendMode::SCREEN, 0xFF808080, 0xFF80FF00, 0xFFC0FF80},
        {BlendMode::ADD, 0xFF808080, 0xFFA0FF10, 0xFFFFFF90},
        {BlendMode::SUBTRACT, 0xFF808080, 0xFFA0FF10, 0xFF000070},
        {BlendMode::LIGHTEN, 0xFF20A040, 0xFF40A020, 0xFF40A040},
        {BlendMode::DARKEN, 0xFF20A040, 0xFF40A020, 0xFF20A020},
        {BlendMode::DIFFERENCE, 0xFF20A040, 0xFF40A020, 0xFF200020},
        {BlendMode::INVERT, 0xFF20A040, 0xFF000000, 0xFFDF5FBF},
        {BlendMode::ALPHA, 0xFF20A040, 0x80000000, 0x8020A040},
        {BlendMode::ERASE, 0xFF20A040, 0x80000000, 0x7F20A040},
        {BlendMode::MULTIPLY, 0xFF808080, 0x00FFFFFF, 0xFF808080},  // transparent source: no change
    };
    // Worked: MULTIPLY gives 0x80 * 0x80 / 255 = 0x40, and SCREEN gives 255 - 127 * 127 / 255 =
    // 0xC0. SUBTRACT takes the source from the destination and floors at 0, so 0x80 - 0x10 = 0x70.
    // INVERT ignores the source colour and flips the destination. ALPHA multiplies destination
    // alpha by source alpha (0x80), and ERASE multiplies it by the complement (0x7F). A fully
    // transparent source leaves the destination alone, even under MULTIPLY.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + ": " + hex(c.over) + " on " + hex(c.under));
        auto source = std::make_shared<BitmapData>(1, 1, true, c.over);
        BitmapData dest(1, 1, true, c.under);
        dest.draw(*source, std::nullopt, std::nullopt, c.mode);
        EXPECT_TRUE(pixelNear(dest, 0, 0, c.result, 1));
    }
}

TEST(BitmapData, SmoothingBlendsNeighboursAndKeepsTransparentEdgesClean) {
    // Scaled up by 2: the pixel centres at x = 1.5 .. 2.5 fall between the two source pixels.
    auto source = bitmapOf({{0xFFFF0000, 0x000000FF}});
    BitmapData dest(4, 1, true, 0);
    // Worked: destination centres 1.5 and 2.5 map to source x 0.75 and 1.25, a quarter of a pixel
    // from the nearer source centre. Red coverage there is 0.75 (0xBF) and 0.25 (0x40). Pixel 0
    // maps to 0.25, left of the first centre, and stays solid red.
    dest.draw(*source, Matrix(2, 0, 0, 1, 0, 0), std::nullopt, BlendMode::NORMAL, std::nullopt, true);
    EXPECT_TRUE(pixelNear(dest, 0, 0, 0xFFFF0000));
    // Half covered: half alpha, still pure red (the transparent neighbour adds no black).
    EXPECT_TRUE(pixelNear(dest, 2, 0, 0x40FF0000, 1));
    EXPECT_TRUE(pixelNear(dest, 1, 0, 0xBFFF0000, 1));
}

TEST(BitmapData, DrawIntoItselfReadsTheOriginalPixels) {
    auto bitmap = bitmapOf({{0xFF000001, 0xFF000002, 0xFF000003}});
    // Moving the only row right by one, in place, must read from the original pixels and give 1,
    // 1, 2 rather than 1, 1, 1.
    bitmap->draw(*bitmap, Matrix(1, 0, 0, 1, 1, 0));
    EXPECT_EQ(rowsOf(*bitmap), (std::vector<std::vector<uint32_t>>{{0xFF000001, 0xFF000001, 0xFF000002}}));
}

TEST(BitmapData, CloneIsAnIndependentCopy) {
    auto original = bitmapOf({{0x80FF0000, 0xFF00FF00}}, true);
    auto copy = original->clone();
    EXPECT_EQ(rowsOf(*copy), rowsOf(*original));
    EXPECT_TRUE(copy->transparent());
    // Writing to the copy and disposing the original must each leave the other bitmap unaffected,
    // so clone has to behave as separate storage with its own lifetime.
    copy->setPixel32(0, 0, 0xFF000000);
    EXPECT_EQ(hex(original->getPixel32(0, 0)), hex(0x80FF0000));
    original->dispose();
    EXPECT_EQ(copy->width(), 2);
}

TEST(BitmapData, EveryUseAfterDisposeIsAClearError) {
    auto live = std::make_shared<BitmapData>(2, 2);
    const std::vector<std::pair<const char*, std::function<void(BitmapData&)>>> uses = {
        {"width", [](BitmapData& b) { (void)b.width(); }},
        {"height", [](BitmapData& b) { (void)b.height(); }},
        {"rect", [](BitmapData& b) { (void)b.rect(); }},
        {"transparent", [](BitmapData& b) { (void)b.transparent(); }},
        {"clone", [](BitmapData& b) { (void)b.clone(); }},
        {"getPixel", [](BitmapData& b) { (void)b.getPixel(0, 0); }},
        {"getPixel32", [](BitmapData& b) { (void)b.getPixel32(0, 0); }},
        {"setPixel", [](BitmapData& b) { b.setPixel(0, 0, 0); }},
        {"setPixel32", [](BitmapData& b) { b.setPixel32(0, 0, 0); }},
        {"fillRect", [](BitmapData& b) { b.fillRect(Rectangle(0, 0, 1, 1), 0); }},
        {"colorTransform", [](BitmapData& b) { b.colorTransform(Rectangle(0, 0, 1, 1), ColorTransform()); }},
        {"copyPixels into", [&](BitmapData& b) { b.copyPixels(*live, live->rect(), Point()); }},
        {"copyPixels from", [&](BitmapData& b) { live->copyPixels(b, Rectangle(0, 0, 1, 1), Point()); }},
        {"copyPixels masked by", [&](BitmapData& b) { live->copyPixels(*live, live->rect(), Point(), &b); }},
        {"draw into", [&](BitmapData& b) { b.draw(*live); }},
        {"draw from", [&](BitmapData& b) { live->draw(b); }},
        {"lock", [](BitmapData& b) { b.lock(); }},
        {"pixels", [](BitmapData& b) { (void)b.pixels(); }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        // Each use runs against a fresh bitmap that has been disposed twice, with that bitmap as
        // target, source or mask next to a live one. Every use must throw an Error whose message
        // carries the prefix, while disposed() itself stays callable.
        BitmapData bitmap(2, 2);
        bitmap.dispose();
        bitmap.dispose();  // twice is fine
        EXPECT_TRUE(bitmap.disposed());
        // A structured binding is not captured by clang 14: the function, by reference.
        const auto& useIt = use;
        expectMessage([&] { useIt(bitmap); }, "Invalid BitmapData.");
    }
}

TEST(BitmapData, VersionMovesOnEveryChangeAndOnlyThen) {
    BitmapData bitmap(2, 2, true, 0);
    auto source = std::make_shared<BitmapData>(1, 1);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"setPixel32", [&] { bitmap.setPixel32(0, 0, 0xFF000000); }},
        {"setPixel", [&] { bitmap.setPixel(1, 1, 0xFFFFFF); }},
        {"fillRect", [&] { bitmap.fillRect(Rectangle(0, 0, 1, 1), 0xFF00FF00); }},
        {"copyPixels", [&] { bitmap.copyPixels(*source, source->rect(), Point(1, 0)); }},
        {"colorTransform", [&] { bitmap.colorTransform(bitmap.rect(), ColorTransform(0.5, 1, 1, 1)); }},
        {"draw", [&] { bitmap.draw(*source); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The same bitmap goes through every change in turn, so each step compares with the
        // version the previous step left. The reads and a lock/unlock pair must leave the version
        // where it is, and the change must raise it.
        const uint64_t before = bitmap.version();
        (void)bitmap.getPixel32(0, 0);
        (void)bitmap.clone();
        bitmap.lock();
        bitmap.unlock();
        EXPECT_EQ(bitmap.version(), before) << "reads change nothing";
        change();
        EXPECT_GT(bitmap.version(), before);
    }
}

TEST(BitmapData, PixelsAreRowMajorArgbWords) {
    auto bitmap = bitmapOf({{0x11223344, 0x55667788}, {0x99AABBCC, 0xFFEEDDCC}});
    // pixels() holds width * height words in row-major order with alpha in the top byte, so index
    // 1 is (1, 0) and index 2 starts the second row.
    const auto pixels = bitmap->pixels();
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_EQ(hex(pixels[1]), hex(0x55667788));
    EXPECT_EQ(hex(pixels[2]), hex(0x99AABBCC));
}

}  // namespace
}  // namespace aster
