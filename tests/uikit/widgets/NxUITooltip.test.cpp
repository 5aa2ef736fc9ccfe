/*
 * Checks NxUITooltip, a box (_bkg) with a four-frame arrow animation, an outline sprite under the
 * arrow (_arrowBkg), and title and body texts. The box and outline bitmaps are looked up in
 * NxG::bitmap's cache by keys built from size and style. The fixture makes 100 × 50 tooltips and a
 * 40 × 20 target at (300, 200). show lays out the box, texts, arrow and outline around that target
 * from the anchor, and getArrowAnchor derives the arrow's own anchor. The tests trace the
 * resulting coordinates, paddings, cached bitmaps, style changes and edge cases such as empty
 * texts or a missing arrow image.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/TextField.hpp"
#include "tests/uikit/core/UIFixture.hpp"
#include "uikit/widgets/NxUITooltip.hpp"

using namespace nova;
using nova::test::UIFixture;

namespace {

// Names the arrow's current animation, or "none" if none is playing. The name shows which way the
// arrow points.
std::string playing(const NxUITooltip& tooltip) {
    const auto& current = tooltip._arrow->animation->_curAnim;
    return current ? current->name : "none";
}

class NxUITooltipTest : public UIFixture {
protected:
    std::shared_ptr<NxUITooltip> make(std::shared_ptr<Anchor> anchor = nullptr,
                                      std::shared_ptr<TooltipStyleDef> style = nullptr) {
        return own(NxUITooltip::create(100, 50, std::move(anchor), std::move(style)));
    }
    /// A 40 x 20 object at (300, 200) to explain.
    std::shared_ptr<NxSprite> target() {
        auto made = own(NxSprite::create(300, 200));
        made->makeGraphic(40, 20, 0xFF808080u);
        return made;
    }
    static std::shared_ptr<TooltipStyleDef> padded(int32_t left, int32_t right, int32_t top, int32_t bottom) {
        auto style = std::make_shared<TooltipStyleDef>();
        style->leftPadding = left;
        style->rightPadding = right;
        style->topPadding = top;
        style->bottomPadding = bottom;
        // Paddings are set before styleFix, so the returned style is what the tooltip uses.
        return NxUITooltip::styleFix(style);
    }
};

}  // namespace

TEST_F(NxUITooltipTest, ANewTooltipHasTheDefaultAnchorStyleArrowAndBox) {
    const auto tooltip = make();
    ASSERT_TRUE(tooltip->anchor);
    // By default the tooltip sits left of its target with its right edge flush, so the arrow plays
    // "right".
    EXPECT_EQ(tooltip->anchor->x->side, "left");
    EXPECT_EQ(tooltip->anchor->x->flush, "right");
    EXPECT_EQ(tooltip->anchor->y->side, "top");
    EXPECT_EQ(tooltip->anchor->y->flush, "top");
    EXPECT_EQ(tooltip->anchor->x->offset, 0);
    ASSERT_TRUE(tooltip->style);
    EXPECT_EQ(tooltip->style->borderSize, 1);
    EXPECT_EQ(tooltip->style->background, NxColor(0x00FFFFCAu));
    EXPECT_EQ(playing(*tooltip), "right");

    // Outline under the box, arrow over it, texts on top.
    ASSERT_TRUE(tooltip->_arrowBkg);
    const auto& members = *tooltip->group->members;
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[0], tooltip->_arrowBkg);
    EXPECT_EQ(members[1], tooltip->_bkg);
    EXPECT_EQ(members[2], tooltip->_arrow);
    EXPECT_EQ(members[3], tooltip->_titleText);
    EXPECT_EQ(members[4], tooltip->_bodyText);

    const auto& cache = NxG::bitmap->_cache;
    // The box key is width, height, background in hex, border size, then border colour in hex.
    const auto box = cache.find("100,50,0x00FFFFCA,1,0xFF000000");
    ASSERT_NE(box, cache.end());
    EXPECT_EQ(tooltip->_bkg->graphic, box->second);
    EXPECT_EQ(box->second->width, 100);
    EXPECT_EQ(box->second->height, 50);
    // Opaque: the background's empty alpha byte does not show.
    EXPECT_EQ(box->second->bitmap->getPixel32(0, 0), 0xFF000000u);
    // The border is 1 pixel: corners (0, 0) and (99, 49) are border, and (1, 1) and (98, 48) are
    // background.
    EXPECT_EQ(box->second->bitmap->getPixel32(1, 1), 0xFFFFFFCAu);
    EXPECT_EQ(box->second->bitmap->getPixel32(98, 48), 0xFFFFFFCAu);
    EXPECT_EQ(box->second->bitmap->getPixel32(99, 49), 0xFF000000u);

    // The arrow strip in four frames; its outline one border larger.
    EXPECT_EQ(tooltip->_arrow->numFrames, 4);
    EXPECT_EQ(tooltip->_arrow->frameWidth, 15);
    // The outline key writes colours as decimal integers, and the border 0xFF000000 appears signed
    // as −16777216.
    const auto outline = cache.find("arrowBkg:16777162,1,-16777216,right");
    ASSERT_NE(outline, cache.end());
    EXPECT_EQ(tooltip->_arrowBkg->graphic, outline->second);
    EXPECT_EQ(outline->second->width, 16);
    EXPECT_EQ(outline->second->height, 16);

    // A zero scroll factor keeps the box and texts fixed on screen rather than moving with the
    // camera.
    EXPECT_EQ(tooltip->_bkg->scrollFactor->x, 0);
    EXPECT_EQ(tooltip->_titleText->scrollFactor->y, 0);
}

TEST_F(NxUITooltipTest, BoxKeysSpellOutSizeAndStyle) {
    struct Case {
        int32_t w, h;
        uint32_t background, borderColor;
        int32_t border;
        const char* key;
    };
    const std::vector<Case> cases = {
        {100, 50, 0x00FFFFCAu, 0xFF000000u, 1, "100,50,0x00FFFFCA,1,0xFF000000"},
        {7, 3, 0xFFABCDEFu, 0x0000000Au, 0, "7,3,0xFFABCDEF,0,0x0000000A"},
        {0, 12, 0x80000000u, 0xFFFFFFFFu, 12, "0,12,0x80000000,12,0xFFFFFFFF"},
    };
    for (const auto& c : cases) {
        TooltipStyleDef style;
        style.background = NxColor(c.background);
        style.borderColor = NxColor(c.borderColor);
        style.borderSize = c.border;
        // The cases cover a zero width, a zero border and alpha bytes that are kept as given in
        // the hex.
        EXPECT_EQ(NxUITooltip::getStyleKey(c.w, c.h, style), c.key);
    }
}

TEST_F(NxUITooltipTest, ABoxWithoutBorderIsAllBackground) {
    auto style = std::make_shared<TooltipStyleDef>();
    style->borderSize = 0;
    style->background = NxColor(0x00336699u);
    const auto tooltip = make(nullptr, style);
    // With no border, no outline exists at construction, leaving four members.
    EXPECT_FALSE(tooltip->_arrowBkg) << "no outline without a border";
    EXPECT_EQ(tooltip->group->members->size(), 4u);
    const auto& bitmap = *tooltip->_bkg->graphic->bitmap;
    // The whole bitmap is background, with the alpha byte forced to FF.
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(bitmap.getPixel32(99, 49), 0xFF336699u);

    // Shown anyway: the outline is made and laid out, but never drawn.
    const auto explained = target();
    tooltip->show(*explained, "Title", "Body");
    ASSERT_TRUE(tooltip->_arrowBkg);
    // The outline made by show is not added to the tooltip.
    EXPECT_FALSE(tooltip->hasThis(tooltip->_arrowBkg));
}

TEST_F(NxUITooltipTest, TheArrowAnchorMirrorsOppositePointsAndPullsInSameSidedOnes) {
    struct Case {
        const char* what;
        Anchor anchor;
        // Expected arrow anchor, or none for "the anchor itself".
        bool itself;
        const char* xSide;
        const char* xFlush;
        double xOffset;
        const char* ySide;
        const char* yFlush;
        double yOffset;
        const char* arrow;
    };
    // Border 2 so that the border shift cannot pass for a one-pixel rounding.
    const std::vector<Case> cases = {
        {"left of the target", Anchor(5, 3, "left", "top", "right", "top"), false, "right", "left", -5 - 2, "top",
         "top", 3 + 2, "right"},
        {"right of the target", Anchor(5, 0, "right", "top", "left", "top"), false, "left", "right", -5 + 2, "top",
         "top", 2, "left"},
        {"below the target", Anchor(0, 4, "center", "bottom", "center", "top"), false, "center", "center", 0, "top",
         "bottom", -4 + 2, "up"},
        {"above the target", Anchor(0, 0, "center", "top", "center", "bottom"), false, "center", "center", 0,
         "bottom", "top", -2, "down"},
        {"below, right edges level", Anchor(1, 0, "right", "bottom", "right", "top"), false, "right", "right", 1 - 2,
         "top", "bottom", 2, "up"},
        {"diagonal: both opposite", Anchor(0, 0, "left", "top", "right", "bottom"), true, "", "", 0, "", "", 0,
         "right"},
        {"inside a corner: both same-sided", Anchor(0, 0, "left", "top", "left", "top"), true, "", "", 0, "", "", 0,
         "right"},
    };
    auto style = std::make_shared<TooltipStyleDef>();
    style->borderSize = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tooltip = make(nullptr, style);
        const auto anchor = std::make_shared<Anchor>(c.anchor);
        // For "left of the target": the x side left and flush right are opposite, so they swap to
        // right and left, and the offset becomes −5 − 2 = −7. The y side and flush are both top,
        // so the offset 3 moves in by the border to 5. The arrow direction follows from the
        // result.
        const auto r = tooltip->getArrowAnchor(anchor);
        ASSERT_TRUE(r);
        EXPECT_EQ(playing(*tooltip), c.arrow);
        if (c.itself) {
            // When both axes are opposite or both are same-sided, the tooltip's own anchor object
            // is returned unchanged.
            EXPECT_EQ(r, anchor);
            continue;
        }
        EXPECT_NE(r, anchor);
        EXPECT_EQ(r->x->side, c.xSide);
        EXPECT_EQ(r->x->flush, c.xFlush);
        EXPECT_EQ(r->x->offset, c.xOffset);
        EXPECT_EQ(r->y->side, c.ySide);
        EXPECT_EQ(r->y->flush, c.yFlush);
        EXPECT_EQ(r->y->offset, c.yOffset);
        // The tooltip's anchor itself is left as it was.
        EXPECT_EQ(anchor->x->side, c.anchor.x->side);
        EXPECT_EQ(anchor->y->offset, c.anchor.y->offset);
        // Written into a given arrow anchor.
        const auto into = std::make_shared<Anchor>(9, 9, "x", "x", "x", "x");
        // A given anchor is overwritten and returned instead of a new one.
        EXPECT_EQ(tooltip->getArrowAnchor(anchor, into), into);
        EXPECT_EQ(into->x->offset, c.xOffset);
    }
}

TEST_F(NxUITooltipTest, ShownBesideItsTargetTheArrowPointsAtIt) {
    const auto tooltip = make();
    const auto explained = target();
    tooltip->show(*explained, "Title", "Some body text");
    EXPECT_TRUE(tooltip->visible);
    EXPECT_TRUE(tooltip->active);
    const auto& box = *tooltip->_bkg;
    const auto& arrow = *tooltip->_arrow;
    // The arrow's tip ends on the target's left edge, tops level with the target's.
    EXPECT_EQ(arrow.x + 15, 300);
    EXPECT_EQ(box.y, 200);
    // On the box's right border, one border below its top.
    EXPECT_EQ(arrow.x, box.x + box.get_width() - 1);
    EXPECT_EQ(arrow.y, box.y + 1);
    // The outline sits one border up and left of the arrow.
    EXPECT_EQ(tooltip->_arrowBkg->x, arrow.x - 1);
    EXPECT_EQ(tooltip->_arrowBkg->y, arrow.y - 1);
    EXPECT_EQ(tooltip->_arrow->color, NxColor(0x00FFFFCAu)) << "tinted in the background";
    // Title and body inside the box, the body below the title.
    const auto& title = *tooltip->_titleText;
    const auto& body = *tooltip->_bodyText;
    EXPECT_EQ(title.x, box.x);
    EXPECT_EQ(title.y, box.y);
    EXPECT_EQ(body.x, box.x);
    // The body starts below the title's text height plus 4.
    EXPECT_EQ(body.y, box.y + static_cast<int32_t>(title.textField->get_textHeight() + 4));
    EXPECT_GE(box.x + box.get_width(), title.x + title.get_width());
    EXPECT_GE(box.y + box.get_height(), body.y + body.get_height());
    EXPECT_LT(box.x + box.get_width(), title.x + title.get_width() + 1) << "no wider than the widest text";
    EXPECT_EQ(tooltip->get_height(), box.get_height()) << "texts do not count";
}

TEST_F(NxUITooltipTest, PaddingsWidenTheBoxAndMoveTheTexts) {
    const auto tooltip = make(nullptr, padded(3, 5, 7, 11));
    const auto explained = target();
    tooltip->show(*explained, "Title", "Body");
    const auto& box = *tooltip->_bkg;
    const auto& title = *tooltip->_titleText;
    const auto& body = *tooltip->_bodyText;
    const int32_t textRight =
        static_cast<int32_t>(std::max(title.get_width(), body.get_width()));
    const int32_t textBottom = static_cast<int32_t>(body.y - title.y + body.get_height());
    // For example, paddings 3 and 5 widen the box to the widest text plus 8, and 7 and 11 add 18
    // to its height.
    EXPECT_EQ(box.get_width(), textRight + 3 + 5);
    EXPECT_EQ(box.get_height(), textBottom + 7 + 11);
    EXPECT_EQ(title.x, box.x + 3);
    EXPECT_EQ(title.y, box.y + 7);
    EXPECT_EQ(body.x, box.x + 3);
}

TEST_F(NxUITooltipTest, ATitleOverAnEmptyBodyIsCentredAndTheEmptyBodyCoversTheBoxTop) {
    auto style = padded(0, 0, 4, 4);
    const auto tooltip = make(nullptr, style);
    const auto explained = target();
    // A short title is less tall than the arrow outline, so the box is taller than the title.
    tooltip->show(*explained, "Hi", "");
    const auto& box = *tooltip->_bkg;
    const auto& title = *tooltip->_titleText;
    const auto& body = *tooltip->_bodyText;
    const int32_t titleHeight = static_cast<int32_t>(title.textField->get_textHeight() + 4);
    const int32_t H = static_cast<int32_t>(box.get_height());
    EXPECT_GT(H - 8, titleHeight);
    // The title is centred in the height left after the 4 + 4 paddings: H − 8 minus the title
    // height, halved and truncated.
    EXPECT_EQ(title.y, box.y + 4 + static_cast<int32_t>((H - 8 - titleHeight) * 0.5));
    EXPECT_EQ(body.x, box.x);
    EXPECT_EQ(body.y, box.y);
    EXPECT_EQ(body.width, box.get_width());
}

TEST_F(NxUITooltipTest, AnArrowLeftOfTheBoxShiftsTheBoxRight) {
    // To the right of the target: the arrow points left out of the box's left edge.
    const auto tooltip = make(std::make_shared<Anchor>(0, 0, "right", "top", "left", "top"));
    const auto explained = target();
    tooltip->show(*explained, "Title", "Body");
    EXPECT_EQ(playing(*tooltip), "left");
    const auto& box = *tooltip->_bkg;
    const auto& arrow = *tooltip->_arrow;
    // The target's right edge is 300 + 40 = 340.
    EXPECT_EQ(arrow.x, 340) << "the arrow starts on the target's right edge";
    // For example, 340 + 15 − 1 = 354, the arrow again overlapping the box's border by one pixel.
    EXPECT_EQ(box.x, arrow.x + 15 - 1) << "the box moved right by the arrow's overhang";
    EXPECT_EQ(tooltip->_titleText->x, box.x);
    EXPECT_EQ(tooltip->_bodyText->x, box.x);
    EXPECT_EQ(box.y, 200);
}

TEST_F(NxUITooltipTest, WithoutHorizontalAutoSizeThePaddingsAddUpOnEveryShow) {
    const auto tooltip = make(nullptr, padded(2, 3, 0, 0));
    const auto explained = target();
    tooltip->show(*explained, "Title", "Body", true, false);
    // The 2 + 3 paddings add to the current width each time: 100 + 5 = 105, then 110.
    EXPECT_EQ(tooltip->_bkg->get_width(), 100 + 5) << "from the current box width";
    tooltip->show(*explained, "Title", "Body", true, false);
    EXPECT_EQ(tooltip->_bkg->get_width(), 100 + 10);
}

TEST_F(NxUITooltipTest, ShowingAgainReusesTheCachedBitmapsAndANewLookMakesNewOnes) {
    const auto tooltip = make();
    const auto explained = target();
    tooltip->show(*explained, "Title", "Body");
    const auto box = tooltip->_bkg->graphic;
    const auto outline = tooltip->_arrowBkg->graphic;
    const auto cached = NxG::bitmap->_cache.size();
    tooltip->hide();
    EXPECT_FALSE(tooltip->visible);
    EXPECT_FALSE(tooltip->active);
    EXPECT_EQ(tooltip->_bkg->graphic, box) << "hide leaves the layout";
    tooltip->show(*explained, "Title", "Body");
    EXPECT_EQ(tooltip->_bkg->graphic, box);
    EXPECT_EQ(tooltip->_arrowBkg->graphic, outline);
    // A second show with the same look adds no cache entries.
    EXPECT_EQ(NxG::bitmap->_cache.size(), cached);

    // Another border colour: new box and outline keys.
    const auto other = NxUITooltip::cloneStyle(*tooltip->style);
    other->borderColor = NxColor(0xFFFF0000u);
    tooltip->set_style(other);
    // set_style alone leaves the current bitmaps in place.
    EXPECT_EQ(tooltip->_bkg->graphic, box) << "a new style waits for the next show";
    tooltip->show(*explained, "Title", "Body");
    EXPECT_NE(tooltip->_bkg->graphic, box);
    EXPECT_NE(tooltip->_arrowBkg->graphic, outline);
    EXPECT_TRUE(NxG::bitmap->_cache.count(NxUITooltip::getStyleKey(static_cast<int32_t>(tooltip->_bkg->get_width()),
                                                                   static_cast<int32_t>(tooltip->_bkg->get_height()),
                                                                   *other)));
    // The new border 0xFFFF0000 appears signed as −65536 in the outline key.
    EXPECT_TRUE(NxG::bitmap->_cache.count("arrowBkg:16777162,1,-65536,right"));
    EXPECT_EQ(tooltip->_bkg->graphic->bitmap->getPixel32(0, 0), 0xFFFF0000u);
}

TEST_F(NxUITooltipTest, WithoutArrowBothArrowAndOutlineAreHidden) {
    const auto tooltip = make();
    const auto explained = target();
    // The sixth argument false hides both the arrow and its outline, and the next default show
    // makes them visible again.
    tooltip->show(*explained, "Title", "Body", true, true, false);
    EXPECT_FALSE(tooltip->_arrow->visible);
    EXPECT_FALSE(tooltip->_arrowBkg->visible);
    EXPECT_TRUE(tooltip->_bkg->visible);
    tooltip->show(*explained, "Title", "Body");
    EXPECT_TRUE(tooltip->_arrow->visible);
    EXPECT_TRUE(tooltip->_arrowBkg->visible);
}

TEST_F(NxUITooltipTest, TheHeightLeavesOutTextsThatOverflowTheBox) {
    const auto tooltip = make();
    const auto explained = target();
    const std::string longBody(400, 'x');
    tooltip->show(*explained, "Title", "a long body that wraps over many lines of the narrow text field " + longBody,
                  false, false);
    const auto& body = *tooltip->_bodyText;
    ASSERT_GT(body.y + body.get_height(), tooltip->_bkg->y + 50) << "the body overflows the 50 pixel box";
    // The tooltip's height is the box's 50, not the overflowing body's bottom.
    EXPECT_EQ(tooltip->get_height(), 50);
}

TEST_F(NxUITooltipTest, AnOutlineIsTheArrowInTheBorderColourAroundIt) {
    const auto tooltip = make();
    const auto& outline = *tooltip->_arrowBkg->graphic->bitmap;
    // The "right" frame's base column is 15 high from (0, 0); shifted by one each way the
    // outline covers (0..1, 0..15), all in the border colour.
    EXPECT_EQ(outline.getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(outline.getPixel32(1, 15), 0xFF000000u);
    // The arrow's tip, shifted one pixel right, still lies in the outline.
    EXPECT_EQ(outline.getPixel32(9, 8), 0xFF000000u) << "one past the tip";
    // A zero alpha byte means the pixel is transparent.
    EXPECT_EQ(outline.getPixel32(15, 0) >> 24, 0u) << "transparent away from the arrow";
    EXPECT_EQ(outline.getPixel32(15, 15) >> 24, 0u);
}

TEST_F(NxUITooltipTest, EmptyTextsAndAMissingArrowImageStillLayOut) {
    auto style = std::make_shared<TooltipStyleDef>();
    style->arrow = std::string("no/such/arrow.png");
    const auto tooltip = make(nullptr, style);
    const auto explained = target();
    // The arrow image path does not exist, yet show still makes the tooltip visible.
    tooltip->show(*explained, "", "");
    EXPECT_TRUE(tooltip->visible);
    EXPECT_EQ(tooltip->_bkg->get_width(), 1) << "no text: the narrowest bitmap there is";
    EXPECT_EQ(tooltip->_titleText->x, tooltip->_bkg->x) << "an empty title lies on the box";

    // The default arrow, and no text at all: a box as narrow as its border allows.
    const auto bare = make();
    bare->show(*explained);
    EXPECT_TRUE(bare->visible);
    // The box grows to the arrow outline's 16 pixels.
    EXPECT_EQ(bare->_bkg->get_height(), 16) << "as tall as the arrow's outline";
}
