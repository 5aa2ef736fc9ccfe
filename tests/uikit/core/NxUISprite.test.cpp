/*
 * Tests NxUISprite, a sprite that remembers the key of the image it was loaded from in
 * _originalKey. Its resize reloads that unscaled image at the new size, can keep a width-to-height
 * ratio, and can hold a resize_point fraction of itself in place on screen. The fixture registers
 * a 10 x 10 image in 0xFF336699 under assets/gfx/box.png for every test. Other tests cover sprites
 * whose image cannot be scaled, scaled loads, property access by name, copying of resize points,
 * and destroy.
 */
#include "uikit/core/NxUISprite.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UIFixture.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/PropertyValue.hpp"
#include "engine/graphics/NxGraphic.hpp"

namespace nova {
namespace {

class NxUISpriteTest : public test::UIFixture {
protected:
    // A 10 x 10 image, so the resize-point cases below grow from a known size.
    NxUISpriteTest() { addImage("assets/gfx/box.png", aster::BitmapData(10, 10, true, 0xFF336699u)); }
    std::shared_ptr<NxUISprite> boxSprite(double x = 0, double y = 0) {
        return own(NxUISprite::create(x, y, std::string("assets/gfx/box.png")));
    }
};

TEST_F(NxUISpriteTest, StartsWithoutRatioPointOrImageKey) {
    const auto sprite = own(NxUISprite::create());
    EXPECT_EQ(sprite->resize_ratio, 0);
    EXPECT_EQ(sprite->resize_ratio_axis, 1);
    EXPECT_EQ(sprite->_originalKey, "");
    EXPECT_EQ(sprite->resize_point, nullptr);
    // The constructor's image goes through the override and is remembered.
    EXPECT_EQ(boxSprite()->_originalKey, "assets/gfx/box.png");
}

TEST_F(NxUISpriteTest, ResizesByReloadingTheUnscaledImageWithTheRatioKept) {
    struct Case {
        double ratio;
        int32_t axis;
        double w;
        double h;
        double width;
        double height;
    };
    // With a ratio, axis 1 derives height from width (100 / 2 = 50) and axis 0 derives width from
    // height (100 * 2 = 200); a ratio of 0 or -1 takes the size as asked.
    const Case cases[] = {
        {0, 1, 30, 20, 30, 20},   {2, 1, 100, 100, 100, 50}, {2, 0, 100, 100, 200, 100},
        {-1, 1, 40, 10, 40, 10},  {2, 1, 100, 50, 100, 50},
    };
    for (const auto& c : cases) {
        const auto sprite = boxSprite();
        sprite->set_resize_ratio(c.ratio);
        sprite->resize_ratio_axis = c.axis;
        sprite->resize(c.w, c.h);
        EXPECT_EQ(sprite->get_width(), c.width) << c.ratio << " " << c.axis;
        EXPECT_EQ(sprite->get_height(), c.height) << c.ratio << " " << c.axis;
        // Resizes always start from the unscaled image.
        EXPECT_EQ(sprite->_originalKey, "assets/gfx/box.png");
    }
    const auto sprite = boxSprite();
    sprite->resize(30, 20);
    sprite->resize(15, 5);
    // The second resize starts from the unscaled image, not the 30 x 5 copy, and caches its copy
    // under the original key plus "_15x5"; its last pixel (14, 4) keeps the source colour.
    EXPECT_EQ(sprite->graphic->key, std::optional<std::string>("assets/gfx/box.png_15x5"));
    EXPECT_EQ(sprite->graphic->bitmap->getPixel32(14, 4), 0xFF336699u);
}

TEST_F(NxUISpriteTest, KeepsItsResizePointInPlace) {
    struct Case {
        double px;
        double py;
        double x;
        double y;
    };
    // From (100, 100) at 10 x 10, growing to 30 x 20 moves the sprite back by 20 x px and 10 x py:
    // (1, 1) gives (80, 90) and (0.5, 0.5) gives (90, 95).
    const Case cases[] = {{1, 1, 80, 90}, {0.5, 0.5, 90, 95}, {0, 0, 100, 100}, {0, 1, 100, 90}};
    for (const auto& c : cases) {
        const auto sprite = boxSprite(100, 100);
        sprite->set_resize_point(NxPoint::get(c.px, c.py));
        sprite->resize(30, 20);
        EXPECT_EQ(sprite->x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(sprite->y, c.y) << c.px << "," << c.py;
    }
    const auto free = boxSprite(100, 100);
    // With no resize point the top-left corner stays put.
    free->resize(30, 20);
    EXPECT_EQ(free->x, 100);
    EXPECT_EQ(free->y, 100);
}

TEST_F(NxUISpriteTest, CopiesTheResizePointAndIgnoresNone) {
    const auto sprite = boxSprite();
    const auto point = NxPoint::get(1, 1);
    sprite->set_resize_point(point);
    // Changing the caller's point afterwards must not move the sprite's, since set_resize_point
    // keeps a copy.
    point->set(0.25, 0.75);
    ASSERT_NE(sprite->resize_point, point);
    EXPECT_EQ(sprite->resize_point->x, 1);
    // Null is ignored, and the setter returns the point it already holds.
    EXPECT_EQ(sprite->set_resize_point(nullptr), sprite->resize_point);
    EXPECT_EQ(sprite->resize_point->y, 1);
}

TEST_F(NxUISpriteTest, KeepsImageSizeAndPlaceWithoutAnImageItCanScale) {
    const auto plain = own(NxUISprite::create(5, 5));
    // makeGraphic leaves no key behind, so resize has no image to scale and keeps size and place
    // even with a resize point set.
    plain->makeGraphic(8, 6, 0xFFFFFFFFu);
    plain->set_resize_point(NxPoint::get(1, 1));
    plain->resize(40, 40);
    EXPECT_EQ(plain->get_width(), 8);
    EXPECT_EQ(plain->get_height(), 6);
    EXPECT_EQ(plain->x, 5);
    EXPECT_EQ(plain->_originalKey, "");

    // A key that names no image asset: nothing to scale.
    const auto cached = own(NxUISprite::create());
    // A bitmap cached under a key that names no image asset is remembered as the key but gives
    // resize nothing to scale, so the 4 x 4 size stays.
    NxG::bitmap->add(std::make_shared<aster::BitmapData>(4, 4), false, std::string("painted"));
    cached->loadGraphic(std::string("painted"));
    EXPECT_EQ(cached->_originalKey, "painted");
    cached->resize(40, 40);
    EXPECT_EQ(cached->get_width(), 4);
}

TEST_F(NxUISpriteTest, ScaledLoadsLeaveTheOriginalKey) {
    const auto sprite = boxSprite();
    NxG::bitmap->add(std::make_shared<aster::BitmapData>(3, 3), false, std::string("other"));
    // loadFromScaledGraphic swaps the picture but keeps _originalKey, so the next resize still
    // starts from box.png.
    sprite->loadFromScaledGraphic(std::string("other"));
    EXPECT_EQ(sprite->get_width(), 3);
    EXPECT_EQ(sprite->_originalKey, "assets/gfx/box.png");
}

TEST_F(NxUISpriteTest, ReachesItsResizeFieldsByName) {
    const auto sprite = boxSprite();
    EXPECT_TRUE(sprite->setProperty("resize_ratio", 2.0));
    // Numbers arrive as doubles, the axis included.
    EXPECT_TRUE(sprite->setProperty("resize_ratio_axis", 0.0));
    const auto point = NxPoint::get(1, 1);
    EXPECT_TRUE(sprite->setProperty("resize_point", PropertyValue(std::shared_ptr<PropertyObject>(point))));
    EXPECT_EQ(sprite->resize_ratio, 2);
    EXPECT_EQ(sprite->resize_ratio_axis, 0);
    ASSERT_TRUE(sprite->resize_point);
    // A point set by name is copied as well.
    EXPECT_NE(sprite->resize_point, point);
    EXPECT_EQ(sprite->getProperty("_originalKey").asText(), "assets/gfx/box.png");
    EXPECT_EQ(sprite->getProperty("x").toFloat(), 0);
}

TEST_F(NxUISpriteTest, DestroyDropsTheOwnerOnly) {
    const auto owner = NxSprite::create();
    const auto sprite = NxUISprite::create();
    // ptr_owner is a weak reference, so expired() shows destroy let go of the owner.
    sprite->ptr_owner = owner;
    sprite->name = "kept";
    sprite->destroy();
    EXPECT_TRUE(sprite->ptr_owner.expired());
    EXPECT_EQ(sprite->name, "kept");
    // Destroying the sprite did not destroy its owner, so the test does it.
    owner->destroy();
}

}  // namespace
}  // namespace nova
