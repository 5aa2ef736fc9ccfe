/*
 * Tests NxUI's size-limit helpers on tables of cases, each case naming its input in the failure
 * message. calcMaxMinSize turns exact, minimum and maximum size elements, plus optional given
 * sizes, into SizeLimits. _resizeThing resizes a widget only when a side falls outside its limits.
 * _loadCompass reads compass words as fractions, and getResizeRatio reads a ratio with the axis it
 * was given for. The layout used holds a 400 x 200 region "back", so references such as back.width
 * resolve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "uikit/core/NxUI.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::FakeWidget;
using test::RecordingOwner;

// Stands for an unbounded maximum in the expected limits.
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string show(const std::optional<NxUI::SizeLimits>& limits) {
    // No limits read at all print as "none", unlike limits that are all unbounded.
    if (!limits) return "none";
    std::ostringstream out;
    // Prints min width, min height, max width and max height in that order; an infinite double
    // prints as "inf".
    out << limits->min_width << " " << limits->min_height << " " << limits->max_width << " " << limits->max_height;
    return out.str();
}

class NxUISizeLimits : public test::UIFixture {
protected:
    std::shared_ptr<NxUI> layout() {
        // The region "back" gives references such as back.width and back.height something to
        // resolve to.
        return own(NxUI::create(XmlNode::parse(R"(<data><region id="back" width="400" height="200"/></data>)"), &owner));
    }
    RecordingOwner owner;
};

TEST_F(NxUISizeLimits, ReadsOneFamilyOfLimitsAndPinsAGivenSize) {
    const auto ui = layout();
    struct Case {
        const char* element;
        std::optional<double> width;
        std::optional<double> height;
        const char* expected;
    };
    // Several minima keep the largest per axis (50, 20) and several maxima the smallest (50, 5);
    // an exact size overrides both. back.width/3 is 400 / 3 = 133.33, floored to 133. References
    // are case-sensitive, so Back.Width resolves to nothing and leaves the minimum at 0. A given
    // size tightens a limit only where the document's is looser: a maximum of 20 under a given 30
    // stays, one of 100 over a given 40 becomes 40. A given width of 0 pins the maximum to 0,
    // which again means none.
    const Case cases[] = {
        {"<e/>", std::nullopt, std::nullopt, "none"},
        {"<e/>", 30.0, 40.0, "none"},
        {R"(<e><exact_size width="50" height="20"/></e>)", std::nullopt, std::nullopt, "50 20 50 20"},
        // the last exact size wins
        {R"(<e><exact_size width="50" height="20"/><exact_size width="70" height="30"/></e>)", std::nullopt,
         std::nullopt, "70 30 70 30"},
        // a missing height gives 0, and a maximum of 0 means none
        {R"(<e><exact_size width="50"/></e>)", std::nullopt, std::nullopt, "50 0 50 inf"},
        {R"(<e><exact_size width="back.width/3" height="25%" round="floor"/></e>)", std::nullopt, std::nullopt,
         "133 150 133 150"},
        // exact sizes come before minima, minima before maxima
        {R"(<e><max_size width="10"/><min_size width="5"/><exact_size width="7" height="7"/></e>)", std::nullopt,
         std::nullopt, "7 7 7 7"},
        {R"(<e><max_size width="10"/><min_size width="5"/></e>)", std::nullopt, std::nullopt, "5 0 inf inf"},
        {R"(<e><min_size width="50" height="10"/><min_size width="30" height="20"/></e>)", std::nullopt,
         std::nullopt, "50 20 inf inf"},
        {R"(<e><max_size width="50" height="10"/><max_size width="80" height="5"/></e>)", std::nullopt,
         std::nullopt, "0 0 50 5"},
        {R"(<e><max_size/></e>)", std::nullopt, std::nullopt, "0 0 inf inf"},
        // an unresolved reference is -1: as a maximum it means none
        {R"(<e><max_size width="nothere.width" height="back.height"/></e>)", std::nullopt, std::nullopt,
         "0 0 inf 200"},
        {R"(<e><min_size width="Back.Width"/></e>)", std::nullopt, std::nullopt, "0 0 inf inf"},
        // a given size pins its axis, but a larger minimum from the document stays
        {R"(<e><min_size width="50"/></e>)", 30.0, std::nullopt, "50 0 30 inf"},
        {R"(<e><min_size width="20"/></e>)", 30.0, 40.0, "30 40 30 40"},
        {R"(<e><max_size width="20" height="100"/></e>)", 30.0, 40.0, "30 40 20 40"},
        {R"(<e><max_size width="20"/></e>)", 0.0, std::nullopt, "0 0 inf inf"},
    };
    for (const auto& c : cases) {
        // Each case parses its element on its own; the layout is shared, but no case depends on
        // another.
        EXPECT_EQ(show(ui->calcMaxMinSize(XmlNode::parse(c.element), c.width, c.height)), c.expected) << c.element;
    }
}

TEST_F(NxUISizeLimits, ResizesOnlyWhenASideLiesOutsideItsLimits) {
    const auto ui = layout();
    // Counts resize calls, so a widget already within its limits can be shown to be left alone.
    struct Resizes : FakeWidget {
        static std::shared_ptr<Resizes> make(double w, double h) {
            std::shared_ptr<Resizes> made(new Resizes());
            made->initSprite(0, 0, std::nullopt);
            made->width = w;
            made->height = h;
            return made;
        }
        // Counts the call, then lets the base widget apply the new size.
        void resize(double W, double H) override {
            ++calls;
            FakeWidget::resize(W, H);
        }
        int calls = 0;
    };
    struct Case {
        double w;
        double h;
        NxUI::SizeLimits limits;
        double newW;
        double newH;
        int calls;
    };
    // Limits are inclusive, since 120 x 20 within 120..120 needs no resize, and one call fixes
    // both axes, as 100 x 20 becomes 80 x 15.
    const Case cases[] = {
        {100, 20, {120, 0, kInf, kInf}, 120, 20, 1},
        {100, 20, {50, 10, 150, 30}, 100, 20, 0},
        {100, 20, {0, 0, 80, 15}, 80, 15, 1},
        // crossed limits: the minimum is tested first and wins for a narrower widget
        {40, 20, {50, 0, 30, kInf}, 50, 20, 1},
        {60, 20, {50, 0, 30, kInf}, 30, 20, 1},
        {120, 20, {120, 20, 120, 20}, 120, 20, 0},
    };
    for (const auto& c : cases) {
        const auto widget = own(Resizes::make(c.w, c.h));
        // Each case gets a fresh widget, so the call count starts at zero.
        ui->_resizeThing(widget, c.limits);
        EXPECT_EQ(widget->calls, c.calls) << c.w << "x" << c.h;
        EXPECT_EQ(widget->width, c.newW) << c.w << "x" << c.h;
        EXPECT_EQ(widget->height, c.newH) << c.w << "x" << c.h;
    }
}

TEST_F(NxUISizeLimits, ReadsCompassWordsAsFractions) {
    struct Case {
        const char* element;
        double x;
        double y;
    };
    // Words are case-insensitive; c, m, mid and center all mean the middle, and nw/ul, ne/ur,
    // se/lr, sw/ll, n/u and e/r are pairs. An unknown word, an empty value or no attribute gives
    // (0, 0), and a point is still returned.
    const Case cases[] = {
        {"<e/>", 0, 0},
        {R"(<e resize_point="c"/>)", 0.5, 0.5},    {R"(<e resize_point="CENTER"/>)", 0.5, 0.5},
        {R"(<e resize_point="m"/>)", 0.5, 0.5},    {R"(<e resize_point="mid"/>)", 0.5, 0.5},
        {R"(<e resize_point="nw"/>)", 0, 0},       {R"(<e resize_point="ul"/>)", 0, 0},
        {R"(<e resize_point="n"/>)", 0.5, 0},      {R"(<e resize_point="u"/>)", 0.5, 0},
        {R"(<e resize_point="ne"/>)", 1, 0},       {R"(<e resize_point="ur"/>)", 1, 0},
        {R"(<e resize_point="e"/>)", 1, 0.5},      {R"(<e resize_point="r"/>)", 1, 0.5},
        {R"(<e resize_point="se"/>)", 1, 1},       {R"(<e resize_point="lr"/>)", 1, 1},
        {R"(<e resize_point="s"/>)", 0.5, 1},      {R"(<e resize_point="sw"/>)", 0, 1},
        {R"(<e resize_point="ll"/>)", 0, 1},       {R"(<e resize_point="w"/>)", 0, 0.5},
        {R"(<e resize_point="d"/>)", 0, 0},        {R"(<e resize_point=""/>)", 0, 0},
    };
    for (const auto& c : cases) {
        const auto point = NxUI::_loadCompass(XmlNode::parse(c.element));
        ASSERT_TRUE(point);
        EXPECT_EQ(point->x, c.x) << c.element;
        EXPECT_EQ(point->y, c.y) << c.element;
    }
    // The second argument names the attribute to read, so resize_point is ignored here.
    const auto other = NxUI::_loadCompass(XmlNode::parse(R"(<e pivot="se" resize_point="nw"/>)"), "pivot");
    EXPECT_EQ(other->x, 1);
    EXPECT_EQ(other->y, 1);
}

TEST_F(NxUISizeLimits, ReadsTheRatioAndTheAxisItWasGivenFor) {
    struct Case {
        const char* element;
        int32_t defaultAxis;
        double ratio;
        double axis;
    };
    // x stands for axis 0 and y for axis 1. resize_ratio_x is preferred over resize_ratio_y, and
    // either over a plain resize_ratio, which takes the default axis. No ratio gives -1, and an
    // empty value counts as absent.
    const Case cases[] = {
        {"<e/>", 1, -1, 1},
        {"<e/>", 0, -1, 0},
        {R"(<e resize_ratio="2"/>)", 1, 2, 1},
        {R"(<e resize_ratio_x="2" resize_ratio="3"/>)", 1, 2, 0},
        {R"(<e resize_ratio_x="2" resize_ratio_y="4"/>)", 1, 2, 0},
        {R"(<e resize_ratio_y="4" resize_ratio="3"/>)", 0, 4, 1},
        // an empty one does not count
        {R"(<e resize_ratio_x="" resize_ratio_y="4"/>)", 0, 4, 1},
        {R"(<e resize_ratio_x="" resize_ratio="1.5"/>)", 0, 1.5, 0},
    };
    for (const auto& c : cases) {
        // The returned point carries the ratio in x and its axis in y.
        const auto point = NxUI::getResizeRatio(XmlNode::parse(c.element), c.defaultAxis);
        EXPECT_EQ(point->x, c.ratio) << c.element;
        EXPECT_EQ(point->y, c.axis) << c.element;
    }
    // A ratio that is no number is NaN, on the axis it was given for.
    const auto wide = NxUI::getResizeRatio(XmlNode::parse(R"(<e resize_ratio_x="wide"/>)"));
    EXPECT_TRUE(std::isnan(wide->x));
    EXPECT_EQ(wide->y, 0);
}

}  // namespace
}  // namespace nova
