/*
 * Tests the checkerboard sprite NxUITileTest, built from a tile width and height, counts across
 * and down, two colours and an even flag. Its bitmap holds one pixel per tile and is scaled up by
 * the tile size. The tiles helper fills in the default colours and flag so each test names only
 * the board's shape; resize rebuilds from the stored settings, and constrain reports the tile size
 * chosen.
 */
#include "uikit/core/NxUITileTest.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "UIFixture.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {
namespace {

// The two default tile colours as 32-bit pixel values; the top-left tile takes kTwo.
constexpr uint32_t kOne = 0xFF808080u;
constexpr uint32_t kTwo = 0xFFC4C4C4u;

class NxUITileTestTest : public test::UIFixture {
protected:
    std::shared_ptr<NxUITileTest> tiles(int32_t tw, int32_t th, int32_t across, int32_t down,
                                        bool even = false, uint32_t one = kOne, uint32_t two = kTwo) {
        return own(NxUITileTest::create(0, 0, tw, th, across, down, one, two, even));
    }
};

TEST_F(NxUITileTestTest, DrawsACheckerboardWhoseTopLeftTileHasTheSecondColour) {
    const auto board = tiles(10, 10, 3, 2);
    EXPECT_EQ(board->get_width(), 30);
    EXPECT_EQ(board->get_height(), 20);
    const auto pixels = board->get_pixels();
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width(), 3);
    ASSERT_EQ(pixels->height(), 2);
    // Tiles alternate by i + j: even sums, such as (0,0) and (2,0), get kTwo, and odd sums get
    // kOne.
    const uint32_t expected[2][3] = {{kTwo, kOne, kTwo}, {kOne, kTwo, kOne}};
    for (int32_t j = 0; j < 2; ++j) {
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(pixels->getPixel32(i, j), expected[j][i]) << i << "," << j;
    }
    EXPECT_EQ(board->scale->x, 10);
    EXPECT_EQ(board->scale->y, 10);
}

TEST_F(NxUITileTestTest, TileSizeIsTheSmallerShareLoweredToEvenAndToTheBase) {
    struct Case {
        int32_t tw;
        int32_t th;
        bool even;
        int32_t base;
        int32_t size;
    };
    // 10x7 takes the smaller 7; 7x7 with even gives 6; base 4 lowers that 6 to 4; 9x9 with base 4
    // gives 8, a multiple of 4; a base of 0 or -1 changes nothing.
    const Case cases[] = {
        {10, 7, false, -1, 7}, {7, 7, true, -1, 6}, {7, 7, true, 4, 4},
        {7, 7, false, 0, 7},   {9, 9, false, 4, 8}, {8, 8, true, -1, 8},
    };
    for (const auto& c : cases) {
        const auto board = tiles(c.tw, c.th, 2, 2, c.even);
        board->baseTileSize = c.base;
        // The arguments are ignored: the board is rebuilt from its stored settings, so the
        // baseTileSize just set takes effect here.
        board->resize(1, 1);
        EXPECT_EQ(board->get_width(), 2 * c.size) << c.tw << "x" << c.th << " " << c.even << " " << c.base;
        const auto point = board->constrain(2.0 * c.tw, 2.0 * c.th);
        EXPECT_EQ(point->x, c.size);
        EXPECT_EQ(point->y, c.size);
        point->put();
    }
}

TEST_F(NxUITileTestTest, ResizeRebuildsFromTheStoredSettingsOnly) {
    const auto board = tiles(5, 5, 4, 2);
    board->resize(500, 300);
    EXPECT_EQ(board->get_width(), 20);
    EXPECT_EQ(board->get_height(), 10);
}

TEST_F(NxUITileTestTest, FewerThanOneTileCountsAsOne) {
    // Zero and negative counts are raised to 1, leaving one 6 x 6 tile in the top-left colour.
    const auto board = tiles(6, 6, 0, -3);
    EXPECT_EQ(board->_tilesWide, 1);
    EXPECT_EQ(board->_tilesTall, 1);
    EXPECT_EQ(board->get_width(), 6);
    EXPECT_EQ(board->get_height(), 6);
    EXPECT_EQ(board->get_pixels()->getPixel32(0, 0), kTwo);
}

TEST_F(NxUITileTestTest, BoardsKeepTheirOwnColoursAndLeavePlainRectanglesAlone) {
    // A plain 2 x 2 rectangle in colour one, as a line or a solid sprite makes it.
    const auto plain = own(NxSprite::create(0, 0));
    plain->makeGraphic(2, 2, kOne);
    const auto first = tiles(5, 5, 2, 2, false, kOne, 0xFF112233u);
    const auto second = tiles(5, 5, 2, 2, false, kOne, 0xFF445566u);
    EXPECT_EQ(first->get_pixels()->getPixel32(0, 0), 0xFF112233u);
    EXPECT_EQ(second->get_pixels()->getPixel32(0, 0), 0xFF445566u);
    EXPECT_EQ(plain->get_pixels()->getPixel32(0, 0), kOne);
    EXPECT_EQ(plain->get_pixels()->getPixel32(1, 1), kOne);
    // Equal boards share their image.
    const auto again = tiles(5, 5, 2, 2, false, kOne, 0xFF112233u);
    EXPECT_EQ(again->graphic, first->graphic);
}

}  // namespace
}  // namespace nova
