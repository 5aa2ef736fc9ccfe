/*
 * Tests how the UI loader turns text and text-entry XML elements into widgets, and how a text
 * widget resizes itself. The fixture builds one NxUI, parses each element with XmlNode::parse and
 * passes it to _loadText or _loadInputText, then casts the result to the concrete widget type.
 * Text-entry fields are collected so the destructor can destroy them. Other tests use the full
 * load path with a data root and fetch assets by id, or create widgets directly through own.
 */
#include "uikit/core/NxUIText.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UIFixture.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/text/TextField.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "platform/app/HeadlessBackend.hpp"

namespace nova {
namespace {

using aster::XmlNode;

class NxUITextLoad : public test::UIFixture {
protected:
    NxUITextLoad() : ui(own(NxUI::create())) {}
    ~NxUITextLoad() override {
        // Text-entry fields listen on the platform's stage: let them go while it is there.
        for (const auto& object : owned) object->destroy();
        owned.clear();
    }
    // Returns null when the loader's result is not an NxUIText, since dynamic_pointer_cast gives
    // null on a failed cast, so tests check it with ASSERT_TRUE before use.
    std::shared_ptr<NxUIText> text(const std::string& element) {
        return std::dynamic_pointer_cast<NxUIText>(ui->_loadText(XmlNode::parse(element)));
    }
    // Only non-null fields are recorded in owned, so the destructor never calls destroy through a
    // null pointer.
    std::shared_ptr<NxUIInputText> input(const std::string& element) {
        auto made = std::dynamic_pointer_cast<NxUIInputText>(ui->_loadInputText(XmlNode::parse(element)));
        if (made) owned.push_back(made);
        return made;
    }
    // Members are constructed in declaration order, so the backend exists before the constructor
    // creates ui, and it is destroyed only after the destructor body has run.
    aster::HeadlessBackend backend;
    std::shared_ptr<NxUI> ui;
};

TEST_F(NxUITextLoad, APlainTextElementGivesTheDefaults) {
    const auto widget = text(R"(<text text="$POPUP_TITLE_DEFAULT"/>)");
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->text, "$POPUP_TITLE_DEFAULT");
    EXPECT_EQ(widget->get_fieldWidth(), 100);
    EXPECT_EQ(widget->get_size(), 8);
    // Only the colour bits are compared: the 0xFFFFFF mask drops the top byte, and value_or(0)
    // turns an unset colour into 0 so the check fails instead of throwing.
    EXPECT_EQ(widget->_defaultFormat->color.value_or(0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(widget->borderStyle, NxTextBorderStyle::NONE);
    EXPECT_FALSE(widget->params);
}

TEST_F(NxUITextLoad, ReadsSizeColourBorderAndParams) {
    const auto widget = text(R"(<text text="$TITLE" size="16.7" color="0xff00ff00" border="outline" )"
                             R"(border_color="0xff000000" border_size="2"><param type="int" value="2" sort="1"/>)"
                             R"(<param type="string" value="a"/></text>)");
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->text, "$TITLE");
    // The size attribute 16.7 is truncated to 16, not rounded up.
    EXPECT_EQ(widget->get_size(), 16);
    EXPECT_EQ(widget->_defaultFormat->color.value_or(0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(widget->borderStyle, NxTextBorderStyle::OUTLINE);
    EXPECT_EQ(static_cast<uint32_t>(widget->borderColor), 0xFF000000u);
    EXPECT_EQ(widget->borderSize, 2);
    ASSERT_TRUE(widget->params);
    // The params come back reordered: the int param, given sort="1", ends up after the string
    // param, which has no sort, giving ["a", 2].
    EXPECT_EQ(*widget->params, (UIList{std::string("a"), int32_t{2}}));
}

TEST_F(NxUITextLoad, ATextIsResizedToAGivenHeightOnly) {
    const auto plain = text(R"(<text text="Hi" size="8"/>)");
    const auto tall = text(R"(<text text="Hi" size="8" height="40"/>)");
    EXPECT_EQ(tall->get_fieldWidth(), 100);
    // A height attribute makes the loader resize the text: with the same size 8, the one asked for
    // height 40 ends with a larger font, while its field width stays at the default 100.
    EXPECT_GT(tall->get_size(), plain->get_size());
    EXPECT_LE(tall->get_height(), 40);
}

TEST_F(NxUITextLoad, ResizeKeepsTheWidthAndAtLeastTheMinimumHeight) {
    const auto widget = own(NxUIText::create(0, 0, 50, std::string("Hello"), 20));
    const auto before = widget->get_size();
    widget->resize(80, 15);
    EXPECT_EQ(widget->get_width(), 80);
    // Shrinking to a target of 15 lowers the font size until the drawn bitmap is at most 15 high,
    // and the width takes the new 80 directly.
    EXPECT_LT(widget->get_size(), before);
    EXPECT_LE(widget->graphic->bitmap->height(), 15);

    // No size draws a text one pixel high: after the last step the size goes back.
    const auto tiny = own(NxUIText::create(0, 0, 50, std::string("Hello"), 20));
    tiny->resize(70, 0.25);
    EXPECT_EQ(tiny->get_width(), 70);
    // No drawn height is as low as 0.25, so the width still becomes 70 while the size ends at the
    // 20 it started from.
    EXPECT_EQ(tiny->get_size(), 20);

    const auto grown = own(NxUIText::create(0, 0, 200, std::string("Hi"), 8));
    grown->resize(200, 60);
    EXPECT_EQ(grown->get_width(), 200);
    EXPECT_GT(grown->get_size(), 8);
    // Here the target is taller than the drawn text, so the size rises above 8 while the short
    // word stays on one line.
    EXPECT_EQ(grown->textField->get_numLines(), 1);
}

TEST_F(NxUITextLoad, GrowingNeverAddsALine) {
    const auto widget = own(NxUIText::create(0, 0, 60, std::string("two words"), 8));
    // The line count is read before resizing so it can be compared after growing into a much
    // taller box of 400.
    const auto lines = widget->textField->get_numLines();
    widget->resize(60, 400);
    EXPECT_EQ(widget->get_width(), 60);
    EXPECT_EQ(widget->textField->get_numLines(), lines);
}

TEST_F(NxUITextLoad, TheDirectionIsChosenOnceFromTheHeightBeforeTheCall) {
    struct Case {
        const char* what;
        double boxHeight;  // set before the call; 0 keeps the text's own
        double target;
        int32_t minimum;
        bool sizeKept;
    };
    const Case cases[] = {
        // Taller before, but the drawn text already fits: no step, the size stays.
        {"taller box, short text", 200, 60, 1, true},
        // Shorter before and the drawn text is shorter than the target: grows.
        {"short box, room to grow", 0, 60, 1, false},
        // A target below the minimum height is raised to it.
        {"raised to the minimum", 0, 2, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto widget = own(NxUIText::create(0, 0, 300, std::string("Hi"), 10));
        widget->minimumHeight = c.minimum;
        if (c.boxHeight > 0) widget->set_height(c.boxHeight);
        widget->resize(300, c.target);
        // sizeKept true means the font size must still be the 10 it was created with; false means
        // resize changed it.
        EXPECT_EQ(widget->get_size() == 10, c.sizeKept);
        EXPECT_EQ(widget->get_width(), 300);
        // Growing goes on while the drawn text is shorter than the target, so it ends at or past it.
        const double target = std::max<double>(c.target, c.minimum);
        if (c.sizeKept) EXPECT_LT(widget->graphic->bitmap->height(), target);
        else EXPECT_GE(widget->graphic->bitmap->height(), target);
    }
}

TEST_F(NxUITextLoad, TextEntryParamsEndWithTheValueRecord) {
    const auto field = input(R"(<input_text text="abc"/>)");
    field->set_params(UIList{int32_t{1}});
    ASSERT_TRUE(field->params);
    ASSERT_EQ(field->params->size(), 2u);
    // get_if gives null when the last entry holds another type, and the second check rejects a
    // null record pointer.
    const auto* record = std::get_if<std::shared_ptr<UIRecord>>(&field->params->back());
    ASSERT_TRUE(record && *record);
    EXPECT_EQ((*record)->name, "value");
    EXPECT_EQ((*record)->value, UIValue{std::string("abc")});
    // Clearing the params does not leave them empty: the value record is still appended, so one
    // entry remains.
    field->set_params(std::nullopt);
    EXPECT_EQ(field->params->size(), 1u);
}

TEST_F(NxUITextLoad, WidthsAreExpressions) {
    // The text's width attribute names the region's width, so its field width becomes the region's
    // 240.
    ui->load(XmlNode::parse(R"(<data><region id="back" width="240" height="50"/>)"
                            R"(<text id="t" text="x" width="back.width"/></data>)"));
    const auto widget = std::dynamic_pointer_cast<NxUIText>(ui->getAsset("t"));
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->get_fieldWidth(), 240);
}

TEST_F(NxUITextLoad, DeprecatedInputOnTextIsLoggedAndTheTextBuilt) {
    for (const char* value : {"1", "TRUE", "false"}) {
        // A new recorder in each iteration, so each value's expectation sees only that value's
        // lines.
        test::TraceRecorder traces;
        EXPECT_TRUE(text(std::string(R"(<text text="a" input=")") + value + "\"/>")) << value;
        // Any value other than the exact string "false" counts as set: "1" and "TRUE" each log one
        // line, "false" logs nothing, and the text is built in all three.
        const bool input = std::string(value) != "false";
        EXPECT_EQ(traces.lines, input ? std::vector<std::string>{"NxUI: <text> with input is no longer read: use "
                                                                 "<input_text> at line 1, column 1"}
                                      : std::vector<std::string>{})
            << value;
    }
}

TEST_F(NxUITextLoad, InputTextWordTables) {
    struct Case {
        const char* attributes;
        int32_t forceCase;
        int32_t filter;
    };
    // Words match regardless of case (UPPER, Lower, Only_Numeric) and in several spellings; a word
    // not in the table, such as title or digits, leaves 0, and both attributes can be set
    // together.
    const Case cases[] = {
        {R"(force_case="UPPER")", 1, 0},          {R"(force_case="upper_case")", 1, 0},
        {R"(force_case="uppercase")", 1, 0},      {R"(force_case="Lower")", 2, 0},
        {R"(force_case="lower_case")", 2, 0},     {R"(force_case="lowercase")", 2, 0},
        {R"(force_case="title")", 0, 0},          {R"(filter="Only_Numeric")", 0, 2},
        {R"(filter="alpha")", 0, 1},              {R"(filter="only_alpha")", 0, 1},
        {R"(filter="num")", 0, 2},                {R"(filter="numeric")", 0, 2},
        {R"(filter="alphanum")", 0, 3},           {R"(filter="only_alpha_numeric")", 0, 3},
        {R"(filter="alphanumeric")", 0, 3},       {R"(filter="digits")", 0, 0},
        {R"(filter="Only_Numeric" force_case="UPPER")", 1, 2},
    };
    for (const auto& c : cases) {
        const auto field = input(std::string("<input_text ") + c.attributes + "/>");
        ASSERT_TRUE(field) << c.attributes;
        EXPECT_EQ(field->forceCase, c.forceCase) << c.attributes;
        EXPECT_EQ(field->filterMode, c.filter) << c.attributes;
    }
    // The numeric filter also applies to the starting text: "a1b2" keeps only its digits, "12".
    const auto digits = input(R"(<input_text text="a1b2" filter="Only_Numeric"/>)");
    EXPECT_EQ(digits->text, "12");
}

TEST_F(NxUITextLoad, InputTextOneLetterValuesAreNoLongerReadButLogged) {
    for (const char* value : {"u", "U", "l"}) {
        test::TraceRecorder traces;
        const auto field = input(std::string(R"(<input_text force_case=")") + value + "\"/>");
        ASSERT_TRUE(field) << value;
        EXPECT_EQ(field->forceCase, NxInputText::ALL_CASES) << value;
        EXPECT_EQ(traces.lines.size(), 1u) << value;
    }
    for (const char* value : {"a", "N", "an", "a_n"}) {
        test::TraceRecorder traces;
        const auto field = input(std::string(R"(<input_text filter=")") + value + "\"/>");
        ASSERT_TRUE(field) << value;
        EXPECT_EQ(field->filterMode, NxInputText::NO_FILTER) << value;
        EXPECT_EQ(traces.lines.size(), 1u) << value;
    }
}

TEST_F(NxUITextLoad, InputTextBackgroundPasswordAndDefaults) {
    const auto black = input(R"(<input_text background="0xff000000" password_mode="true" size="9.7"/>)");
    EXPECT_EQ(static_cast<uint32_t>(black->backgroundColor), 0xFF000000u);
    EXPECT_TRUE(black->get_passwordMode());
    EXPECT_EQ(black->get_size(), 9);
    EXPECT_EQ(black->get_fieldWidth(), 100);
    // A background that is not a number gives 0, the same as leaving the attribute out.
    const auto word = input(R"(<input_text background="sky"/>)");
    EXPECT_EQ(static_cast<uint32_t>(word->backgroundColor), 0u);
    const auto plain = input(R"(<input_text/>)");
    EXPECT_EQ(static_cast<uint32_t>(plain->backgroundColor), 0u);
    EXPECT_FALSE(plain->get_passwordMode());
    EXPECT_FALSE(plain->params);
}

TEST_F(NxUITextLoad, ElementsDispatchToTheLoaders) {
    ui->load(XmlNode::parse(R"(<data><text id="t" text="a"/><input_text id="i" text="b"/></data>)"));
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUIText>(ui->getAsset("t")));
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUIInputText>(ui->getAsset("i")));
}

TEST_F(NxUITextLoad, RendersGlyphsInTheColourAndBorderAsked) {
    // Registers the font file under the path that font="marker" resolves to, so the widget below
    // draws with a real face.
    library->add("assets/fonts/marker.ttf",
                 {aster::AssetType::FONT, std::string(NOVA_TEST_DATA) + "/../../assets/fonts/PermanentMarker.ttf", false});
    const auto widget = text(R"(<text text="MW" font="marker" size="24" color="0xff00ff00" )"
                             R"(border="outline" border_color="0xffff0000" border_size="2"/>)");
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->_font.empty(), false);
    (void)widget->get_width();
    ASSERT_TRUE(widget->graphic && widget->graphic->bitmap);
    const auto& bitmap = *widget->graphic->bitmap;
    int green = 0;
    int red = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const auto pixel = bitmap.getPixel32(x, y);
            // Pixels with alpha under 0xC0 are skipped, so faint, partly transparent edge pixels
            // are not counted.
            if ((pixel >> 24) < 0xC0) continue;
            const auto r = (pixel >> 16) & 0xFF;
            const auto g = (pixel >> 8) & 0xFF;
            const auto b = pixel & 0xFF;
            // A pixel counts only when one channel is above 0xC0 and the other two are below 0x40,
            // so blends of fill and outline count as neither.
            if (g > 0xC0 && r < 0x40 && b < 0x40) ++green;
            if (r > 0xC0 && g < 0x40 && b < 0x40) ++red;
        }
    }
    // More than 20 of each shows both the green fill and the red outline were drawn, without
    // depending on exact glyph shapes.
    EXPECT_GT(green, 20);
    EXPECT_GT(red, 20);
}

}  // namespace
}  // namespace nova
