/*
 * Checks how regions and lines are sized, both when made directly and when built from elements in
 * a layout. Each document starts with a region named back that the size expressions refer to,
 * followed by the element under test, so sizes come from expressions, limit children, truncation
 * and rounding. Lines are checked for the axis their word picks, their length, thickness, scale
 * and colour, and the extent they report. The tests also cover how resize and set_axis map width
 * and height onto length and thickness.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUILine.hpp"
#include "uikit/core/NxUIRegion.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::RecordingOwner;

class NxUIRegionLine : public test::UIFixture {
protected:
    // Every document opens with back at (20, 30), 400 x 200, so expressions such as back.width
    // have a widget to read.
    std::shared_ptr<NxUI> load(const std::string& elements) {
        return own(NxUI::create(
            XmlNode::parse(R"(<data><region id="back" x="20" y="30" width="400" height="200"/>)" + elements + "</data>"),
            &owner));
    }
    RecordingOwner owner;
};

// create lifts a zero size to 1 x 1, but resize applies the given size as it is, down to 0.
TEST_F(NxUIRegionLine, ARegionIsAtLeastOnePixelWhenMadeButResizesToAnySize) {
    const auto region = own(NxUIRegion::create(0, 0, 0, 0));
    EXPECT_EQ(region->get_width(), 1);
    EXPECT_EQ(region->get_height(), 1);
    region->resize(0, 0);
    EXPECT_EQ(region->get_width(), 0);
    EXPECT_EQ(region->get_height(), 0);
}

TEST_F(NxUIRegionLine, SizesRegionsByExpressionsAndLimits) {
    struct Case {
        const char* element;
        double width;
        double height;
    };
    // Traces: back.width-100 is 400 - 100 = 300, and back.width/3 is 133.33, truncated to 133.
    // round=0 turns 10.5 into 11. The min and max limits clamp 50 up to 80 and 500 down to 300. An
    // unknown widget, a zero or an unreadable size falls back to 1.
    const Case cases[] = {
        {R"(<region id="r"/>)", 10, 10},
        {R"(<region id="r" width="back.width-100" height="50%"/>)", 300, 300},
        // truncated, not rounded, unless the element rounds
        {R"(<region id="r" width="back.width/3" height="10.9"/>)", 133, 10},
        {R"(<region id="r" width="back.width/3" height="10.5" round="0"/>)", 133, 11},
        {R"(<region id="r" width="50" height="10"><min_size width="80"/></region>)", 80, 10},
        {R"(<region id="r" width="500" height="10"><max_size width="300"/></region>)", 300, 10},
        // built 133 wide, then brought to the limit as evaluated by the post-load pass
        {R"(<region id="r" width="500" height="10"><exact_size width="back.width/3" height="5"/></region>)", 400.0 / 3, 5},
        {R"(<region id="r" width="nothere.width" height="0"/>)", 1, 1},
        {R"(<region id="r" width="-" height="-"/>)", 1, 1},
    };
    for (const auto& c : cases) {
        const auto ui = load(c.element);
        const auto region = std::dynamic_pointer_cast<NxUIRegion>(ui->getAsset("r"));
        ASSERT_TRUE(region) << c.element;
        EXPECT_EQ(region->get_width(), c.width) << c.element;
        EXPECT_EQ(region->get_height(), c.height) << c.element;
    }
    // An infinite height is held at the 32-bit end, not turned into 0.
    const auto ui = load(R"(<region id="r" height="back.y/0"/>)");
    EXPECT_EQ(ui->getAsset("r")->get_height(), 2147483647.0);
    EXPECT_FALSE(std::dynamic_pointer_cast<NxUIRegion>(load(R"(<region id="r" visible="false"/>)")->getAsset("r"))->visible);
}

TEST_F(NxUIRegionLine, BuildsLinesAlongTheirAxisClampedToTheirThickness) {
    struct Case {
        const char* element;
        LineAxis axis;
        double length;
        double thickness;
        double scaleX;
        double scaleY;
    };
    // In every case the scale is half the drawn extent, so length 200 and thickness 3 give 100 and
    // 1.5. horizontal, h, HORZ and a missing axis give horizontal; vertical, v and vert give
    // vertical. Thickness 3.9 is truncated to 3. A vertical line takes its length from height and
    // ignores width when a thickness is given.
    const Case cases[] = {
        {R"(<line id="l" axis="horizontal" width="200" thickness="3"/>)", LineAxis::HORIZONTAL, 200, 3, 100, 1.5},
        {R"(<line id="l" axis="h" width="200" thickness="3"/>)", LineAxis::HORIZONTAL, 200, 3, 100, 1.5},
        {R"(<line id="l" axis="HORZ" width="200" thickness="3"/>)", LineAxis::HORIZONTAL, 200, 3, 100, 1.5},
        {R"(<line id="l" width="back.width" thickness="3.9"/>)", LineAxis::HORIZONTAL, 400, 3, 200, 1.5},
        {R"(<line id="l" axis="vertical" height="50" thickness="2"/>)", LineAxis::VERTICAL, 50, 2, 1, 25},
        {R"(<line id="l" axis="v" width="9" height="50" thickness="2"/>)", LineAxis::VERTICAL, 50, 2, 1, 25},
        {R"(<line id="l" axis="vert" height="50%" thickness="4"/>)", LineAxis::VERTICAL, 300, 4, 2, 150},
        // without a thickness the cross size is clamped to -1 as well
        {R"(<line id="l" width="200"/>)", LineAxis::HORIZONTAL, 200, -1, 100, -0.5},
        // a word outside both lists is vertical, its length the height and its thickness the width
        {R"(<line id="l" axis="diagonal" width="30" height="40"/>)", LineAxis::VERTICAL, 40, 30, 15, 20},
        // the default limits keep a pixel; the document's replace them
        {R"(<line id="l" width="0" thickness="2"/>)", LineAxis::HORIZONTAL, 1, 2, 0.5, 1},
        {R"(<line id="l" width="200" thickness="3"><max_size width="150"/></line>)", LineAxis::HORIZONTAL, 150, 3,
         75, 1.5},
        {R"(<line id="l" width="20" thickness="3"><min_size width="60"/></line>)", LineAxis::HORIZONTAL, 60, 3, 30,
         1.5},
    };
    for (const auto& c : cases) {
        const auto ui = load(c.element);
        const auto line = std::dynamic_pointer_cast<NxUILine>(ui->getAsset("l"));
        ASSERT_TRUE(line) << c.element;
        EXPECT_EQ(line->axis, c.axis) << c.element;
        EXPECT_EQ(line->length, c.length) << c.element;
        EXPECT_EQ(line->thickness, c.thickness) << c.element;
        EXPECT_EQ(line->scale->x, c.scaleX) << c.element;
        EXPECT_EQ(line->scale->y, c.scaleY) << c.element;
    }
    // The hit box follows the drawn size.
    const auto line = load(R"(<line id="l" width="200" thickness="3"/>)")->getAsset("l");
    // get_width and get_height report the 200 x 3 extent rather than the scale.
    EXPECT_EQ(line->get_width(), 200);
    EXPECT_EQ(line->get_height(), 3);
}

TEST_F(NxUIRegionLine, ReadsTheLineColour) {
    struct Case {
        const char* color;
        uint32_t expected;
    };
    // A missing attribute gives 0xFF000000, and six hex digits gain a 0xFF top byte; names such as
    // Red are read without regard to case.
    const Case cases[] = {{nullptr, 0xFF000000u}, {"0x00ff00", 0xFF00FF00u}, {"#80FF0000", 0x80FF0000u},
                          {"Red", 0xFFFF0000u},   {"", 0}};
    for (const auto& c : cases) {
        // A null colour leaves the attribute out altogether.
        const std::string attribute = c.color ? std::string(R"( color=")") + c.color + "\"" : "";
        const auto line = std::dynamic_pointer_cast<NxUILine>(load("<line id=\"l\"" + attribute + "/>")->getAsset("l"));
        ASSERT_TRUE(line);
        EXPECT_EQ(static_cast<uint32_t>(line->color), c.expected) << (c.color ? c.color : "(none)");
    }
    // No colour: the default.
    const auto mauve = std::dynamic_pointer_cast<NxUILine>(load(R"(<line id="l" color="Mauve"/>)")->getAsset("l"));
    EXPECT_EQ(static_cast<uint32_t>(mauve->color), 0xFF000000u);
}

// resize takes width then height. A horizontal line takes its length from the width and its
// thickness from the height, and a vertical one the reverse, so 300 x 4 gives it length 4 and
// thickness 300. set_axis keeps length and thickness and swaps which one is the width, so the
// vertical line becomes 4 wide.
TEST_F(NxUIRegionLine, ResizesALineAlongItsAxis) {
    const auto horizontal = own(NxUILine::create(0, 0, LineAxis::HORIZONTAL, 10, 1, 0xFF000000u));
    horizontal->resize(300, 4);
    EXPECT_EQ(horizontal->length, 300);
    EXPECT_EQ(horizontal->thickness, 4);
    EXPECT_EQ(horizontal->get_width(), 300);
    const auto vertical = own(NxUILine::create(0, 0, LineAxis::VERTICAL, 10, 1, 0xFF000000u));
    vertical->resize(300, 4);
    EXPECT_EQ(vertical->length, 4);
    EXPECT_EQ(vertical->thickness, 300);
    EXPECT_EQ(vertical->get_width(), 300);
    EXPECT_EQ(vertical->get_height(), 4);
    vertical->set_axis(LineAxis::HORIZONTAL);
    EXPECT_EQ(vertical->get_width(), 4);
    // toString prefixes the value with the enum's name.
    EXPECT_EQ(toString(LineAxis::VERTICAL), "LineAxis.VERTICAL");
}

}  // namespace
}  // namespace nova
