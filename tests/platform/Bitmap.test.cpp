/*
 * Checks the display object that shows a `BitmapData`. It covers how its size follows the data and
 * the scale, its hit area, and its default snapping and smoothing. It also checks how it draws
 * through a parent `Sprite`: with the snapping mode, a transform matrix, alpha and colour
 * transform, and when drawing into the very data it shows. Drawing goes through
 * `BitmapData::draw`, and `pixelNear` compares the result pixel by pixel.
 */
#include "platform/display/Bitmap.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Sprite.hpp"
#include "tests/platform/BitmapTestUtil.hpp"

namespace aster {
namespace {

using test::pixelNear;

TEST(Bitmap, SizeFollowsTheBitmapDataAndTheScale) {
    auto data = std::make_shared<BitmapData>(30, 20);
    Bitmap bitmap(data);
    EXPECT_EQ(bitmap.get_width(), 30);
    EXPECT_EQ(bitmap.get_height(), 20);
    bitmap.scaleX = 2;
    EXPECT_EQ(bitmap.get_width(), 60);
    // Setting the height changes the scale instead: 5 / 20 = 0.25.
    bitmap.set_height(5);
    EXPECT_DOUBLE_EQ(bitmap.scaleY, 0.25);

    bitmap.bitmapData = std::make_shared<BitmapData>(7, 3);
    // A new data object is picked up at once: 7 × 2 = 14.
    EXPECT_EQ(bitmap.get_width(), 14);
}

TEST(Bitmap, WithoutUsableDataItHasNoSizeAndNoError) {
    Bitmap empty;
    EXPECT_EQ(empty.get_width(), 0);
    EXPECT_FALSE(empty.contentContains(0, 0));

    auto data = std::make_shared<BitmapData>(4, 4);
    Bitmap shown(data);
    // Disposed data counts as no data: the size is 0, nothing is hit, and nothing throws.
    data->dispose();
    EXPECT_EQ(shown.get_width(), 0);
    EXPECT_FALSE(shown.contentContains(1, 1));
}

TEST(Bitmap, DefaultsToAutomaticSnappingWithoutSmoothing) {
    const Bitmap bitmap;
    EXPECT_EQ(bitmap.pixelSnapping, PixelSnapping::AUTO);
    EXPECT_FALSE(bitmap.smoothing);
}

TEST(Bitmap, HitsInsideItsPixelsOnly) {
    Bitmap bitmap(std::make_shared<BitmapData>(4, 2));
    EXPECT_TRUE(bitmap.contentContains(0, 0));
    // The hit area is half-open, [0, width) by [0, height): 3.9 is inside, while 4 and -0.1 are
    // not.
    EXPECT_TRUE(bitmap.contentContains(3.9, 1.9));
    EXPECT_FALSE(bitmap.contentContains(4, 1));
    EXPECT_FALSE(bitmap.contentContains(-0.1, 1));
}

TEST(Bitmap, DrawnAsAnImageWithItsTransformAndSnapping) {
    auto data = std::make_shared<BitmapData>(2, 1, true, 0);
    data->setPixel32(0, 0, 0xFFFF0000);
    data->setPixel32(1, 0, 0x800000FF);
    const struct {
        const char* name;
        PixelSnapping snapping;
        double x;
        int firstColumn;
    } cases[] = {
        {"auto snaps an unscaled image", PixelSnapping::AUTO, 1.6, 2},
        {"always snaps", PixelSnapping::ALWAYS, 1.4, 1},
        // Unsnapped, the centre of pixel 2 (2.5) falls 0.1 into the first image pixel.
        {"never snaps", PixelSnapping::NEVER, 2.4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<Sprite>();
        auto shown = std::make_shared<Bitmap>(data, c.snapping);
        shown->x = c.x;
        root->addChild(shown);
        BitmapData target(6, 1, true, 0);
        target.draw(*root);
        EXPECT_TRUE(pixelNear(target, c.firstColumn, 0, 0xFFFF0000));
        EXPECT_TRUE(pixelNear(target, c.firstColumn + 1, 0, 0x800000FF));
        EXPECT_TRUE(pixelNear(target, c.firstColumn - 1, 0, 0));
    }
}

// Bands of rows: a small image drawn through a vertical scale, the wrapper's own scale unused.
TEST(Bitmap, ASourceBitmapsOwnScaleIsLeftToTheMatrix) {
    auto rows = std::make_shared<BitmapData>(1, 2, true, 0);
    rows->setPixel32(0, 0, 0xFF000001);
    rows->setPixel32(0, 1, 0xFF000002);
    Bitmap wrapper(rows);
    wrapper.scaleY = 3;
    BitmapData result(1, 7, true, 0);
    // The matrix alone gives each source row three target rows, so rows 0–2 and 3–5 are filled and
    // row 6 stays empty. The wrapper's own `scaleY` of 3 is not applied on top of it.
    result.draw(wrapper, Matrix(1, 0, 0, 3, 0, 0));
    const uint32_t expected[] = {1, 1, 1, 2, 2, 2, 0};
    for (int y = 0; y < 7; ++y) {
        EXPECT_TRUE(pixelNear(result, 0, y, expected[y] ? 0xFF000000 | expected[y] : 0)) << "row " << y;
    }
}

TEST(Bitmap, ItsAlphaAndColourTransformTintTheImage) {
    auto data = std::make_shared<BitmapData>(1, 1, true, 0xFFFFFFFF);
    auto root = std::make_shared<Sprite>();
    auto shown = std::make_shared<Bitmap>(data);
    shown->alpha = 0.5;
    // White with its green and blue multiplied by 0 becomes red. Half alpha then gives 0x80 in the
    // alpha byte.
    shown->transform.colorTransform = ColorTransform(1, 0, 0, 1);
    root->addChild(shown);
    BitmapData target(1, 1, true, 0);
    target.draw(*root);
    EXPECT_TRUE(pixelNear(target, 0, 0, 0x80FF0000));
}

TEST(Bitmap, ShowingTheBitmapItIsDrawnIntoReadsThePixelsBefore) {
    auto data = std::make_shared<BitmapData>(3, 1, true, 0);
    data->setPixel32(0, 0, 0xFF000001);
    data->setPixel32(1, 0, 0xFF000002);
    auto root = std::make_shared<Sprite>();
    auto shown = std::make_shared<Bitmap>(data);
    shown->x = 1;
    root->addChild(shown);
    // The data is drawn into itself shifted one pixel right. Pixel 2 gets the old pixel 1 (value
    // 2), not the pixel 1 just written (value 1), so the source is read before any pixel changes.
    data->draw(*root);
    EXPECT_TRUE(pixelNear(*data, 1, 0, 0xFF000001));
    EXPECT_TRUE(pixelNear(*data, 2, 0, 0xFF000002));
}

}  // namespace
}  // namespace aster
