/*
 * Tests how NxUI places widgets, through anchor children, centring attributes and expressions that
 * name other widgets, and how the Anchor type moves objects. Every layout starts with a region
 * "back" at (20, 30) sized 400 x 200 on an 800 x 600 game, and the other elements are built after
 * it. The later tests drive _getAnchorPos and _loadAnchor directly. The last ones check Anchor's
 * side and flush placement, group measurement, flipping, cloning and destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "uikit/core/Anchor.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIGroup.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::FakeWidget;
using test::RecordingOwner;

/// back (20, 30) 400 x 200 on an 800 x 600 game.
class NxUIPosition : public test::UIFixture {
protected:
    // Puts the "back" region first, so expressions naming back can be read by elements built after
    // it.
    std::shared_ptr<NxUI> load(const std::string& elements) {
        return own(NxUI::create(
            XmlNode::parse(R"(<data><region id="back" x="20" y="30" width="400" height="200"/>)" + elements + "</data>"),
            &owner));
    }
    RecordingOwner owner;
};

TEST_F(NxUIPosition, PlacesByAnchorCentringAndOffsetsLast) {
    struct Case {
        const char* inside;
        double x;
        double y;
    };
    // Each widget is 40 x 20.
    const Case cases[] = {
        {R"(y="5"><anchor x="back.left" y="back.top"/>)", 20, 35},
        {R"(y="-5"><anchor y="back.bottom" y-flush="bottom"/>)", 0, 205},
        {R"(><anchor x="back.center" x-flush="center"/>)", 200, 0},
        {R"(><anchor x="back.right" x-flush="right" y="back.y" y-flush="down"/>)", 380, 10},
        {R"(><anchor x="back.right" x-flush="RIGHT" y="back.y" y-flush="center"/>)", 380, 20},
        {R"(><anchor x="back.x" x-flush="middle" y="back.y" y-flush="up"/>)", 20, 30},
        // plain numbers and words outside the table are 0
        {R"(x="7"><anchor x="100"/>)", 7, 0},
        {R"(x="7" y="3"><anchor y="back.y"/>)", 7, 33},
        {R"(><anchor x="center" y="center" x-flush="center" y-flush="center"/>)", 380, 290},
        {R"(><anchor x="right" y="bottom" x-flush="right" y-flush="bottom"/>)", 760, 580},
        {R"(><anchor x="left" y="up"/>)", 0, 0},
        {R"(><anchor x="50%" y="25%"/>)", 400, 150},
        {R"(><anchor x="back.width/3" y="back.height/3" round="floor"/>)", 133, 66},
        {R"(><anchor x="back.width/3" y="back.height/3"/>)", 400.0 / 3, 200.0 / 3},
        {R"(><anchor x="" y=""/>)", 0, 0},
        {R"(><anchor x="nothere.x"/>)", -1, 0},
        // centring on the game and on widgets
        {R"(center_x="true" center_y="true">)", 380, 290},
        {R"(center_x="true" y="back.bottom">)", 380, 230},
        {R"(center_on="back">)", 200, 120},
        {R"(center_on="back" center_on_x="screen" center_on_y="screen">)", 200, 120},
        {R"(center_on_x="back">)", 200, 0},
        {R"(center_on_y="back" center_on_x="nothere">)", 0, 120},
        {R"(center_on="nothere" center_on_x="back">)", 0, 0},
        {R"(center_on="Back">)", 0, 0},
        {R"(center_on="back" x="5" y="-5">)", 205, 115},
        {R"(x="back.right+4.5" round="ceil">)", 425, 0},
        // centring follows the anchor
        {R"(center_x="true"><anchor x="back.x" y="back.y"/>)", 380, 30},
    };
    for (const auto& c : cases) {
        const auto ui = load(std::string(R"(<thing id="w" width="40" height="20" )") + c.inside + "</thing>");
        const auto widget = ui->getAsset("w");
        ASSERT_TRUE(widget) << c.inside;
        EXPECT_EQ(widget->get_x(), c.x) << c.inside;
        EXPECT_EQ(widget->get_y(), c.y) << c.inside;
    }
}

TEST_F(NxUIPosition, AnchorsARegionSizedByAnotherOne) {
    const auto ui =
        load(R"(<region id="r" width="back.width-100"><anchor x="back.right" x-flush="right"/></region>)");
    const auto region = ui->getAsset("r");
    EXPECT_EQ(region->get_x(), 120);
    EXPECT_EQ(region->get_width(), 300);
}

TEST_F(NxUIPosition, CentresOnTheGameNotOnTheScreenWidget) {
    const auto ui = load(R"(<screen_override width="400" height="300"/>
        <thing id="w" width="40" height="20" center_x="true"><anchor y="center"/></thing>)");
    const auto widget = ui->getAsset("w");
    // center_x uses the 800-wide game, while the anchor word "center" reads 150, half the 300
    // height set by screen_override.
    EXPECT_EQ(widget->get_x(), 380);
    EXPECT_EQ(widget->get_y(), 150);
}

TEST_F(NxUIPosition, ReadsAnchorPositions) {
    const auto ui = load("");
    struct Case {
        const char* axis;
        const char* text;
        double expected;
    };
    // Words are read without regard to the axis: "bottom" on x is 600 and "right" on y is 800. An
    // axis other than x or y gives 0 for words and percents. Plain numbers and capitalised words
    // give 0. back.right is 420 on either axis.
    const Case cases[] = {
        {"x", "", 0},          {"x", "center", 400},    {"y", "center", 300},      {"z", "center", 0},
        {"x", "bottom", 600},  {"y", "down", 600},      {"y", "right", 800},       {"x", "top", 0},
        {"x", "50%", 400},     {"y", "50%", 300},       {"z", "50%", 0},           {"x", "back.right", 420},
        {"y", "back.right", 420}, {"y", "back", 0},     {"x", "back.x+10", 30},    {"z", "back.centerx", 220},
        {"x", "12", 0},        {"x", "Center", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui->_getAnchorPos(c.axis, c.text), c.expected) << c.axis << " '" << c.text << "'";
    }
}

TEST_F(NxUIPosition, LoadsTooltipAnchorsFromSideWords) {
    const auto ui = load("");
    // Without an anchor child there is no anchor.
    EXPECT_EQ(ui->_loadAnchor(XmlNode::parse(R"(<tip x="5"/>)")), nullptr);

    const auto plain = ui->_loadAnchor(XmlNode::parse(R"(<tip x="back.x" y="-3"><anchor/></tip>)"));
    ASSERT_TRUE(plain);
    // The tip's own x and y become offsets. Default sides are right and top, and default flushes
    // are left and top.
    EXPECT_EQ(plain->x->offset, 20);
    EXPECT_EQ(plain->y->offset, -3);
    EXPECT_EQ(plain->x->side, "right");
    EXPECT_EQ(plain->y->side, "top");
    EXPECT_EQ(plain->x->flush, "left");
    EXPECT_EQ(plain->y->flush, "top");

    const auto given = ui->_loadAnchor(XmlNode::parse(
        R"(<tip><anchor x="CENTER" y="bottom" x-flush="center" y-flush="Bottom"/><anchor x="left"/></tip>)"));
    ASSERT_TRUE(given);
    EXPECT_EQ(given->x->offset, 0);
    EXPECT_EQ(given->x->side, "center");
    EXPECT_EQ(given->y->side, "bottom");
    EXPECT_EQ(given->x->flush, "center");
    EXPECT_EQ(given->y->flush, "bottom");
}

TEST(Anchor, PutsTheFlushSideOnTheDestinationSide) {
    struct Case {
        const char* xSide;
        const char* ySide;
        const char* xFlush;
        const char* yFlush;
        double x;
        double y;
    };
    // Destination (100, 50) 60 x 40; the moved object is 10 x 20; offsets (1, 2).
    const Case cases[] = {
        {"right", "top", "left", "top", 161, 52},       {"left", "bottom", "right", "bottom", 91, 72},
        {"center", "center", "center", "center", 126, 62}, {"up", "down", "up", "down", 101, 52},
        {"right", "bottom", "center", "center", 156, 82}, {"", "", "", "", 101, 52},
    };
    for (const auto& c : cases) {
        const auto destination = NxSprite::create(100, 50);
        destination->width = 60;
        destination->height = 40;
        const auto thing = NxSprite::create();
        thing->width = 10;
        thing->height = 20;
        Anchor(1, 2, c.xSide, c.ySide, c.xFlush, c.yFlush).anchorThing(*thing, *destination);
        EXPECT_EQ(thing->x, c.x) << c.xSide << "/" << c.xFlush;
        EXPECT_EQ(thing->y, c.y) << c.ySide << "/" << c.yFlush;
        thing->destroy();
        destination->destroy();
    }
}

TEST(Anchor, MeasuresAGroupOverItsMembers) {
    // A group stores no size: only its getters know it.
    const auto group = NxUIGroup::create();
    const auto a = NxSprite::create(0, 0);
    a->makeGraphic(30, 10);
    const auto b = NxSprite::create(20, 5);
    b->makeGraphic(30, 25);
    group->add(a);
    group->add(b);
    const auto destination = NxSprite::create(200, 100);
    destination->makeGraphic(40, 20);
    // The group spans 0..50 by 0..30, so its right edge lands on the destination's left at 200.
    // Its bottom lands on the destination's bottom at 120, and member b moves with it.
    Anchor(0, 0, "left", "bottom", "right", "bottom").anchorThing(*group, *destination);
    EXPECT_EQ(group->x + group->get_width(), 200);
    EXPECT_EQ(b->x + 30, 200);
    EXPECT_EQ(b->y + 25, 120);
    group->destroy();
    destination->destroy();
}

TEST(Anchor, FlipsSidesFlushesAndOffsetsOfTheAskedAxes) {
    EXPECT_EQ(Anchor::flipAnchorSide("left"), "right");
    EXPECT_EQ(Anchor::flipAnchorSide("right"), "left");
    EXPECT_EQ(Anchor::flipAnchorSide("top"), "bottom");
    EXPECT_EQ(Anchor::flipAnchorSide("bottom"), "top");
    EXPECT_EQ(Anchor::flipAnchorSide("center"), "center");
    EXPECT_EQ(Anchor::flipAnchorSide("up"), "up");

    // Flipping an axis swaps its side and flush and negates its offset. The other axis is copied
    // unchanged.
    const Anchor anchor(4, 6, "left", "top", "right", "bottom");
    const auto flipped = anchor.getFlipped(true, false);
    EXPECT_EQ(flipped->x->offset, -4);
    EXPECT_EQ(flipped->x->side, "right");
    EXPECT_EQ(flipped->x->flush, "left");
    EXPECT_EQ(flipped->y->offset, 6);
    EXPECT_EQ(flipped->y->side, "top");
    EXPECT_EQ(flipped->y->flush, "bottom");
    // The original is left as it was.
    EXPECT_EQ(anchor.x->side, "left");

    const auto reuse = std::make_shared<Anchor>(0, 0, "", "", "", "");
    const auto keptPoint = reuse->y;
    // Given a target, getFlipped writes into it and returns it. It keeps the target's existing y
    // point object and also copies x from the source.
    EXPECT_EQ(anchor.getFlipped(false, true, reuse), reuse);
    EXPECT_EQ(reuse->y, keptPoint);
    EXPECT_EQ(reuse->y->offset, -6);
    EXPECT_EQ(reuse->y->side, "bottom");
    EXPECT_EQ(reuse->y->flush, "top");
    EXPECT_EQ(reuse->x->side, "left");

    // The clone gets its own point objects, and destroy then clears them to null.
    const auto copy = anchor.clone();
    EXPECT_NE(copy->x, anchor.x);
    EXPECT_EQ(copy->x->flush, "right");
    EXPECT_EQ(copy->y->offset, 6);
    copy->destroy();
    EXPECT_EQ(copy->x, nullptr);
    EXPECT_EQ(copy->y, nullptr);
    // A destroyed anchor flips and copies as one without offsets or sides.
    EXPECT_EQ(copy->getFlipped(true, true)->x->side, "");
}

}  // namespace
}  // namespace nova
