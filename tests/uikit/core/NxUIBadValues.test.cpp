// A value a layout document gives that is not of its kind is logged once where it was written,
// and the element is built with that attribute's default: no document ends the program.
#include "uikit/core/NxUIState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "engine/ui/NxBar.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "uikit/core/NxUILine.hpp"
#include "uikit/core/NxUISprite.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/NxUISubState.hpp"
#include "uikit/widgets/NxUIBar.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUINumericStepper.hpp"

namespace nova {
namespace {

using Widget = std::shared_ptr<INxUIWidget>;

template <class T>
std::shared_ptr<T> as(const Widget& widget) {
    return std::dynamic_pointer_cast<T>(widget);
}

struct BadValue {
    const char* element;  // written on line 2 of its document, with the id "w"
    const char* logged;   // what the log says after "NxUI: "
    std::function<bool(const Widget&)> tookDefault;
};

const BadValue kCases[] = {
    {R"(<text id="w" text="Hi" color="0xGGHHII"/>)", R"(bad colour "0xGGHHII" for color on <text>)",
     [](const Widget& w) { return as<NxUIText>(w)->_defaultFormat->color == 0xFFFFFFu; }},
    {R"(<box id="w" width="4" height="4" color="mauve"/>)", R"(bad colour "mauve" for color on <box>)",
     [](const Widget& w) { return as<NxUISprite>(w)->get_pixels()->getPixel32(0, 0) == 0xFF000000u; }},
    {R"(<line id="w" width="20" thickness="2" color="#12"/>)", R"(bad colour "#12" for color on <line>)",
     [](const Widget& w) { return (static_cast<uint32_t>(as<NxUILine>(w)->color) & 0xFFFFFFu) == 0; }},
    {R"(<bar id="w" filled_colors="red,nope" empty_color="0xff000000"/>)",
     R"(bad colour list "red,nope" for filled_colors on <bar>)",
     [](const Widget& w) { return !as<NxUIBar>(w)->style->filledColors && as<NxUIBar>(w)->style->filledColor; }},
    {R"(<num_stepper id="w" value="4" step="1x"/>)", R"(bad number "1x" for step on <num_stepper>)",
     [](const Widget& w) { return as<NxUINumericStepper>(w)->stepSize == 1; }},
    {R"(<num_stepper id="w" value="abc"/>)", R"(bad number "abc" for value on <num_stepper>)",
     [](const Widget& w) { return as<NxUINumericStepper>(w)->value == 0; }},
    {R"(<num_stepper id="w" decimals="two"/>)", R"(bad whole number "two" for decimals on <num_stepper>)",
     [](const Widget& w) { return as<NxUINumericStepper>(w)->decimals == 0; }},
    {R"(<region id="w" num_id="1.5.2"/>)", R"(bad whole number "1.5.2" for num_id on <region>)",
     [](const Widget& w) { return as<NxBasic>(w)->ID == 0; }},
    {R"(<checkbox id="w" checked="yes"/>)", R"(bad boolean "yes" for checked on <checkbox>)",
     [](const Widget& w) { return !as<NxUICheckBox>(w)->checked; }},
    {R"(<region id="w" visible="no"/>)", R"(bad boolean "no" for visible on <region>)",
     [](const Widget& w) { return as<NxBasic>(w)->visible; }},
    {R"(<sprite id="w" color="red" alpha="half"/>)", R"(bad number "half" for alpha on <sprite>)",
     [](const Widget& w) { return as<NxSprite>(w)->alpha == 1; }},
    {R"(<line id="w" axis="diagonal" width="20" height="40" thickness="3"/>)",
     R"(bad axis "diagonal" for axis on <line>)",
     [](const Widget& w) { return as<NxUILine>(w)->axis == LineAxis::HORIZONTAL; }},
    {R"(<bar id="w" fill_direction="upwards"/>)", R"(bad fill direction "upwards" for fill_direction on <bar>)",
     [](const Widget& w) { return as<NxBar>(w)->fillDirection == NxBarFillDirection::LEFT_TO_RIGHT; }},
    {R"(<text id="w" text="Hi" align="middle"/>)", R"(bad alignment "middle" for align on <text>)",
     [](const Widget& w) {
         const auto align = as<NxUIText>(w)->_defaultFormat->align;
         return !align || *align == aster::TextFormatAlign::LEFT;
     }},
    {R"(<text id="w" text="Hi" border="glow"/>)", R"(bad border style "glow" for border on <text>)",
     [](const Widget& w) { return as<NxUIText>(w)->borderStyle == NxTextBorderStyle::NONE; }},
    {R"(<text id="w" text="Hi" font="nova" style="heavy"/>)", R"(bad font style "heavy" for style on <text>)",
     [](const Widget& w) { return as<NxUIText>(w) != nullptr; }},
    {R"(<input_text id="w" force_case="u"/>)", R"(bad case "u" for force_case on <input_text>)",
     [](const Widget& w) { return as<NxUIInputText>(w)->forceCase == NxInputText::ALL_CASES; }},
    {R"(<input_text id="w" filter="a_n"/>)", R"(bad filter "a_n" for filter on <input_text>)",
     [](const Widget& w) { return as<NxUIInputText>(w)->filterMode == NxInputText::NO_FILTER; }},
    {R"(<input_text id="w" background="glass"/>)", R"(bad colour "glass" for background on <input_text>)",
     [](const Widget& w) { return as<NxUIInputText>(w) != nullptr; }},
    {R"(<chrome id="w" width="20" height="20" tile="diagonal"/>)", R"(bad tile mode "diagonal" for tile on <chrome>)",
     [](const Widget& w) { return as<NxUI9SliceSprite>(w)->_tile == 0; }},
    {R"(<sprite id="w" color="red" width="4" height="4" resize_point="middle"/>)",
     R"(bad resize point "middle" for resize_point on <sprite>)",
     [](const Widget& w) {
         const auto point = as<NxUISprite>(w)->resize_point;
         return point && point->x == 0 && point->y == 0;
     }},
    {R"(<num_stepper id="w" stack="diagonal"/>)", R"(bad stacking "diagonal" for stack on <num_stepper>)",
     [](const Widget& w) { return as<NxUINumericStepper>(w)->stack == 1; }},
    {R"(<region id="w" width="10" height="10"><anchor x="right" x-flush="middle"/></region>)",
     R"(bad flush side "middle" for x-flush on <anchor>)",
     [](const Widget& w) { return as<NxBasic>(w) && w->get_x() == 800; }},
    {R"(<region id="w"><load_if resolution="big"/></region>)", R"(bad point "big" for resolution on <load_if>)",
     [](const Widget& w) { return w != nullptr; }},
    {R"(<region id="w"><load_if aspect_ratio="wide"/></region>)", R"(bad number "wide" for aspect_ratio on <load_if>)",
     [](const Widget& w) { return w != nullptr; }},
    {R"(<text id="w" text="Hi"><param type="color" value="nope"/><param type="int" value="7"/></text>)",
     R"(bad colour "nope" for value on <param>)",
     [](const Widget& w) {
         const auto params = as<NxUIText>(w)->params;
         const auto* seven = params && params->size() == 2 ? std::get_if<int32_t>(&(*params)[1]) : nullptr;
         return seven && *seven == 7 && std::holds_alternative<std::monostate>((*params)[0]);
     }},
    {R"(<text id="w" text="Hi"><param type="integer" value="7"/></text>)", R"(bad param type "integer" for type on <param>)",
     [](const Widget& w) {
         const auto* text = std::get_if<std::string>(&as<NxUIText>(w)->params->front());
         return text && *text == "7";
     }},
    {R"(<text id="w" text="Hi" input="true"/>)", R"(<text> with input is no longer read: use <input_text>)",
     [](const Widget& w) { return as<NxUIText>(w) != nullptr; }},
};

class NxUIBadValues : public test::UIFixture {
protected:
    ~NxUIBadValues() override {
        for (const auto& state : states) state->destroy();
    }
    /// A UI state's layout of the document `id` ("assets/xml/<id>.xml", holding `text`).
    template <class State = NxUIState>
    std::shared_ptr<NxUI> layoutOf(const std::string& id, const std::string& text) {
        addDocument("assets/xml/" + id + ".xml", text);
        auto state = std::make_shared<State>();
        state->_xml_id = id;
        states.push_back(state);
        state->create();
        return state->_ui;
    }
    /// The lines that `traces` holds which say where in `path` something was.
    static std::vector<std::string> linesAbout(const test::TraceRecorder& traces, const std::string& path) {
        std::vector<std::string> found;
        for (const auto& line : traces.lines) {
            if (aster::StringTools::contains(line, path)) found.push_back(line);
        }
        return found;
    }
    // Text fields and steppers need a platform to take keys from.
    aster::HeadlessBackend backend;
    std::vector<std::shared_ptr<NxBasic>> states;
};

TEST_F(NxUIBadValues, EachIsLoggedOnceWithItsPlaceAndTheElementTakesTheDefault) {
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.element);
        const auto id = "bad" + std::to_string(n++);
        test::TraceRecorder traces;
        const auto ui = layoutOf(id, std::string("<data>\n    ") + c.element + "\n</data>");
        ASSERT_NE(ui, nullptr);
        const auto where = " at line 2, column ";
        const auto logged = linesAbout(traces, "assets/xml/" + id + ".xml");
        ASSERT_EQ(logged.size(), 1u) << (logged.empty() ? "nothing logged" : logged.back());
        EXPECT_TRUE(aster::StringTools::startsWith(logged[0], std::string("NxUI: ") + c.logged)) << logged[0];
        EXPECT_TRUE(aster::StringTools::contains(logged[0], where)) << logged[0];
        const auto widget = ui->getAsset("w");
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(c.tookDefault(widget));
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
                  R"(NxUI: bad boolean "maybe" for checked on <checkbox>; its default is used at line 5, column 5 in assets/xml/defs.xml)",
              }));
    EXPECT_EQ(as<NxUIText>(ui->getAsset("a"))->_defaultFormat->color, 0xFFFFFFu);
    EXPECT_FALSE(as<NxUICheckBox>(ui->getAsset("b"))->checked);
}

TEST_F(NxUIBadValues, ReadingTheSameAttributeAgainLogsNothingMore) {
    // An anchor is read when its widget is built and again after every widget is; a mode's
    // rules each time the mode is set.
    test::TraceRecorder traces;
    const auto ui = layoutOf("again", "<data>\n"
                                      "    <region id=\"r\"><anchor x=\"right\" y-flush=\"low\"/></region>\n"
                                      "    <mode id=\"tall\"><align axis=\"sideways\"><objects value=\"r\"/></align></mode>\n"
                                      "    <mode id=\"flat\"><hide id=\"r\"/></mode>\n"
                                      "</data>");
    for (const char* mode : {"tall", "flat", "tall", "flat", "tall"}) ui->setMode(mode);
    EXPECT_EQ(linesAbout(traces, "assets/xml/again.xml"),
              (std::vector<std::string>{
                  R"(NxUI: bad flush side "low" for y-flush on <anchor>; its default is used at line 2, column 20 in assets/xml/again.xml)",
                  R"(NxUI: bad axis "sideways" for axis on <align>; its default is used at line 3, column 21 in assets/xml/again.xml)",
              }));
}

TEST_F(NxUIBadValues, WhatWouldHaveStoppedTheLoadIsLoggedAndTheRestIsBuilt) {
    addDocument("assets/xml/broken.xml", "<data><region id=\"lost\"");
    addDocument("assets/xml/loop.xml", "<data><region id=\"looped\"/><inject name=\"loop\"/></data>");
    for (const bool sub : {false, true}) {
        SCOPED_TRACE(sub ? "sub-state" : "state");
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
