/*
 * Checks how a graphic is cut into a grid of tile frames: the counts and rectangles a cut
 * produces, and how a request matching an existing cut returns that cut from the graphic's TILES
 * collection instead of building another. It also covers the comparison tolerance, who owns pooled
 * point and rect arguments, refusal of cuts that make no sense, and what destroy releases. Every
 * test makes its graphic inside the graphics fixture and goes through fromGraphic, using findFrame
 * only for lookup.
 */
#include "engine/graphics/NxTileFrames.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

namespace nova {
namespace {

using test::rectIs;

class NxTileFramesTest : public test::GraphicsFixture {};

struct Box {
    double x, y, w, h;
};

TEST_F(NxTileFramesTest, CutsTheGridRowByRow) {
    struct Case {
        const char* name;
        int graphicW, graphicH;
        double tileW, tileH;
        std::optional<Box> region;
        std::optional<Box> spacing;  // x, y only
        int cols, rows;
        // Only a sample of indices is listed. Frames are numbered row by row, so index = row *
        // cols + col; index 5 in a 4-column grid is row 1, column 1, at (16, 16).
        std::vector<std::pair<int, Box>> frames;  // frame index and its rectangle
    };
    // Partial tile: 50 / 16 = 3.125, so 3 columns, and the 2 leftover pixels get no frame. Spacing
    // 1: columns start at 0, 17 and 34, and the last ends at exactly 50. A region wider than the
    // bitmap still counts 100 / 32 = 3 columns, but tiles past 64 pixels are clipped to zero width
    // or height. Region width 0 runs to the bitmap edge, 64 - 8 = 56, which gives 7 columns of 8.
    // Tile width 0 gives a single zero-width column.
    const Case cases[] = {
        {"sheet", 64, 32, 16, 16, std::nullopt, std::nullopt, 4, 2,
         {{0, {0, 0, 16, 16}}, {3, {48, 0, 16, 16}}, {5, {16, 16, 16, 16}}, {7, {48, 16, 16, 16}}}},
        {"partial tile left out", 50, 16, 16, 16, std::nullopt, std::nullopt, 3, 1,
         {{0, {0, 0, 16, 16}}, {2, {32, 0, 16, 16}}}},
        {"spacing", 50, 16, 16, 16, std::nullopt, Box{1, 0, 0, 0}, 3, 1,
         {{0, {0, 0, 16, 16}}, {1, {17, 0, 16, 16}}, {2, {34, 0, 16, 16}}}},
        {"region past the edge is clipped", 64, 64, 32, 32, Box{0, 0, 100, 100}, std::nullopt, 3, 3,
         {{2, {64, 0, 0, 32}}, {6, {0, 64, 32, 0}}, {8, {64, 64, 0, 0}}}},
        {"region width 0 reaches the edge", 64, 16, 8, 16, Box{8, 0, 0, 16}, std::nullopt, 7, 1,
         {{0, {8, 0, 8, 16}}, {6, {56, 0, 8, 16}}}},
        {"tile width 0", 64, 32, 0, 16, std::nullopt, std::nullopt, 1, 2,
         {{0, {0, 0, 0, 16}}, {1, {0, 16, 0, 16}}}},
        {"tile height 0", 64, 32, 16, 0, std::nullopt, std::nullopt, 4, 1, {{3, {48, 0, 16, 0}}}},
        {"fractions floored", 64, 32, 16.7, 16.2, Box{0.9, 0.5, 40.8, 32.9}, std::nullopt, 2, 2,
         {{1, {16, 0, 16, 16}}, {3, {16, 16, 16, 16}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto graphic = NxGraphic::fromRectangle(c.graphicW, c.graphicH, 0xFFFFFFFF, true);
        auto size = NxPoint::get(c.tileW, c.tileH);
        // A part the case leaves out is passed as null, so fromGraphic falls back to its defaults.
        auto region = c.region ? NxRect::get(c.region->x, c.region->y, c.region->w, c.region->h) : nullptr;
        auto spacing = c.spacing ? NxPoint::get(c.spacing->x, c.spacing->y) : nullptr;
        auto tiles = NxTileFrames::fromGraphic(graphic, size, region, spacing);
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->numCols, c.cols);
        EXPECT_EQ(tiles->numRows, c.rows);
        // There is one entry per grid cell, cols * rows in all, including clipped cells of zero
        // area.
        EXPECT_EQ(tiles->frames.size(), static_cast<size_t>(c.cols * c.rows));
        for (const auto& [index, box] : c.frames) {
            SCOPED_TRACE(index);
            EXPECT_TRUE(rectIs(tiles->frames.at(static_cast<size_t>(index))->frame, box.x, box.y, box.w, box.h));
        }
        // The grid keeps the caller's point object itself.
        EXPECT_EQ(tiles->tileSize, size) << "the caller's point becomes the grid's";
        // It floors that point in place. In "fractions floored" the tile 16.7 x 16.2 becomes 16 x
        // 16, and the region at (0.9, 0.5) of 40.8 x 32.9 becomes (0, 0) of 40 x 32, so 40 / 16
        // gives 2 columns and 32 / 16 gives 2 rows.
        EXPECT_EQ(tiles->tileSize->x, std::floor(c.tileW));
        if (region) {
            EXPECT_EQ(tiles->region, region);
        }
        if (spacing) {
            EXPECT_EQ(tiles->tileSpacing, spacing);
        }
        // parent is a weak reference back to the graphic that was cut.
        EXPECT_EQ(tiles->parent.lock(), graphic);
        EXPECT_EQ(tiles->type, NxFrameCollectionType::TILES);
    }
}

// Lookup compares resolved values, so a null region equals the whole 64 x 32 bitmap and null
// spacing equals (0, 0).
TEST_F(NxTileFramesTest, TheSameCutIsFoundAgainInsteadOfMadeTwice) {
    auto graphic = NxGraphic::fromRectangle(64, 32, 0xFFFFFFFF);
    auto first = NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 16));
    EXPECT_EQ(NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 16)), first);
    // Spelled out, the missing region and spacing are the whole bitmap and (0, 0).
    EXPECT_EQ(NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 16), NxRect::get(0, 0, 64, 32), NxPoint::get(0, 0)),
              first);
    EXPECT_EQ(NxTileFrames::findFrame(graphic, NxPoint::get(16, 16)), first);
    // Four matching requests leave only one grid stored on the graphic.
    EXPECT_EQ(graphic->frameCollections[NxFrameCollectionType::TILES].size(), 1u);

    auto other = NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 8));
    EXPECT_NE(other, first);
    // A null region with explicit zero spacing still matches, while spacing (1, 0) forces a new
    // cut.
    EXPECT_EQ(NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 16), nullptr, NxPoint::get(0, 0)), first);
    EXPECT_NE(NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 16), nullptr, NxPoint::get(1, 0)), first);
    // Cuts are looked up per graphic, so an identical cut on another graphic is not found.
    EXPECT_EQ(NxTileFrames::findFrame(NxGraphic::fromRectangle(64, 32, 0xFF000000), NxPoint::get(16, 16)), nullptr)
        << "cuts belong to their graphic";
}

// The kept size is floored to 16 in place, but a second request for 16.5 is compared unfloored,
// misses, and builds another grid. A request for 16 finds the first one.
TEST_F(NxTileFramesTest, AFractionalSizeIsNotFoundAgainOnceFloored) {
    auto graphic = NxGraphic::fromRectangle(64, 32, 0xFFFFFFFF);
    auto first = NxTileFrames::fromGraphic(graphic, NxPoint::get(16.5, 16));
    EXPECT_EQ(first->tileSize->x, 16);
    EXPECT_NE(NxTileFrames::fromGraphic(graphic, NxPoint::get(16.5, 16)), first);
    EXPECT_EQ(NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 16)), first);
}

TEST_F(NxTileFramesTest, ComparesWithinATolerance) {
    auto graphic = NxGraphic::fromRectangle(64, 32, 0xFFFFFFFF);
    auto tiles = NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 16));
    struct Case {
        double tileX;
        double borderX;
        bool equal;
    };
    // A tile size off by 5e-8 still compares equal and one off by 2e-7 does not, so the tolerance
    // lies between the two. A border of 1e-8 counts as none, and a border of 1 does not.
    const Case cases[] = {{16, 0, true}, {16 + 5e-8, 0, true}, {16 + 2e-7, 0, false}, {16, 1e-8, true},
                          {16, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tileX << " border " << c.borderX);
        EXPECT_EQ(tiles->equals(NxPoint::get(c.tileX, 16), nullptr, nullptr, nullptr, NxPoint::get(c.borderX, 0)),
                  c.equal);
    }
    // Passing an atlas frame makes the comparison fail for a grid built without one.
    EXPECT_FALSE(tiles->equals(NxPoint::get(16, 16), nullptr, std::make_shared<NxFrame>(graphic)))
        << "a grid without atlas frame is not the cut of one";
}

// A weak point passed to a new cut becomes the grid's own: its pool and weak flags are cleared, so
// NxPoint::get() cannot hand it out again. When an existing cut is found instead, the argument is
// not kept and goes back to the pool, and the stored size is left as it was.
TEST_F(NxTileFramesTest, WeakArgumentsAreKeptByANewCutAndGivenBackByAFoundOne) {
    auto graphic = NxGraphic::fromRectangle(64, 32, 0xFFFFFFFF);
    auto size = NxPoint::weak(16, 16);
    auto tiles = NxTileFrames::fromGraphic(graphic, size);
    EXPECT_EQ(tiles->tileSize, size);
    EXPECT_FALSE(size->_inPool) << "a kept point must not go back to the pool";
    EXPECT_FALSE(size->_weak);
    EXPECT_NE(NxPoint::get(), size);

    auto again = NxPoint::weak(16, 16);
    EXPECT_EQ(NxTileFrames::fromGraphic(graphic, again), tiles);
    EXPECT_TRUE(again->_inPool) << "a point the found cut does not keep goes back";
    EXPECT_EQ(tiles->tileSize->x, 16) << "the grid's own size is untouched";
}

TEST_F(NxTileFramesTest, RefusesCutsThatMakeNoSense) {
    struct Case {
        const char* name;
        double tileW, tileH;
        double spaceX, spaceY;
        Box region;
    };
    const double nan = std::nan("");
    // Spacing -16 cancels the 16-pixel tile, so consecutive tiles would start at the same place.
    // Tiles of 1 x 1 over a 1e5 x 1e5 region would make 1e10 frames, and that is refused rather
    // than built.
    const Case cases[] = {
        {"negative tile", -16, 16, 0, 0, {0, 0, 64, 32}},
        {"not a number", nan, 16, 0, 0, {0, 0, 64, 32}},
        {"infinite tile", INFINITY, 16, 0, 0, {0, 0, 64, 32}},
        {"spacing eats the tile", 16, 16, -16, 0, {0, 0, 64, 32}},
        {"infinite region", 16, 16, 0, 0, {0, 0, INFINITY, 32}},
        {"millions of tiles", 1, 1, 0, 0, {0, 0, 1e5, 1e5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto graphic = NxGraphic::fromRectangle(64, 32, 0xFFFFFFFF, true);
        EXPECT_THROW(NxTileFrames::fromGraphic(graphic, NxPoint::get(c.tileW, c.tileH),
                                               NxRect::get(c.region.x, c.region.y, c.region.w, c.region.h),
                                               NxPoint::get(c.spaceX, c.spaceY)),
                     NxError);
        // A refused cut must leave nothing in the graphic's TILES collection, so a later request
        // cannot find a half-built grid.
        EXPECT_TRUE(graphic->frameCollections[NxFrameCollectionType::TILES].empty()) << "nothing half-made is left";
    }
    // A null graphic and a null tile size are refused with the same error type.
    EXPECT_THROW(NxTileFrames::fromGraphic(nullptr, NxPoint::get(16, 16)), NxError);
    EXPECT_THROW(NxTileFrames::fromGraphic(NxGraphic::fromRectangle(8, 8, 0), nullptr), NxError);
}

// The first frame is saved before destroy to show that each frame's rectangle is released too.
// Afterwards the kept size and region are back in the pool, the fields and the frame list are
// cleared, and the graphic no longer lists the cut, so an identical request builds a fresh grid.
TEST_F(NxTileFramesTest, DestroyGivesItsPointsBackAndTheCutIsNoLongerFound) {
    auto graphic = NxGraphic::fromRectangle(64, 32, 0xFFFFFFFF);
    auto size = NxPoint::get(16, 16);
    auto region = NxRect::get(0, 0, 64, 32);
    auto tiles = NxTileFrames::fromGraphic(graphic, size, region);
    const auto frame = tiles->frames.front();
    tiles->destroy();
    EXPECT_TRUE(size->_inPool);
    EXPECT_TRUE(region->_inPool);
    EXPECT_EQ(tiles->tileSize, nullptr);
    EXPECT_EQ(tiles->region, nullptr);
    EXPECT_TRUE(tiles->frames.empty());
    EXPECT_EQ(frame->frame, nullptr) << "its frames are destroyed";
    EXPECT_EQ(NxTileFrames::findFrame(graphic, NxPoint::get(16, 16)), nullptr);
    EXPECT_NE(NxTileFrames::fromGraphic(graphic, NxPoint::get(16, 16)), tiles);
}

}  // namespace
}  // namespace nova
