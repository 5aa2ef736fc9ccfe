/*
 * Exercises NxUI9SliceSprite as a widget built through create, painting a 12 x 12 source cut at 4
 * and 7 into a graphic stored under a key of source, slices, size, tile and a flag. A painting
 * sprite also records its paint id and counts itself in the shared cacheCounter; a sprite whose
 * image came from the graphics cache records an empty id and counts nothing. The fixture clears
 * the section cache, the counter and the cache switch before and after every test, so no test sees
 * another's counts. It registers the panel image in its constructor, so every test can load it by
 * asset id.
 */
#include "uikit/core/NxUI9SliceSprite.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/core/U.hpp"

namespace nova {
namespace {

/// 12 x 12, cut at 4 and 7: every section its own colour.
uint32_t sectionColour(int32_t col, int32_t row) {
    // The red channel holds row * 3 + col + 1, so (2, 2) gives 9 << 16, that is 0xFF090000. Full
    // alpha lets pixels be compared exactly.
    return 0xFF000000u | static_cast<uint32_t>((row * 3 + col + 1) << 16);
}

// Source x or y to its band: 0..3 gives 0, 4..6 gives 1 and 7..11 gives 2, matching slice lines at
// 4 and 7.
int32_t band(int32_t v) {
    return v < 4 ? 0 : v < 7 ? 1 : 2;
}

// A nonzero `middle` recolours only the 3 x 3 centre section, pixels 4..6 both ways; 0 keeps all
// nine section colours, because 0 also tests false.
std::shared_ptr<aster::BitmapData> nineColours(uint32_t middle = 0) {
    auto bitmap = std::make_shared<aster::BitmapData>(12, 12, true, 0);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            const bool inMiddle = band(x) == 1 && band(y) == 1;
            bitmap->setPixel32(x, y, inMiddle && middle ? middle : sectionColour(band(x), band(y)));
        }
    }
    return bitmap;
}

class NxUI9SliceSpriteTest : public test::UIFixture {
protected:
    // Resetting before adding the image keeps sections cut by an earlier test from serving this
    // one.
    NxUI9SliceSpriteTest() {
        resetStatics();
        addImage("assets/gfx/panel.png", *nineColours());
    }
    ~NxUI9SliceSpriteTest() override {
        // Each sprite is destroyed before resetStatics, so it gives up its count while the counter
        // still exists.
        for (const auto& object : owned) object->destroy();
        owned.clear();
        resetStatics();
    }
    static void resetStatics() {
        NxUI9SliceSprite::useSectionCache = true;
        NxUI9SliceSprite::sectionCache.reset();
        NxUI9SliceSprite::cacheCounter.reset();
    }
    // Only the size of the rectangle varies; the slices are always {4, 4, 7, 7} and the source
    // defaults to the registered panel image.
    std::shared_ptr<NxUI9SliceSprite> panel(
        double w, double h, std::optional<NxGraphicSource> source = std::string("assets/gfx/panel.png")) {
        return own(NxUI9SliceSprite::create(0, 0, std::move(source), aster::Rectangle(0, 0, w, h),
                                            std::vector<int32_t>{4, 4, 7, 7}));
    }
    // -1 covers both a missing counter and a missing entry, which keeps "released" apart from a
    // count of 0.
    static int32_t uses(const std::string& id) {
        if (!NxUI9SliceSprite::cacheCounter) return -1;
        const auto found = NxUI9SliceSprite::cacheCounter->find(id);
        return found == NxUI9SliceSprite::cacheCounter->end() ? -1 : found->second.useCount;
    }
};

// Corners keep 4 and 5 pixels, so at 30 x 20 the stretched middle covers x 4..24 and y 4..14, and
// (15, 10) falls inside it.
TEST_F(NxUI9SliceSpriteTest, PaintsItsSizeAndStoresItUnderAKeyNamingEverySetting) {
    const auto sprite = panel(30, 20);
    EXPECT_EQ(sprite->get_width(), 30);
    EXPECT_EQ(sprite->get_height(), 20);
    ASSERT_TRUE(sprite->graphic);
    EXPECT_EQ(sprite->graphic->key, std::optional<std::string>("assets/gfx/panel.png_4,4,7,7_30x20_0_false"));
    const auto& pixels = *sprite->graphic->bitmap;
    EXPECT_EQ(pixels.getPixel32(0, 0), sectionColour(0, 0));
    EXPECT_EQ(pixels.getPixel32(15, 10), sectionColour(1, 1));
    EXPECT_EQ(pixels.getPixel32(29, 19), sectionColour(2, 2));
    EXPECT_EQ(sprite->paintScale9_id, "assets/gfx/panel.png_4,4,7,7_(x: 0 | y: 0 | w: 30 | h: 20)");
    EXPECT_EQ(uses(sprite->paintScale9_id), 1);
}

// With no source, create falls back to the chrome asset and the default slice lines.
TEST_F(NxUI9SliceSpriteTest, WithoutASourcePaintsTheToolkitsChrome) {
    const auto sprite = own(NxUI9SliceSprite::create(0, 0, std::nullopt, aster::Rectangle(0, 0, 40, 30)));
    EXPECT_EQ(sprite->_asset_id, "nova/nova-ui/img/chrome.png");
    // No slice lines: the default grid, sized for the 12 x 12 chrome.
    EXPECT_EQ(sprite->_slice9, (std::vector<int32_t>{4, 4, 7, 7}));
    const auto chrome = U::getBmp(std::string("nova/nova-ui/img/chrome.png"));
    ASSERT_TRUE(chrome);
    const auto& pixels = *sprite->graphic->bitmap;
    // The corners as they are, the middle the chrome's fill.
    EXPECT_EQ(pixels.getPixel32(0, 0), chrome->getPixel32(0, 0));
    EXPECT_EQ(pixels.getPixel32(39, 29), chrome->getPixel32(11, 11));
    EXPECT_EQ(pixels.getPixel32(20, 15), chrome->getPixel32(5, 5));
    // The middle must be fully opaque; the check looks only at the alpha byte.
    EXPECT_EQ(pixels.getPixel32(20, 15) >> 24, 0xFFu);
}

// Sizes under one pixel are raised to 1 on both axes, whether zero, negative (-5) or fractional
// (0.5).
TEST_F(NxUI9SliceSpriteTest, SizesBelowOnePixelPaintOnePixel) {
    const auto sprite = panel(0, 0);
    EXPECT_EQ(sprite->get_width(), 1);
    EXPECT_EQ(sprite->get_height(), 1);
    EXPECT_EQ(sprite->graphic->bitmap->width(), 1);
    sprite->resize(-5, 0.5);
    EXPECT_EQ(sprite->graphic->bitmap->height(), 1);
}

// A size whose image is already in the graphics cache is loaded from there. The sprite gets the
// same graphic object, cuts no sections and leaves the count at 1.
TEST_F(NxUI9SliceSpriteTest, ASizeAlreadyPaintedIsLoadedWithoutPaintingOrCounting) {
    const auto first = panel(30, 20);
    const auto id = first->paintScale9_id;
    const int32_t cuts = NxUI9SliceSprite::bitmapsCreated;
    const auto image = first->graphic;

    first->resize(30, 20);
    EXPECT_EQ(first->graphic, image);
    EXPECT_EQ(uses(id), 1);

    const auto second = panel(30, 20);
    EXPECT_EQ(second->graphic, image);
    EXPECT_EQ(second->paintScale9_id, "");
    EXPECT_EQ(uses(id), 1);
    EXPECT_EQ(NxUI9SliceSprite::bitmapsCreated, cuts);

    // The one that did not paint gives nothing up; the one that did lets the sections go.
    second->destroy();
    EXPECT_EQ(uses(id), 1);
    first->destroy();
    EXPECT_EQ(uses(id), -1);
    EXPECT_TRUE(NxUI9SliceSprite::sectionCache->empty());
    // A second destroy, with the entry already gone, must leave the counter and the cache as they
    // are.
    first->destroy();
}

// Painting at 50 x 40 counts `other` under the new id. Its old id was never counted for it, so
// nothing is taken from `sprite`'s count.
TEST_F(NxUI9SliceSpriteTest, ANewSizeMovesTheCountToTheNewPaintId) {
    const auto sprite = panel(30, 20);
    const auto oldId = sprite->paintScale9_id;
    const auto other = panel(30, 20);
    other->resize(50, 40);
    EXPECT_EQ(uses(other->paintScale9_id), 1);
    // The old id was never counted for `other`: giving it up again purges nothing it shares.
    EXPECT_EQ(uses(oldId), 1);
    sprite->resize(50, 40);
    EXPECT_EQ(uses(other->paintScale9_id), 1);  // served from the graphics cache
    // A sprite that loads its new size from the graphics cache leaves the count of its old id
    // unchanged.
    EXPECT_EQ(uses(oldId), 1);
}

// Ratio 2 on axis 1 keeps the width: 100 / 2 = 50 high. On axis 0 it keeps the height: 100 * 2 =
// 200 wide. Ratio -1 leaves 100 x 100.
TEST_F(NxUI9SliceSpriteTest, KeepsItsRatioAndItsResizePoint) {
    struct Case {
        double ratio;
        int32_t axis;
        double width;
        double height;
    };
    for (const Case c : {Case{2, 1, 100, 50}, Case{2, 0, 200, 100}, Case{-1, 1, 100, 100}}) {
        const auto sprite = own(NxUI9SliceSprite::create(0, 0, std::string("assets/gfx/panel.png"),
                                                         aster::Rectangle(0, 0, 100, 100), std::nullopt, 0,
                                                         false, "", c.ratio, nullptr, c.axis));
        EXPECT_EQ(sprite->get_width(), c.width) << c.ratio << "/" << c.axis;
        EXPECT_EQ(sprite->get_height(), c.height) << c.ratio << "/" << c.axis;
        EXPECT_EQ(sprite->graphic->bitmap->width(), c.width);
    }
    // The resize point (1, 0.5) holds the right edge and the vertical centre. Created at (100,
    // 100) with size 10 x 10, it moves to x = 100 - 10 * 1 = 90 and y = 100 - 10 * 0.5 = 95. At 30
    // x 20 it moves to 70 and 90.
    const auto anchored = own(NxUI9SliceSprite::create(100, 100, std::string("assets/gfx/panel.png"),
                                                       aster::Rectangle(0, 0, 10, 10), std::nullopt, 0, false,
                                                       "", -1, NxPoint::get(1, 0.5)));
    // The first painting already grows it from nothing around the point.
    EXPECT_EQ(anchored->x, 90);
    EXPECT_EQ(anchored->y, 95);
    anchored->resize(30, 20);
    EXPECT_EQ(anchored->x, 70);
    EXPECT_EQ(anchored->y, 90);
}

TEST_F(NxUI9SliceSpriteTest, SizeOnlySetsTheSizeWithoutPainting) {
    const int32_t cuts = NxUI9SliceSprite::bitmapsCreated;
    // The final true asks for size only. The ratio 2 on axis 1 still turns width 60 into height
    // 30, but nothing is cut and no counter is created.
    const auto sprite = own(NxUI9SliceSprite::create(0, 0, std::string("assets/gfx/panel.png"),
                                                     aster::Rectangle(0, 0, 60, 10), std::nullopt, 0, false,
                                                     "", 2, nullptr, 1, true));
    EXPECT_EQ(sprite->get_width(), 60);
    EXPECT_EQ(sprite->get_height(), 30);
    EXPECT_EQ(sprite->paintScale9_id, "");
    EXPECT_EQ(NxUI9SliceSprite::bitmapsCreated, cuts);
    EXPECT_FALSE(NxUI9SliceSprite::cacheCounter.has_value());
}

// Two bitmaps passed without an id get different asset ids, so the graphics cache cannot serve one
// sprite the other's picture.
TEST_F(NxUI9SliceSpriteTest, BitmapsWithoutAnIdShowTheirOwnPictures) {
    const auto red = panel(30, 20, nineColours(0xFFFF0000u));
    const auto green = panel(30, 20, nineColours(0xFF00FF00u));
    EXPECT_NE(red->_asset_id, green->_asset_id);
    EXPECT_NE(red->graphic, green->graphic);
    EXPECT_EQ(red->graphic->bitmap->getPixel32(15, 10), 0xFFFF0000u);
    EXPECT_EQ(green->graphic->bitmap->getPixel32(15, 10), 0xFF00FF00u);

    // A bitmap given with an id is known by it; a graphic by its key.
    const auto named = own(NxUI9SliceSprite::create(0, 0, nineColours(), aster::Rectangle(0, 0, 12, 12),
                                                    std::nullopt, 0, false, "mine"));
    EXPECT_EQ(named->_asset_id, "mine");
    // A graphic passed as the source lends its key as the asset id and its own bitmap as the raw
    // pixels; the test checks that the bitmap pointer is the same.
    const auto graphic = NxG::bitmap->add(nineColours(0xFF0000FFu), false, std::string("blue panel"));
    const auto fromGraphic = panel(30, 20, graphic);
    EXPECT_EQ(fromGraphic->_asset_id, "blue panel");
    EXPECT_EQ(fromGraphic->_raw_pixels, graphic->bitmap);
    EXPECT_EQ(fromGraphic->graphic->bitmap->getPixel32(15, 10), 0xFF0000FFu);
}

// The paint id names no tiling, so a tile change keeps the id and the count at 1. The graphic key
// does change: TILE_BOTH appears as 17, that is 0x11.
TEST_F(NxUI9SliceSpriteTest, RepaintsWhenItsImageIsGoneUnderAnUnchangedPaintId) {
    const auto sprite = panel(30, 20);
    const auto id = sprite->paintScale9_id;

    // Only the tiling changed: same paint id, no image under the new key.
    sprite->_tile = NxUI9SliceSprite::TILE_BOTH;
    sprite->resize(30, 20);
    EXPECT_EQ(sprite->graphic->key,
              std::optional<std::string>("assets/gfx/panel.png_4,4,7,7_30x20_17_false"));
    EXPECT_EQ(sprite->graphic->bitmap->getPixel32(15, 10), sectionColour(1, 1));
    EXPECT_EQ(sprite->graphic->bitmap->getPixel32(29, 19), sectionColour(2, 2));
    EXPECT_EQ(sprite->paintScale9_id, id);
    EXPECT_EQ(uses(id), 1);

    // The graphics cache was cleared.
    NxG::bitmap->reset();
    sprite->resize(30, 20);
    EXPECT_EQ(sprite->graphic->bitmap->getPixel32(15, 10), sectionColour(1, 1));
    EXPECT_EQ(uses(id), 1);
}

// Only the low 24 bits of the tint are compared with the sprite's colour.
TEST_F(NxUI9SliceSpriteTest, TheTintGoesToTheSprite) {
    const auto sprite = own(NxUI9SliceSprite::create(0, 0, std::string("assets/gfx/panel.png"),
                                                     aster::Rectangle(0, 0, 20, 20), std::nullopt, 0, false,
                                                     "", -1, nullptr, 1, false, 0xFF336699));
    EXPECT_EQ(sprite->color.value & 0xFFFFFFu, 0x336699u);
}

}  // namespace
}  // namespace nova
