/*
 * Tests that vector content drawn through BitmapData::draw lands on the expected pixels. Most
 * tests build a Shape or Sprite with its graphics calls, draw it into a small BitmapData with a
 * known background, and sample single pixels with pixelNear. The cases cover fill coverage and
 * anti-aliased edges, fill rules, strokes with caps, joints, hinting and scale modes, gradients,
 * bitmap fills, quads and triangles, display-tree transforms, colour transforms, clipping, blend
 * modes and degenerate input.
 */
#include "platform/bitmap/VectorRasterizer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "tests/platform/BitmapTestUtil.hpp"

// Vector content reaches pixels through BitmapData::draw, as the engine draws it.
namespace aster {
namespace {

using test::pixelNear;

// Builds a Shape holding one filled rectangle with the given colour and fill alpha; most tests
// draw this directly or add it as a child.
std::shared_ptr<Shape> rectShape(double x, double y, double w, double h, uint32_t rgb, double alpha = 1) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(rgb, alpha);
    shape->graphics.drawRect(x, y, w, h);
    shape->graphics.endFill();
    return shape;
}

// The rectangle spans x 2..6 and y 3..8 on whole pixel edges, so each pixel is fully in or fully
// out. Columns 2 to 5 and rows 3 to 7 must be the opaque fill colour, and every other pixel must
// keep its transparent zero.
TEST(VectorRasterizer, FilledRectangleCoversExactlyItsPixels) {
    BitmapData bitmap(10, 10, true, 0);
    bitmap.draw(*rectShape(2, 3, 4, 5, 0x336699));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
            EXPECT_TRUE(pixelNear(bitmap, x, y, inside ? 0xFF336699 : 0));
        }
    }
}

// A fill alpha of 0.5 gives an alpha byte of 0x80, since 0.5 × 255 = 127.5 rounds up. The blue
// rectangle runs from x 2.5 to 4, so it covers half of pixel 2, giving the same 0x80 alpha, and
// all of pixel 3.
TEST(VectorRasterizer, FillAlphaAndHalfCoveredEdges) {
    BitmapData bitmap(4, 1, true, 0);
    bitmap.draw(*rectShape(0, 0, 1, 1, 0xFF0000, 0.5));
    bitmap.draw(*rectShape(2.5, 0, 1.5, 1, 0x0000FF));
    EXPECT_TRUE(pixelNear(bitmap, 0, 0, 0x80FF0000, 1));
    EXPECT_TRUE(pixelNear(bitmap, 2, 0, 0x800000FF, 1));  // half covered
    EXPECT_TRUE(pixelNear(bitmap, 3, 0, 0xFF0000FF));
}

// Red at half alpha over opaque blue gives red 0x80 and blue 0x7F (255 − 128). The alpha stays
// 0xFF because the bitmap is not transparent.
TEST(VectorRasterizer, DrawOnAnOpaqueBitmapBlendsOverIt) {
    BitmapData bitmap(1, 1, false, 0xFF0000FF);
    bitmap.draw(*rectShape(0, 0, 1, 1, 0xFF0000, 0.5));
    EXPECT_TRUE(pixelNear(bitmap, 0, 0, 0xFF80007F, 1));
}

// The background is half-transparent, so untouched pixels must come back with no tolerance,
// including no rounding from the blend.
TEST(VectorRasterizer, PixelsOutsideTheShapeAreLeftExactlyAsTheyWere) {
    BitmapData bitmap(6, 6, true, 0x7F123456);
    bitmap.draw(*rectShape(1, 1, 2, 2, 0xFFFFFF));
    EXPECT_TRUE(pixelNear(bitmap, 5, 5, 0x7F123456));
    EXPECT_TRUE(pixelNear(bitmap, 0, 0, 0x7F123456));
}

// Both rectangles belong to one fill, so the inner 2..4 square is crossed twice and is left
// unpainted. Pixel (3, 3) shows the background, while (1, 1) lies only in the outer square.
TEST(VectorRasterizer, OverlappingFiguresOfOneFillLeaveHoles) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0xFFFFFF);
    shape->graphics.drawRect(0, 0, 6, 6);
    shape->graphics.drawRect(2, 2, 2, 2);
    shape->graphics.endFill();
    BitmapData bitmap(6, 6, true, 0);
    bitmap.draw(*shape);
    EXPECT_TRUE(pixelNear(bitmap, 1, 1, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(bitmap, 3, 3, 0));
}

// The path stops at (0, 8) without returning to (0, 0), yet the fill still closes the triangle.
// The centre of pixel (6, 6) is at 6.5 + 6.5 = 13 > 8, which lies past the edge x + y = 8.
TEST(VectorRasterizer, AnOpenPathIsClosedForItsFill) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0x00FF00);
    shape->graphics.moveTo(0, 0);
    shape->graphics.lineTo(8, 0);
    shape->graphics.lineTo(0, 8);
    shape->graphics.endFill();
    BitmapData bitmap(8, 8, true, 0);
    bitmap.draw(*shape);
    EXPECT_TRUE(pixelNear(bitmap, 1, 1, 0xFF00FF00));
    EXPECT_TRUE(pixelNear(bitmap, 6, 6, 0));
}

// The circle has radius 6 around (10, 10). The centre of pixel (10, 5) is 4.5 away, so it is
// filled. The centre of pixel (4, 4) is about 7.8 away: it is inside the bounding square 4..16 but
// outside the disc. The centre of pixel (10, 17) is 7.5 away.
TEST(VectorRasterizer, CircleFillsItsDisc) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0xFF0000);
    shape->graphics.drawCircle(10, 10, 6);
    shape->graphics.endFill();
    BitmapData bitmap(20, 20, true, 0);
    bitmap.draw(*shape);
    EXPECT_TRUE(pixelNear(bitmap, 10, 10, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(bitmap, 10, 5, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(bitmap, 4, 4, 0));   // inside the square, outside the disc
    EXPECT_TRUE(pixelNear(bitmap, 10, 17, 0));
}

// A 2-wide stroke on the edge x = 2 covers x 1..3, so column 1 is its outer half and column 2 is
// its inner half, both painted over the red fill. The mitre joint fills the corner square around
// (1, 1).
TEST(VectorRasterizer, LinesAreDrawnOverTheirFill) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.lineStyle(2, 0x0000FF, 1, false, LineScaleMode::NORMAL, CapsStyle::NONE, JointStyle::MITER);
    shape->graphics.beginFill(0xFF0000);
    shape->graphics.drawRect(2, 2, 8, 8);
    shape->graphics.endFill();
    BitmapData bitmap(12, 12, true, 0);
    bitmap.draw(*shape);
    EXPECT_TRUE(pixelNear(bitmap, 2, 5, 0xFF0000FF)) << "inner half of the left edge line";
    EXPECT_TRUE(pixelNear(bitmap, 1, 5, 0xFF0000FF)) << "outer half of the left edge line";
    EXPECT_TRUE(pixelNear(bitmap, 5, 5, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(bitmap, 1, 1, 0xFF0000FF)) << "mitred corner";
    EXPECT_TRUE(pixelNear(bitmap, 0, 5, 0));
}

// Each case strokes y = 4.5 from x 2 to 10 and checks column 5 row by row, plus one pixel past the
// line's end. capColumn 10 covers x 10..11: a square cap reaches 0.5 past the end and paints half
// the pixel, about alpha 128. A round cap paints a half-disc of area π/8, about alpha 100. Both
// are above the threshold of 64, while CapsStyle::NONE paints nothing there.
TEST(VectorRasterizer, LineThicknessCapsAndHinting) {
    const struct {
        const char* name;
        double thickness;
        bool hinting;
        CapsStyle caps;
        Matrix matrix;
        int lineRow;           // the only row fully painted at x = 5
        int capColumn;         // painted past the end of the line with caps other than NONE
        bool capPainted;
    } cases[] = {
        {"one pixel on a pixel centre", 1, false, CapsStyle::NONE, Matrix(), 4, 10, false},
        {"hairline", 0, false, CapsStyle::NONE, Matrix(), 4, 10, false},
        // Unhinted, y = 4.8 would smear over rows 4 and 5.
        {"hinting moves the line onto a pixel centre", 1, true, CapsStyle::NONE, Matrix(1, 0, 0, 1, 0, 0.3), 4, 11, false},
        {"square caps reach past the end", 1, false, CapsStyle::SQUARE, Matrix(), 4, 10, true},
        {"round caps reach past the end", 1, false, CapsStyle::ROUND, Matrix(), 4, 10, true},
    };
    // SCOPED_TRACE labels any failure below with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = std::make_shared<Shape>();
        shape->graphics.lineStyle(c.thickness, 0xFFFFFF, 1, c.hinting, LineScaleMode::NORMAL, c.caps);
        shape->graphics.moveTo(2, 4.5);
        shape->graphics.lineTo(10, 4.5);
        BitmapData bitmap(14, 9, true, 0);
        bitmap.draw(*shape, c.matrix);
        for (int y = 0; y < 9; ++y) {
            // The trailing 2 in pixelNear is the tolerance, wider than in the single-colour tests.
            EXPECT_TRUE(pixelNear(bitmap, 5, y, y == c.lineRow ? 0xFFFFFFFF : 0, 2)) << "row " << y;
        }
        EXPECT_EQ((bitmap.getPixel32(c.capColumn, c.lineRow) >> 24) > 64, c.capPainted);
    }
}

// The draw matrix stretches only y by 3, moving the line to y = 12. NORMAL and VERTICAL give a
// 6-pixel line over rows 9..14. NONE and HORIZONTAL keep 2 rows. Both edges fall on whole pixels,
// so exactly that many pixels are fully white.
TEST(VectorRasterizer, LinesKeepTheirWidthWhenTheScaleModeSaysSo) {
    const struct {
        LineScaleMode mode;
        int paintedRows;
    } cases[] = {{LineScaleMode::NORMAL, 6}, {LineScaleMode::NONE, 2}, {LineScaleMode::VERTICAL, 6},
                 {LineScaleMode::HORIZONTAL, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto shape = std::make_shared<Shape>();
        shape->graphics.lineStyle(2, 0xFFFFFF, 1, false, c.mode, CapsStyle::NONE);
        shape->graphics.moveTo(0, 4);
        shape->graphics.lineTo(10, 4);
        BitmapData bitmap(10, 24, true, 0);
        bitmap.draw(*shape, Matrix(1, 0, 0, 3, 0, 0));  // tall: the line runs across at y = 12
        int painted = 0;
        // Only fully opaque white pixels count, so a smeared edge would lower the count.
        for (int y = 0; y < 24; ++y) painted += bitmap.getPixel32(5, y) == 0xFFFFFFFF;
        EXPECT_EQ(painted, c.paintedRows);
    }
}

// The gradient box is 100 wide starting at x = 20, so the ramp runs from red at x 20 to blue at x
// 120. Pixel 70 is halfway, at 0x80 of each colour, and pixels outside the box take the nearer end
// colour.
TEST(VectorRasterizer, LinearGradientRunsAcrossItsBoxAndPadsBeyond) {
    Matrix box;
    box.createGradientBox(100, 10, 0, 20, 0);
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginGradientFill(GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box);
    shape->graphics.drawRect(0, 0, 140, 10);
    shape->graphics.endFill();
    BitmapData bitmap(140, 10, true, 0);
    bitmap.draw(*shape);
    EXPECT_TRUE(pixelNear(bitmap, 0, 5, 0xFFFF0000)) << "padded before the box";
    EXPECT_TRUE(pixelNear(bitmap, 20, 5, 0xFFFF0000, 3));
    EXPECT_TRUE(pixelNear(bitmap, 70, 5, 0xFF800080, 3)) << "halfway";
    EXPECT_TRUE(pixelNear(bitmap, 119, 5, 0xFF0000FF, 3));
    EXPECT_TRUE(pixelNear(bitmap, 139, 5, 0xFF0000FF)) << "padded after the box";
}

// Each case lists where the white end and the black end fall. At 0° white is at the left. At 90°
// white is at the top, so with y pointing down the rotation turns clockwise on screen.
TEST(VectorRasterizer, GradientRotationTurnsItsDirection) {
    const struct {
        int degrees;
        int firstX, firstY, lastX, lastY;
    } cases[] = {{0, 0, 10, 19, 10}, {90, 10, 0, 10, 19}, {180, 19, 10, 0, 10}, {270, 10, 19, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Matrix box;
        box.createGradientBox(20, 20, c.degrees * std::numbers::pi / 180, 0, 0);
        auto shape = std::make_shared<Shape>();
        shape->graphics.beginGradientFill(GradientType::LINEAR, {0xFFFFFF, 0x000000}, {1, 1}, {0, 255}, box);
        shape->graphics.drawRect(0, 0, 20, 20);
        BitmapData bitmap(20, 20, true, 0);
        bitmap.draw(*shape);
        EXPECT_GT(bitmap.getPixel(c.firstX, c.firstY) & 0xFF, 0xF0u);
        EXPECT_LT(bitmap.getPixel(c.lastX, c.lastY) & 0xFF, 0x10u);
    }
}

// Across the 255-wide box, pixel 127 is about halfway. In sRGB, halfway between black and white is
// 0x80. LINEAR_RGB gives 0xBC.
TEST(VectorRasterizer, GradientAlphasAndInterpolationSpaces) {
    const struct {
        InterpolationMethod method;
        std::vector<double> alphas;
        uint32_t middle;
    } cases[] = {
        {InterpolationMethod::RGB, {1, 1}, 0xFF808080},
        // Halfway in linear light is brighter once shown in sRGB.
        {InterpolationMethod::LINEAR_RGB, {1, 1}, 0xFFBCBCBC},
        {InterpolationMethod::RGB, {0, 1}, 0x80FFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        Matrix box;
        box.createGradientBox(255, 1);
        // When the first alpha is 0, both stops are white, so only alpha varies and the middle
        // pixel must be white at alpha 0x80.
        const uint32_t from = c.alphas[0] == 0 ? 0xFFFFFF : 0x000000;
        auto shape = std::make_shared<Shape>();
        shape->graphics.beginGradientFill(GradientType::LINEAR, {from, 0xFFFFFF}, c.alphas, {0, 255}, box,
                                          SpreadMethod::PAD, c.method);
        shape->graphics.drawRect(0, 0, 255, 1);
        BitmapData bitmap(255, 1, true, 0);
        bitmap.draw(*shape);
        EXPECT_TRUE(pixelNear(bitmap, 127, 0, c.middle, 4));
    }
}

// With empty colour, alpha and ratio lists there is nothing to paint, and the drawing must neither
// throw nor touch the pixel.
TEST(VectorRasterizer, AGradientWithoutColoursPaintsNothing) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginGradientFill(GradientType::LINEAR, {}, {}, {});
    shape->graphics.drawRect(0, 0, 4, 4);
    BitmapData bitmap(4, 4, true, 0);
    bitmap.draw(*shape);
    EXPECT_EQ(bitmap.getPixel32(1, 1), 0u);
}

// The 2×1 tile is red then blue. With repeat on, x 4 maps back to red and x 5 to blue. With repeat
// off, every pixel past the tile takes its edge pixel, so both are blue. Row 1 lies below the
// one-row tile in both cases and must still show the tile's colours.
TEST(VectorRasterizer, BitmapFillRepeatsOrStretchesItsEdges) {
    auto tile = std::make_shared<BitmapData>(2, 1, true, 0);
    tile->setPixel32(0, 0, 0xFFFF0000);
    tile->setPixel32(1, 0, 0xFF0000FF);
    const struct {
        bool repeat;
        uint32_t atFour, atFive;
    } cases[] = {{true, 0xFFFF0000, 0xFF0000FF}, {false, 0xFF0000FF, 0xFF0000FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeat);
        auto shape = std::make_shared<Shape>();
        shape->graphics.beginBitmapFill(tile, std::nullopt, c.repeat, false);
        shape->graphics.drawRect(0, 0, 6, 2);
        BitmapData bitmap(6, 2, true, 0);
        bitmap.draw(*shape);
        EXPECT_TRUE(pixelNear(bitmap, 0, 1, 0xFFFF0000));
        EXPECT_TRUE(pixelNear(bitmap, 1, 1, 0xFF0000FF));
        EXPECT_TRUE(pixelNear(bitmap, 4, 1, c.atFour));
        EXPECT_TRUE(pixelNear(bitmap, 5, 1, c.atFive));
    }
}

TEST(VectorRasterizer, QuadsShowTheirRectangleOfTheBitmapFill) {
    auto sheet = std::make_shared<BitmapData>(4, 1, true, 0);
    // Pixel x of the sheet gets blue 0x10 × (x + 1), so the third pixel is 0x30.
    for (int x = 0; x < 4; ++x) sheet->setPixel32(x, 0, 0xFF000000u | (0x10u * static_cast<uint32_t>(x + 1)));
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginBitmapFill(sheet, std::nullopt, false, false);
    // The third pixel of the sheet, drawn at (5, 0) and (1, 0).
    shape->graphics.drawQuads({2, 0, 1, 1}, {0, 0}, {5, 0, 1, 0});
    BitmapData bitmap(8, 1, true, 0);
    bitmap.draw(*shape);
    EXPECT_TRUE(pixelNear(bitmap, 5, 0, 0xFF000030));
    EXPECT_TRUE(pixelNear(bitmap, 1, 0, 0xFF000030));
    EXPECT_TRUE(pixelNear(bitmap, 2, 0, 0));

    // A later flat fill paints its quads flat, whatever bitmap came before.
    shape->graphics.beginFill(0x00FF00);
    // The flat quad draws rectangle 0..1 at (7, 0) with an empty index list.
    shape->graphics.drawQuads({0, 0, 1, 1}, {}, {7, 0});
    bitmap.draw(*shape);
    EXPECT_TRUE(pixelNear(bitmap, 7, 0, 0xFF00FF00));
}

// Each texel of the 2×2 image covers a 4×4 quarter of the square. Each sampled pixel sits inside
// one quarter, and the two triangles (0,1,2) and (0,2,3) meet along the diagonal.
TEST(VectorRasterizer, TrianglesMapTheirTextureCoordinates) {
    auto image = std::make_shared<BitmapData>(2, 2, true, 0);
    image->setPixel32(0, 0, 0xFFFF0000);
    image->setPixel32(1, 0, 0xFF00FF00);
    image->setPixel32(0, 1, 0xFF0000FF);
    image->setPixel32(1, 1, 0xFFFFFFFF);
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginBitmapFill(image, std::nullopt, false, false);
    // A 2x2 image stretched over an 8x8 square made of two triangles.
    shape->graphics.drawTriangles({0, 0, 8, 0, 8, 8, 0, 8}, {0, 1, 2, 0, 2, 3}, {0, 0, 1, 0, 1, 1, 0, 1});
    BitmapData bitmap(8, 8, true, 0);
    bitmap.draw(*shape);
    EXPECT_TRUE(pixelNear(bitmap, 2, 1, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(bitmap, 6, 1, 0xFF00FF00));
    EXPECT_TRUE(pixelNear(bitmap, 1, 6, 0xFF0000FF));
    EXPECT_TRUE(pixelNear(bitmap, 7, 5, 0xFFFFFFFF));
}

// Per the table, POSITIVE drops the clockwise triangle and NEGATIVE drops the counter-clockwise
// one. Pixel (1, 1) lies inside the first triangle and (11, 1) inside the second.
TEST(VectorRasterizer, CullingDropsTrianglesByTheirTurn) {
    // (0,0) (8,0) (0,8) turns clockwise on screen, (0,0) (0,8) (8,0) counter-clockwise.
    const struct {
        TriangleCulling culling;
        bool clockwiseShown, counterShown;
    } cases[] = {{TriangleCulling::NONE, true, true},
                 {TriangleCulling::POSITIVE, false, true},
                 {TriangleCulling::NEGATIVE, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.culling));
        auto shape = std::make_shared<Shape>();
        shape->graphics.beginFill(0xFFFFFF);
        shape->graphics.drawTriangles({0, 0, 8, 0, 0, 8}, {}, {}, c.culling);
        shape->graphics.drawTriangles({10, 0, 10, 8, 18, 0}, {}, {}, c.culling);
        BitmapData bitmap(20, 8, true, 0);
        bitmap.draw(*shape);
        // Each triangle is sampled at one point only, so a non-zero pixel means that triangle was
        // drawn.
        EXPECT_EQ(bitmap.getPixel32(1, 1) != 0, c.clockwiseShown);
        EXPECT_EQ(bitmap.getPixel32(11, 1) != 0, c.counterShown);
    }
}

// The child's 1×1 rectangle is scaled by 3 and moved by (2, 1), then moved again by the draw
// matrix (1, 1), so it covers x 3..6 on row 2. White with the green multiplier at 0 becomes
// magenta, and alpha 0.5 gives 0x80. The invisible child would cover every pixel, so an untouched
// (4, 1) shows it was skipped.
TEST(VectorRasterizer, ChildrenAreDrawnThroughTheirTransformsButTheSourcesOwnIsIgnored) {
    auto root = std::make_shared<Sprite>();
    root->x = 100;  // the source's own placement plays no part
    root->alpha = 0;
    auto child = rectShape(0, 0, 1, 1, 0xFFFFFF);
    child->x = 2;
    child->y = 1;
    child->scaleX = 3;
    child->alpha = 0.5;
    child->transform.colorTransform = ColorTransform(1, 0, 1, 1);
    root->addChild(child);
    auto hidden = rectShape(0, 0, 8, 4, 0x00FF00);
    hidden->visible = false;
    root->addChild(hidden);

    BitmapData bitmap(8, 4, true, 0);
    bitmap.draw(*root, Matrix(1, 0, 0, 1, 1, 1));
    for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 3 && x < 6;
        EXPECT_TRUE(pixelNear(bitmap, x, 2, inside ? 0x80FF00FF : 0, 1)) << "x " << x;
    }
    EXPECT_EQ(bitmap.getPixel32(4, 1), 0u);
}

// Multipliers combine down the tree. Red is 0.5 from the middle sprite times 1, which gives 0x80.
// Green is removed by the leaf's −255 offset. Blue is removed by the draw's own multiplier of 0.
TEST(VectorRasterizer, NestedColourTransformsCombineWithTheDrawsOwn) {
    auto root = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    middle->transform.colorTransform = ColorTransform(0.5, 1, 1, 1);
    auto leaf = rectShape(0, 0, 2, 2, 0xFFFFFF);
    leaf->transform.colorTransform = ColorTransform(1, 1, 1, 1, 0, -255, 0, 0);
    middle->addChild(leaf);
    root->addChild(middle);
    BitmapData bitmap(2, 2, true, 0);
    bitmap.draw(*root, std::nullopt, ColorTransform(1, 1, 0, 1));
    EXPECT_TRUE(pixelNear(bitmap, 0, 0, 0xFF800000, 1));
}

// The sprite's red rectangle spans all four pixels, and its blue child covers the right half.
// Pixel 3 being blue shows the child is painted last.
TEST(VectorRasterizer, SpriteContentIsDrawnBelowItsChildren) {
    auto root = std::make_shared<Sprite>();
    root->graphics.beginFill(0xFF0000);
    root->graphics.drawRect(0, 0, 4, 1);
    root->addChild(rectShape(2, 0, 2, 1, 0x0000FF));
    BitmapData bitmap(4, 1, true, 0);
    bitmap.draw(*root);
    EXPECT_TRUE(pixelNear(bitmap, 1, 0, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(bitmap, 3, 0, 0xFF0000FF));
}

// The matrix moves the shape to x 2..12 and the clip keeps x 0..5. Column 1 lies before the shape,
// and column 5 is cut off by the clip.
TEST(VectorRasterizer, ClipRectangleAndMatrixOfTheDraw) {
    BitmapData bitmap(10, 10, true, 0);
    bitmap.draw(*rectShape(0, 0, 10, 10, 0xFFFFFF), Matrix(1, 0, 0, 1, 2, 0), std::nullopt,
                BlendMode::NORMAL, Rectangle(0, 0, 5, 10));
    EXPECT_TRUE(pixelNear(bitmap, 1, 5, 0));
    EXPECT_TRUE(pixelNear(bitmap, 2, 5, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(bitmap, 4, 5, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(bitmap, 5, 5, 0));
}

// MULTIPLY over grey 0x80 halves each channel of 0x80FF00, giving 0x408000. The screened child
// uses its own mode instead. Screen gives 1 − (1 − a)(1 − b) per channel: red 0.75 → 0xC0, green 1
// → 0xFF, blue 0.5 → 0x80.
TEST(VectorRasterizer, BlendModeOfTheDrawAndOfAChild) {
    BitmapData bitmap(2, 1, true, 0xFF808080);
    auto root = std::make_shared<Sprite>();
    root->addChild(rectShape(0, 0, 1, 1, 0x80FF00));
    auto screened = rectShape(1, 0, 1, 1, 0x80FF00);
    screened->blendMode = BlendMode::SCREEN;
    root->addChild(screened);
    bitmap.draw(*root, std::nullopt, std::nullopt, BlendMode::MULTIPLY);
    EXPECT_TRUE(pixelNear(bitmap, 0, 0, 0xFF408000, 1));
    EXPECT_TRUE(pixelNear(bitmap, 1, 0, 0xFFC0FF80, 1));
}

// Each case is an empty shape, a matrix that collapses everything to a point, a translation far
// off the bitmap, or a clip with negative width. All of them must leave every pixel at its
// background value.
TEST(VectorRasterizer, EmptyOrDegenerateContentDrawsNothing) {
    BitmapData bitmap(4, 4, true, 0x11223344);
    bitmap.draw(Shape());
    bitmap.draw(*rectShape(0, 0, 4, 4, 0xFFFFFF), Matrix(0, 0, 0, 0, 0, 0));
    bitmap.draw(*rectShape(0, 0, 4, 4, 0xFFFFFF), Matrix(1, 0, 0, 1, 1e12, 1e12));
    bitmap.draw(*rectShape(0, 0, 4, 4, 0xFFFFFF), std::nullopt, std::nullopt, BlendMode::NORMAL,
                Rectangle(2, 2, -1, 5));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(pixelNear(bitmap, x, y, 0x11223344));
    }
}

// The fill takes the bitmap before it is disposed, and the failure surfaces at draw time as an
// Error.
TEST(VectorRasterizer, ABitmapFillOfADisposedBitmapIsAClearError) {
    auto image = std::make_shared<BitmapData>(2, 2);
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginBitmapFill(image);
    shape->graphics.drawRect(0, 0, 2, 2);
    image->dispose();
    BitmapData bitmap(2, 2);
    EXPECT_THROW(bitmap.draw(*shape), Error);
}

}  // namespace
}  // namespace aster
