/*
 * Tests the work NxUI does on a loaded layout: aligning widgets along an axis within bounds,
 * change elements that edit existing widgets, switching modes, and failure checks that mark a
 * layout as failed and by how much. Each test builds a layout from an element string. It then
 * calls the align, change, mode or failure step directly, or checks what loading already applied,
 * and reads the widgets back as sprites.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIText.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::RecordingOwner;

class NxUIModes : public test::UIFixture {
protected:
    // Wraps the given elements in a data root so the caller can write just the children.
    std::shared_ptr<NxUI> load(const std::string& elements) {
        return own(NxUI::create(XmlNode::parse("<data>" + elements + "</data>"), &owner));
    }
    // Null when no asset has that id or the asset is not a sprite.
    [[nodiscard]] static std::shared_ptr<NxSprite> sprite(const std::shared_ptr<NxUI>& ui, const std::string& id) {
        return std::dynamic_pointer_cast<NxSprite>(ui->getAsset(id));
    }
    RecordingOwner owner;
};

// --- alignment -------------------------------------------------------------------------------

TEST_F(NxUIModes, AResizedRowSharesTheSpanWithTheGapKept) {
    // The sample popup's two-button row: a span of 390 with a gap of 10 gives 190 each. The
    // post-load pass places every widget afresh, then aligns again.
    const auto ui = load(R"(<region id="back" x="100" y="40" width="400" height="200"/>
        <region id="btn0" width="50" height="20"/><region id="btn1" width="60" height="20"/>
        <align axis="horizontal" spacing="10" resize="true"><bounds left="back.left" right="back.right-10"/>
            <objects value="btn0,btn1"/></align>)");
    // The right bound is back.right - 10 = 490, a span of 390 from 100. Two widgets with one gap
    // of 10 get (390 - 10) / 2 = 190 each, so btn1 starts at 100 + 190 + 10 = 300.
    EXPECT_EQ(sprite(ui, "btn0")->x, 100);
    EXPECT_EQ(sprite(ui, "btn1")->x, 300);
    EXPECT_EQ(sprite(ui, "btn0")->width, 190);
    EXPECT_EQ(sprite(ui, "btn1")->width, 190);
    EXPECT_EQ(sprite(ui, "btn1")->height, 20) << "only the aligned axis changes";
}

TEST_F(NxUIModes, WithoutResizeTheGapsMakeTheRowFillTheSpan) {
    struct Case {
        const char* ids;
        std::vector<double> xs;  // of a, b, c in turn; -1 for one not in the row
    };
    // a, b, c are 10, 20 and 30 wide; the span is 0 to 100.
    const Case cases[] = {
        {"a,b,c", {0, 30, 70}},
        {"a,zz,c", {0, -1, 40}},  // a missing id counts in the gaps but takes no place
        {"b", {-1, 0, -1}},       // alone: at the left bound, no gap
    };
    // With spacing -1 the gap comes from the leftover span. For a, b, c: (100 - 60) / 2 = 20, so b
    // sits at 10 + 20 = 30 and c at 30 + 20 + 20 = 70. With zz missing, the gap is (100 - 40) / 2
    // = 30, and c lands at 10 + 30 = 40.
    for (const auto& c : cases) {
        const auto ui = load(R"(<region id="a" width="10" height="5"/><region id="b" width="20" height="5"/>
            <region id="c" width="30" height="5"/>)");
        // Every x starts at -1, so a widget the alignment does not touch is recognisable by the
        // expected -1.
        for (const char* id : {"a", "b", "c"}) sprite(ui, id)->set_x(-1);
        ui->_doAlign(aster::StringTools::split(c.ids, ","), "horizontal", -1, false, {0, 100});
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sprite(ui, names[i])->x, c.xs[i]) << c.ids << " " << names[i];
        EXPECT_EQ(sprite(ui, "c")->width, 30) << "nothing resized";
    }
}

TEST_F(NxUIModes, ResizingComparesWithTheSizeAcrossTheAxisAndObeysGrowAndShrink) {
    struct Case {
        const char* axis;
        bool grow, shrink;
        double w, h;  // of "a" afterwards (it starts 50 x 10)
        double secondAt;
    };
    // Span 0..300, no gap, two widgets: S = 150.
    const Case cases[] = {
        {"vertical", true, true, 50, 150, 150},
        // S 150 is larger than the width 50: not grown, but the next one still advances by S
        {"vertical", false, true, 50, 10, 150},
        // horizontal compares S with the height (10): larger, grow allowed
        {"horizontal", true, false, 150, 10, 150},
        {"horizontal", false, true, 50, 10, 150},
    };
    for (const auto& c : cases) {
        const auto ui = load(R"(<region id="a" width="50" height="10"/><region id="b" width="50" height="10"/>)");
        // The arguments after the bounds allow growing and shrinking. The share S is compared with
        // the widget's size across the axis: its height when horizontal, its width when vertical.
        ui->_doAlign({"a", "b"}, c.axis, 0, true, {0, 300}, c.grow, c.shrink);
        const auto a = sprite(ui, "a");
        const auto b = sprite(ui, "b");
        EXPECT_EQ(a->width, c.w) << c.axis << c.grow;
        EXPECT_EQ(a->height, c.h) << c.axis << c.grow;
        EXPECT_EQ(std::string(c.axis) == "vertical" ? b->y : b->x, c.secondAt) << c.axis << c.grow;
    }
    // Across: a 100-high widget in a horizontal row of S 40 shrinks only when allowed.
    const auto tall = load(R"(<region id="t" width="100" height="100"/>)");
    tall->_doAlign({"t"}, "horizontal", 0, true, {0, 40}, true, false);
    EXPECT_EQ(sprite(tall, "t")->width, 100);
    tall->_doAlign({"t"}, "horizontal", 0, true, {0, 40}, true, true);
    EXPECT_EQ(sprite(tall, "t")->width, 40);
}

// Three alignments are refused and traced: one with no objects, one with an unknown axis, and one
// with no axis. Bounds with left beyond right, a missing right, or no bounds at all align nothing.
// Axis names and ids match regardless of case.
TEST_F(NxUIModes, AlignRefusesMissingObjectsAndUnknownAxesAndSkipsBadBounds) {
    const auto ui = load(R"(<region id="a" x="7" width="10" height="5"/>)");
    {
        // Refused alignments align nothing and say why.
        test::TraceRecorder traces;
        ui->_alignThing(XmlNode::parse(R"(<align axis="horizontal"><bounds left="0" right="50"/></align>)"));
        ui->_alignThing(XmlNode::parse(R"(<align axis="diagonal"><objects value="a"/><bounds left="0" right="50"/></align>)"));
        ui->_alignThing(XmlNode::parse(R"(<align><objects value="a"/><bounds left="0" right="50"/></align>)"));
        EXPECT_EQ(sprite(ui, "a")->x, 7);
        EXPECT_EQ(traces.lines,
                  (std::vector<std::string>{
                      "NxUI: <align> has no <objects>: nothing is aligned at line 1, column 1",
                      R"(NxUI: bad axis "diagonal" for axis on <align>; nothing is aligned at line 1, column 1)",
                      "NxUI: <align> has no axis: nothing is aligned at line 1, column 1",
                  }));
    }
    for (const char* bounds : {R"(<bounds left="50" right="20"/>)", R"(<bounds left="0"/>)", ""}) {
        ui->_alignThing(XmlNode::parse(std::string(R"(<align axis="Horizontal"><objects value="A"/>)") + bounds +
                                       "</align>"));
        EXPECT_EQ(sprite(ui, "a")->x, 7) << bounds;
    }
    // Each objects list is aligned with the same settings.
    const auto rows = load(R"(<region id="a" width="10" height="5"/><region id="b" width="10" height="5"/>
        <region id="c" width="10" height="5"/><region id="d" width="10" height="5"/>)");
    // Each objects list is aligned on its own within 0..100. Two 5-high widgets leave a gap of 90,
    // so b and d both land at 5 + 90 = 95.
    rows->_alignThing(XmlNode::parse(R"(<align axis="vertical"><bounds top="0" bottom="100"/>
        <objects value="a,b"/><objects value="c,d"/></align>)"));
    EXPECT_EQ(sprite(rows, "b")->y, 95);
    EXPECT_EQ(sprite(rows, "d")->y, 95);
}

// --- changes ---------------------------------------------------------------------------------

TEST_F(NxUIModes, ChangeSetsTextSizeAndParamsOnlyAsWritten) {
    // Change looks up its id regardless of case and sets only the attributes it carries. A width
    // may be an expression over the widget's current size, so r.width*2 turns 40 into 80. Params
    // are ordered by their sort attribute and typed by their type attribute. An unknown id changes
    // nothing.
    const auto ui = load(R"(<text id="t" text="old" width="60"/><region id="r" width="40" height="30"/>)");
    ui->_changeThing(XmlNode::parse(R"(<change id="T" text="new one"/>)"));
    const auto text = std::dynamic_pointer_cast<NxUIText>(ui->getAsset("t"));
    EXPECT_EQ(text->text, "new one");
    ui->_changeThing(XmlNode::parse(R"(<change id="r" height="12"/>)"));
    EXPECT_EQ(sprite(ui, "r")->width, 40) << "the width stays";
    EXPECT_EQ(sprite(ui, "r")->height, 12);
    ui->_changeThing(XmlNode::parse(R"(<change id="r" width="r.width*2"/>)"));
    EXPECT_EQ(sprite(ui, "r")->width, 80);
    EXPECT_EQ(sprite(ui, "r")->height, 12);
    ui->_changeThing(XmlNode::parse(R"(<change id="t"><param type="int" value="3" sort="2"/>
        <param type="string" value="first" sort="1"/></change>)"));
    ASSERT_TRUE(text->params);
    ASSERT_EQ(text->params->size(), 2u);
    EXPECT_EQ(std::get<std::string>((*text->params)[0]), "first");
    EXPECT_EQ(std::get<int32_t>((*text->params)[1]), 3);
    ui->_changeThing(XmlNode::parse(R"(<change id="nobody" width="5"/>)"));
}

// --- modes -----------------------------------------------------------------------------------

TEST_F(NxUIModes, SettingTheCurrentModeAgainDoesNothingAndAnUnknownOneOnlyRecordsItsName) {
    // Mode "one" hides a, widens b to 30 and aligns b at 200.
    const auto ui = load(R"(<region id="a" width="10" height="10"/><region id="b" width="10" height="10"/>
        <mode id="one"><hide id="a"/><change id="b" width="30"/>
            <align axis="horizontal"><bounds left="200" right="400"/><objects value="b"/></align></mode>
        <mode id="two"><show id="a"/></mode>)");
    ui->setMode("one");
    EXPECT_FALSE(sprite(ui, "a")->visible);
    EXPECT_EQ(sprite(ui, "b")->width, 30);
    EXPECT_EQ(sprite(ui, "b")->x, 200);
    sprite(ui, "a")->set_visible(true);
    sprite(ui, "b")->set_x(0);
    // Asking for the current mode again applies nothing. An unknown mode only becomes the current
    // name, which lets "one" be applied afresh afterwards.
    ui->setMode("one");
    EXPECT_TRUE(sprite(ui, "a")->visible) << "the current mode is not applied again";
    EXPECT_EQ(sprite(ui, "b")->x, 0);
    ui->setMode("nothing");
    EXPECT_EQ(ui->_curr_mode, "nothing");
    ui->setMode("one");
    EXPECT_FALSE(sprite(ui, "a")->visible) << "after another mode it applies again";
}

// --- failure checks --------------------------------------------------------------------------

TEST_F(NxUIModes, FailureChecksCompareBySizeAndRecordTheirMargin) {
    struct Case {
        const char* attributes;
        bool holds;
        double margin;
    };
    // "r" is 120 x 50 on an 800 x 600 screen.
    const Case cases[] = {
        {R"(property="w" compare=">" value="100")", true, 20},
        {R"(property="width" compare=">" value="50%")", false, 0},  // 400
        {R"(property="w" compare=">=" value="120")", true, 0},
        {R"(property="w" compare="&lt;" value="200")", true, 80},
        {R"(property="w" compare="&lt;=" value="120")", true, 0},
        {R"(property="w" compare="=" value="120")", true, 0},
        {R"(property="w" compare="==" value="121")", false, 0},
        {R"(property="h" compare="&lt;" value="50%")", true, 250},  // of the height, 300
        {R"(property="HEIGHT" compare="&gt;" value="10")", true, 40},
        {R"(property="depth" compare=">=" value="0")", true, 0},  // measures 0
        {R"(property="w" compare="!=" value="5")", false, 0},
        {R"(property="w" compare=">" value="lots")", false, 0},
    };
    const auto ui = load(R"(<region id="r" width="120" height="50"/>)");
    for (const auto& c : cases) {
        ui->failed_by = -7;
        const auto node = XmlNode::parse(std::string(R"(<failure target="R" )") + c.attributes + "/>");
        EXPECT_EQ(ui->_checkFailure(node), c.holds) << c.attributes;
        EXPECT_EQ(ui->failed_by, c.holds ? c.margin : -7) << c.attributes;
    }
    EXPECT_FALSE(ui->_checkFailure(XmlNode::parse(R"(<failure target="none" property="w" compare="&gt;=" value="0"/>)")));
}

// Loading runs the checks in order and stops at the first that holds. In the second layout, w <
// 100 fails and w > 100 holds with margin 20, so the height check, which would give 40, never
// runs. _failure_checks is false after load whether or not a check held.
TEST_F(NxUIModes, LoadingStopsAtTheFirstFailureThatHolds) {
    const auto passed = load(R"(<region id="r" width="120" height="50"/>
        <failure target="r" property="w" compare="&lt;" value="100"/>)");
    EXPECT_FALSE(passed->failed);
    EXPECT_FALSE(passed->_failure_checks);
    const auto ui = load(R"(<region id="r" width="120" height="50"/>
        <failure target="r" property="w" compare="&lt;" value="100"/>
        <failure target="r" property="w" compare="&gt;" value="100"/>
        <failure target="r" property="h" compare="&gt;" value="10"/>)");
    EXPECT_TRUE(ui->failed);
    EXPECT_EQ(ui->failed_by, 20) << "the later check is not evaluated";
    EXPECT_FALSE(ui->_failure_checks);
}

}  // namespace
}  // namespace nova
