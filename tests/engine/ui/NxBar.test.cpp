/*
 * Exercises the progress bar across both render paths. It covers value clamping, floored percent
 * and division snapping, the filled rectangle for each fill direction, end callbacks and
 * kill-on-empty, and range validation. It also checks the cached solid, bordered, gradient and
 * image backgrounds, tile-mode drawing as an empty quad under a clipped front quad, and blit-mode
 * composition into the bar's own pixels. The remaining cases cover following a parent's property,
 * access by property name and cleanup on destroy. Tests switch render mode through NxG's static
 * flags and inspect internals such as the filled rectangle and the front frame directly.
 */
#include "engine/ui/NxBar.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxDrawQuadsItem.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

using namespace nova;
using nova::test::rectIs;

namespace {

using Values = std::vector<double>;

class NxBarTest : public nova::test::GraphicsFixture {
protected:
    // Switches the global renderer to blitting, which makes a bar compose its images into its own
    // pixels instead of keeping a separate front frame.
    static void useBlitting() {
        NxG::renderTile = false;
        NxG::renderBlit = true;
    }
    // Returns the graphic the bitmap cache holds under key, or null when there is none, so tests
    // can compare pointers to prove sharing.
    static std::shared_ptr<NxGraphic> cachedUnder(const std::string& key) {
        const auto found = NxG::bitmap->_cache.find(key);
        return found == NxG::bitmap->_cache.end() ? nullptr : found->second;
    }
    // The filled image is reached through the owner of the front frames; a bar without front
    // frames, as in blit mode, yields null.
    static std::shared_ptr<NxGraphic> frontGraphic(const NxBar& bar) {
        return bar.frontFrames ? bar.frontFrames->parent.lock() : nullptr;
    }
};

TEST_F(NxBarTest, ANewBarIsAnEmptyGreenHundredByTenBar) {
    const auto bar = NxBar::create();
    EXPECT_EQ(bar->min, 0);
    EXPECT_EQ(bar->max, 100);
    // pct is range / 100 and pxPerPercent is barWidth / 100, both 1 for a 0..100 range on a
    // 100-pixel bar.
    EXPECT_EQ(bar->range, 100);
    EXPECT_EQ(bar->pct, 1);
    EXPECT_EQ(bar->pxPerPercent, 1);
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(bar->get_percent(), 0);
    EXPECT_EQ(bar->barWidth, 100);
    EXPECT_EQ(bar->barHeight, 10);
    EXPECT_EQ(bar->width, 100);
    EXPECT_EQ(bar->height, 10);
    EXPECT_EQ(bar->fillDirection, NxBarFillDirection::LEFT_TO_RIGHT);
    EXPECT_EQ(toString(bar->fillDirection), "NxBarFillDirection.LEFT_TO_RIGHT");
    // Cache keys spell out size and colour, so a bar of equal size and colours finds the same
    // graphic.
    EXPECT_EQ(bar->graphic, cachedUnder("empty: 100x10:0xFF005100"));
    EXPECT_EQ(frontGraphic(*bar), cachedUnder("filled: 100x10:0xFF00F400"));
    EXPECT_EQ(bar->graphic->bitmap->getPixel32(50, 5), 0xFF005100u);
    EXPECT_EQ(frontGraphic(*bar)->bitmap->getPixel32(50, 5), 0xFF00F400u);
    bar->set_value(12.5);
    const auto text = bar->toString();
    // The summary is checked by substring, so field order and separators are free to vary.
    for (const char* part : {"min: 0", "max: 100", "range: 100", "%: 1", "px/%: 1", "value: 12.5"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    bar->destroy();
}

// One fill direction with the filled rectangle and draw point expected at value 25.
struct FillCase {
    NxBarFillDirection direction;
    Values rect;   // x, y, width, height
    Values point;  // x, y
};

// A 100 x 40 bar at value 25 of 0..100: a quarter of 100 pixels across, or of 40 down.
TEST_F(NxBarTest, TheFilledRectanglePerDirection) {
    // Centred cases floor their halves. Inside-out horizontally places 25 pixels at (100 − 25) / 2
    // = 37.5, kept as 37, and vertically places 10 at (40 − 10) / 2 = 15. Outside-in keeps a
    // rectangle of 100 − 25 = 75 with its point at 25 / 2 = 12.5 → 12, or 30 high with its point
    // at 10 / 2 = 5.
    const FillCase cases[] = {
        {NxBarFillDirection::LEFT_TO_RIGHT, {0, 0, 25, 40}, {0, 0}},
        {NxBarFillDirection::RIGHT_TO_LEFT, {75, 0, 25, 40}, {75, 0}},
        {NxBarFillDirection::TOP_TO_BOTTOM, {0, 0, 100, 10}, {0, 0}},
        {NxBarFillDirection::BOTTOM_TO_TOP, {0, 30, 100, 10}, {0, 30}},
        {NxBarFillDirection::HORIZONTAL_INSIDE_OUT, {37, 0, 25, 40}, {37, 0}},
        {NxBarFillDirection::HORIZONTAL_OUTSIDE_IN, {0, 0, 75, 40}, {12, 0}},
        {NxBarFillDirection::VERTICAL_INSIDE_OUT, {0, 15, 100, 10}, {0, 15}},
        {NxBarFillDirection::VERTICAL_OUTSIDE_IN, {0, 0, 100, 30}, {0, 5}},
    };
    // Every case runs in tile mode and again in blit mode, and the rectangle and point must match
    // in both.
    for (const bool blit : {false, true}) {
        NxG::renderTile = !blit;
        NxG::renderBlit = blit;
        for (const auto& c : cases) {
            SCOPED_TRACE(toString(c.direction) + (blit ? " blitting" : " tiles"));
            const auto bar = NxBar::create(0, 0, c.direction, 100, 40);
            bar->set_value(25);
            const auto& r = bar->_filledBarRect;
            EXPECT_EQ((Values{r.x, r.y, r.width, r.height}), c.rect);
            EXPECT_EQ((Values{bar->_filledBarPoint.x, bar->_filledBarPoint.y}), c.point);
            // Only tile mode keeps a pooled rectangle and a front frame; both must carry the same
            // bounds as the filled rectangle.
            if (!blit) {
                EXPECT_TRUE(rectIs(bar->_filledNxRect, c.rect[0], c.rect[1], c.rect[2], c.rect[3]));
                ASSERT_TRUE(bar->_frontFrame);
                EXPECT_TRUE(rectIs(bar->_frontFrame->frame, c.rect[0], c.rect[1], c.rect[2], c.rect[3]))
                    << "the front frame is clipped to the filled rectangle";
            }
            bar->destroy();
        }
    }
}

TEST_F(NxBarTest, AnEmptyBarLeavesTheRectangleWhereItWas) {
    const auto bar = NxBar::create(0, 0, NxBarFillDirection::RIGHT_TO_LEFT);
    // A right-to-left bar places its fill at the right edge, but at zero width x is left at 0.
    bar->set_value(0);
    EXPECT_EQ(bar->_filledBarRect.width, 0);
    EXPECT_EQ(bar->_filledBarRect.x, 0) << "the direction's placement applies only above 0 percent";
    bar->destroy();
}

TEST_F(NxBarTest, TheFilledLengthSnapsToWholeDivisions) {
    struct Case {
        int32_t divisions;
        double value;
        double filled;
    };
    // Snapping floors to whole divisions. With 4 divisions, value 30 is 1.2 divisions, floored to
    // 1, or 25 pixels. With 3 divisions, 50 is 1.5 → 1 → 33.3, shown as 33. A value of 24.9 falls
    // below the first division and fills nothing.
    const Case cases[] = {
        {4, 30, 25}, {4, 49, 25}, {4, 50, 50}, {4, 100, 100}, {4, 24.9, 0},
        {3, 50, 33}, {100, 33.9, 33}, {100, 0.5, 0},
    };
    const auto bar = NxBar::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.divisions) + " divisions, value " + std::to_string(c.value));
        // Divisions change on one bar between cases, and set_value applies the new count at once.
        bar->numDivisions = c.divisions;
        bar->set_value(c.value);
        EXPECT_EQ(bar->_filledBarRect.width, c.filled);
    }
    bar->destroy();
}

TEST_F(NxBarTest, PercentIsFloored) {
    const auto bar = NxBar::create(0, 0, NxBarFillDirection::LEFT_TO_RIGHT, 100, 10, nullptr, "", 50, 150);
    // Percent is (value − min) / range × 100, floored: (83.9 − 50) / 100 × 100 = 33.9 → 33.
    bar->set_value(83.9);
    EXPECT_EQ(bar->get_percent(), 33);
    // Values outside min..max are clamped, so 1000 becomes 150 and percent reaches 100.
    bar->set_value(1000);
    EXPECT_EQ(bar->value, 150);
    EXPECT_EQ(bar->get_percent(), 100);
    EXPECT_EQ(bar->set_value(-7), -7) << "the argument is returned as passed";
    EXPECT_EQ(bar->value, 50);
    bar->destroy();
}

TEST_F(NxBarTest, CallbacksRunOnEveryAssignmentThatLandsOnAnEnd) {
    const auto bar = NxBar::create();
    std::vector<std::string> calls;
    bar->emptyCallback = [&] { calls.push_back("empty"); };
    bar->filledCallback = [&] { calls.push_back("filled"); };
    // The filled callback fires on every assignment that ends at max, including a 250 clamped to
    // 100. The empty callback fires on -1 clamped to min, and 50 fires neither.
    bar->set_value(100);
    bar->set_value(250);
    bar->set_value(50);
    bar->set_value(-1);
    EXPECT_EQ(calls, (std::vector<std::string>{"filled", "filled", "empty"}));

    calls.clear();
    bar->set_value(50);
    // Narrowing the range re-clamps the current 50 to 10, which fires filled. pct becomes 10 / 100
    // = 0.1, while pxPerPercent stays 100 / 100 = 1.
    bar->setRange(0, 10);
    EXPECT_EQ(bar->value, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"filled"}));
    EXPECT_EQ(bar->pxPerPercent, 1);
    EXPECT_EQ(bar->pct, 0.1);
    bar->destroy();
}

TEST_F(NxBarTest, KillOnEmptyKillsAfterTheEmptyCallback) {
    const auto bar = NxBar::create();
    bar->set_value(40);
    bool aliveInCallback = false;
    // The callback is installed after the bar is already at 40, so only later assignments can
    // trigger it; it records whether the bar was still alive when called.
    bar->emptyCallback = [&] { aliveInCallback = bar->alive && bar->exists; };
    bar->set_value(40);
    EXPECT_TRUE(bar->exists) << "no kill above the minimum";
    bar->killOnEmpty = true;
    // With killOnEmpty set, reaching min runs the empty callback first and only then kills the
    // bar.
    bar->set_value(0);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(bar->alive);
    EXPECT_FALSE(bar->exists);
    bar->destroy();
}

TEST_F(NxBarTest, AnEmptyOrInvertedRangeIsRefusedAndChangesNothing) {
    const auto bar = NxBar::create();
    bar->set_value(30);
    // Equal and inverted bounds are both refused, and after each refusal min, max, range and value
    // must be exactly as before.
    for (const auto& [lo, hi] : {std::pair{5.0, 5.0}, std::pair{6.0, 5.0}}) {
        try {
            bar->setRange(lo, hi);
            ADD_FAILURE() << "no error for " << lo << ".." << hi;
        } catch (const NxError& error) {
            EXPECT_STREQ(error.what(), "NxBar: max cannot be less than or equal to min");
        }
        EXPECT_EQ(bar->min, 0);
        EXPECT_EQ(bar->max, 100);
        EXPECT_EQ(bar->range, 100);
        EXPECT_EQ(bar->value, 30);
    }
    // The constructor refuses equal min and max the same way.
    EXPECT_THROW(NxBar::create(0, 0, NxBarFillDirection::LEFT_TO_RIGHT, 100, 10, nullptr, "", 3, 3), NxError);
    bar->destroy();
}

TEST_F(NxBarTest, SolidAndGradientImagesAreSharedUnderDescriptiveKeys) {
    // Two bordered bars of equal size and colours, differing only in position and direction, show
    // that the cache is keyed on look alone.
    const auto a = NxBar::create(0, 0, NxBarFillDirection::LEFT_TO_RIGHT, 60, 8, nullptr, "", 0, 100, true);
    const auto b = NxBar::create(5, 5, NxBarFillDirection::RIGHT_TO_LEFT, 60, 8, nullptr, "", 0, 100, true);
    const auto emptyKey = "empty: 60x8:0xFF005100,border: 0xFFFFFFFF";
    const auto filledKey = "filled: 60x8:0xFF00F400,border: 0xFFFFFFFF";
    ASSERT_TRUE(cachedUnder(emptyKey));
    EXPECT_EQ(a->graphic, cachedUnder(emptyKey));
    EXPECT_EQ(b->graphic, a->graphic) << "one cached graphic per image for equal bars";
    EXPECT_EQ(frontGraphic(*a), cachedUnder(filledKey));
    EXPECT_EQ(frontGraphic(*b), frontGraphic(*a));
    const auto& border = a->graphic->bitmap;
    // Corners hold the border colour and (1, 1) already holds the fill, so the border is one pixel
    // wide.
    EXPECT_EQ(border->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(border->getPixel32(59, 7), 0xFFFFFFFFu);
    EXPECT_EQ(border->getPixel32(1, 1), 0xFF005100u);

    // Gradient keys record size, each colour, chunk size and rotation, and replace the solid
    // images for this bar.
    a->createGradientBar({0xFF000000, 0xFFFF0000}, {0xFF00FF00, 0xFF0000FF}, 2, 90);
    const std::string emptyGradient = "Gradient:60x8,colors:[0xFF000000,0xFFFF0000,],chunkSize: 2,rotation: 90";
    const std::string fillGradient = "Gradient:60x8,colors:[0xFF00FF00,0xFF0000FF,],chunkSize: 2,rotation: 90";
    EXPECT_EQ(a->graphic, cachedUnder(emptyGradient));
    EXPECT_EQ(frontGraphic(*a), cachedUnder(fillGradient));
    b->createGradientEmptyBar({0xFF000000, 0xFFFF0000}, 2, 90);
    EXPECT_EQ(b->graphic, a->graphic);
    // A bordered filled gradient with the empty gradient's colours is cached under the empty
    // gradient's key plus a border suffix.
    b->createGradientFilledBar({0xFF000000, 0xFFFF0000}, 2, 90, true, 0xFF123456);
    const auto bordered = cachedUnder(emptyGradient + ",border: 0xFF123456");
    ASSERT_TRUE(bordered) << "the same form of key for a filled gradient";
    EXPECT_EQ(frontGraphic(*b), bordered);
    EXPECT_EQ(bordered->bitmap->getPixel32(0, 0), 0xFF123456u);
    // The middle of the bordered gradient is not the border colour, so the border stays at the
    // edge.
    EXPECT_NE(bordered->bitmap->getPixel32(30, 4), 0xFF123456u);
    a->destroy();
    b->destroy();
}

TEST_F(NxBarTest, ImageBarsShowTheImagesAndFallBackToBackgroundColours) {
    const auto empty = bitmapOf(100, 10, 0xFF101010);
    const auto fill = bitmapOf(100, 10, 0xFF202020);
    const auto bar = NxBar::create();
    // Given bitmaps are shown as the very objects passed in.
    bar->createImageBar(empty, fill);
    EXPECT_EQ(bar->graphic->bitmap, empty);
    EXPECT_EQ(frontGraphic(*bar)->bitmap, fill);
    // With no images, the bar falls back to black empty and green filled solids of its size.
    bar->createImageBar();
    EXPECT_EQ(bar->graphic, cachedUnder("empty: 100x10:0xFF000000"));
    EXPECT_EQ(frontGraphic(*bar), cachedUnder("filled: 100x10:0xFF00FF00"));
    bar->destroy();
}

TEST_F(NxBarTest, InTileModeANewFilledImageShowsWholeUntilTheNextValue) {
    const auto bar = NxBar::create();
    bar->set_value(25);
    ASSERT_TRUE(rectIs(bar->_frontFrame->frame, 0, 0, 25, 10));
    const auto reused = bar->_frontFrame;
    // A new filled image resets the front frame to the whole 100x10 image; only the next set_value
    // clips it again.
    bar->createColoredFilledBar(0xFFFF0000);
    EXPECT_TRUE(rectIs(bar->_frontFrame->frame, 0, 0, 100, 10));
    bar->set_value(40);
    EXPECT_TRUE(rectIs(bar->_frontFrame->frame, 0, 0, 40, 10));
    EXPECT_EQ(bar->_frontFrame, reused) << "the clipped frame object is reused";
    const auto shown = bar->graphic;
    const auto given = bitmapOf(3, 3);
    // set_pixels hands its argument back but, in tile mode, leaves the displayed graphic alone.
    EXPECT_EQ(bar->set_pixels(given), given);
    EXPECT_EQ(bar->graphic, shown) << "tile mode ignores new pixels";
    bar->destroy();
}

TEST_F(NxBarTest, InTileModeTheFilledPartIsDrawnOverTheEmptyImage) {
    const auto camera = NxCamera::create(0, 0, 320, 240);
    const auto bar = NxBar::create(30, 20);
    bar->set_cameras(std::make_shared<NxCameraList>(NxCameraList{camera}));
    bar->draw();
    ASSERT_TRUE(camera->_headTiles);
    // At value 0 only the empty image is queued: one rect covering the whole image and no further
    // typed item.
    EXPECT_EQ(camera->_headTiles->rects, (Values{0, 0, 100, 10})) << "an empty bar draws the empty image only";
    EXPECT_FALSE(camera->_headTiles->nextTyped);

    camera->clearDrawStack();
    bar->set_value(25);
    bar->draw();
    ASSERT_TRUE(camera->_headOfDrawStack);
    // The first item on the draw stack is the empty image and the next is the filled image, so the
    // fill lands on top.
    const auto* back = dynamic_cast<NxDrawQuadsItem*>(camera->_headOfDrawStack.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->graphics, bar->graphic) << "the empty image first";
    const auto* front = dynamic_cast<NxDrawQuadsItem*>(back->next);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->graphics, frontGraphic(*bar));
    EXPECT_EQ(front->rects, (Values{0, 0, 25, 10}));
    // The transform is an identity scale with the bar's 30, 20 position as translation, and the
    // rect is the clipped 25-pixel part.
    EXPECT_EQ(front->transforms, (Values{1, 0, 0, 1, 30, 20}));

    camera->clearDrawStack();
    // At alpha 0 nothing is queued at all.
    bar->set_alpha(0);
    bar->draw();
    EXPECT_FALSE(camera->_headOfDrawStack);
    bar->destroy();
    camera->destroy();
}

TEST_F(NxBarTest, InBlitModeTheBarComposesBothImagesIntoItsOwnPixels) {
    useBlitting();
    const auto bar = NxBar::create(0, 0, NxBarFillDirection::RIGHT_TO_LEFT, 100, 10, nullptr, "", 0, 100, true);
    // Blit mode creates no front frames.
    EXPECT_EQ(bar->get_frontFrames(), nullptr);
    bar->set_value(25);
    const auto pixels = bar->get_pixels();
    ASSERT_TRUE(pixels);
    // Right-to-left at 25 fills x 75..99. So x 50 shows the empty colour, x 80 shows the fill, and
    // row 0 is the white border.
    EXPECT_EQ(pixels->getPixel32(50, 5), 0xFF005100u);
    EXPECT_EQ(pixels->getPixel32(80, 5), 0xFF00F400u);
    EXPECT_EQ(pixels->getPixel32(50, 0), 0xFFFFFFFFu);
    // Dropping to 10 leaves the fill only at x 90..99. x 80 reverts because the empty image is
    // drawn again before the fill.
    bar->set_value(10);
    EXPECT_EQ(pixels->getPixel32(80, 5), 0xFF005100u) << "the empty image is laid down again first";
    EXPECT_EQ(pixels->getPixel32(95, 5), 0xFF00F400u);
    EXPECT_TRUE(bar->dirty);
    EXPECT_FALSE(cachedUnder("empty: 100x10:0xFF005100,border: 0xFFFFFFFF")) << "blitting caches no bar images";
    bar->destroy();
}

TEST_F(NxBarTest, FollowsItsParentsPropertyAndPosition) {
    // The parent's x of 200 lies inside the 0..300 range and becomes the bar's value on update.
    const auto parent = NxObject::create(200, 100, 10, 10);
    parent->velocity->set(33, 0);
    const auto bar = NxBar::create(0, 0, NxBarFillDirection::LEFT_TO_RIGHT, 100, 10, parent, "x", 0, 300);
    std::vector<std::string> calls;
    bar->emptyCallback = [&] { calls.push_back("empty"); };
    bar->update(0);
    EXPECT_EQ(bar->value, 200);
    EXPECT_EQ(bar->x, 0) << "a fixed bar stays where it is";

    // Following adds positionOffset to the parent's position: 120 + 5 = 125 and 100 − 3 = 97.
    bar->fixedPosition = false;
    bar->positionOffset = NxPoint::get(5, -3);
    parent->set_x(120);
    bar->update(0);
    EXPECT_EQ(bar->value, 120);
    EXPECT_EQ(bar->x, 125);
    EXPECT_EQ(bar->y, 97);

    // A name the parent has no value for reads as 0, which is min, so the empty callback fires on
    // each update.
    bar->parentVariable = "nothing";
    bar->update(0);
    EXPECT_EQ(bar->value, 0) << "a property without a value reads as 0";
    bar->update(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"empty", "empty"})) << "an absent property is read again every update";

    // Kept so the pooled point can be checked after destroy releases it.
    const auto offset = bar->positionOffset;
    bar->destroy();
    EXPECT_TRUE(offset->_inPool);
    EXPECT_TRUE(bar->parent.expired());
    parent->destroy();
}

TEST_F(NxBarTest, TheValueCanBeTweenedByName) {
    const auto bar = NxBar::create();
    // value is writable by name and percent is readable, but writing percent is refused.
    EXPECT_TRUE(bar->setProperty("value", 60));
    EXPECT_EQ(bar->value, 60);
    EXPECT_EQ(bar->getProperty("percent").toFloat(), 60);
    EXPECT_FALSE(bar->setProperty("percent", 10));
    bar->destroy();
}

TEST_F(NxBarTest, DestroyReturnsPooledPartsAndLetsGo) {
    const auto bar = NxBar::create();
    bar->set_value(50);
    // Kept to check that destroy returns it to its pool.
    const auto rect = bar->_filledNxRect;
    bar->emptyCallback = [] {};
    bar->destroy();
    EXPECT_TRUE(rect->_inPool);
    EXPECT_FALSE(bar->_filledNxRect);
    EXPECT_FALSE(bar->_frontFrame);
    EXPECT_FALSE(bar->emptyCallback);
}

}  // namespace
