// A value a layout document gives that is not of its kind is logged once where it was written,
// saying what was used: the value the format defines for it, or the attribute's default where
// the format would have stopped the load. No document ends the program.
#include "uikit/core/NxUIState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "engine/ui/NxBar.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "uikit/core/NxUILine.hpp"
#include "uikit/core/NxUISprite.hpp"
#include "uikit/core/NxUITileTest.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/NxUISubState.hpp"
#include "uikit/widgets/NxUIBar.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUINumericStepper.hpp"
#include "uikit/widgets/NxUITypedButton.hpp"

namespace nova {
namespace {

using Widget = std::shared_ptr<INxUIWidget>;

// Yields null when the widget is absent or of another type; several checks rely on comparing this
// result with null.
template <class T>
std::shared_ptr<T> as(const Widget& widget) {
    return std::dynamic_pointer_cast<T>(widget);
}

struct BadValue {
    const char* element;  // written on line 2 of its document, with the id "w"
    const char* logged;   // what the log says after "NxUI: ", up to its place
    // What the format makes of the value; the widget is none when the value leaves it unbuilt.
    std::function<bool(const Widget&)> tookFormatValue;
};

// An empty optional does not count as left.
bool isLeft(const std::optional<aster::TextFormatAlign>& align) { return align == aster::TextFormatAlign::LEFT; }

// Grouped by kind of value. Each check reads the field the attribute sets, for example "2x"
// keeping its leading 2 and "1.5.2" keeping its leading 1. The two load_if aspect cases differ
// only in is="false", where the same passing test leaves the region unbuilt.
const BadValue kCases[] = {
    // Colours: the format would have stopped, so the default is taken.
    {R"(<text id="w" text="Hi" color="0xGGHHII"/>)", R"(bad colour "0xGGHHII" for color on <text>; its default is used)",
     [](const Widget& w) { return as<NxUIText>(w)->_defaultFormat->color == 0xFFFFFFu; }},
    {R"(<box id="w" width="4" height="4" color="mauve"/>)", R"(bad colour "mauve" for color on <box>; its default is used)",
     [](const Widget& w) { return as<NxUISprite>(w)->get_pixels()->getPixel32(0, 0) == 0xFF000000u; }},
    {R"(<line id="w" width="20" thickness="2" color="#12"/>)", R"(bad colour "#12" for color on <line>; its default is used)",
     [](const Widget& w) { return (static_cast<uint32_t>(as<NxUILine>(w)->color) & 0xFFFFFFu) == 0; }},
    {R"(<bar id="w" filled_colors="red,nope" empty_color="0xff000000"/>)",
     R"(bad colour list "red,nope" for filled_colors on <bar>; its default is used)",
     [](const Widget& w) { return !as<NxUIBar>(w)->style->filledColors && as<NxUIBar>(w)->style->filledColor; }},
    {R"(<text id="w" text="Hi"><param type="color" value="nope"/><param type="int" value="7"/></text>)",
     R"(bad colour "nope" for value on <param>; none is used)",
     [](const Widget& w) {
         // Both params must survive. The bad colour becomes an empty value at index 0, and the int
         // after it stays 7 at index 1, so a bad param shifts no later ones.
         const auto params = as<NxUIText>(w)->params;
         const auto* seven = params && params->size() == 2 ? std::get_if<int32_t>(&(*params)[1]) : nullptr;
         return seven && *seven == 7 && std::holds_alternative<std::monostate>((*params)[0]);
     }},
    // Colours that never stop a load are transparent.
    {R"(<input_text id="w" background="glass"/>)", R"(bad colour "glass" for background on <input_text>; transparent is used)",
     [](const Widget& w) { return !as<NxUIInputText>(w)->background; }},
    {R"(<tile_test id="w" color2="slate"/>)", R"(bad colour "slate" for color2 on <tile_test>; transparent is used)",
     [](const Widget& w) { return as<NxUITileTest>(w)->_color2.value == 0; }},
    // Numbers: the leading number, or NaN.
    {R"(<num_stepper id="w" value="4" step="2x"/>)", R"(bad number "2x" for step on <num_stepper>; 2 is used)",
     [](const Widget& w) { return as<NxUINumericStepper>(w)->stepSize == 2; }},
    {R"(<sprite id="w" color="red" alpha="0.25 opaque"/>)", R"(bad number "0.25 opaque" for alpha on <sprite>; 0.25 is used)",
     [](const Widget& w) { return as<NxSprite>(w)->alpha == 0.25; }},
    {R"(<region id="w"><load_if aspect_ratio="wide"/></region>)",
     R"(bad number "wide" for aspect_ratio on <load_if>; NaN is used, which passes the aspect-ratio test)",
     [](const Widget& w) { return w != nullptr; }},
    {R"(<region id="w"><load_if is="false" aspect_ratio="wide" tolerance_plus="0.1"/></region>)",
     R"(bad number "wide" for aspect_ratio on <load_if>; NaN is used, which passes the aspect-ratio test)",
     [](const Widget& w) { return w == nullptr; }},
    {R"(<text id="w" text="Hi"><param type="float" value="2.5px"/></text>)",
     R"(bad number "2.5px" for value on <param>; 2.5 is used)",
     [](const Widget& w) { return as<NxUIText>(w)->params->front() == UIValue(2.5); }},
    // Whole numbers: the leading digits, or 0.
    {R"(<num_stepper id="w" decimals="2nd"/>)", R"(bad whole number "2nd" for decimals on <num_stepper>; 2 is used)",
     [](const Widget& w) { return as<NxUINumericStepper>(w)->decimals == 2; }},
    {R"(<region id="w" num_id="1.5.2"/>)", R"(bad whole number "1.5.2" for num_id on <region>; 1 is used)",
     [](const Widget& w) { return as<NxBasic>(w)->ID == 1; }},
    {R"(<tile_test id="w" base_tile_size="many"/>)", R"(bad whole number "many" for base_tile_size on <tile_test>; 0 is used)",
     [](const Widget& w) { return as<NxUITileTest>(w)->baseTileSize == 0; }},
    {R"(<button id="w" label="B"><graphic image="strip" frames="0,x,2"/></button>)",
     R"(bad frame list "0,x,2" for frames on <graphic>; 0,0,2 is used)",
     [](const Widget& w) { return as<NxUITypedButton>(w)->_frame_indeces == std::vector<int32_t>{0, 0, 2}; }},
    // Booleans: true only for "true" and "1", whatever the default.
    {R"(<checkbox id="w" checked="yes"/>)", R"(bad boolean "yes" for checked on <checkbox>; false is used)",
     [](const Widget& w) { return !as<NxUICheckBox>(w)->checked; }},
    {R"(<region id="w" visible="no"/>)", R"(bad boolean "no" for visible on <region>; false is used)",
     [](const Widget& w) { return !as<NxBasic>(w)->visible; }},
    // Points: each number as the float parser reads it; none unless there are two.
    {R"(<region id="w"><load_if resolution="big"/></region>)", R"(bad point "big" for resolution on <load_if>; none is used)",
     [](const Widget& w) { return w != nullptr; }},
    {R"(<region id="w"><load_if resolution="800,tall"/></region>)",
     R"(bad point "800,tall" for resolution on <load_if>; (800, NaN) is used)",  // no screen matches it
     [](const Widget& w) { return w == nullptr; }},
    // Words: a word outside the list is read as the format reads every other word.
    {R"(<line id="w" axis="diagonal" width="20" height="40" thickness="3"/>)",
     R"(bad axis "diagonal" for axis on <line>; vertical is used)",
     [](const Widget& w) { return as<NxUILine>(w)->axis == LineAxis::VERTICAL && as<NxUILine>(w)->length == 40; }},
    {R"(<bar id="w" fill_direction="upwards"/>)", R"(bad fill direction "upwards" for fill_direction on <bar>; left_to_right is used)",
     [](const Widget& w) { return as<NxBar>(w)->fillDirection == NxBarFillDirection::LEFT_TO_RIGHT; }},
    {R"(<text id="w" text="Hi" align="Center"/>)", R"(bad alignment "Center" for align on <text>; left is used)",
     [](const Widget& w) { return isLeft(as<NxUIText>(w)->_defaultFormat->align); }},
    {R"(<button id="w" label="B"><text align="middle"/></button>)", R"(bad alignment "middle" for align on <text>; left is used)",
     [](const Widget& w) {
         // The button's inner <text> becomes its label; if that label is not an NxText the cast is
         // null and the check fails.
         const auto label = std::dynamic_pointer_cast<NxText>(as<NxUITypedButton>(w)->label);
         return label && isLeft(label->_defaultFormat->align);
     }},
    {R"(<text id="w" text="Hi" border="glow"/>)", R"(bad border style "glow" for border on <text>; none is used)",
     [](const Widget& w) { return as<NxUIText>(w)->borderStyle == NxTextBorderStyle::NONE; }},
    {R"(<text id="w" text="Hi" font="nova" style="heavy"/>)", R"(bad font style "heavy" for style on <text>; no style is used)",
     [](const Widget& w) { return as<NxUIText>(w) != nullptr; }},
    {R"(<input_text id="w" force_case="u"/>)", R"(bad case "u" for force_case on <input_text>; none is used)",
     [](const Widget& w) { return as<NxUIInputText>(w)->forceCase == NxInputText::ALL_CASES; }},
    {R"(<input_text id="w" filter="a_n"/>)", R"(bad filter "a_n" for filter on <input_text>; none is used)",
     [](const Widget& w) { return as<NxUIInputText>(w)->filterMode == NxInputText::NO_FILTER; }},
    {R"(<chrome id="w" width="20" height="20" tile="diagonal"/>)", R"(bad tile mode "diagonal" for tile on <chrome>; none is used)",
     [](const Widget& w) { return as<NxUI9SliceSprite>(w)->_tile == 0; }},
    {R"(<sprite id="w" color="red" width="4" height="4" resize_point="middle"/>)",
     R"(bad resize point "middle" for resize_point on <sprite>; nw is used)",
     [](const Widget& w) {
         // The fallback "nw" shows up as the resize point (0, 0).
         const auto point = as<NxUISprite>(w)->resize_point;
         return point && point->x == 0 && point->y == 0;
     }},
    {R"(<num_stepper id="w" stack="diagonal"/>)", R"(bad stacking "diagonal" for stack on <num_stepper>; horizontal is used)",
     [](const Widget& w) { return as<NxUINumericStepper>(w)->stack == 1; }},
    {R"(<region id="w" width="10" height="10"><anchor x="right" x-flush="middle"/></region>)",
     R"(bad flush side "middle" for x-flush on <anchor>; left is used)",
     [](const Widget& w) { return as<NxBasic>(w) && w->get_x() == 800; }},
    {R"(<region id="w" x="10.6" round="nearest"/>)", R"(bad rounding "nearest" for round on <region>; none is used)",
     [](const Widget& w) { return w->get_x() == 10.6; }},
    {R"(<text id="w" text="Hi"><param type="integer" value="7"/></text>)",
     R"(bad param type "integer" for type on <param>; string is used)",
     [](const Widget& w) {
         const auto* text = std::get_if<std::string>(&as<NxUIText>(w)->params->front());
         return text && *text == "7";
     }},
    {R"(<region id="w"><load_if variable="v==1" type="integer"/></region>)",
     R"(bad type "integer" for type on <load_if>; the comparison is false)",
     [](const Widget& w) { return w == nullptr; }},
    // What once stopped the load is logged and builds the element without it.
    {R"(<text id="w" text="Hi" input="true"/>)", R"(<text> with input is no longer read: use <input_text>)",
     [](const Widget& w) { return as<NxUIText>(w) != nullptr; }},
};

// Builds UI states from documents placed in the test asset store and keeps every state so it can
// be destroyed at the end.
class NxUIBadValues : public test::UIFixture {
protected:
    // The 8 x 12 strip is the image that the button case's <graphic image="strip"> loads.
    NxUIBadValues() { addImage("assets/gfx/strip.png", aster::BitmapData(8, 12, true, 0xFF336699u)); }
    ~NxUIBadValues() override {
        // Every state made by layoutOf is destroyed here, whatever the test's outcome.
        for (const auto& state : states) state->destroy();
    }
    /// A UI state's layout of the document `id` ("assets/xml/<id>.xml", holding `text`).
    template <class State = NxUIState>
    std::shared_ptr<NxUI> layoutOf(const std::string& id, const std::string& text) {
        // The document must be registered before create, which loads the layout named by _xml_id.
        addDocument("assets/xml/" + id + ".xml", text);
        auto state = std::make_shared<State>();
        state->_xml_id = id;
        // The state is kept before create runs, so the destructor reaches it even if the build
        // goes wrong.
        states.push_back(state);
        state->create();
        // The caller checks the layout for null before reading assets from it.
        return state->_ui;
    }
    /// The lines that `traces` holds which say where in `path` something was.
    static std::vector<std::string> linesAbout(const test::TraceRecorder& traces, const std::string& path) {
        // A plain substring match on the path. "assets/xml/bad1.xml" does not occur inside
        // "assets/xml/bad11.xml", so cases with close ids stay apart.
        std::vector<std::string> found;
        for (const auto& line : traces.lines) {
            if (aster::StringTools::contains(line, path)) found.push_back(line);
        }
        return found;
    }
    // Text fields and steppers need a platform to take keys from.
    aster::HeadlessBackend backend;
    // Held as NxBasic, which is enough to call destroy on each state.
    std::vector<std::shared_ptr<NxBasic>> states;
};

// Each case gets its own document id, bad0, bad1 and so on, and a fresh recorder, so the lines
// found concern that case alone.
TEST_F(NxUIBadValues, EachIsLoggedOnceWithItsPlaceAndTheElementTakesWhatTheFormatMakesOfIt) {
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.element);
        const auto id = "bad" + std::to_string(n++);
        test::TraceRecorder traces;
        const auto ui = layoutOf(id, std::string("<data>\n    <variable name=\"v\" value=\"1\"/>\n    ") + c.element +
                                         "\n</data>");
        ASSERT_NE(ui, nullptr);
        const auto logged = linesAbout(traces, "assets/xml/" + id + ".xml");
        // Exactly one line about the document proves the value was logged once.
        ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
        // The column is left open because it depends on where the element starts in its line.
        EXPECT_TRUE(aster::StringTools::startsWith(logged[0], std::string("NxUI: ") + c.logged + " at line 3, column "))
            << logged[0];
        // getAsset returns null for elements the value left unbuilt, which the load_if checks
        // expect.
        EXPECT_TRUE(c.tookFormatValue(ui->getAsset("w")));
    }
}

TEST_F(NxUIBadValues, AValueFromADefinitionIsLoggedWhereTheElementUsingItWasWritten) {
    test::TraceRecorder traces;
    const auto ui = layoutOf("defs", "<data>\n"
                                     "    <definition name=\"loud\" color=\"0xnope\" size=\"12\"/>\n"
                                     "    <default name=\"checkbox\" checked=\"maybe\"/>\n"
                                     "    <text id=\"a\" text=\"A\" use_def=\"loud\"/>\n"
                                     "    <checkbox id=\"b\" label=\"B\"/>\n"
                                     "</data>");
    EXPECT_EQ(linesAbout(traces, "assets/xml/defs.xml"),
              (std::vector<std::string>{
                  R"(NxUI: bad colour "0xnope" for color on <text>; its default is used at line 4, column 5 in assets/xml/defs.xml)",
                  R"(NxUI: bad boolean "maybe" for checked on <checkbox>; false is used at line 5, column 5 in assets/xml/defs.xml)",
              }));
    EXPECT_EQ(as<NxUIText>(ui->getAsset("a"))->_defaultFormat->color, 0xFFFFFFu);
    EXPECT_FALSE(as<NxUICheckBox>(ui->getAsset("b"))->checked);
}

TEST_F(NxUIBadValues, ReadingTheSameAttributeAgainLogsNothingMore) {
    // An anchor is read when its widget is built and again after every widget is; a mode's
    // rules each time the mode is set.
    test::TraceRecorder traces;
    // Columns are 1-based at the element's opening bracket: four spaces and `<region id="r">` (15
    // characters) put <anchor at column 20, and `<mode id="tall">` (16) puts <align at 21.
    const auto ui = layoutOf("again", "<data>\n"
                                      "    <region id=\"r\"><anchor x=\"right\" y-flush=\"low\"/></region>\n"
                                      "    <mode id=\"tall\"><align axis=\"sideways\"><objects value=\"r\"/></align></mode>\n"
                                      "    <mode id=\"flat\"><hide id=\"r\"/></mode>\n"
                                      "</data>");
    // Setting "tall" three times rereads the align rules each time, yet the expected list holds
    // one line for each bad value.
    for (const char* mode : {"tall", "flat", "tall", "flat", "tall"}) ui->setMode(mode);
    EXPECT_EQ(linesAbout(traces, "assets/xml/again.xml"),
              (std::vector<std::string>{
                  R"(NxUI: bad flush side "low" for y-flush on <anchor>; top is used at line 2, column 20 in assets/xml/again.xml)",
                  R"(NxUI: bad axis "sideways" for axis on <align>; nothing is aligned at line 3, column 21 in assets/xml/again.xml)",
              }));
}

// broken.xml never closes its element, so parsing fails; loop.xml injects itself. Both are read
// through a main state and a sub-state under different ids.
TEST_F(NxUIBadValues, WhatWouldHaveStoppedTheLoadIsLoggedAndTheRestIsBuilt) {
    addDocument("assets/xml/broken.xml", "<data><region id=\"lost\"");
    addDocument("assets/xml/loop.xml", "<data><region id=\"looped\"/><inject name=\"loop\"/></data>");
    for (const bool sub : {false, true}) {
        SCOPED_TRACE(sub ? "sub-state" : "state");
        // Each line after the first holds one problem: a sprite too large to build, the broken
        // document by inject and by include, the self-injection, an <align> without <objects>, and
        // a definition whose layout uses itself. Only "last" at the end tests that building goes
        // on.
        const auto text = "<data>\n"
                          "    <sprite id=\"huge\" color=\"red\" width=\"1000000\" height=\"1000000\"/>\n"
                          "    <inject name=\"broken\"/>\n"
                          "    <include name=\"broken\"/>\n"
                          "    <inject name=\"loop\"/>\n"
                          "    <align axis=\"vertical\"/>\n"
                          "    <definition name=\"x\"><layout use_def=\"x\"/></definition><layout id=\"nest\" use_def=\"x\"/>\n"
                          "    <region id=\"last\"/>\n"
                          "</data>";
        test::TraceRecorder traces;
        const auto id = std::string(sub ? "sub" : "main");
        const auto ui = sub ? layoutOf<NxUISubState>(id, text) : layoutOf(id, text);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->getAsset("huge"), nullptr);
        EXPECT_NE(ui->getAsset("looped"), nullptr);
        EXPECT_NE(ui->getAsset("last"), nullptr);
        // The looping inject stands in the document it was injected from.
        const auto& logged = traces.lines;
        const std::vector<std::string> starts{
            "NxUI: <sprite> is not built: ",
            "NxUI: the layout document \"broken\" for <inject> is not loaded: XML parse error: ",
            "NxUI: the layout document \"broken\" for <include> is not loaded: XML parse error: ",
            "NxUI: inject \"loop\" is already injected in this chain; it is left out",
            "NxUI: <align> has no <objects>: nothing is aligned at line 6",
            "NxUI: <layout> is not built: NxUI.load(): definition \"x\" holds a layout built from itself",
        };
        // There are six lines and six starts, none of which is the beginning of another. So each
        // start matching some line means each problem is logged exactly once, in any order.
        ASSERT_EQ(logged.size(), starts.size()) << ::testing::PrintToString(logged);
        for (const auto& start : starts) {
            EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                                    [&](const std::string& line) { return aster::StringTools::startsWith(line, start); }))
                << start;
        }
    }
}

}  // namespace
}  // namespace nova
