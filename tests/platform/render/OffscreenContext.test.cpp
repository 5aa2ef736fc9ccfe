/*
 * Checks that an offscreen OpenGL context gives a framebuffer of a legal bitmap size, and that a
 * GLRenderer drawing into it reads back the expected pixels. Each test that needs a context makes
 * it with MAKE_CONTEXT_OR_SKIP, which skips the test when construction throws Error. Every
 * renderer loads its GL functions through OffscreenContext::procAddress. After a second context
 * has been made, the first is made current again before it is drawn into or read. Expected colours
 * are opaque ARGB words compared with pixelNear.
 */
#include "platform/render/OffscreenContext.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/render/GLRenderer.hpp"
#include "tests/platform/BitmapTestUtil.hpp"

namespace aster::test {
namespace {

/// A context of this size, or the test skipped saying why.
#define MAKE_CONTEXT_OR_SKIP(name, width, height)                                           \
    std::optional<OffscreenContext> name;                                                    \
    try {                                                                                    \
        name.emplace(width, height);                                                         \
    } catch (const Error& e) {                                                               \
        GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << e.what();        \
    }

// Opaque black stage with one white filled rectangle, so every pixel reads white inside the
// rectangle and black outside it, in stage coordinates.
std::shared_ptr<Stage> stageWithRect(int width, int height, double x, double y, double w, double h) {
    auto stage = std::make_shared<Stage>(width, height);
    stage->color = 0xFF000000;
    auto shape = std::make_shared<Shape>();
    shape->graphics.beginFill(0xFFFFFF);
    shape->graphics.drawRect(x, y, w, h);
    stage->addChild(shape);
    return stage;
}

// Zero, negative and one-past-kMaxSide sides are all refused, since readPixels must hand back a
// BitmapData of exactly the framebuffer's size.
TEST(OffscreenContext, RejectsFramebufferSizesNoBitmapCouldHold) {
    for (const auto& [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {BitmapData::kMaxSide + 1, 4}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_THROW(OffscreenContext(w, h), Error);
    }
}

// The 4 x 4 rectangle covers columns 0 to 3, so (3, 3) is white and (4, 3) is black; an off-by-one
// in the read-back would swap them.
TEST(OffscreenContext, ReadsBackAFramebufferOfItsSizeAndFollowsAResize) {
    MAKE_CONTEXT_OR_SKIP(context, 16, 8);
    EXPECT_EQ(context->width(), 16);
    EXPECT_EQ(context->height(), 8);
    GLRenderer renderer(&OffscreenContext::procAddress);
    renderer.render(*stageWithRect(16, 8, 0, 0, 4, 4), 16, 8);
    auto pixels = context->readPixels();
    EXPECT_EQ(pixels->width(), 16);
    EXPECT_EQ(pixels->height(), 8);
    EXPECT_TRUE(pixelNear(*pixels, 3, 3, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 4, 3, 0xFF000000));

    // After resizing to 5 x 30 the rectangle fills rows 20 to 29. Row 29 white and row 19 black
    // would fail if rows came back in bottom-up order.
    context->resize(5, 30);
    renderer.render(*stageWithRect(5, 30, 0, 20, 5, 10), 5, 30);
    pixels = context->readPixels();
    EXPECT_EQ(pixels->width(), 5);
    EXPECT_EQ(pixels->height(), 30);
    EXPECT_TRUE(pixelNear(*pixels, 4, 29, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 4, 19, 0xFF000000));
}

// Two contexts draw different stages and each read must return only its own framebuffer.
TEST(OffscreenContext, TwoContextsKeepTheirOwnPixels) {
    MAKE_CONTEXT_OR_SKIP(first, 8, 8);
    GLRenderer firstRenderer(&OffscreenContext::procAddress);
    firstRenderer.render(*stageWithRect(8, 8, 0, 0, 8, 8), 8, 8);
    {
        // The second context's rectangle is empty, so its (2, 2) stays black while the first
        // context's stays white.
        OffscreenContext second(8, 8);
        GLRenderer secondRenderer(&OffscreenContext::procAddress);
        secondRenderer.render(*stageWithRect(8, 8, 0, 0, 0, 0), 8, 8);
        EXPECT_TRUE(pixelNear(*second.readPixels(), 2, 2, 0xFF000000));
        second.makeCurrent();  // the renderer's objects go with the context that made them
    }
    // Without this the first context's pixels would be read from whichever context was current
    // last.
    first->makeCurrent();
    EXPECT_TRUE(pixelNear(*first->readPixels(), 2, 2, 0xFFFFFFFF));
    // Redrawing with a 2 x 2 rectangle shows the first renderer still works after the second
    // context is gone: (4, 4) turns black.
    firstRenderer.render(*stageWithRect(8, 8, 0, 0, 2, 2), 8, 8);
    EXPECT_TRUE(pixelNear(*first->readPixels(), 4, 4, 0xFF000000));
}

// The window's drawable may be larger than the stage (a high-density display).
TEST(OffscreenContext, StretchesTheStageOverALargerFramebuffer) {
    // A 16 x 16 stage drawn into 32 x 32 doubles every coordinate: the rectangle at 4..8 covers
    // 8..15, the circle at (12, 12) radius 2 lands at (24, 24) radius 4.
    MAKE_CONTEXT_OR_SKIP(context, 32, 32);
    GLRenderer renderer(&OffscreenContext::procAddress);
    auto stage = stageWithRect(16, 16, 4, 4, 4, 4);
    auto circle = std::make_shared<Shape>();
    circle->graphics.beginFill(0xFF0000);
    circle->graphics.drawCircle(12, 12, 2);
    stage->addChild(circle);
    renderer.render(*stage, 32, 32);
    const auto pixels = context->readPixels();
    EXPECT_TRUE(pixelNear(*pixels, 8, 8, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 15, 15, 0xFFFFFFFF));
    EXPECT_TRUE(pixelNear(*pixels, 16, 16, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 7, 8, 0xFF000000));
    EXPECT_TRUE(pixelNear(*pixels, 24, 24, 0xFFFF0000));
    EXPECT_TRUE(pixelNear(*pixels, 24, 29, 0xFF000000));
    // Rasterised at the framebuffer's density: one stage pixel's 2 x 2 block holds the edge.
    EXPECT_GT((pixels->getPixel32(26, 26) >> 16) & 0xFF, 0x80u);
    EXPECT_LT((pixels->getPixel32(27, 27) >> 16) & 0xFF, 0x20u);
}

// Half-transparent white over black gives about 0x80 grey, within 1 per channel, under either
// shader dialect on the same context.
TEST(OffscreenContext, BothShaderDialectsDrawTheSamePixels) {
    MAKE_CONTEXT_OR_SKIP(context, 16, 16);
    auto stage = stageWithRect(16, 16, 2, 2, 6, 6);
    stage->getChildAt(0)->alpha = 0.5;
    for (const ShaderDialect dialect : {ShaderDialect::ES100, ShaderDialect::GLSL330}) {
        SCOPED_TRACE(static_cast<int>(dialect));
        GLRenderer renderer(&OffscreenContext::procAddress, dialect);
        renderer.render(*stage, 16, 16);
        const auto pixels = context->readPixels();
        EXPECT_TRUE(pixelNear(*pixels, 4, 4, 0xFF808080, 1));
        EXPECT_TRUE(pixelNear(*pixels, 10, 10, 0xFF000000));
    }
}

// A 20 x 20 scrollRect turned 45 degrees becomes a diamond reaching about 14.1 px from (32, 24).
// (20, 12) lies 24 px away in x plus y, outside the diamond but inside its bounding box; (16, 24)
// is outside both. The third constructor argument selects between the two clipping behaviours
// expected here.
TEST(OffscreenContext, ARendererWithoutAStencilOfItsOwnClipsRotatedRectsToTheirBoundingBoxes) {
    MAKE_CONTEXT_OR_SKIP(context, 64, 48);
    auto stage = std::make_shared<Stage>(64, 48);
    stage->color = 0xFF000000;
    auto pivot = std::make_shared<Sprite>();
    pivot->x = 32;
    pivot->y = 24 - std::sqrt(2.0) * 10;  // a 20 x 20 diamond centred at (32, 24)
    pivot->rotation = 45;
    auto view = std::make_shared<Sprite>();
    view->scrollRect = Rectangle(0, 0, 20, 20);
    auto content = std::make_shared<Shape>();
    content->graphics.beginFill(0xFFFFFF);
    content->graphics.drawRect(-50, -50, 100, 100);
    view->addChild(content);
    pivot->addChild(view);
    stage->addChild(pivot);
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own);
        GLRenderer renderer(&OffscreenContext::procAddress, ShaderDialect::AUTO, own);
        renderer.render(*stage, 64, 48);
        const auto pixels = context->readPixels();
        EXPECT_TRUE(pixelNear(*pixels, 32, 24, 0xFFFFFFFF));
        // Black only when the renderer clips to the diamond itself; white when it clips to the
        // bounding box. The tolerance of 8 allows for edge smoothing.
        EXPECT_TRUE(pixelNear(*pixels, 32 - 12, 24 - 12, own ? 0xFF000000 : 0xFFFFFFFF, 8));
        EXPECT_TRUE(pixelNear(*pixels, 32 - 16, 24, 0xFF000000));
    }
}

// A proc loader that hides one entry point must make the renderer's constructor throw an Error
// naming that function.
TEST(OffscreenContext, ARendererNeedsEveryEntryPoint) {
    MAKE_CONTEXT_OR_SKIP(context, 4, 4);
    const auto withoutDrawElements = [](const char* name) -> void* {
        return std::string_view(name) == "glDrawElements" ? nullptr : OffscreenContext::procAddress(name);
    };
    try {
        GLRenderer renderer(withoutDrawElements);
        // Reached only when construction succeeded, which is the failure being tested.
        FAIL() << "a renderer was made without glDrawElements";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("glDrawElements"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace aster::test
