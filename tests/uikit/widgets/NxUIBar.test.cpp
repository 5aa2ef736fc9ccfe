/*
 * Tests which images NxUIBar builds for each BarStyle by looking up their keys in the NxG::bitmap
 * cache. A key such as "empty: 100x10:0xFF000000" gives the kind, size and colours of the image,
 * so one string comparison checks the whole build. The empty image is the bar's graphic, and the
 * filled image is the parent graphic of its front frames. Other tests cover an image-filled bar,
 * resize keeping range and value, a bar without a style, blit-mode pixels, and params stored as
 * given.
 */
#include "uikit/widgets/NxUIBar.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/uikit/core/UIFixture.hpp"

namespace nova {
namespace {

class NxUIBarTest : public test::UIFixture {
protected:
    // A linear search of the cache by pointer identity; a graphic that is not found gives "(not
    // cached)", so the failure shows up as a readable mismatch.
    static std::string keyOf(const std::shared_ptr<NxGraphic>& graphic) {
        for (const auto& [key, held] : NxG::bitmap->_cache) {
            if (held == graphic) return key;
        }
        return "(not cached)";
    }
    static std::string emptyKey(const NxBar& bar) { return keyOf(bar.graphic); }
    static std::string filledKey(const NxBar& bar) {
        // With no front frames, or an expired parent, a null pointer is searched for instead.
        return keyOf(bar.frontFrames ? bar.frontFrames->parent.lock() : nullptr);
    }
    // Every bar is built at (0, 0), fills left to right, is 100x10 by default, and goes through
    // the fixture's own().
    std::shared_ptr<NxUIBar> bar(int32_t w = 100, int32_t h = 10) {
        return own(NxUIBar::create(0, 0, NxBarFillDirection::LEFT_TO_RIGHT, w, h));
    }
};

TEST_F(NxUIBarTest, TheStyleDecidesThePlainGradientOrImageBar) {
    struct Case {
        const char* what;
        BarStyle style;
        std::string empty;
        std::string filled;
    };
    // These styles set filledImgSrc to an empty string instead of leaving it unset, unlike
    // plainWithoutImageField below.
    BarStyle plain;
    plain.filledColor = 0xFF00FF00;
    plain.filledImgSrc = "";
    BarStyle bordered = plain;
    bordered.borderColor = 0xFF123456;
    BarStyle gradient;
    gradient.filledColors = std::vector<NxColor>{0xFF0000FF, 0xFF00FFFF};
    gradient.filledImgSrc = "";
    BarStyle tuned = gradient;
    tuned.emptyColors = std::vector<NxColor>{0xFF111111, 0xFF222222};
    tuned.chunkSize = 2;
    tuned.gradRotation = 90;
    tuned.emptyColor = 0xFF333333;
    // reset() leaves the field with no value; that row expects the plain colour bars again but
    // without the border that bordered carried.
    BarStyle plainWithoutImageField = bordered;
    plainWithoutImageField.filledImgSrc.reset();
    // Solid keys read "size:colour", with ",border: colour" added when a border is set. Gradient
    // keys list the colours, chunk size and rotation; left unset these are 1 and 180, and the
    // empty part gets a single black colour. An empty BarStyle gives red over black.
    const Case cases[] = {
        {"plain over black", plain, "empty: 100x10:0xFF000000", "filled: 100x10:0xFF00FF00"},
        {"plain with a border", bordered, "empty: 100x10:0xFF000000,border: 0xFF123456",
         "filled: 100x10:0xFF00FF00,border: 0xFF123456"},
        {"gradient over a black gradient", gradient, "Gradient:100x10,colors:[0xFF000000,],chunkSize: 1,rotation: 180",
         "Gradient:100x10,colors:[0xFF0000FF,0xFF00FFFF,],chunkSize: 1,rotation: 180"},
        {"gradient with its own settings", tuned,
         "Gradient:100x10,colors:[0xFF111111,0xFF222222,],chunkSize: 2,rotation: 90",
         "Gradient:100x10,colors:[0xFF0000FF,0xFF00FFFF,],chunkSize: 2,rotation: 90"},
        {"without the image field the image step rebuilds from the colours, unbordered", plainWithoutImageField,
         "empty: 100x10:0xFF000000", "filled: 100x10:0xFF00FF00"},
        {"an empty style: black and red", BarStyle{}, "empty: 100x10:0xFF000000", "filled: 100x10:0xFFFF0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto b = bar();
        b->set_style(c.style);
        EXPECT_EQ(emptyKey(*b), c.empty);
        EXPECT_EQ(filledKey(*b), c.filled);
    }
}

// The filled image is the asset added at that path, so pixel (5, 5) has its colour. The empty
// part, whose image source is an empty string, is drawn as a solid bar in emptyColor.
TEST_F(NxUIBarTest, AnImageBarShowsItsImageAndTheEmptyColourWhereItHasNone) {
    addImage("img/fill.png", aster::BitmapData(100, 10, true, 0xFF445566));
    BarStyle style;
    style.filledImgSrc = "img/fill.png";
    style.emptyImgSrc = "";
    style.emptyColor = 0xFF010203;
    const auto b = bar();
    b->set_style(style);
    EXPECT_EQ(emptyKey(*b), "empty: 100x10:0xFF010203");
    const auto front = b->frontFrames->parent.lock();
    ASSERT_TRUE(front && front->bitmap);
    EXPECT_EQ(front->bitmap->getPixel32(5, 5), 0xFF445566u);
}

// Value 30 in the range 0..60 is half full. resize(200.7, 20.2) truncates to 200x20 and rebuilds
// both images at that size, and the filled rect is 30/60 * 200 = 100 wide.
TEST_F(NxUIBarTest, ResizeRebuildsAtTheNewSizeAndKeepsValueAndRange) {
    BarStyle style;
    style.filledColor = 0xFF00FF00;
    style.filledImgSrc = "";
    const auto b = bar();
    b->setRange(0, 60);
    b->set_value(30);
    b->set_style(style);
    EXPECT_EQ(emptyKey(*b), "empty: 100x10:0xFF000000");
    b->resize(200.7, 20.2);
    EXPECT_EQ(b->barWidth, 200);
    EXPECT_EQ(b->barHeight, 20);
    EXPECT_EQ(emptyKey(*b), "empty: 200x20:0xFF000000");
    EXPECT_EQ(filledKey(*b), "filled: 200x20:0xFF00FF00");
    EXPECT_EQ(b->min, 0);
    EXPECT_EQ(b->max, 60);
    EXPECT_EQ(b->value, 30);
    EXPECT_EQ(b->_filledBarRect.width, 100) << "half of the new width is filled";
    EXPECT_EQ(b->_filledBarRect.height, 20);
}

TEST_F(NxUIBarTest, ABarWithoutAStyleStillTakesTheSizeAndKeepsItsRange) {
    const auto b = bar();
    b->setRange(10, 20);
    b->set_value(15);
    EXPECT_FALSE(b->style);
    b->resize(50, 5);
    EXPECT_EQ(b->width, 50);
    EXPECT_EQ(b->barWidth, 50);
    EXPECT_EQ(b->barHeight, 5);
    EXPECT_EQ(b->min, 10);
    EXPECT_EQ(b->max, 20);
    EXPECT_EQ(b->value, 15);
    EXPECT_EQ(b->_filledBarRect.width, 25);
}

// In blit mode the bar owns pixels of the new 40x4 size, and value 50 leaves x = 10 green and x =
// 30 black.
TEST_F(NxUIBarTest, InBlitModeTheBarGetsItsOwnPixelsOfTheNewSize) {
    NxG::renderTile = false;
    NxG::renderBlit = true;
    BarStyle style;
    style.filledColor = 0xFF00FF00;
    style.filledImgSrc = "";
    const auto b = bar();
    b->set_style(style);
    b->set_value(50);
    b->resize(40, 4);
    const auto pixels = b->get_pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 40);
    EXPECT_EQ(pixels->height(), 4);
    EXPECT_EQ(pixels->getPixel32(10, 2), 0xFF00FF00u);
    EXPECT_EQ(pixels->getPixel32(30, 2), 0xFF000000u);
}

// A fresh bar has an empty name and no params; set_params both stores the list and returns it.
TEST_F(NxUIBarTest, NameAndParamsAreStoredAsGiven) {
    const auto b = bar();
    EXPECT_TRUE(b->name.empty());
    EXPECT_FALSE(b->params);
    const auto returned = b->set_params(UIList{UIValue(std::string("x"))});
    ASSERT_TRUE(returned && b->params);
    ASSERT_EQ(b->params->size(), 1u);
    EXPECT_EQ(std::get<std::string>(b->params->front()), "x");
    EXPECT_EQ(returned->size(), 1u);
}

}  // namespace
}  // namespace nova
