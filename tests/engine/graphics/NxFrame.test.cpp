/*
 * Tests for a single frame, meaning one region of a graphic drawn into a picture box of size
 * sourceSize at position offset. Each test builds a frame through makeFrame, which sets the
 * region, size and offset and then caches the tile and blit matrices. The tests then check four
 * things: the texture coordinates and matrices derived from that state, how prepareMatrix applies
 * the wanted flips and quarter turns, how clipTo and copyTo reuse a target frame, and how paint
 * places pixels. The fixture's NxG state is shared by all the frames a test makes.
 */
#include "engine/graphics/NxFrame.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

namespace nova {
namespace {

using test::rectIs;
using test::Six;
using test::six;
using test::sixNear;

class NxFrameTest : public test::GraphicsFixture {
protected:
    /// A described and cached frame of a 100 x 50 graphic.
    std::shared_ptr<NxFrame> makeFrame(double fx, double fy, double fw, double fh, int32_t angle = 0, double ox = 0,
                                       double oy = 0, double sw = -1, double sh = -1) {
        // The 100 x 50 rectangle is built only once per test, so later frames share it, unless a
        // test has already set graphic to its own bitmap.
        if (!graphic) graphic = NxGraphic::fromRectangle(100, 50, 0xFFFFFFFF);
        auto frame = std::make_shared<NxFrame>(graphic, angle);
        frame->set_frame(NxRect::get(fx, fy, fw, fh));
        // A turned region is stored on its side, so the picture it draws is fh wide and fw tall.
        const bool turned = angle != 0;
        frame->sourceSize->set(sw >= 0 ? sw : (turned ? fh : fw), sh >= 0 ? sh : (turned ? fw : fh));
        frame->offset->set(ox, oy);
        // Called last because the matrices are derived from the region, the size and the offset
        // set above.
        frame->cacheFrameMatrix();
        return frame;
    }

    // Holding the graphic here keeps it alive for as long as the fixture's frames refer to it.
    std::shared_ptr<NxGraphic> graphic;
};

TEST_F(NxFrameTest, TextureCoordinatesHoldLeftTopRightBottom) {
    auto frame = makeFrame(10, 20, 30, 10);
    // Each value is a region edge divided by the graphic's size: left 10/100 = 0.1, top 20/50 =
    // 0.4, right 40/100 = 0.4, bottom 30/50 = 0.6.
    EXPECT_TRUE(rectIs(frame->uv, 0.1, 0.4, 0.4, 0.6));
}

TEST_F(NxFrameTest, CachedMatricesCarryTheRegionIntoThePictureBox) {
    const double fx = 5, fy = 7, fw = 20, fh = 10, ox = 3, oy = 4;
    struct Case {
        int32_t angle;
        Six tile;
        Six blit;
    };
    // The blit matrix is the tile matrix with the region's origin moved to zero first. For 90
    // degrees, tile x' = -y + 13 and y' = x + 4; shifting by (-5, -7) gives tx = 7 + 13 = 20 and
    // ty = 4 - 5 = -1.
    const Case cases[] = {
        {0, {{1, 0, 0, 1, ox, oy}}, {{1, 0, 0, 1, ox - fx, oy - fy}}},
        {90, {{0, 1, -1, 0, fh + ox, oy}}, {{0, 1, -1, 0, fy + fh + ox, oy - fx}}},
        {-90, {{0, -1, 1, 0, ox, fw + oy}}, {{0, -1, 1, 0, ox - fy, fx + fw + oy}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        auto frame = makeFrame(fx, fy, fw, fh, c.angle, ox, oy);
        ASSERT_TRUE(frame->tileMatrix);
        ASSERT_TRUE(frame->blitMatrix);
        EXPECT_TRUE(sixNear({*frame->tileMatrix}, c.tile));
        EXPECT_TRUE(sixNear({*frame->blitMatrix}, c.blit));
    }
}

TEST_F(NxFrameTest, AQuarterTurnedRegionFillsThePictureBox) {
    // Stored turned: a 20 x 10 region is a picture 10 wide and 20 tall.
    auto frame = makeFrame(0, 0, 20, 10, 90);
    // Rebuilt as an aster::Matrix so that corner points can be mapped through the cached numbers.
    const aster::Matrix m((*frame->tileMatrix)[0], (*frame->tileMatrix)[1], (*frame->tileMatrix)[2],
                          (*frame->tileMatrix)[3], (*frame->tileMatrix)[4], (*frame->tileMatrix)[5]);
    // With the tile matrix (0, 1, -1, 0, 10, 0), the point (0, 0) maps to (10, 0) and (20, 10)
    // maps to (-10 + 10, 20) = (0, 20), so the corners land on opposite corners of a 10 x 20 box.
    EXPECT_EQ(m.transformPoint({0, 0}), aster::Point(10, 0));
    EXPECT_EQ(m.transformPoint({20, 10}), aster::Point(0, 20));
}

TEST_F(NxFrameTest, BlitModeFramesHaveNoTileMatrixAndDrawWithTheIdentity) {
    // With only blit rendering on, no tile matrix is cached and prepareMatrix overwrites m with
    // the identity, ignoring the angle and the flips.
    NxG::renderTile = false;
    NxG::renderBlit = true;
    auto frame = makeFrame(5, 5, 10, 10, 90, 1, 2);
    EXPECT_FALSE(frame->tileMatrix);
    NxMatrix m(2, 3, 4, 5, 6, 7);
    frame->prepareMatrix(m, 90, true, true);
    EXPECT_TRUE(sixNear(six(m), {{1, 0, 0, 1, 0, 0}}));
}

// Covers all 16 combinations of the frame's own flips and the wanted flips. An axis is mirrored
// only when the two differ, so own true with want true draws unmirrored.
TEST_F(NxFrameTest, PrepareMatrixMirrorsOnlyWhereTheWantedFlipDiffers) {
    // Tile matrix (1, 0, 0, 1, 3, 4); source 32.7 x 16.9 mirrors across the truncated 32 and 16.
    const double a = 1, b = 0, c = 0, d = 1, tx = 3, ty = 4, w = 32, h = 16;
    for (bool ownX : {false, true}) {
        for (bool ownY : {false, true}) {
            for (bool wantX : {false, true}) {
                for (bool wantY : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "own " << ownX << ownY << " want " << wantX << wantY);
                    auto frame = makeFrame(10, 10, 32, 16, 0, 3, 4, 32.7, 16.9);
                    frame->flipX = ownX;
                    frame->flipY = ownY;
                    NxMatrix m;
                    frame->prepareMatrix(m, 0, wantX, wantY);
                    const bool mx = ownX != wantX;
                    const bool my = ownY != wantY;
                    Six expected{{a, b, c, d, tx, ty}};
                    // Mirroring x negates a and c and moves tx to w - tx, for example 32 - 3 = 29,
                    // so the picture stays inside its box.
                    if (mx && !my) expected = {{-a, b, -c, d, w - tx, ty}};
                    if (!mx && my) expected = {{a, -b, c, -d, tx, h - ty}};
                    if (mx && my) expected = {{-a, -b, -c, -d, w - tx, h - ty}};
                    EXPECT_TRUE(sixNear(six(m), expected));
                }
            }
        }
    }
}

TEST_F(NxFrameTest, PrepareMatrixTurnsThePictureBoxByAQuarter) {
    auto frame = makeFrame(0, 0, 32, 16);
    NxMatrix m;
    frame->prepareMatrix(m, 90);
    // A quarter turn of the 32 x 16 box makes it 16 wide and 32 tall: +90 sends the top-left
    // corner to (16, 0), and -90 sends it to (0, 32).
    EXPECT_EQ(m.transformPoint({0, 0}), aster::Point(16, 0));
    EXPECT_EQ(m.transformPoint({32, 16}), aster::Point(0, 32));
    frame->prepareMatrix(m, -90);
    EXPECT_EQ(m.transformPoint({0, 0}), aster::Point(0, 32));
    EXPECT_EQ(m.transformPoint({32, 16}), aster::Point(16, 0));
    // Turned, the mirror spans the turned width: 16, not 32.
    frame->prepareMatrix(m, 90, true);
    // The +90 turn sends (0, 0) to (16, 0), and mirroring across the width of 16 brings it back to
    // 16 - 16 = 0.
    EXPECT_EQ(m.transformPoint({0, 0}), aster::Point(0, 0));
}

// One row of the clip table: the frame's region, angle and offset, then the clip rectangle in
// picture coordinates, then the expected type, region and offset of the result.
struct ClipCase {
    const char* what;
    double fx, fy, fw, fh;
    int32_t angle;
    double ox, oy;
    double rx, ry, rw, rh;
    int32_t type;
    double cx, cy, cw, ch;
    double cox, coy;
};

TEST_F(NxFrameTest, ClipToKeepsThePartInsideTheRectangle) {
    // Example from "offset frame": with offset 2, the picture covers 2..12 on each axis, and the
    // rectangle 0..7 keeps 2..7. That gives a 5 x 5 region that still starts at 40 and keeps
    // offset (2, 2). In "touching edge only", the rectangle starts exactly at the right edge 10,
    // so the width is zero and the result is kEmpty with all zeros.
    const ClipCase cases[] = {
        {"inside", 40, 0, 10, 10, 0, 0, 0, 2, 3, 4, 5, NxFrame::kRegular, 42, 3, 4, 5, 2, 3},
        {"offset frame", 40, 0, 10, 10, 0, 2, 2, 0, 0, 7, 7, NxFrame::kRegular, 40, 0, 5, 5, 2, 2},
        {"reaching past the frame", 40, 0, 10, 10, 0, 0, 0, 5, 5, 50, 50, NxFrame::kRegular, 45, 5, 5, 5, 5, 5},
        {"miss", 40, 0, 10, 10, 0, 0, 0, 50, 50, 5, 5, NxFrame::kEmpty, 0, 0, 0, 0, 0, 0},
        {"touching edge only", 40, 0, 10, 10, 0, 0, 0, 10, 0, 5, 5, NxFrame::kEmpty, 0, 0, 0, 0, 0, 0},
        {"turned +90, top quarter of the picture", 0, 0, 20, 10, 90, 0, 0, 0, 0, 10, 5, NxFrame::kRegular, 0, 0, 5, 10,
         0, 0},
        {"turned -90, top quarter of the picture", 0, 0, 20, 10, -90, 0, 0, 0, 0, 10, 5, NxFrame::kRegular, 15, 0, 5,
         10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = makeFrame(c.fx, c.fy, c.fw, c.fh, c.angle, c.ox, c.oy);
        auto rect = NxRect::get(c.rx, c.ry, c.rw, c.rh);
        // The turned cases clip in picture coordinates: the top 10 x 5 of a +90 picture is the
        // region's left 5 columns, and for -90 it is the right 5 columns, starting at 15.
        const auto clipped = frame->clipTo(rect);
        ASSERT_TRUE(clipped);
        EXPECT_EQ(clipped->type, c.type);
        EXPECT_TRUE(rectIs(clipped->frame, c.cx, c.cy, c.cw, c.ch));
        EXPECT_EQ(clipped->offset->x, c.cox);
        EXPECT_EQ(clipped->offset->y, c.coy);
        // The clipped frame keeps the full picture size and the angle, so it still draws within
        // the same box.
        EXPECT_EQ(clipped->sourceSize->x, frame->sourceSize->x);
        EXPECT_EQ(clipped->angle, c.angle);
        EXPECT_TRUE(rectIs(rect, c.rx, c.ry, c.rw, c.rh)) << "the caller's rectangle must come back unchanged";
        if (c.type == NxFrame::kRegular) {
            // Cached: the clipped region lands inside the rectangle, in the picture's box.
            NxMatrix m;
            clipped->prepareMatrix(m);
            // The centre of the clipped region, mapped through its own matrix, must fall strictly
            // inside the clip rectangle.
            const auto p = m.transformPoint({c.cw / 2, c.ch / 2});
            EXPECT_GT(p.x, c.rx);
            EXPECT_GT(p.y, c.ry);
            EXPECT_LT(p.x, c.rx + c.rw);
            EXPECT_LT(p.y, c.ry + c.rh);
        }
    }
}

TEST_F(NxFrameTest, ClippingAnEmptyFrameGivesAZeroRegionNotAMissingOne) {
    auto frame = makeFrame(0, 0, 10, 10);
    // Missing the frame gives a kEmpty frame; clipping that again still gives an allocated zero
    // region with a zero offset.
    auto empty = frame->clipTo(NxRect::get(50, 50, 1, 1));
    ASSERT_EQ(empty->type, NxFrame::kEmpty);
    auto again = empty->clipTo(NxRect::get(0, 0, 10, 10));
    EXPECT_EQ(again->type, NxFrame::kEmpty);
    EXPECT_TRUE(rectIs(again->frame, 0, 0, 0, 0));
    EXPECT_EQ(again->offset->x, 0);
}

TEST_F(NxFrameTest, ClipToAWeakRectangleLeavesItWithTheCaller) {
    auto frame = makeFrame(0, 0, 10, 10);
    auto rect = NxRect::get(1, 1, 3, 3);
    // A weak rectangle is not taken into the pool by clipTo, and its values come back unchanged.
    rect->_weak = true;
    frame->clipTo(rect);
    EXPECT_FALSE(rect->_inPool);
    EXPECT_TRUE(rectIs(rect, 1, 1, 3, 3));
}

TEST_F(NxFrameTest, ClipToAndCopyToReuseTheGivenFrame) {
    auto frame = makeFrame(10, 10, 20, 20, 0, 1, 1);
    frame->name = "walk0";
    frame->flipX = true;
    frame->duration = 0.5;

    auto target = std::make_shared<NxFrame>(graphic);
    target->duration = 2;
    target->flipY = true;
    // The frame's picture covers 1..21, so the rectangle 0..5 keeps 1..5, which is 4 wide starting
    // at region 10. The target takes the name and the region but keeps its own flips and duration.
    frame->clipTo(NxRect::get(0, 0, 5, 5), target);
    EXPECT_TRUE(rectIs(target->frame, 10, 10, 4, 4));
    EXPECT_EQ(target->name, frame->name);
    EXPECT_TRUE(target->flipY) << "clipping leaves the target's flips alone";
    EXPECT_EQ(target->duration, 2);

    // copyTo returns the target itself and gives it its own copy of the region, the flips (so
    // flipY turns false) and both matrices, while leaving its duration as it was.
    auto clone = frame->copyTo(target);
    EXPECT_EQ(clone, target);
    EXPECT_TRUE(rectIs(clone->frame, 10, 10, 20, 20));
    EXPECT_NE(clone->frame, frame->frame) << "a copy owns its own rectangle";
    EXPECT_TRUE(clone->flipX);
    EXPECT_FALSE(clone->flipY);
    EXPECT_EQ(clone->duration, 2) << "copying leaves the duration alone";
    EXPECT_EQ(clone->offset->x, 1);
    EXPECT_TRUE(sixNear({*clone->tileMatrix}, {*frame->tileMatrix}));
    EXPECT_TRUE(sixNear({*clone->blitMatrix}, {*frame->blitMatrix}));
    // Without a target, the new copy keeps its default duration of 0.
    EXPECT_EQ(frame->copyTo()->duration, 0);
}

TEST_F(NxFrameTest, PaintCopiesThePixelsToTheirPlaceInThePicture) {
    auto source = std::make_shared<aster::BitmapData>(8, 8, true, 0);
    source->fillRect({2, 2, 2, 3}, 0xFFFF0000);
    graphic = NxGraphic::fromBitmapData(source);
    // The 2 x 3 red block is painted at offset (1, 0) into a 4 x 4 picture, so only columns 1..2
    // and rows 0..2 are red.
    auto frame = makeFrame(2, 2, 2, 3, 0, 1, 0, 4, 4);

    auto painted = frame->paint();
    ASSERT_EQ(painted->width(), 4);
    EXPECT_EQ(painted->getPixel32(0, 0), 0u);
    EXPECT_EQ(painted->getPixel32(1, 0), 0xFFFF0000u);
    EXPECT_EQ(painted->getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(painted->getPixel32(3, 0), 0u);

    // Without merging, the target area is cleared first; with it, what is there stays.
    auto target = std::make_shared<aster::BitmapData>(4, 4, true, 0xFF00FF00);
    // Painting with the third argument true keeps the green already at (0, 0); false clears the
    // target area to transparent first.
    frame->paint(target, aster::Point(0, 0), true);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF00FF00u);
    frame->paint(target, aster::Point(0, 0), false);
    EXPECT_EQ(target->getPixel32(0, 0), 0u);

    auto wrongSize = std::make_shared<aster::BitmapData>(9, 9, true, 0);
    // With the last argument true, a target of the wrong size is disposed and a new 4-wide bitmap
    // is returned in its place.
    auto replaced = frame->paint(wrongSize, std::nullopt, false, true);
    EXPECT_NE(replaced, wrongSize);
    EXPECT_TRUE(wrongSize->disposed());
    EXPECT_EQ(replaced->width(), 4);
}

TEST_F(NxFrameTest, PaintOfAnEmptyFrameGivesATransparentBitmapOfTheTruncatedSize) {
    auto frame = makeFrame(0, 0, 10, 10, 0, 0, 0, 6.9, 3.2);
    frame->type = NxFrame::kEmpty;
    auto painted = frame->paint();
    // A picture size of 6.9 x 3.2 truncates to 6 x 3.
    ASSERT_EQ(painted->width(), 6);
    ASSERT_EQ(painted->height(), 3);
    EXPECT_EQ(painted->getPixel32(0, 0), 0u);
}

TEST_F(NxFrameTest, PaintRotatedAndFlippedTurnsAndMirrorsThePicture) {
    auto source = std::make_shared<aster::BitmapData>(32, 16, true, 0xFF0000FF);
    source->fillRect({0, 0, 1, 1}, 0xFFFF0000);
    graphic = NxGraphic::fromBitmapData(source);
    auto frame = makeFrame(0, 0, 32, 16);

    // A 90-degree turn makes the 32 x 16 picture 16 x 32 and carries the red top-left pixel to the
    // top-right corner at (15, 0).
    auto turned = frame->paintRotatedAndFlipped(nullptr, std::nullopt, 90);
    ASSERT_EQ(turned->width(), 16);
    ASSERT_EQ(turned->height(), 32);
    EXPECT_EQ(turned->getPixel32(15, 0), 0xFFFF0000u) << "the top-left corner turns to the top right";
    EXPECT_EQ(turned->getPixel32(0, 0), 0xFF0000FFu);

    auto mirrored = frame->paintRotatedAndFlipped(nullptr, std::nullopt, 0, true);
    ASSERT_EQ(mirrored->width(), 32);
    EXPECT_EQ(mirrored->getPixel32(31, 0), 0xFFFF0000u);
    EXPECT_EQ(mirrored->getPixel32(0, 0), 0xFF0000FFu);

    // The wanted flip and the frame's own flip cancel out, so the red pixel stays at (0, 0).
    frame->flipX = true;  // already mirrored: asking for a mirror changes nothing
    auto same = frame->paintRotatedAndFlipped(nullptr, std::nullopt, 0, true);
    EXPECT_EQ(same->getPixel32(0, 0), 0xFFFF0000u);
}

TEST_F(NxFrameTest, DestroyIsSafeToRepeat) {
    auto frame = makeFrame(0, 0, 10, 10);
    // The second call must find the fields already cleared.
    frame->destroy();
    frame->destroy();
    EXPECT_FALSE(frame->frame);
    EXPECT_FALSE(frame->sourceSize);
    EXPECT_FALSE(frame->blitMatrix);
    EXPECT_TRUE(frame->parent.expired());
}

TEST_F(NxFrameTest, AFrameOutlivingItsGraphicPaintsNothing) {
    auto frame = makeFrame(0, 0, 4, 4);
    graphic.reset();
    // Resetting the bitmap front end drops the cache's reference, leaving the frame's parent
    // expired, so paint yields transparent pixels.
    NxG::bitmap->reset();
    auto painted = frame->paint();
    EXPECT_EQ(painted->getPixel32(0, 0), 0u);
}

}  // namespace
}  // namespace nova
