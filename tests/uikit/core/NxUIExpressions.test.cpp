/*
 * Tests how NxUI reads size and position expressions from layout XML: plain numbers, screen
 * percentages, widget references with one operator, the asset: and stretch: forms, points,
 * property words, rounding, and the width, height and scale readers built on them. The fixture
 * builds three regions and a point size of 2 across and 3 down on the 800 x 600 screen, so each
 * expected number can be traced back to those figures. show() turns every result into text, so NaN
 * cases can be checked with EXPECT_EQ even though NaN never equals itself.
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
using test::RecordingOwner;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Returns "NaN" for any NaN and otherwise the default stream text, so infinities print as inf or
// -inf.
std::string show(double v) {
    if (std::isnan(v)) return "NaN";
    std::ostringstream out;
    out << v;
    return out.str();
}

/// back (20, 30) 400 x 200; a (10, 5) 20 x 40; b (100, 50) 30 x 10; points 2 across, 3 down.
class NxUIExpressions : public test::UIFixture {
protected:
    // extra goes after point_size and before the three regions, so any widgets it adds come
    // earlier in document order.
    std::shared_ptr<NxUI> layout(const std::string& extra = "") {
        return own(NxUI::create(XmlNode::parse(R"(<data><point_size x="2" y="3"/>)" + extra + R"(
            <region id="back" x="20" y="30" width="400" height="200"/>
            <region id="a" x="10" y="5" width="20" height="40"/>
            <region id="b" x="100" y="50" width="30" height="10"/>
        </data>)"),
                                &owner));
    }
    RecordingOwner owner;
};

TEST_F(NxUIExpressions, EvaluatesEveryFormInItsOrder) {
    const auto ui = layout();
    // The target picks the axis: w and width measure against 800 and 2 per point, h and height
    // against 600 and 3 per point, scale targets take a bare factor, and an empty target reads
    // numbers as 0 or falls back.
    struct Case {
        const char* target;
        const char* text;
        double expected;
    };
    // Every case reads with the fallback 7, so a fallback is told apart from -1 and 0.
    const Case cases[] = {
        // plain numbers come first, so a leading "-" is a sign, not an operator
        {"w", "100", 100}, {"w", "-5", -5}, {"w", ".5", 0.5}, {"w", "12.5", 12.5}, {"w", "-", kNaN},
        {"w", "10+5", 7}, {"w", "", 7}, {"w", "abc", 7},
        // percentages of the screen by target; scales take the bare factor
        {"w", "50%", 400}, {"width", "50%", 400}, {"h", "50%", 300}, {"height", "25%", 150},
        {"scale", "50%", 0.5}, {"scale_x", "50%", 0.5}, {"scale_y", "150%", 1.5}, {"", "50%", 7},
        {"w", "50%+10", 7}, {"w", "-50%", 7},
        // references with one operator
        {"w", "back.width-10", 390}, {"w", "back.right-10", 410}, {"w", "back.width*0.25", 100},
        {"w", "back.left+5", 25}, {"w", "back.x/4", 5}, {"w", "back.x^2", 400}, {"w", "a.x/0", kInf},
        {"w", "nothere.width", -1}, {"w", "nothere.width+5", -1}, {"w", "back", 7},
        // the split takes the first operator and the leading number of the rest
        {"w", "a.x-5*2", 5}, {"w", "a.x+-5", 5}, {"w", "a.x+0", 10}, {"w", "a.x*0.0", 0}, {"w", "a.x+b", 0},
        {"w", "a.x-", 0}, {"w", "back.width - 10", -10}, {"w", "a.x+b.width", 40}, {"w", "-a.x", -1},
        // asset: and stretch:
        {"w", "asset:back", 20}, {"h", "asset:back", 30}, {"w", "asset:back+5", 25}, {"w", "asset:nothere", -1},
        {"w", "stretch:a,b", 70}, {"h", "stretch:a,b", 5}, {"w", "stretch:a,nothere", 7}, {"w", "stretch:a", 7},
        {"w", "stretch:right,b", -700}, {"w", "stretch:a+10,b", 60}, {"w", "stretch:stretch:a,b", 70},
        // keywords and numbers stand in for missing widgets, but only as references
        {"w", "bottom.x", 600}, {"w", "down.x", 600}, {"w", "right.x", 800}, {"h", "top.x", 0}, {"w", "4.x", 4},
        {"w", "right", 7}, {"w", "nothere.x", -1},
        // points
        {"w", "10pt", 20}, {"h", "10pt", 30}, {"height", "2pt", 6}, {"", "10pt", 7}, {"scale", "10pt", 7},
        {"w", "pt", 7}, {"w", "-pt", 7}, {"w", "ptpt", 7}, {"w", "back.x+4pt", 28}, {"h", "back.y+4pt", 42},
        {"scale", "back.y+1pt", 33},
        // a decimal point makes a reference first: id "1", property "5pt", a number without widget
        {"h", "1.5pt", 1},
        // property words by target: a is at (10, 5), 20 x 40
        {"w", "a.center", 20}, {"h", "a.center", 25}, {"", "a.center", 0}, {"w", "a.centerx", 0},
        {"", "a.centerx", 20}, {"", "a.centery", 25}, {"h", "a.centery", 0}, {"w", "a.bottom", 45},
        {"", "a.down", 45}, {"w", "a.halfheight", 20}, {"h", "a.halfwidth", 10}, {"w", "a.height", 40},
        {"h", "a.width", 20}, {"h", "a.right", 30}, {"h", "a.left", 10}, {"w", "a.top", 5}, {"w", "a.up", 5},
        {"w", "a.y", 5}, {"h", "a.x", 10}, {"w", "a.bogus", 0}, {"w", "a.Width", 0}, {"w", "a.x.y", 10},
    };
    // Worked traces: back.right-10 is 20 + 400 - 10 = 410. a.x-5*2 splits at the first "-" and
    // keeps only the leading 5, giving 10 - 5 = 5. stretch:a,b across is b.x 100 minus a.right 30
    // = 70, and down is b.y 50 minus a.bottom 45 = 5. stretch:right,b is 100 - 800 = -700.
    // a.center across is 10 + 20 / 2 = 20.
    for (const auto& c : cases) {
        EXPECT_EQ(show(ui->_getDataSize(c.target, c.text, 7)), show(c.expected))
            << "target '" << c.target << "' text '" << c.text << "'";
    }
}

// The selector picks an edge when the reference has no property: 0 is the far edge (right 30,
// bottom 45), 1 is the near edge (x 10, y 5), and 2 gives 0. Targets other than width and height
// also give 0.
TEST_F(NxUIExpressions, AReferenceWithoutAPropertyMeansAnEdgeByItsSelector) {
    const auto ui = layout();
    struct Case {
        int32_t edge;
        const char* target;
        double expected;
    };
    const Case cases[] = {{0, "w", 30}, {1, "w", 10}, {2, "w", 0}, {0, "h", 45}, {1, "height", 5}, {0, "", 0},
                          {1, "scale", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ui->getAssetProperty(c.edge, c.target, "a"), c.expected) << c.edge << " " << c.target;
    }
}

// No split is returned when there is no operator, when the operand is empty, when the operand is
// zero ("a.x*0.0", "a.x+0pt"), or when the operand is a reference that cannot be read ("a.x+b").
// b.width gives 30. A leading "-" splits with an empty left side.
TEST_F(NxUIExpressions, SplitsAtTheEarliestOperatorOnly) {
    const auto ui = layout();
    const auto split = ui->_getOperation("a.x-5*2");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->left, "a.x");
    EXPECT_EQ(split->op, "-");
    EXPECT_EQ(split->operand, 5);
    EXPECT_FALSE(split->point);

    const auto points = ui->_getOperation("a.x*3pt");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->operand, 3);
    EXPECT_TRUE(points->point);
    // The operand may itself be a reference, read without a target.
    EXPECT_EQ(ui->_getOperation("a.x+b.width")->operand, 30);

    for (const char* none : {"a.x", "a.x+", "a.x*0.0", "a.x+0pt", "a.x+b"}) EXPECT_FALSE(ui->_getOperation(none)) << none;
    EXPECT_EQ(ui->_getOperation("-a.x")->left, "");
}

// "%" is not one of the handled operators, so the left value comes back unchanged.
TEST_F(NxUIExpressions, AppliesTheOperator) {
    EXPECT_EQ(NxUI::_doOperation(6, "*", 2), 12);
    EXPECT_EQ(NxUI::_doOperation(6, "+", 2), 8);
    EXPECT_EQ(NxUI::_doOperation(6, "-", 2), 4);
    EXPECT_EQ(NxUI::_doOperation(6, "/", 4), 1.5);
    EXPECT_EQ(NxUI::_doOperation(2, "^", 10), 1024);
    EXPECT_EQ(NxUI::_doOperation(6, "%", 4), 6);
}

// Round takes halves toward positive infinity, so -2.5 becomes -2. NaN becomes 0 under every
// rounding mode but stays NaN with None. Infinities and 1e12 clamp to the int32 limits. U::intPart
// truncates toward zero (-3.9 gives -3) and clamps in the same way.
TEST_F(NxUIExpressions, RoundsHalvesUpAlsoBelowZeroAndConvertsOnlyThroughTheCheckedWholePart) {
    struct Case {
        double value;
        Rounding mode;
        double expected;
    };
    const Case cases[] = {
        {2.5, Rounding::Round, 3},   {-2.5, Rounding::Round, -2}, {-2.6, Rounding::Round, -3},
        {2.7, Rounding::Floor, 2},   {-2.2, Rounding::Floor, -3}, {2.2, Rounding::Ceil, 3},
        {-2.7, Rounding::Ceil, -2},  {2.7, Rounding::None, 2.7},  {kNaN, Rounding::None, kNaN},
        // not-a-number and out-of-range values are what "-", "/0" and empty numbers produce
        {kNaN, Rounding::Round, 0},  {kNaN, Rounding::Floor, 0},  {kNaN, Rounding::Ceil, 0},
        {kInf, Rounding::Floor, 2147483647}, {-kInf, Rounding::Ceil, -2147483648.0},
        {1e12, Rounding::Round, 2147483647}, {-1e12, Rounding::Round, -2147483648.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(NxUI::doRound(c.value, c.mode)), show(c.expected)) << c.value << " " << toString(c.mode);
    }
    EXPECT_EQ(U::intPart(kNaN), 0);
    EXPECT_EQ(U::intPart(kInf), 2147483647);
    EXPECT_EQ(U::intPart(-kInf), -2147483647 - 1);
    EXPECT_EQ(U::intPart(-3.9), -3);
}

// Words are matched without regard to case, and unknown words such as "nearest" give None. The
// second argument is used only when the attribute is missing: an attribute that is present but
// empty gives None rather than the default.
TEST_F(NxUIExpressions, ReadsRoundingWords) {
    struct Case {
        const char* word;
        Rounding expected;
    };
    const Case cases[] = {{"1", Rounding::Ceil},   {"ceil", Rounding::Ceil},     {"CEILING", Rounding::Ceil},
                          {"up", Rounding::Ceil},  {"-1", Rounding::Floor},      {"down", Rounding::Floor},
                          {"Floor", Rounding::Floor}, {"0", Rounding::Round},    {"round", Rounding::Round},
                          {"true", Rounding::Round},  {"", Rounding::None},      {"none", Rounding::None},
                          {"nearest", Rounding::None}};
    for (const auto& c : cases) {
        EXPECT_EQ(NxUI::getRound(XmlNode::parse(std::string(R"(<e round=")") + c.word + R"("/>)")), c.expected)
            << c.word;
    }
    EXPECT_EQ(NxUI::getRound(XmlNode::parse("<e/>")), Rounding::None);
    EXPECT_EQ(NxUI::getRound(XmlNode::parse("<e/>"), "floor"), Rounding::Floor);
    EXPECT_EQ(NxUI::getRound(XmlNode::parse(R"(<e round=""/>)"), "floor"), Rounding::None);
    EXPECT_EQ(toString(Rounding::Ceil), "Rounding.Ceil");
}

TEST_F(NxUIExpressions, ReadersLowerCaseTheTextAndRoundByTheElement) {
    const auto ui = layout();
    struct Case {
        const char* element;
        double width;
        double height;
    };
    const Case cases[] = {
        {R"(<e width="Back.Width" height="BACK.HEIGHT"/>)", 400, 200},
        {R"(<e width="back.width/3" height="back.height/3"/>)", 400.0 / 3, 200.0 / 3},
        {R"(<e width="back.width/3" height="back.height/3" round="up"/>)", 134, 67},
        {R"(<e width="back.width/3" height="back.height/3" round="floor"/>)", 133, 66},
        {R"(<e width="back.width/3" height="back.height/3" round="0"/>)", 133, 67},
        {R"(<e/>)", 10, 10},
        {R"(<e round="ceil"/>)", 10, 10},
        {R"(<e width="nothing" height="stretch:a,nothere"/>)", 10, 10},
        {R"(<e width="nothere.x" height="asset:nothere"/>)", -1, -1},
        // "-" reads as a number that is not one, "/0" divides to infinity: rounding holds both
        {R"(<e width="-" height="a.x/0"/>)", kNaN, kInf},
        {R"(<e width="-" height="a.x/0" round="floor"/>)", 0, 2147483647},
    };
    for (const auto& c : cases) {
        const auto node = XmlNode::parse(c.element);
        EXPECT_EQ(show(ui->_loadWidth(node)), show(c.width)) << c.element;
        EXPECT_EQ(show(ui->_loadHeight(node)), show(c.height)) << c.element;
    }
    const auto empty = XmlNode::parse("<e/>");
    EXPECT_EQ(ui->_loadWidth(empty, 2.5, "width", "round"), 3);
    EXPECT_EQ(ui->_loadHeight(empty, -2.5, "height", "floor"), -3);
    EXPECT_EQ(ui->_loadWidth(XmlNode::parse(R"(<e x="a.right"/>)"), 0, "x"), 30);
}

// scale and scale_y use the vertical target (50% of 600 is 300, 25% is 150), while scale_x uses
// the horizontal one (50% of 800 is 400). A plain number such as 1.5 reads as it is and rounds up
// to 2.
TEST_F(NxUIExpressions, ScaleReadersUseTheVerticalTargetExceptForScaleX) {
    const auto ui = layout();
    const auto node = XmlNode::parse(R"(<e scale="50%" scale_x="50%" scale_y="25%" zoom="1.5"/>)");
    EXPECT_EQ(ui->_loadScale(node), 300);
    EXPECT_EQ(ui->_loadScaleX(node), 400);
    EXPECT_EQ(ui->_loadScaleY(node), 150);
    EXPECT_EQ(ui->_loadScale(node, 1, "zoom"), 1.5);
    EXPECT_EQ(ui->_loadScale(XmlNode::parse("<e/>")), 1);
    EXPECT_EQ(ui->_loadScaleX(XmlNode::parse("<e/>"), 0.5), 0.5);
    EXPECT_EQ(ui->_loadScale(XmlNode::parse(R"(<e scale="1.5" round="up"/>)")), 2);
}

// screen_override sizes are cut down to whole numbers (400.7 gives 400), and percentages and
// screen keywords then measure against 400 x 300. Without the override the screen is 800 x 600.
TEST_F(NxUIExpressions, PercentagesMeasureTheScreenWidgetTruncated) {
    const auto ui = layout(R"(<screen_override width="400.7" height="300.9"/>)");
    EXPECT_EQ(ui->screenWidth(), 400);
    EXPECT_EQ(ui->screenHeight(), 300);
    EXPECT_EQ(ui->_getDataSize("w", "50%", 7), 200);
    EXPECT_EQ(ui->_getDataSize("h", "50%", 7), 150);
    EXPECT_EQ(ui->_getDataSize("w", "bottom.x", 7), 300);

    const auto plain = own(NxUI::create());
    EXPECT_EQ(plain->screenWidth(), 800);
    EXPECT_EQ(plain->screenHeight(), 600);
}

// While the inner layout loads, "first" is already built in the enclosing layout, so seen is 50 +
// 1 = 51. "later" is not built yet, so its reference reads -1, and once loading has finished the
// same reference gives 70.
TEST_F(NxUIExpressions, ReferencesReachWidgetsOfEnclosingLayoutsBuiltEarlier) {
    const auto ui = layout(R"(<region id="first" x="5" width="50"/>
        <layout name="inner"><region id="seen" width="first.width+1"/><region id="unseen" width="later.width"/></layout>
        <region id="later" width="70"/>)");
    const auto inner = std::dynamic_pointer_cast<NxUI>(ui->getAsset("inner"));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->getAsset("seen")->get_width(), 51);
    // "later" did not exist yet: -1, held at the region's least size of 1.
    EXPECT_EQ(inner->getAsset("unseen")->get_width(), 1);
    EXPECT_EQ(inner->_getDataSize("w", "later.width", 7), 70);
}

}  // namespace
}  // namespace nova
