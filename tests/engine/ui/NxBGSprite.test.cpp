/*
 * Checks the background sprite in a running tile-mode game. Each sprite owns its own one-pixel
 * white graphic with zero scroll. At draw time it is stretched over each visible, existing
 * camera's view minus that camera's margins. Sub-states use it as their colour fill, recolour only
 * their own pixel, and take that pixel out of the bitmap cache when destroyed.
 */
#include "engine/ui/NxBGSprite.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/core/NxSubState.hpp"
#include "engine/graphics/NxDrawQuadsItem.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/engine/core/GameFixture.hpp"

using namespace nova;

namespace {

using Values = std::vector<double>;

class NxBGSpriteTest : public nova::test::GameFixture {
protected:
    void SetUp() override {
        // Starting with no initial state and running frame 0 gives a live game; the draw test
        // reads quads from the camera's tile list, so tile mode must be on.
        startGame(nullptr);
        frame(0);
        ASSERT_TRUE(NxG::renderTile);
    }
};

TEST_F(NxBGSpriteTest, IsOneUniqueWhitePixelPinnedToTheScreen) {
    const auto first = NxBGSprite::create();
    const auto second = NxBGSprite::create();
    ASSERT_TRUE(first->graphic);
    ASSERT_TRUE(first->graphic->key);
    EXPECT_EQ(first->graphic->key->rfind("bg_graphic_", 0), 0u) << *first->graphic->key;
    // Distinct graphics mean recolouring one background cannot change another's pixel.
    EXPECT_NE(first->graphic, second->graphic) << "each background paints its own pixel";
    const auto pixels = first->get_pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 1);
    EXPECT_EQ(pixels->height(), 1);
    EXPECT_EQ(pixels->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(first->scrollFactor->x, 0);
    EXPECT_EQ(first->scrollFactor->y, 0);
}

TEST_F(NxBGSpriteTest, StretchesOverTheAreaInsideEachDrawnCamerasViewMargins) {
    auto camera = NxCamera::create(0, 0, 1920, 1080);
    camera->viewMarginX = 10;
    camera->viewMarginY = 5;
    auto hidden = NxCamera::create(0, 0, 640, 480);
    hidden->visible = false;
    auto gone = NxCamera::create(0, 0, 640, 480);
    gone->exists = false;
    auto sprite = NxBGSprite::create();
    // Placed and scaled anywhere, it still covers the view from its corner.
    sprite->setPosition(300, 200);
    sprite->scale->set(3, 3);
    sprite->set_cameras(std::make_shared<NxCameraList>(NxCameraList{camera, hidden, gone}));

    sprite->draw();
    ASSERT_TRUE(camera->_headTiles);
    EXPECT_EQ(camera->_headTiles->rects, (Values{0, 0, 1, 1}));
    // Read as a, b, c, d, tx, ty, the 1x1 pixel is scaled to 1920 − 2×10 = 1900 wide and 1080 −
    // 2×5 = 1070 high with no translation, so the set position and the scale of 3 play no part.
    EXPECT_EQ(camera->_headTiles->transforms, (Values{1900, 0, 0, 1070, 0, 0}));
    // Cameras that are invisible or do not exist receive no draw item at all.
    EXPECT_FALSE(hidden->_headTiles);
    EXPECT_FALSE(gone->_headTiles);
}

TEST_F(NxBGSpriteTest, ASubStateInTileModePaintsItsColourIntoItsOwnBackgroundSprite) {
    auto sub = std::make_shared<NxSubState>(0x80FF0000);
    auto* background = dynamic_cast<NxBGSprite*>(sub->_bgSprite.get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->get_pixels()->getPixel32(0, 0), 0x80FF0000u);
    sub->set_bgColor(0xFF336699);
    EXPECT_EQ(background->get_pixels()->getPixel32(0, 0), 0xFF336699u);
    const auto other = std::make_shared<NxSubState>(0xFF00FF00);
    // Constructing a second sub-state must leave the first one's pixel untouched.
    EXPECT_EQ(background->get_pixels()->getPixel32(0, 0), 0xFF336699u) << "each sub-state has its own pixel";
}

TEST_F(NxBGSpriteTest, ADestroyedSubStateTakesItsBackgroundPixelOutOfTheCache) {
    const std::size_t before = NxG::bitmap->_cache.size();
    for (int i = 0; i < 3; ++i) {
        auto sub = std::make_shared<NxSubState>(0x80FF0000);
        // Each sub-state adds exactly one cache entry; three rounds show destroy removes it every
        // time rather than letting entries pile up.
        ASSERT_EQ(NxG::bitmap->_cache.size(), before + 1);
        sub->destroy();
        EXPECT_EQ(NxG::bitmap->_cache.size(), before) << "round " << i;
    }
}

}  // namespace
