/*
 * Checks the Preloader's layout at two stage sizes, and its lifecycle over one frame. Adding it to
 * the stage builds a buffer holding the loading art, the bar mask and the bar, all scaled to the
 * stage. update(progress) slides the mask along the bar. The first frame dispatches UNLOAD while
 * the children still exist, then destroys them.
 */
#include "game/Preloader.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/ProgressEvent.hpp"

namespace game {
namespace {

// The expected layout for one stage size: the bar's bitmap position and size, the mask's y and
// height, and the mask's x after creation and after update at 0, 0.5 and 1.
struct Geometry {
    int stageWidth, stageHeight;
    double barX, barY;
    int barWidth, barHeight;
    double maskY;
    int maskHeight;
    double maskAfterCreate, maskAtZero, maskAtHalf, maskAtOne;
};

TEST(Preloader, FitsTheArtAndTheBarToTheStage) {
    // The scale from the 1920-wide layout to an 853-wide stage, about 0.444: 714 × 0.444 gives a
    // bar 317 wide, and 99 × 0.444 gives a y of 44.0.
    const double rx853 = 853.0 / 1920;
    const Geometry cases[] = {
        {853, 480, 283.9, 44.0, 317, 20, 34.2, 31, 283.9, -33.3, 244.5 * rx853, 250.6},
        {1920, 1080, 639, 99, 714, 46, 77, 70, 639, -75, 244.5, 564},
    };
    for (const Geometry& c : cases) {
        SCOPED_TRACE(c.stageWidth);
        // The backend's stage size decides every scaled value below.
        aster::HeadlessBackend backend(c.stageWidth, c.stageHeight);
        auto preloader = std::make_shared<Preloader>();
        // The children are checked straight after addChild, with no frame stepped.
        aster::Lib::current()->addChild(preloader);

        ASSERT_NE(preloader->buffer, nullptr);
        ASSERT_EQ(preloader->get_numChildren(), 1);
        EXPECT_EQ(preloader->getChildAt(0), preloader->buffer);
        ASSERT_EQ(preloader->buffer->get_numChildren(), 3);
        auto art = std::dynamic_pointer_cast<aster::Bitmap>(preloader->buffer->getChildAt(0));
        ASSERT_NE(art, nullptr);
        ASSERT_NE(art->bitmapData, nullptr);
        EXPECT_EQ(art->bitmapData->width(), 1920) << "the loading art is compiled into the program";
        EXPECT_EQ(art->bitmapData->height(), 1080);
        // The bitmap keeps its 1920 × 1080 pixels, but the art is drawn at the stage's size.
        EXPECT_NEAR(art->get_width(), c.stageWidth, 1e-9);
        EXPECT_NEAR(art->get_height(), c.stageHeight, 1e-9);
        EXPECT_EQ(preloader->_width, c.stageWidth);
        EXPECT_EQ(preloader->_height, c.stageHeight);
        EXPECT_EQ(preloader->buffer->getChildAt(1), preloader->barMask);
        EXPECT_EQ(preloader->buffer->getChildAt(2), preloader->bar);

        const auto& bar = *preloader->bar;
        EXPECT_EQ(bar.bitmapData->width(), c.barWidth);
        EXPECT_EQ(bar.bitmapData->height(), c.barHeight);
        EXPECT_NEAR(bar.x, c.barX, 0.05);
        EXPECT_NEAR(bar.y, c.barY, 0.05);
        EXPECT_EQ(bar.rotation, -1.45);
        EXPECT_EQ(bar.alpha, 0.75);
        EXPECT_EQ(bar.mask, preloader->barMask);
        // The bar's first pixel must have full alpha and the bar colour.
        EXPECT_EQ(bar.bitmapData->getPixel32(0, 0), 0xFF4C2449u) << "an opaque bitmap keeps the colour only";

        const auto& mask = *preloader->barMask;
        EXPECT_EQ(mask.bitmapData->width(), c.barWidth);
        EXPECT_EQ(mask.bitmapData->height(), c.maskHeight);
        EXPECT_EQ(mask.bitmapData->getPixel32(0, 0), 0xFFFFFFFFu);
        EXPECT_NEAR(mask.y, c.maskY, 0.05);
        EXPECT_NEAR(mask.x, c.maskAfterCreate, 0.05) << "the whole bar shows after create";
        // Progress moves the mask linearly: at 1920 it goes from -75 at 0 to 564 at 1, so 0.5
        // gives the midpoint, 244.5, which scales exactly at 853.
        preloader->update(0);
        EXPECT_NEAR(mask.x, c.maskAtZero, 0.05);
        preloader->update(0.5);
        EXPECT_NEAR(mask.x, c.maskAtHalf, 1e-9);
        preloader->update(1);
        EXPECT_NEAR(mask.x, c.maskAtOne, 0.05);
    }
}

// A Preloader added under a default backend: one frame must raise UNLOAD once and then destroy it.
TEST(Preloader, TheFirstFrameShowsTheFullBarAndTakesTheScreenDown) {
    aster::HeadlessBackend backend;
    auto preloader = std::make_shared<Preloader>();
    int unloads = 0;
    preloader->addEventListener(aster::ProgressEvent::UNLOAD, [&](aster::Event&) {
        ++unloads;
        // This ASSERT leaves only the listener lambda, not the test.
        ASSERT_NE(preloader->barMask, nullptr) << "unload comes before destroy";
        // The expected x is the full-progress position, 564, scaled to an 853-wide stage.
        EXPECT_NEAR(preloader->barMask->x, 564 * 853.0 / 1920, 1e-9);
    });
    aster::Lib::current()->addChild(preloader);
    // A single frame is enough for both the unload and the teardown.
    backend.frame();
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(preloader->_destroyed);
    EXPECT_EQ(preloader->buffer, nullptr);
    EXPECT_EQ(preloader->bar, nullptr);
    EXPECT_EQ(preloader->barMask, nullptr);
    EXPECT_EQ(preloader->get_numChildren(), 0);
}

}  // namespace
}  // namespace game
