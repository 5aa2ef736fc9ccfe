/*
 * Checks the tile block sprite, which is made at its position with its own fully transparent
 * graphic of its size and then stays inactive and immovable. Graphics come from the shared bitmap
 * cache in NxG::bitmap. The helpers scan its _cache map to learn the key a graphic is stored
 * under, and read pixels to test transparency. The tests cover unique keys among blocks of one
 * size, that group updates leave a block in place, that destroy releases its tile sprite and its
 * graphic, and that sizes with no pixels throw without caching anything.
 */
#include "engine/graphics/NxTileblock.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "GraphicsFixture.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"

using namespace nova;
using nova::test::GraphicsFixture;

namespace {

using NxTileblockTest = GraphicsFixture;

/// The key the cache holds the graphic under; empty when it is not cached.
std::string keyOf(const std::shared_ptr<NxGraphic>& graphic) {
    // The map is keyed by string, so the graphic is found by a linear scan comparing pointers.
    for (const auto& [key, held] : NxG::bitmap->_cache) {
        if (held == graphic) return key;
    }
    return {};
}

bool everyPixelIsTransparentBlack(const aster::BitmapData& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // Transparent black means a 32-bit pixel value of 0.
            if (bitmap.getPixel32(x, y) != 0u) return false;
        }
    }
    return true;
}

TEST_F(NxTileblockTest, StandsWhereMadeWithAFullyTransparentGraphicOfItsSizeAndStaysStill) {
    auto block = NxTileblock::create(10, 20, 64, 32);

    EXPECT_EQ(block->x, 10);
    EXPECT_EQ(block->y, 20);
    EXPECT_EQ(block->width, 64);
    EXPECT_EQ(block->height, 32);
    ASSERT_TRUE(block->graphic && block->graphic->bitmap);
    EXPECT_EQ(block->graphic->bitmap->width(), 64);
    EXPECT_EQ(block->graphic->bitmap->height(), 32);
    EXPECT_TRUE(everyPixelIsTransparentBlack(*block->graphic->bitmap));
    // The block's frames are the graphic's own image frame.
    EXPECT_EQ(block->frames, block->graphic->get_imageFrame()) << "one frame over the whole graphic";
    // A block that is first to need its size takes the plain key for that size and colour.
    EXPECT_EQ(keyOf(block->graphic), "64x32:0");
    EXPECT_FALSE(block->active);
    EXPECT_TRUE(block->immovable);
    EXPECT_FALSE(block->moves);
    // Being inactive and immovable does not stop it from existing, being visible or being alive.
    EXPECT_TRUE(block->exists && block->visible && block->alive) << "it still draws";
    block->destroy();
}

// Once a plain transparent sprite holds "64x32:0", each block must get a distinct key that begins
// with that text and adds a suffix, so no block shares or overwrites another's pixels.
TEST_F(NxTileblockTest, BlocksOfOneSizeNeverShareAGraphic) {
    // A plain transparent sprite of the same size takes the shared key first.
    auto plain = NxSprite::create();
    plain->makeGraphic(64, 32, NxColor(0u));
    auto first = NxTileblock::create(0, 0, 64, 32);
    auto second = NxTileblock::create(0, 0, 64, 32);

    const std::set<std::shared_ptr<NxGraphic>> graphics{plain->graphic, first->graphic, second->graphic};
    EXPECT_EQ(graphics.size(), 3u);
    EXPECT_EQ(keyOf(plain->graphic), "64x32:0");
    for (const auto& block : {first, second}) {
        const std::string key = keyOf(block->graphic);
        SCOPED_TRACE(key);
        // rfind at position 0 returns 0 only when the key starts with the given text.
        EXPECT_EQ(key.rfind("64x32:0", 0), 0u) << "the system key with a counter after it";
        EXPECT_GT(key.size(), std::string("64x32:0").size());
    }
    EXPECT_NE(keyOf(first->graphic), keyOf(second->graphic));

    // Painting one block's picture must not show on the other.
    first->graphic->bitmap->setPixel32(0, 0, 0xFFFF0000u);
    EXPECT_EQ(second->graphic->bitmap->getPixel32(0, 0), 0u);
    for (const auto& sprite : {plain, std::shared_ptr<NxSprite>(first), std::shared_ptr<NxSprite>(second)})
        sprite->destroy();
}

// With velocity and angular velocity set, a group update of 0.5 s would move an ordinary sprite.
// The block stays at (10, 20) with angle 0, and it still stays put after set_active(true).
TEST_F(NxTileblockTest, AGroupStepNeitherUpdatesNorMovesIt) {
    auto group = std::make_shared<NxGroup>();
    auto block = group->add(NxTileblock::create(10, 20, 8, 8));
    block->velocity->set(100, 50);
    block->angularVelocity = 90;
    group->update(0.5);
    EXPECT_EQ(block->x, 10);
    EXPECT_EQ(block->y, 20);
    EXPECT_EQ(block->angle, 0);

    // Even when switched on, it does not move by itself.
    block->set_active(true);
    group->update(0.5);
    EXPECT_EQ(block->x, 10);
    EXPECT_EQ(block->y, 20);
    group->destroy();
}

TEST_F(NxTileblockTest, DestroyDestroysItsTileSpriteAndFreesItsGraphic) {
    auto block = NxTileblock::create(0, 0, 16, 16);
    auto tile = NxSprite::create(0, 0);
    tile->makeGraphic(4, 4, 0xFF00FF00);
    block->tileSprite = tile;
    const auto graphic = block->graphic;
    const std::string key = keyOf(graphic);
    ASSERT_FALSE(key.empty());

    block->destroy();
    EXPECT_FALSE(block->tileSprite);
    EXPECT_FALSE(tile->graphic) << "the tile sprite was destroyed";
    EXPECT_FALSE(tile->animation);
    EXPECT_FALSE(block->graphic);
    // A use count at or below zero is what allows clearCache to drop the graphic.
    EXPECT_LE(graphic->get_useCount(), 0);
    NxG::bitmap->clearCache();
    // The key is gone after clearing, so the block was the graphic's only user.
    EXPECT_EQ(NxG::bitmap->_cache.count(key), 0u) << "no graphic outlives its only block";
    // A second destroy finds nothing left to release.
    block->destroy();
}

TEST_F(NxTileblockTest, ASizeWithoutPixelsIsAnErrorNotACrash) {
    struct Case {
        int32_t width, height;
    };
    // A zero or negative width or height must throw aster::Error and leave no graphic in the
    // cache.
    const Case cases[] = {{0, 8}, {8, 0}, {-3, 8}, {8, -1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_THROW((void)NxTileblock::create(0, 0, c.width, c.height), aster::Error);
    }
    EXPECT_TRUE(NxG::bitmap->_cache.empty());
}

}  // namespace
