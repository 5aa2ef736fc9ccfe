/*
 * Renders small display lists through the GL renderer of a test fixture and checks the read-back
 * frame pixel by pixel, along with the counts stats() gives for the last frame: draw calls,
 * texture uploads and rasterised layers. The first suite covers shapes, bitmaps, parent
 * transforms, alpha and colour transforms, blend modes, scroll-rect clipping, cached vector layers
 * and shader failures; the second drives a GraphicsShader subclass whose per-vertex alpha, colour
 * multipliers and offsets are set by name before each batch of quads or triangles. Each test
 * builds children under root(), calls frame() to draw and read back, and probes positions worked
 * out from the objects' geometry, with the stage expected black wherever a test does not set
 * stage().color.
 */
#include "platform/render/GLRenderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "platform/display/Bitmap.hpp"
#include "platform/display/GraphicsShader.hpp"
#include "platform/display/Shape.hpp"
#include "platform/render/PngWriter.hpp"
#include "tests/platform/render/RenderFixture.hpp"

namespace aster::test {
namespace {

using GLRendererTest = RenderFixture;

// Builds a shape holding one filled rectangle; an alpha below 1 draws it translucently over what
// lies beneath.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, uint32_t rgb, double alpha = 1) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(rgb, alpha);
    shape->graphics.drawRect(x, y, w, h);
    shape->graphics.endFill();
    return shape;
}

TEST_F(GLRendererTest, ClearsToTheStageColourAndFillsARectangle) {
    stage().color = 0xFF102030;
    root()->addChild(rect(8, 4, 16, 12, 0xFF8000));
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 0, 0, 0xFF102030));
    // The rectangle covers x 8..23 and y 4..15, so (24, 15), (23, 16) and (7, 4) are just outside
    // and show the stage colour.
    EXPECT_TRUE(pixelNear(*pixels, 8, 4, 0xFFFF8000));
    EXPECT_TRUE(pixelNear(*pixels, 23, 15, 0xFFFF8000));
    EXPECT_TRUE(pixelNear(*pixels, 24, 15, 0xFF102030));
    EXPECT_TRUE(pixelNear(*pixels, 23, 16, 0xFF102030));
    EXPECT_TRUE(pixelNear(*pixels, 7, 4, 0xFF102030));
    // One filled rectangle costs a single draw call.
    EXPECT_EQ(stats().drawCalls, 1);
}

TEST_F(GLRendererTest, RowsComeBackTopFirst) {
    // Only the top row is white; were rows read back bottom first, the white row would show at
    // kHeight - 1 instead.
    root()->addChild(rect(0, 0, kWidth, 1, 0xFFFFFF));
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 5, 0, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 5, kHeight - 1, 0xFF000000));
}

TEST_F(GLRendererTest, PlacesObjectsThroughTheirParentsTransforms) {
    auto parent = std::make_shared<Sprite>();
    parent->x = 10;
    parent->y = 5;
    parent->scaleX = 2;
    auto child = rect(0, 0, 4, 4, 0x00FF00);
    child->x = 3;
    parent->addChild(child);
    root()->addChild(parent);
    const auto pixels = frame();
    // x: 10 + 2 * (3 .. 7) = 16 .. 24; y: 5 .. 9
    EXPECT_TRUE(pixelNear(*pixels, 16, 5, 0xFF00FF00));
    EXPECT_TRUE(pixelNear(*pixels, 23, 8, 0xFF00FF00));
    EXPECT_TRUE(pixelNear(*pixels, 15, 5, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 24, 8, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 16, 9, 0xFF000000));
}

TEST_F(GLRendererTest, RotatesClockwiseWithYDown) {
    auto bar = rect(0, 0, 20, 2, 0xFFFFFF);
    bar->x = 30;
    bar->y = 10;
    bar->rotation = 90;  // the bar now points down from (30, 10)
    root()->addChild(bar);
    const auto pixels = frame();
    // Turned 90 degrees about its origin, the 20 x 2 bar covers x 28..30 and y 10..30, so (29, 25)
    // is white and (40, 11), where the unturned bar lay, shows the stage.
    EXPECT_TRUE(pixelNear(*pixels, 29, 25, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 40, 11, 0xFF000000));
}

TEST_F(GLRendererTest, SkipsInvisibleObjectsAndTheirChildren) {
    auto hidden = std::make_shared<Sprite>();
    hidden->visible = false;
    hidden->addChild(rect(0, 0, 10, 10, 0xFFFFFF));
    root()->addChild(hidden);
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 5, 5, 0xFF000000));
    // An invisible parent hides its children without costing any draw call.
    EXPECT_EQ(stats().drawCalls, 0);
}

// One tint case: a rectangle of the given alpha and colour transform under a parent of its own
// alpha; the ColorTransform braces list red, green, blue and alpha multipliers, then the same four
// offsets.
struct TintCase {
    const char* name;
    double parentAlpha;
    double alpha;
    ColorTransform ct;
    uint32_t fill;
    uint32_t expected;  // over a black stage
};

TEST_F(GLRendererTest, AppliesAlphaAndColourTransformsDownTheList) {
    // Worked values over black: alpha 0.5 gives 0xFF * 0.5 = 0x80; parent and child alphas of 0.5
    // multiply to 0.25, 0x40; a red offset of 200 over 0x80 passes 255 and clamps at 0xFF; an
    // alpha multiplier of 0 with alpha offset 128 leaves alpha 128 / 255, again 0x80.
    const TintCase cases[] = {
        {"plain", 1, 1, {}, 0x336699, 0xFF336699},
        {"half alpha", 1, 0.5, {}, 0xFFFFFF, 0xFF808080},
        {"alphas multiply down the list", 0.5, 0.5, {}, 0xFFFFFF, 0xFF404040},
        {"red multiplier", 1, 1, {0.5, 1, 1, 1}, 0xFFFFFF, 0xFF80FFFF},
        {"blue offset", 1, 1, {1, 1, 1, 1, 0, 0, 64, 0}, 0x000000, 0xFF000040},
        {"offset clamps", 1, 1, {1, 1, 1, 1, 200, 0, 0, 0}, 0x808080, 0xFFFF8080},
        {"colour set solid", 1, 1, {0, 0, 0, 1, 0, 255, 0, 0}, 0xFF00FF, 0xFF00FF00},
        {"alpha offset after multiplier", 1, 1, {1, 1, 1, 0, 0, 0, 0, 128}, 0xFFFFFF, 0xFF808080},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (root()->get_numChildren() > 0) root()->removeChildAt(0);
        // Each case starts from an empty root, so no earlier case's rectangle shows under this
        // one.
        auto parent = std::make_shared<Sprite>();
        parent->alpha = c.parentAlpha;
        auto shape = rect(0, 0, 10, 10, c.fill);
        shape->alpha = c.alpha;
        shape->transform.colorTransform = c.ct;
        parent->addChild(shape);
        root()->addChild(parent);
        EXPECT_TRUE(pixelNear(*frame(), 5, 5, c.expected, 2));
    }
}

// Rectangles of one shape go to GL as one drawing whose vertices differ in colour, alpha and,
// under the shape's colour transform, in offset; a drawing after it has one colour again.
TEST_F(GLRendererTest, RectanglesOfManyFillsInOneShapeKeepEachItsOwnColour) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0xFF0000);
    shape->graphics.drawRect(0, 0, 8, 8);
    shape->graphics.beginFill(0x00FF00, 0.5);
    shape->graphics.drawRect(10, 0, 8, 8);
    shape->graphics.beginFill(0x0000FF);
    shape->graphics.drawRect(20, 0, 8, 8);
    shape->transform.colorTransform = ColorTransform(1, 1, 1, 1, 0, 0, 64, 0);
    root()->addChild(shape);
    root()->addChild(rect(0, 10, 8, 8, 0x808080));
    const auto pixels = frame();
    // Worked colours: red with blue offset 64 gives 0xFF0040; green at alpha 0.5 gives 0x80 green
    // and the offset halved to 0x20; blue plus 64 clamps at 0xFF.
    EXPECT_TRUE(pixelNear(*pixels, 4, 4, 0xFFFF0040));
    EXPECT_TRUE(pixelNear(*pixels, 14, 4, 0xFF008020, 2));
    EXPECT_TRUE(pixelNear(*pixels, 24, 4, 0xFF0000FF));
    EXPECT_TRUE(pixelNear(*pixels, 4, 14, 0xFF808080));
    // The three fills share one call and the grey rectangle after them needs a second.
    EXPECT_EQ(stats().drawCalls, 2);
}

TEST_F(GLRendererTest, ShowsABitmapWithItsTransformAndColour) {
    // A 4 x 4 blue bitmap with a red texel at (0, 0) and a fully transparent one at (3, 3).
    auto data = solid(4, 4, 0xFF0000FF);
    data->setPixel32(0, 0, 0xFFFF0000);
    data->setPixel32(3, 3, 0x00000000);
    auto bitmap = std::make_shared<Bitmap>(data);
    bitmap->x = 10;
    bitmap->y = 10;
    // Scaled 4 at (10, 10), texel (i, j) covers screen x 10 + 4i .. 13 + 4i, and likewise on y, so
    // (17, 11) lies in texel 1 and (24, 24) in texel 3.
    bitmap->scaleX = bitmap->scaleY = 4;
    root()->addChild(bitmap);
    auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 11, 11, 0xFFFF0000));   // texel (0, 0)
    EXPECT_TRUE(pixelNear(*pixels, 17, 11, 0xFF0000FF));   // texel (1, 0)
    EXPECT_TRUE(pixelNear(*pixels, 24, 24, 0xFF000000));   // transparent texel (3, 3)
    EXPECT_TRUE(pixelNear(*pixels, 9, 9, 0xFF000000));

    // A green offset of 255 turns the red texel yellow, while the transparent texel stays
    // transparent: the offset adds no colour where alpha is 0.
    bitmap->transform.colorTransform = ColorTransform(1, 1, 1, 1, 0, 255, 0, 0);
    pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 11, 11, 0xFFFFFF00));
    EXPECT_TRUE(pixelNear(*pixels, 24, 24, 0xFF000000));  // still transparent
}

TEST_F(GLRendererTest, UploadsABitmapOnceAndAgainWhenItChanges) {
    auto data = solid(2, 2, 0xFF00FF00);
    root()->addChild(std::make_shared<Bitmap>(data));
    root()->addChild(std::make_shared<Bitmap>(data));  // two objects, one texture
    frame();
    // Two bitmaps sharing one BitmapData upload it once; the next frame uploads nothing, and
    // setPixel32 makes the frame after it upload again.
    EXPECT_EQ(stats().textureUploads, 1);
    frame();
    EXPECT_EQ(stats().textureUploads, 0);
    data->setPixel32(0, 0, 0xFFFF0000);
    const auto pixels = frame();
    EXPECT_EQ(stats().textureUploads, 1);
    EXPECT_TRUE(pixelNear(*pixels, 0, 0, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 1, 0, 0xFF00FF00));
}

// A decoded image lets its pixels go once uploaded; drawn again after its texture was dropped,
// it is decoded again.
TEST_F(GLRendererTest, ADecodedImageDrawsTheSameAfterItsTextureWasDropped) {
    // A half-transparent red picture with one opaque green pixel, written to PNG and decoded back
    // so the BitmapData comes from a file.
    auto picture = solid(4, 4, 0x80FF0000);
    picture->setPixel32(1, 1, 0xFF00FF00);
    const auto path = std::filesystem::temp_directory_path() /
                      ("aster-decoded-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    PngWriter::write(*picture, path.string());
    const auto data = BitmapData::fromFile(path.string());
    std::filesystem::remove(path);
    auto bitmap = std::make_shared<Bitmap>(data);
    bitmap->scaleX = bitmap->scaleY = 4;
    root()->addChild(bitmap);
    const auto first = frame();
    root()->removeChild(bitmap);
    // Three hundred backend frames run with the bitmap off the stage; drawn again, it must upload
    // one texture and give exactly the pixels of the first frame.
    for (int i = 0; i < 300; ++i) backend->frame();
    root()->addChild(bitmap);
    const auto again = frame();
    EXPECT_EQ(stats().textureUploads, 1);
    EXPECT_TRUE(pixelNear(*again, 5, 5, 0xFF00FF00));
    // Half-transparent red over black reads back as 0xFF800000.
    EXPECT_TRUE(pixelNear(*again, 1, 1, 0xFF800000, 1));
    const auto a = first->pixels();
    const auto b = again->pixels();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    // The BitmapData still answers its own pixels after being uploaded and decoded again.
    EXPECT_EQ(hex(data->getPixel32(1, 1)), hex(0xFF00FF00));
}

// A bitmap made where a dead one lay must not show the dead one's texture.
TEST_F(GLRendererTest, NeverShowsTheTextureOfABitmapThatDied) {
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    // Each new bitmap may be made where the previous, removed one lay; every frame must still show
    // the new bitmap's own colour.
    for (const uint32_t colour : colours) {
        SCOPED_TRACE(hex(colour));
        auto bitmap = std::make_shared<Bitmap>(solid(4, 4, colour));
        root()->addChild(bitmap);
        EXPECT_TRUE(pixelNear(*frame(), 1, 1, colour));
        root()->removeChild(bitmap);
    }
}

TEST_F(GLRendererTest, FillsQuadsAndTrianglesWithASolidColour) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0x00FF00, 0.5);
    // Two source rectangles, no indices and two-value transforms: a 4 x 4 quad translated to (2,
    // 2), covering 2..5, and a 2 x 2 quad at (20, 2), covering x 20..21 and y 2..3; green at alpha
    // 0.5 over black reads 0xFF008000.
    shape->graphics.drawQuads({0, 0, 4, 4, 0, 0, 2, 2}, {}, {2, 2, 20, 2});
    shape->graphics.beginFill(0x0000FF);
    // For the triangle (30, 0), (40, 0), (30, 10), the point (31, 1) lies inside and (38, 8)
    // beyond its long edge.
    shape->graphics.drawTriangles({30, 0, 40, 0, 30, 10});
    root()->addChild(shape);
    const auto pixels = frame();
    // Each fill command costs one call, two here.
    EXPECT_EQ(stats().drawCalls, 2);
    EXPECT_TRUE(pixelNear(*pixels, 5, 5, 0xFF008000, 1));
    EXPECT_TRUE(pixelNear(*pixels, 21, 3, 0xFF008000, 1));
    EXPECT_TRUE(pixelNear(*pixels, 22, 4, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 31, 1, 0xFF0000FF));
    EXPECT_TRUE(pixelNear(*pixels, 38, 8, 0xFF000000));
}

TEST_F(GLRendererTest, SmoothingFiltersBetweenTexels) {
    auto data = solid(2, 1, 0xFF000000);
    data->setPixel32(1, 0, 0xFFFFFFFF);
    // Both bitmaps share one 2 x 1 texture, black then white; the third argument turns smoothing
    // off for sharp and on for smooth.
    auto sharp = std::make_shared<Bitmap>(data, PixelSnapping::NEVER, false);
    auto smooth = std::make_shared<Bitmap>(data, PixelSnapping::NEVER, true);
    sharp->scaleX = smooth->scaleX = 16;
    sharp->scaleY = smooth->scaleY = 8;
    smooth->y = 10;
    root()->addChild(sharp);
    root()->addChild(smooth);
    const auto pixels = frame();
    // Pixel 14 lies near the right edge of texel 0: nearest shows it, linear blends toward texel 1.
    EXPECT_TRUE(pixelNear(*pixels, 14, 4, 0xFF000000));
    // Scaled 16, pixel 14's centre sits at 14.5 / 16 = 0.91 texels, 0.41 past the centre of texel
    // 0, so linear filtering gives about 0x67, inside the tested range.
    const uint32_t blended = pixels->getPixel32(14, 14) & 0xFF;
    EXPECT_GT(blended, 0x60u);
    EXPECT_LT(blended, 0xA0u);
}

TEST_F(GLRendererTest, DrawsNothingForADisposedBitmap) {
    auto data = solid(4, 4, 0xFFFFFFFF);
    root()->addChild(std::make_shared<Bitmap>(data));
    // Disposing the data after the bitmap was added leaves nothing to draw; the frame completes
    // and shows only the stage.
    data->dispose();
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 1, 1, 0xFF000000));
}

// A probe point for the rotated clip and whether it should fall inside.
struct ClipCase {
    const char* name;
    double rotation;
    int x, y;
    bool inside;
};

TEST_F(GLRendererTest, ClipsToTheScrollRectAndScrollsTheContent) {
    auto view = std::make_shared<Sprite>();
    view->x = 20;
    view->y = 10;
    // The scroll rect shifts the content by (-5, -5) and clips it to 10 x 10, so on screen the
    // view shows x 20..29 and y 10..19.
    view->scrollRect = Rectangle(5, 5, 10, 10);
    auto content = std::make_shared<Shape>();
    content->graphics.beginFill(0xFFFFFF);
    content->graphics.drawRect(0, 0, 100, 100);
    content->graphics.beginFill(0xFF0000);
    content->graphics.drawRect(5, 5, 2, 2);  // the scroll origin, shown at the view's origin
    view->addChild(content);
    root()->addChild(view);
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 20, 10, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 29, 19, 0xFFFFFFFF));
    // (30, 15), (25, 20), (19, 15) and (25, 9) each lie one pixel past an edge.
    EXPECT_TRUE(pixelNear(*pixels, 30, 15, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 25, 20, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 19, 15, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 25, 9, 0xFF000000));
}

TEST_F(GLRendererTest, AnOpaqueBackgroundOverTheWholeClipStaysInsideItAndUnderLaterDrawings) {
    struct Case {
        const char* name;
        double alpha;
        ColorTransform transform;
        uint32_t inside;  // over a stage of 0xFF000080
    };
    ColorTransform offset;
    offset.redOffset = 16;
    ColorTransform halfGreen;
    halfGreen.greenMultiplier = 0.5;
    // Worked colours over the stage 0x000080: alpha 0.5 averages 0x20FF40 with it to 0x107F60; a
    // red offset of 16 lifts 0x20 to 0x30; a green multiplier of 0.5 takes 0xFF to 0x80.
    const Case cases[] = {
        {"opaque", 1, ColorTransform(), 0xFF20FF40},
        {"half transparent: blended", 0.5, ColorTransform(), 0xFF107F60},
        {"with a colour offset", 1, offset, 0xFF30FF40},
        {"with a colour multiplier", 1, halfGreen, 0xFF208040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage().color = 0xFF000080;
        auto view = std::make_shared<Sprite>();
        view->x = 10;
        view->y = 6;
        // The clip covers x 10..21 and y 6..13, and the 500 x 500 background reaches past all of
        // it.
        view->scrollRect = Rectangle(0, 0, 12, 8);
        auto background = rect(-50, -50, 500, 500, 0x20FF40, c.alpha);
        background->transform.colorTransform = c.transform;
        view->addChild(background);
        view->addChild(rect(2, 2, 2, 2, 0xFF0000));  // drawn after: stays on top
        root()->addChild(view);
        const auto pixels = frame();
        EXPECT_TRUE(pixelNear(*pixels, 10, 6, c.inside, 1));
        EXPECT_TRUE(pixelNear(*pixels, 21, 13, c.inside, 1));
        // The small red rectangle at (2, 2) lands at (12, 8), over the background.
        EXPECT_TRUE(pixelNear(*pixels, 12, 8, 0xFFFF0000));
        EXPECT_TRUE(pixelNear(*pixels, 9, 6, 0xFF000080));
        EXPECT_TRUE(pixelNear(*pixels, 22, 13, 0xFF000080));
        EXPECT_TRUE(pixelNear(*pixels, 10, 14, 0xFF000080));
        // Background and red rectangle take one call each.
        EXPECT_EQ(stats().drawCalls, 2);
        // Removing the view leaves root empty for the next case.
        root()->removeChild(view);
    }
}

TEST_F(GLRendererTest, ABackgroundOfTheStageColourCoversWhatWasDrawnBeforeIt) {
    // The first such background finds its pixels already cleared; a later one must still paint.
    for (const bool drawnBefore : {false, true}) {
        SCOPED_TRACE(drawnBefore);
        stage().color = 0xFF000080;
        if (drawnBefore) root()->addChild(rect(0, 0, 40, 30, 0xFF0000));
        auto view = std::make_shared<Sprite>();
        view->x = 10;
        view->y = 6;
        view->scrollRect = Rectangle(0, 0, 12, 8);
        view->addChild(rect(-50, -50, 500, 500, 0x000080));
        view->addChild(rect(2, 2, 2, 2, 0x00FF00));
        root()->addChild(view);
        const auto pixels = frame();
        EXPECT_TRUE(pixelNear(*pixels, 10, 6, 0xFF000080));
        EXPECT_TRUE(pixelNear(*pixels, 21, 13, 0xFF000080));
        EXPECT_TRUE(pixelNear(*pixels, 12, 8, 0xFF00FF00));
        // Outside the clip the red rectangle drawn earlier must still show, while inside it the
        // stage-coloured background has covered it.
        EXPECT_TRUE(pixelNear(*pixels, 9, 6, drawnBefore ? 0xFFFF0000 : 0xFF000080));
        EXPECT_TRUE(pixelNear(*pixels, 22, 13, drawnBefore ? 0xFFFF0000 : 0xFF000080));
        while (root()->get_numChildren() > 0) root()->removeChildAt(0);
    }
}

TEST_F(GLRendererTest, NestedScrollRectsClipToTheirIntersection) {
    auto outer = std::make_shared<Sprite>();
    // Outer clips to 0..29 on both axes and inner to 20..49, so the white rectangle shows only on
    // 20..29.
    outer->scrollRect = Rectangle(0, 0, 30, 30);
    auto inner = std::make_shared<Sprite>();
    inner->x = 20;
    inner->y = 20;
    inner->scrollRect = Rectangle(0, 0, 30, 30);
    inner->addChild(rect(0, 0, 64, 48, 0xFFFFFF));
    outer->addChild(inner);
    root()->addChild(outer);
    root()->addChild(rect(40, 40, 4, 4, 0x00FF00));  // after both clips end: drawn unclipped
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 25, 25, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 31, 25, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 25, 31, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 15, 15, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 41, 41, 0xFF00FF00));
}

TEST_F(GLRendererTest, ClipsARotatedScrollRectToItsShape) {
    // The square stands on a corner, centred at (32, 24) with half-diagonal 10 × √2 = 14.1, so a
    // point is inside when |dx| + |dy| is below 14.1: (23, 15) at 18 is out, the tip probe at 12
    // is in and the one at 16 is out.
    const ClipCase cases[] = {
        {"centre", 45, 32, 24, true},
        {"bounding-box corner outside the diamond", 45, 32 - 9, 24 - 9, false},
        {"just inside a tip", 45, 32, 24 - 12, true},
        {"beyond a tip", 45, 32, 24 - 16, false},
    };
    auto pivot = std::make_shared<Sprite>();
    pivot->x = 32;
    pivot->y = 24 - std::sqrt(2.0) * 10;  // the 20 x 20 square stands on a corner, centred at (32, 24)
    pivot->rotation = 45;
    auto view = std::make_shared<Sprite>();
    view->scrollRect = Rectangle(0, 0, 20, 20);
    view->addChild(rect(-50, -50, 100, 100, 0xFFFFFF));
    pivot->addChild(view);
    root()->addChild(pivot);
    const auto pixels = frame();
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pixelNear(*pixels, c.x, c.y, c.inside ? 0xFFFFFFFF : 0xFF000000, 8));
    }
}

// The first rotated clip of a frame moves drawing to a framebuffer with a stencil buffer.
TEST_F(GLRendererTest, ARotatedClipKeepsWhatWasDrawnBeforeItAndWhatFollowsIt) {
    stage().color = 0xFF000080;
    root()->addChild(rect(0, 0, 10, 10, 0xFF0000));
    auto pivot = std::make_shared<Sprite>();
    pivot->x = 32;
    pivot->y = 24 - std::sqrt(2.0) * 10;
    pivot->rotation = 45;
    auto view = std::make_shared<Sprite>();
    view->scrollRect = Rectangle(0, 0, 20, 20);
    view->addChild(rect(-50, -50, 100, 100, 0xFFFFFF));
    auto hole = rect(5, 5, 10, 10, 0);  // erased: the transparency reaches the frame
    hole->blendMode = BlendMode::ERASE;
    view->addChild(hole);
    pivot->addChild(view);
    root()->addChild(pivot);
    root()->addChild(rect(50, 0, 10, 10, 0x00FF00));

    // Rotated, then not, then rotated again: the clip is checked in a frame that follows one
    // without it.
    for (const bool rotated : {true, false, true}) {
        SCOPED_TRACE(rotated);
        pivot->rotation = rotated ? 45 : 0;
        const auto pixels = frame();
        // The red rectangle drawn before the clip and the green one after it must both survive,
        // and beyond everything the stage shows.
        EXPECT_TRUE(pixelNear(*pixels, 5, 5, 0xFFFF0000));
        EXPECT_TRUE(pixelNear(*pixels, 55, 5, 0xFF00FF00));
        EXPECT_TRUE(pixelNear(*pixels, 60, 40, 0xFF000080));
        if (rotated) {
            EXPECT_TRUE(pixelNear(*pixels, 32, 24 - 12, 0xFFFFFFFF, 8));
            EXPECT_TRUE(pixelNear(*pixels, 32 - 9, 24 - 9, 0xFF000080, 8));  // off the diamond
            // The erased hole at the diamond's centre leaves alpha 0 in the read-back frame.
            EXPECT_EQ(pixels->getPixel32(32, 24) >> 24, 0u);
        } else {
            // Unrotated, the view spans x 32 to 52 and y about 9.9 to 29.9, and the hole x 37 to
            // 47 and y about 14.9 to 24.9, so (33, 12) is white and (40, 18) erased.
            EXPECT_TRUE(pixelNear(*pixels, 33, 12, 0xFFFFFFFF));
            EXPECT_EQ(pixels->getPixel32(40, 18) >> 24, 0u);
        }
    }
}

// The stage colour below, an opaque rectangle colour above, and the expected read-back.
struct BlendCase {
    BlendMode mode;
    uint32_t below;
    uint32_t above;
    uint32_t expected;
};

TEST_F(GLRendererTest, BlendsWithTheObjectsBlendMode) {
    // ADD sums channels and clamps (0x40 + 0x20 = 0x60, 0xC0 + 0x80 stops at 0xFF); MULTIPLY gives
    // 0x80 × 0x80 / 0xFF, about 0x40; SCREEN gives 1 − 0.5 × 0.5 = 0.75, 0xC0; SUBTRACT takes
    // above from below, 0x80 − 0x20 = 0x60; LIGHTEN keeps each channel's larger value; ERASE
    // leaves nothing, alpha included.
    const BlendCase cases[] = {
        {BlendMode::NORMAL, 0x404040, 0xC08000, 0xFFC08000},
        {BlendMode::ADD, 0x404040, 0x206080, 0xFF60A0C0},
        {BlendMode::ADD, 0xC0C0C0, 0x808080, 0xFFFFFFFF},
        {BlendMode::MULTIPLY, 0x808080, 0x80FF40, 0xFF408020},
        {BlendMode::SCREEN, 0x808080, 0x808080, 0xFFC0C0C0},
        {BlendMode::SUBTRACT, 0x808080, 0x204060, 0xFF604020},
        {BlendMode::LIGHTEN, 0x408040, 0x804020, 0xFF808040},
        {BlendMode::ERASE, 0x808080, 0xFFFFFF, 0x00000000},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        while (root()->get_numChildren() > 0) root()->removeChildAt(0);
        stage().color = 0xFF000000 | c.below;
        auto shape = rect(0, 0, 8, 8, c.above);
        shape->blendMode = c.mode;
        root()->addChild(shape);
        const auto pixels = frame();
        EXPECT_TRUE(pixelNear(*pixels, 4, 4, c.expected, 2));
        // Beside the rectangle the stage shows unchanged.
        EXPECT_TRUE(pixelNear(*pixels, 12, 4, 0xFF000000 | c.below));
    }
}

TEST_F(GLRendererTest, ChildrenInheritTheBlendModeOfTheirParent) {
    stage().color = 0xFF404040;
    auto parent = std::make_shared<Sprite>();
    parent->blendMode = BlendMode::ADD;
    parent->addChild(rect(0, 0, 8, 8, 0x202020));
    root()->addChild(parent);
    // The parent's ADD applies to its child: 0x40 + 0x20 = 0x60.
    EXPECT_TRUE(pixelNear(*frame(), 4, 4, 0xFF606060, 1));
}

TEST_F(GLRendererTest, OverrideBlendModeAppliesToTheCommandsAfterIt) {
    stage().color = 0xFF404040;
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0x202020);
    shape->graphics.drawRect(0, 0, 8, 8);
    shape->graphics.overrideBlendMode(BlendMode::ADD);
    shape->graphics.beginFill(0x202020);
    shape->graphics.drawRect(10, 0, 8, 8);
    root()->addChild(shape);
    const auto pixels = frame();
    // The rectangle drawn before overrideBlendMode stays normal; the one after it adds onto the
    // stage.
    EXPECT_TRUE(pixelNear(*pixels, 4, 4, 0xFF202020, 1));
    EXPECT_TRUE(pixelNear(*pixels, 14, 4, 0xFF606060, 1));
}

TEST_F(GLRendererTest, RasterisesPathsCirclesAndLinesOnceWhileTheyStayPut) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0xFF0000);
    shape->graphics.drawCircle(20, 20, 10);
    shape->graphics.endFill();
    shape->graphics.lineStyle(2, 0x00FF00);
    shape->graphics.moveTo(40, 5);
    shape->graphics.lineTo(60, 5);
    root()->addChild(shape);

    auto pixels = frame();
    // The circle and the line are rasterised together into one layer on the first frame.
    EXPECT_EQ(stats().layersRasterised, 1);
    EXPECT_TRUE(pixelNear(*pixels, 20, 20, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 11, 11, 0xFF000000));  // inside the bounding box, off the circle
    EXPECT_TRUE(pixelNear(*pixels, 50, 5, 0xFF00FF00, 8));

    frame();
    // Unchanged, the next frame neither rasterises nor uploads.
    EXPECT_EQ(stats().layersRasterised, 0);
    EXPECT_EQ(stats().textureUploads, 0);

    shape->x = 5;
    pixels = frame();
    // Moving the shape rasterises its layer again.
    EXPECT_EQ(stats().layersRasterised, 1);
    EXPECT_TRUE(pixelNear(*pixels, 25, 20, 0xFFFF0000));

    shape->graphics.clear();
    shape->graphics.beginFill(0x0000FF);
    shape->graphics.drawCircle(20, 20, 10);
    pixels = frame();
    // Clearing and redrawing the graphics also rasterises again.
    EXPECT_EQ(stats().layersRasterised, 1);
    EXPECT_TRUE(pixelNear(*pixels, 25, 20, 0xFF0000FF));
}

TEST_F(GLRendererTest, KeepsTheEvenOddHoleOfOverlappingRectanglesInOneFill) {
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0xFFFFFF);
    shape->graphics.drawRect(0, 0, 30, 30);
    shape->graphics.drawRect(10, 10, 10, 10);
    root()->addChild(shape);
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 5, 5, 0xFFFFFFFF));
    // One fill holding two rectangles leaves their overlap unfilled under the even-odd rule.
    EXPECT_TRUE(pixelNear(*pixels, 15, 15, 0xFF000000));
}

TEST_F(GLRendererTest, DrawsTheCommandsOfOneGraphicsInOrder) {
    auto bitmap = solid(2, 2, 0xFF0000FF);
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0xFF0000);
    shape->graphics.drawRect(0, 0, 20, 20);
    shape->graphics.beginBitmapFill(bitmap);
    shape->graphics.drawQuads({0, 0, 2, 2}, {}, {4, 0, 0, 4, 5, 5});  // 8 x 8 at (5, 5)
    shape->graphics.beginFill(0x00FF00);
    shape->graphics.drawCircle(11, 11, 1.5);
    root()->addChild(shape);
    const auto pixels = frame();
    // Drawn in command order: the red rectangle, then the blue quad over 5..12, then the green
    // disc at (11, 11) on top; (15, 15) is past the quad and shows red again.
    EXPECT_TRUE(pixelNear(*pixels, 1, 1, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 6, 6, 0xFF0000FF));
    EXPECT_TRUE(pixelNear(*pixels, 15, 15, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 11, 11, 0xFF00FF00, 8));
}

TEST_F(GLRendererTest, DrawsTexturedTrianglesAndCullsByFacing) {
    auto data = solid(2, 2, 0xFFFF0000);
    data->setPixel32(1, 0, 0xFF00FF00);
    data->setPixel32(0, 1, 0xFF0000FF);
    data->setPixel32(1, 1, 0xFFFFFFFF);
    // The square's corners with uv at the texture's corners, so (3, 3) samples the red texel and
    // (17, 17) the white one.
    const std::vector<double> square = {0, 0, 20, 0, 0, 20, 20, 20};
    const std::vector<double> uv = {0, 0, 1, 0, 0, 1, 1, 1};
    struct Case {
        TriangleCulling culling;
        bool firstShown;   // (0 1 2): clockwise on screen, positive
        bool secondShown;  // (1 2 3) listed the other way round: negative
    };
    for (const Case c : {Case{TriangleCulling::NONE, true, true}, Case{TriangleCulling::POSITIVE, false, true},
                         Case{TriangleCulling::NEGATIVE, true, false}}) {
        // POSITIVE culls the first triangle and NEGATIVE the second; whatever is kept still goes
        // out in one call.
        SCOPED_TRACE(static_cast<int>(c.culling));
        while (root()->get_numChildren() > 0) root()->removeChildAt(0);
        auto shape = std::make_shared<Shape>();
        shape->graphics.beginBitmapFill(data);
        shape->graphics.drawTriangles(square, {0, 1, 2, 1, 2, 3}, uv, c.culling);
        root()->addChild(shape);
        const auto pixels = frame();
        EXPECT_TRUE(pixelNear(*pixels, 3, 3, c.firstShown ? 0xFFFF0000 : 0xFF000000));
        EXPECT_TRUE(pixelNear(*pixels, 17, 17, c.secondShown ? 0xFFFFFFFF : 0xFF000000));
        EXPECT_EQ(stats().drawCalls, 1);
    }
}

TEST_F(GLRendererTest, FailsClearlyOnAShaderThatDoesNotBuildAndDrawsOnAfterwards) {
    auto broken = std::make_shared<GraphicsShader>();
    // The fragment source reads an undeclared name, so the program cannot build.
    broken->glFragmentSource = "\nvoid main(void) { gl_FragColor = undeclared; }\n";
    broken->init();
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginShaderFill(broken);
    shape->graphics.drawQuads({0, 0, 4, 4});
    root()->addChild(shape);
    try {
        // The failure surfaces when the frame draws, as an Error whose message names the fragment
        // program.
        backend->frame();
        FAIL() << "a broken program was drawn";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("fragment program"), std::string::npos) << e.what();
    }
    root()->removeChild(shape);
    root()->addChild(rect(0, 0, 4, 4, 0xFFFFFF));
    // Once the broken shape is gone, the next frame draws normally.
    EXPECT_TRUE(pixelNear(*frame(), 1, 1, 0xFFFFFFFF));
}

TEST_F(GLRendererTest, FollowsAStageResize) {
    // After the resize the read-back frame is 32 x 16 and the rectangle reaches its last pixel.
    backend->resize(32, 16);
    root()->addChild(rect(0, 0, 32, 16, 0xFFFFFF));
    const auto pixels = frame();
    EXPECT_EQ(pixels->width(), 32);
    EXPECT_EQ(pixels->height(), 16);
    EXPECT_TRUE(pixelNear(*pixels, 31, 15, 0xFFFFFFFF));
}

TEST_F(GLRendererTest, SavesTheFrameAsAPng) {
    root()->addChild(rect(0, 0, 10, 10, 0x3366CC));
    backend->frame();
    const auto path = std::filesystem::temp_directory_path() /
                      ("aster-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    backend->savePNG(path.string());
    const auto decoded = BitmapData::fromFile(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(decoded->width(), kWidth);
    EXPECT_TRUE(pixelNear(*decoded, 5, 5, 0xFF3366CC));
    EXPECT_TRUE(pixelNear(*decoded, 20, 20, 0xFF000000));
    // A path in a folder that does not exist makes savePNG throw Error.
    EXPECT_THROW(backend->savePNG("/nonexistent-folder/x.png"), Error);
}

// A small scene of every kind of content, probed where each shows.
TEST_F(GLRendererTest, GoldenSceneProbes) {
    stage().color = 0xFF203040;
    auto tile = solid(8, 8, 0xFFFFCC00);
    // Probes below: the background, the bare stage under it, the half-alpha tile, the added white
    // disc, and the green panel clipped to x 50..59 and y 30..39, so (55, 41) shows the stage.
    auto background = rect(0, 0, 64, 24, 0x406080);
    root()->addChild(background);
    auto sprite = std::make_shared<Bitmap>(tile);
    sprite->x = 4;
    sprite->y = 4;
    sprite->alpha = 0.5;
    root()->addChild(sprite);
    auto disc = std::make_shared<Shape>();
    disc->graphics.beginFill(0xFFFFFF);
    disc->graphics.drawCircle(40, 30, 6);
    disc->blendMode = BlendMode::ADD;
    root()->addChild(disc);
    auto panel = std::make_shared<Sprite>();
    panel->x = 50;
    panel->y = 30;
    panel->scrollRect = Rectangle(0, 0, 10, 10);
    panel->addChild(rect(-5, -5, 30, 30, 0x00FF00));
    root()->addChild(panel);

    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 1, 1, 0xFF406080));
    EXPECT_TRUE(pixelNear(*pixels, 1, 30, 0xFF203040));
    EXPECT_TRUE(pixelNear(*pixels, 6, 6, 0xFFA09640, 2));  // half of 0xFFCC00 over 0x406080
    EXPECT_TRUE(pixelNear(*pixels, 40, 30, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 55, 35, 0xFF00FF00));
    EXPECT_TRUE(pixelNear(*pixels, 55, 41, 0xFF203040));
}

TEST_F(GLRendererTest, ReadsTheStageBeforeAnyFrameAndEnablesOnlyOnce) {
    const GLRenderer* renderer = backend->renderer();
    // Enabling rendering again keeps the same renderer.
    backend->enableRendering();
    EXPECT_EQ(backend->renderer(), renderer);
    stage().color = 0xFF0080FF;
    root()->addChild(rect(0, 0, 2, 2, 0xFFFFFF));
    const auto pixels = backend->readPixels();  // no frame yet: the stage as it is now
    EXPECT_TRUE(pixelNear(*pixels, 1, 1, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 3, 3, 0xFF0080FF));
}

TEST(GLRendererWithoutRendering, ReadPixelsThrowsWhileRenderingIsOff) {
    HeadlessBackend backend(8, 8);
    backend.frame();
    // A backend without rendering enabled still runs frames but refuses readPixels.
    EXPECT_FALSE(backend.renderingEnabled());
    EXPECT_THROW((void)backend.readPixels(), Error);
}

}  // namespace
}  // namespace aster::test

namespace aster::test {
namespace {

// Engine-style programs: per-vertex alpha, colour multipliers and offsets bound by name, applied
// to straight colour; texels arrive premultiplied and leave premultiplied.
const char* const kTintVertex = R"(
attribute float aster_Alpha;
attribute vec4 aster_Position;
attribute vec2 aster_TextureCoord;
uniform mat4 aster_Matrix;

attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

varying float vAlpha;
varying vec4 vMultiplier;
varying vec4 vOffset;
varying vec2 vCoord;

void main(void) {
	vCoord = aster_TextureCoord;
	vAlpha = aster_Alpha * alpha;
	vMultiplier = vec4(1.0);
	vOffset = vec4(0.0);
	if (hasColorTransform) {
		vMultiplier = colorMultiplier;
		vOffset = colorOffset / 255.0;
	}
	gl_Position = aster_Matrix * aster_Position;
}
)";

// The vertex program passes on the product of the platform alpha and the per-vertex "alpha" and
// turns offsets from 0..255 into 0..1. The fragment program takes one branch: without hasTransform
// the texel as sampled; a texel of alpha 0 gives transparent whatever the offsets; without
// hasColorTransform the premultiplied texel times alpha; otherwise it unpremultiplies, applies
// multiplier and offset, clamps to 0..1, premultiplies again and scales by alpha.
const char* const kTintFragment = R"(
varying float vAlpha;
varying vec4 vMultiplier;
varying vec4 vOffset;
varying vec2 vCoord;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;

void main(void) {
	vec4 color = texture2D(bitmap, vCoord);
	if (!hasTransform) {
		gl_FragColor = color;
	} else if (color.a == 0.0) {
		gl_FragColor = vec4(0.0);
	} else if (!hasColorTransform) {
		gl_FragColor = color * vAlpha;
	} else {
		color = vec4(color.rgb / color.a, color.a);
		color = clamp(color * vMultiplier + vOffset, 0.0, 1.0);
		gl_FragColor = color.a > 0.0 ? vec4(color.rgb * color.a, color.a) * vAlpha : vec4(0.0);
	}
}
)";

// Wraps the two tint programs and fills their named parameters for a batch of quads.
class TintShader : public GraphicsShader {
public:
    TintShader() : GraphicsShader(kTintVertex, kTintFragment) {}

    // Stores one alpha plus four multipliers and four offsets for every vertex, four vertices per
    // quad, and sets both flags: for quads = 2 that is 8 alphas and 32 values in each colour
    // array. hasTransform is always set true here; cases that need it false overwrite it after
    // calling set.
    void set(double a, std::vector<double> multipliers, std::vector<double> offsets, bool colored, int quads) {
        auto& alphas = parameter<double>("alpha")->value;
        auto& m = parameter<double>("colorMultiplier")->value;
        auto& o = parameter<double>("colorOffset")->value;
        // Clearing first keeps a batch from inheriting values left by a larger earlier one.
        alphas.clear();
        m.clear();
        o.clear();
        for (int v = 0; v < 4 * quads; ++v) {
            alphas.push_back(a);
            m.insert(m.end(), multipliers.begin(), multipliers.end());
            o.insert(o.end(), offsets.begin(), offsets.end());
        }
        parameter<bool>("hasColorTransform")->value = {colored};
        parameter<bool>("hasTransform")->value = {true};
    }
};

class ShaderFillTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // When the fixture's own set-up skipped the test, nothing more is built.
        if (IsSkipped()) return;
        shape = std::make_shared<Shape>();
        root()->addChild(shape);
        shader = std::make_shared<TintShader>();
    }

    /// Quads of `rects` drawn with the shader, each scaled 8 times at the transforms given.
    void drawQuads(const std::vector<double>& rects, const std::vector<int>& indices,
                   const std::vector<double>& transforms) {
        // Clearing first makes each call replace the shape's earlier commands, so a case shows
        // only its own quads.
        shape->graphics.clear();
        shape->graphics.beginShaderFill(shader);
        shape->graphics.drawQuads(rects, indices, transforms);
    }

    std::shared_ptr<Shape> shape;
    std::shared_ptr<TintShader> shader;
};

struct ColourRuleCase {
    const char* name;
    uint32_t texel;  // straight ARGB
    double alpha;
    std::vector<double> multipliers;
    std::vector<double> offsets;
    // colored sets hasColorTransform and hasTransform sets its own flag, choosing the fragment
    // branch.
    bool colored;
    bool hasTransform;
    uint32_t expected;  // straight ARGB, read back over a transparent stage
};

TEST_F(ShaderFillTest, AppliesTheColourRulePerVertex) {
    stage().color = 0x00000000;
    // Offsets run 0..255, so 255 adds a full channel (0x33 to 0xFF) and a multiplier of 3 on 0x66
    // clamps at 0xFF; with colored false only alpha applies; alpha multiplies after the transform,
    // so alpha 0 hides even with an alpha offset of 255; without hasTransform alpha 0.25 is
    // ignored.
    const ColourRuleCase cases[] = {
        {"unchanged", 0xFF336699, 1, {1, 1, 1, 1}, {0, 0, 0, 0}, false, true, 0xFF336699},
        {"alpha only scales", 0xFF336699, 0.5, {3, 3, 3, 1}, {255, 0, 0, 0}, false, true, 0x80336699},
        {"transparent texel ignores offsets", 0x00000000, 1, {1, 1, 1, 1}, {255, 255, 255, 255}, true, true,
         0x00000000},
        {"red offset saturates red only", 0xFF336699, 1, {1, 1, 1, 1}, {255, 0, 0, 0}, true, true, 0xFFFF6699},
        {"multiplier clamps", 0xFF336699, 1, {1, 3, 1, 1}, {0, 0, 0, 0}, true, true, 0xFF33FF99},
        {"negative offset clamps at zero", 0xFF336699, 1, {1, 1, 1, 1}, {-255, 0, 0, 0}, true, true, 0xFF006699},
        {"premultiplied texel round trip", 0x80FF0000, 1, {1, 1, 1, 1}, {0, 0, 0, 0}, true, true, 0x80FF0000},
        {"alpha after the transform", 0xFFFFFFFF, 0.5, {0, 1, 1, 1}, {0, 0, 0, 0}, true, true, 0x8000FFFF},
        {"alpha zero hides", 0xFF336699, 0, {1, 1, 1, 1}, {0, 0, 0, 255}, true, true, 0x00000000},
        {"alpha offset removes everything", 0xFF336699, 1, {1, 1, 1, 1}, {0, 0, 0, -255}, true, true, 0x00000000},
        {"no transform samples as is", 0x80FF0000, 0.25, {0, 0, 0, 0}, {0, 0, 0, 0}, true, false, 0x80FF0000},
    };
    for (const ColourRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        shader->bitmap->input = solid(2, 2, c.texel);
        shader->set(c.alpha, c.multipliers, c.offsets, c.colored, 1);
        shader->parameter<bool>("hasTransform")->value = {c.hasTransform};
        // The 2 x 2 quad scaled 8 at (4, 4) covers 4..19, so (10, 10) is inside and (30, 30)
        // outside.
        drawQuads({0, 0, 2, 2}, {}, {8, 0, 0, 8, 4, 4});
        const auto pixels = frame();
        EXPECT_TRUE(pixelNear(*pixels, 10, 10, c.expected, 3));
        EXPECT_TRUE(pixelNear(*pixels, 30, 30, 0x00000000));
    }
}

TEST_F(ShaderFillTest, DrawsEveryQuadOfACommandInOneCallFromItsRegion) {
    // An atlas of four 2 x 2 regions: red, green, blue, white.
    auto atlas = solid(8, 2, 0xFFFF0000);
    // Region r spans x 2r to 2r + 1 and is filled with colours[r].
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int region = 0; region < 4; ++region) {
        atlas->fillRect(Rectangle(2 * region, 0, 2, 2), colours[region]);
    }
    shader->bitmap->input = atlas;
    std::vector<double> rects;
    for (int region = 0; region < 4; ++region) rects.insert(rects.end(), {2.0 * region, 0, 2, 2});
    // 40 quads in a row, each showing region (quad mod 4), at x = 1.5 * quad, scaled by 0.75 on x.
    std::vector<int> indices;
    // Quad q uses region q mod 4 and is 1.5 wide (2 × 0.75) and 8 tall, from x 1.5q and y 10; the
    // probe at x = int(1.5q + 0.75) falls in its middle, and y 19 is below every quad.
    std::vector<double> transforms;
    const int count = 40;
    for (int q = 0; q < count; ++q) {
        indices.push_back(q % 4);
        transforms.insert(transforms.end(), {0.75, 0, 0, 4, 1.5 * q, 10});
    }
    shader->set(1, {1, 1, 1, 1}, {0, 0, 0, 0}, false, count);
    drawQuads(rects, indices, transforms);
    const auto pixels = frame();
    // All forty quads go out in one call.
    EXPECT_EQ(stats().drawCalls, 1);
    for (int q : {0, 1, 2, 3, 9, 38}) {
        SCOPED_TRACE(q);
        const int x = static_cast<int>(1.5 * q + 0.75);
        EXPECT_TRUE(pixelNear(*pixels, x, 12, colours[q % 4]));
    }
    EXPECT_TRUE(pixelNear(*pixels, 30, 19, 0xFF000000));
}

TEST_F(ShaderFillTest, PlacesQuadsAtTheirRectanglesOrTranslations) {
    shader->bitmap->input = solid(4, 4, 0xFFFFFFFF);
    shader->set(1, {1, 1, 1, 1}, {0, 0, 0, 0}, false, 1);
    struct Case {
        const char* name;
        std::vector<double> rects;
        std::vector<double> transforms;
        int firstX, firstY;  // the quad's top-left pixel
        int lastX, lastY;    // its bottom-right pixel
    };
    // With no transforms a quad sits at its rectangle, (1, 1) to (2, 2); two values translate it;
    // six form a matrix, here scale 3, so the 2 x 2 quad spans 40..45.
    const Case cases[] = {
        {"no transforms: at the rectangle", {1, 1, 2, 2}, {}, 1, 1, 2, 2},
        {"two values: a translation", {0, 0, 2, 2}, {20, 30}, 20, 30, 21, 31},
        {"six values: a matrix", {0, 0, 2, 2}, {3, 0, 0, 3, 40, 10}, 40, 10, 45, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawQuads(c.rects, {}, c.transforms);
        const auto pixels = frame();
        EXPECT_TRUE(pixelNear(*pixels, c.firstX, c.firstY, 0xFFFFFFFF));
        EXPECT_TRUE(pixelNear(*pixels, c.lastX, c.lastY, 0xFFFFFFFF));
        EXPECT_TRUE(pixelNear(*pixels, c.firstX - 1, c.firstY, 0xFF000000));
        EXPECT_TRUE(pixelNear(*pixels, c.lastX + 1, c.lastY, 0xFF000000));
        EXPECT_TRUE(pixelNear(*pixels, c.lastX, c.lastY + 1, 0xFF000000));
    }
}

TEST_F(ShaderFillTest, ReadsFourAlphasPerQuad) {
    shader->bitmap->input = solid(2, 2, 0xFFFFFFFF);
    shader->set(1, {1, 1, 1, 1}, {0, 0, 0, 0}, false, 2);
    auto& alphas = shader->parameter<double>("alpha")->value;
    // The second quad's four alphas, from index 4, become 0.5; both quads use rectangle 0 through
    // indices {0, 0}.
    std::fill(alphas.begin() + 4, alphas.end(), 0.5);
    drawQuads({0, 0, 2, 2}, {0, 0}, {4, 0, 0, 4, 0, 0, 4, 0, 0, 4, 20, 0});
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 4, 4, 0xFFFFFFFF));
    // White at alpha 0.5 reads back as 0x80 grey.
    EXPECT_TRUE(pixelNear(*pixels, 24, 4, 0xFF808080, 1));
}

// Corners come top-left, top-right, bottom-left, bottom-right, whatever order the quad is drawn in;
// the values between them follow the split along the top-right to bottom-left diagonal.
TEST_F(ShaderFillTest, GivesEachCornerItsOwnValue) {
    shader->bitmap->input = solid(2, 2, 0xFFFFFFFF);
    shader->set(1, {1, 1, 1, 1}, {0, 0, 0, 0}, false, 1);
    // Only the bottom-left corner has alpha 1 on the 32 x 32 quad; above the diagonal x + y = 32
    // its weight is y / 32, 28.5 / 32 at (2, 28), and below it (32 − x) / 32, 3.5 / 32 at (28,
    // 28).
    shader->parameter<double>("alpha")->value = {0, 0, 1, 0};
    drawQuads({0, 0, 2, 2}, {}, {16, 0, 0, 16, 0, 0});
    const auto pixels = frame();
    EXPECT_TRUE(pixelNear(*pixels, 2, 28, 0xFFE3E3E3, 2));   // 28.5 / 32 of the bottom-left corner
    EXPECT_TRUE(pixelNear(*pixels, 28, 2, 0xFF141414, 2));   // 2.5 / 32
    EXPECT_TRUE(pixelNear(*pixels, 28, 28, 0xFF1C1C1C, 2));  // 3.5 / 32, across the diagonal
}

TEST_F(ShaderFillTest, IgnoresColourArraysOfAnEarlierBatchWhenNotColoured) {
    shader->bitmap->input = solid(2, 2, 0xFF336699);
    // Colour arrays sized for three quads, then hasColorTransform turned off for a one-quad batch:
    // those stale arrays must leave the texel unchanged.
    shader->set(1, {0, 0, 0, 1}, {255, 255, 255, 0}, true, 3);  // an earlier batch of three quads
    shader->parameter<double>("alpha")->value.assign(4, 1.0);     // this batch: one quad
    shader->parameter<bool>("hasColorTransform")->value = {false};
    drawQuads({0, 0, 2, 2}, {}, {4, 0, 0, 4, 0, 0});
    EXPECT_TRUE(pixelNear(*frame(), 4, 4, 0xFF336699));
}

TEST_F(ShaderFillTest, TakesOneValueForEveryVertexAndDefaultsAnEmptyArray) {
    shader->bitmap->input = solid(2, 2, 0xFFFFFFFF);
    shader->set(1, {1, 1, 1, 1}, {0, 0, 0, 0}, false, 1);
    // One alpha value serves every vertex of the quad: 0.5 gives 0x80.
    shader->parameter<double>("alpha")->value = {0.5};
    drawQuads({0, 0, 2, 2}, {}, {4, 0, 0, 4, 0, 0});
    EXPECT_TRUE(pixelNear(*frame(), 4, 4, 0xFF808080, 1));
    shader->parameter<double>("alpha")->value.clear();  // an absent float reads 0: nothing shows
    drawQuads({0, 0, 2, 2}, {}, {4, 0, 0, 4, 0, 0});
    EXPECT_TRUE(pixelNear(*frame(), 4, 4, 0xFF000000));
}

// One shader serves several batches of a frame (graphic A, then B, then A again); each batch is
// filled just before it is recorded and drawn only when the frame is.
TEST_F(ShaderFillTest, EachBatchKeepsTheValuesItWasRecordedWith) {
    auto other = std::make_shared<TintShader>();
    shape->graphics.clear();
    // Each batch sets the shared shader just before recording its fill; the first batch must keep
    // red at alpha 1 although the third sets the same shader to blue at 0.5.
    const auto batch = [&](const std::shared_ptr<TintShader>& s, uint32_t texel, double alpha, double x) {
        s->bitmap->input = solid(2, 2, texel);
        s->set(alpha, {1, 1, 1, 1}, {0, 0, 0, 0}, false, 1);
        shape->graphics.beginShaderFill(s);
        shape->graphics.drawQuads({0, 0, 2, 2}, {}, {4, 0, 0, 4, x, 0});
    };
    batch(shader, 0xFFFF0000, 1, 0);
    batch(other, 0xFF00FF00, 1, 10);
    batch(shader, 0xFF0000FF, 0.5, 20);
    const auto pixels = frame();
    // Three batches, three calls; the third reads 0xFF × 0.5 = 0x80 blue.
    EXPECT_EQ(stats().drawCalls, 3);
    EXPECT_TRUE(pixelNear(*pixels, 4, 4, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 14, 4, 0xFF00FF00));
    EXPECT_TRUE(pixelNear(*pixels, 24, 4, 0xFF000080, 1));
}

TEST_F(ShaderFillTest, TheFlagsOfEachBatchDecideItsBranchWithinOneFrame) {
    // One shader, its flags changed between batches: each batch must show its own branch.
    shader->bitmap->input = solid(2, 2, 0xFF808080);
    shape->graphics.clear();
    const auto batch = [&](bool colored, bool hasTransform, double x) {
        // Grey 0x80 with red multiplier 2 and the others 0 gives 0xFF red, then 0x80 at alpha 0.5;
        // uncoloured it is 0x80 × 0.5 = 0x40 grey; without hasTransform the texel shows as
        // sampled.
        shader->set(0.5, {2, 0, 0, 1}, {0, 0, 0, 0}, colored, 1);
        shader->parameter<bool>("hasTransform")->value = {hasTransform};
        shape->graphics.beginShaderFill(shader);
        shape->graphics.drawQuads({0, 0, 2, 2}, {}, {4, 0, 0, 4, x, 0});
    };
    batch(true, true, 0);     // red doubled, the rest gone, at half alpha
    batch(false, true, 10);   // grey at half alpha
    batch(true, false, 20);   // as sampled
    batch(true, true, 30);    // the first program again
    const auto pixels = frame();
    EXPECT_EQ(stats().drawCalls, 4);
    EXPECT_TRUE(pixelNear(*pixels, 4, 4, 0xFF800000, 1));
    EXPECT_TRUE(pixelNear(*pixels, 14, 4, 0xFF404040, 1));
    EXPECT_TRUE(pixelNear(*pixels, 24, 4, 0xFF808080, 1));
    EXPECT_TRUE(pixelNear(*pixels, 34, 4, 0xFF800000, 1));
}

TEST_F(ShaderFillTest, FeedsTheObjectsAlphaThroughThePlatformInput) {
    shader->bitmap->input = solid(2, 2, 0xFFFFFFFF);
    shader->set(1, {1, 1, 1, 1}, {0, 0, 0, 0}, false, 1);
    // The shape's alpha 0.25 reaches the program as the platform alpha, so white reads back as
    // 0x40.
    shape->alpha = 0.25;
    drawQuads({0, 0, 2, 2}, {}, {4, 0, 0, 4, 0, 0});
    EXPECT_TRUE(pixelNear(*frame(), 4, 4, 0xFF404040, 1));
}

TEST_F(ShaderFillTest, DrawsTrianglesThroughTheShaderWithWrappedCoordinates) {
    auto data = solid(2, 1, 0xFFFF0000);
    data->setPixel32(1, 0, 0xFF00FF00);
    shader->bitmap->input = data;
    // REPEAT wrapping lets u past 1 start the texture again.
    shader->bitmap->wrap = ShaderWrap::REPEAT;
    shader->parameter<double>("alpha")->value.assign(4, 1.0);
    shader->parameter<bool>("hasColorTransform")->value = {false};
    shader->parameter<bool>("hasTransform")->value = {true};
    shape->graphics.clear();
    shape->graphics.beginShaderFill(shader);
    // u runs 0 .. 2 across 32 pixels: the two texels twice.
    shape->graphics.drawTriangles({0, 0, 32, 0, 0, 8, 32, 8}, {0, 1, 2, 1, 3, 2}, {0, 0, 2, 0, 0, 1, 2, 1});
    const auto pixels = frame();
    EXPECT_EQ(stats().drawCalls, 1);
    // Each texel is 8 pixels wide, so x 4 and 20 fall on red and 12 and 28 on green.
    EXPECT_TRUE(pixelNear(*pixels, 4, 4, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 12, 4, 0xFF00FF00));
    EXPECT_TRUE(pixelNear(*pixels, 20, 4, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 28, 4, 0xFF00FF00));
}

TEST_F(ShaderFillTest, DrawsNothingWithoutABitmapAndDoesNotFail) {
    shader->set(1, {1, 1, 1, 1}, {0, 0, 0, 0}, false, 1);
    // With no bitmap input the quad draws nothing and the frame still completes.
    drawQuads({0, 0, 2, 2}, {}, {4, 0, 0, 4, 0, 0});
    EXPECT_TRUE(pixelNear(*frame(), 4, 4, 0xFF000000));
}

}  // namespace
}  // namespace aster::test
