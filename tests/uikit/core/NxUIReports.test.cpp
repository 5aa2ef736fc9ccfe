// Lookups that fail while a UI state loads its layout document: each is logged once, with the
// document, the line and the name that was not found or not read, and the layout is built as it
// would be without the log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "uikit/core/NxUIRegion.hpp"
#include "uikit/core/NxUISprite.hpp"
#include "uikit/core/NxUIState.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUIDropDownMenu.hpp"
#include "uikit/widgets/NxUITabMenu.hpp"

namespace nova {
namespace {

/// A UI state that builds "knob" elements itself, as a game's own widget.
class KnobState : public NxUIState {
public:
    // Answers the "ui_get:knob" request with a 5 by 5 fake widget so that <knob> elements build as
    // a game's own widget would. Every other request goes to the base state unchanged. Without
    // this branch, the quiet documents that use <knob> would report a lookup that fails.
    UIValue getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                       const std::optional<UIList>& params) override {
        if (name == "ui_get:knob") return std::shared_ptr<NxBasic>(test::FakeWidget::create(0, 0, 5, 5));
        return NxUIState::getRequest(name, sender, data, params);
    }
};

// Every test loads its documents through load(), which keeps each state it makes in states so that
// the destructor can tear it down.
class NxUIReports : public test::UIFixture {
protected:
    // Destroys every state that the test made. This also covers states left behind when a case
    // stops at a failed ASSERT, because load() stores each state before it is created.
    ~NxUIReports() override {
        for (const auto& state : states) state->destroy();
    }

    /// The state of document `id` (held under assets/xml/) after it has loaded.
    std::shared_ptr<NxUIState> load(const std::string& id, const std::string& text, bool withCursor = false) {
        // The document is stored under the path the state reads from its _xml_id. The same id must
        // be passed to at(), so that the expected location text names this path.
        addDocument("assets/xml/" + id + ".xml", text);
        auto state = std::make_shared<KnobState>();
        // Both fields are set before create(), because the tests find _ui already built as soon as
        // create() returns.
        state->_xml_id = id;
        state->_makeCursor = withCursor;
        // The state is stored before create() runs, so the destructor destroys it even if a later
        // assertion ends the test early.
        states.push_back(state);
        state->create();
        return state;
    }

    // Looks up the asset registered under id and casts it to T.
    template <class T>
    static std::shared_ptr<T> widget(const NxUIState& state, const std::string& id) {
        // The result is null when the state has no _ui, when no asset has that id, or when the
        // asset is not a T. Callers that read through the result assert on it first.
        return state._ui ? std::dynamic_pointer_cast<T>(state._ui->getAsset(id)) : nullptr;
    }

    std::vector<std::shared_ptr<NxUIState>> states;
};

/// "at line L, column C in assets/xml/<id>.xml"
std::string at(const std::string& id, int line, int column) {
    return " at line " + std::to_string(line) + ", column " + std::to_string(column) + " in assets/xml/" + id + ".xml";
}

// Each case holds one document with exactly one mistake. The case checks that the layout still
// comes out as it would without that mistake, and that exactly one line reports it.
TEST_F(NxUIReports, EachFailedLookupIsLoggedOnceWhereItWasWrittenAndTheLayoutStillBuilds) {
    // A case is the document id, its text, the expected log line without the "NxUI: " prefix, and
    // a check run on the built state.
    struct Case {
        const char* id;
        const char* text;
        std::string line;
        std::function<void(const NxUIState&)> kept;
    };
    // The cases are grouped by the kind of lookup that fails. The comment above each group gives
    // the fallback that its checks expect.
    const Case cases[] = {
        // A definition that is not there: the element is built as if it named none.
        {"use_def", "<data>\n  <button id=\"b\" label=\"Back\" use_def=\"wide\"/>\n</data>",
         "no definition \"wide\" for use_def on <button>" + at("use_def", 2, 3),
         [](const NxUIState& s) {
             // The button's size is checked against the size that a button given no definition
             // gets.
             const auto button = widget<NxUIButton>(s, "b");
             ASSERT_TRUE(button);
             // 80 by 20 is what this button gets when no definition is applied, so the missing
             // "wide" changed nothing.
             EXPECT_EQ(button->get_width(), 80);
             EXPECT_EQ(button->get_height(), 20);
         }},
        {"label_def",
         "<data>\n<definition name=\"wide\" width=\"160\"/>\n<button id=\"b\" label=\"Go\" use_def=\"wide\">\n"
         "  <text use_def=\"big_font\"/>\n</button>\n</data>",
         "no definition \"big_font\" for use_def on <text>" + at("label_def", 4, 3),
         [](const NxUIState& s) {
             // Here only the nested <text> names a missing definition. The outer button's "wide"
             // exists, and its width of 160 must still apply.
             const auto button = widget<NxUIButton>(s, "b");
             ASSERT_TRUE(button);
             EXPECT_EQ(button->get_width(), 160) << "the definition that is there still counts";
         }},
        {"dropdown_def", "<data>\n  <dropdown id=\"d\" back_def=\"nothere\"><data name=\"a\" label=\"A\"/></dropdown>\n</data>",
         "no definition \"nothere\" for back_def on <dropdown>" + at("dropdown_def", 2, 3),
         [](const NxUIState& s) { EXPECT_TRUE(widget<NxUIDropDownMenu>(s, "d")) << "the header makes its own back"; }},
        // A picture that no library holds: the widget stands, with its given size.
        {"picture", "<data>\n\t<sprite id=\"s\" src=\"logo\"/>\n</data>",
         "no picture \"logo\" for src on <sprite>" + at("picture", 2, 2),
         [](const NxUIState& s) { EXPECT_TRUE(widget<NxUISprite>(s, "s")); }},
        {"chrome_src", "<data>\n  <chrome id=\"c\" src=\"panel_blue\" width=\"40\" height=\"30\"/>\n</data>",
         "no picture \"panel_blue\" for src on <chrome>" + at("chrome_src", 2, 3),
         [](const NxUIState& s) {
             // The picture is missing, yet the 9-slice widget is still built, and it keeps the
             // width given in its attributes.
             const auto chrome = widget<NxUI9SliceSprite>(s, "c");
             ASSERT_TRUE(chrome);
             EXPECT_EQ(chrome->get_width(), 40);
         }},
        // An expression naming no widget: -1 stands for the reference.
        {"no_widget", "<data>\n  <region id=\"r\" x=\"pannel.x\" width=\"5\" height=\"5\"/>\n</data>",
         "no widget \"pannel\" for x=\"pannel.x\" on <region>" + at("no_widget", 2, 3),
         [](const NxUIState& s) {
             // The reference "pannel.x" stands for -1, so the region's x becomes exactly -1
             // instead of the element being dropped.
             const auto region = widget<NxUIRegion>(s, "r");
             ASSERT_TRUE(region);
             EXPECT_EQ(region->get_x(), -1);
         }},
        {"no_widget_size", "<data>\n  <region id=\"r\" width=\"5\" height=\"pannel.height\"/>\n</data>",
         "no widget \"pannel\" for height=\"pannel.height\" on <region>" + at("no_widget_size", 2, 3),
         [](const NxUIState& s) {
             // Height follows the same -1 rule as x, but the height that is read back is 1.
             const auto region = widget<NxUIRegion>(s, "r");
             ASSERT_TRUE(region);
             EXPECT_EQ(region->get_height(), 1) << "-1, held at a pixel";
         }},
        {"no_widget_anchor",
         "<data>\n  <region id=\"r\" width=\"5\" height=\"5\">\n    <anchor x=\"pannel.left\"/>\n  </region>\n</data>",
         "no widget \"pannel\" for x=\"pannel.left\" on <anchor>" + at("no_widget_anchor", 3, 5),
         [](const NxUIState& s) {
             // The failed reference sits on the child <anchor>, yet it still moves the parent
             // region: its x becomes -1.
             const auto region = widget<NxUIRegion>(s, "r");
             ASSERT_TRUE(region);
             EXPECT_EQ(region->get_x(), -1);
         }},
        // Text after the one operation is dropped, as before, and said.
        {"two_operations",
         "<data>\n  <region id=\"panel\" x=\"100\" width=\"300\" height=\"50\"/>\n"
         "  <region id=\"r\" x=\"panel.right-164+10\" width=\"5\" height=\"5\"/>\n</data>",
         "\"+10\" left after the operation for x=\"panel.right-164+10\" on <region>" + at("two_operations", 3, 3),
         [](const NxUIState& s) {
             // Worked example: panel.right is 100 + 300 = 400, and 400 - 164 = 236. The trailing
             // "+10" is dropped, so x is 236 and not 246.
             const auto region = widget<NxUIRegion>(s, "r");
             ASSERT_TRUE(region);
             EXPECT_EQ(region->get_x(), 236);
         }},
        {"no_expression", "<data>\n  <region id=\"r\" width=\"40px\" height=\"5\"/>\n</data>",
         "unreadable expression for width=\"40px\" on <region>" + at("no_expression", 2, 3),
         [](const NxUIState& s) {
             // "40px" cannot be read as an expression, so the width attribute counts for nothing
             // and the region keeps its default width.
             const auto region = widget<NxUIRegion>(s, "r");
             ASSERT_TRUE(region);
             EXPECT_EQ(region->get_width(), 10) << "the region's default";
         }},
        // Documents that nothing holds: the rest of the layout loads.
        {"include", "<data>\n  <include name=\"commn\"/>\n  <region id=\"r\"/>\n</data>",
         "no layout document \"commn\" for <include>" + at("include", 2, 3),
         [](const NxUIState& s) { EXPECT_TRUE(widget<NxUIRegion>(s, "r")); }},
        {"inject", "<data>\n  <region id=\"r\"/>\n  <inject name=\"footr\"/>\n</data>",
         "no layout document \"footr\" for <inject>" + at("inject", 3, 3),
         [](const NxUIState& s) { EXPECT_TRUE(widget<NxUIRegion>(s, "r")); }},
        // Attributes that nothing reads: the element is built without them.
        {"unread", "<data>\n  <button id=\"b\" lable=\"Back\"/>\n</data>",
         "unread attribute \"lable\" on <button>" + at("unread", 2, 3),
         [](const NxUIState& s) {
             // The misspelt "lable" is never read. The button still has a label object, but its
             // text stays empty.
             const auto button = widget<NxUIButton>(s, "b");
             ASSERT_TRUE(button);
             // Asserted before the next line reads through the label pointer.
             ASSERT_TRUE(button->getLabel());
             EXPECT_EQ(button->getLabel()->text, "");
         }},
        {"unread_child", "<data>\n  <button id=\"b\" label=\"Back\">\n    <text colour=\"0xff0000\"/>\n  </button>\n</data>",
         "unread attribute \"colour\" on <text>" + at("unread_child", 3, 5),
         [](const NxUIState& s) { EXPECT_TRUE(widget<NxUIButton>(s, "b")); }},
        {"unread_through_definition",
         "<data>\n  <definition name=\"wide\" width=\"160\"/>\n  <button id=\"b\" use_def=\"wide\" hieght=\"30\"/>\n</data>",
         "unread attribute \"hieght\" on <button>" + at("unread_through_definition", 3, 3),
         [](const NxUIState& s) {
             // The misspelt "hieght" is reported on the <button> that carries it, not on the
             // definition. The definition's width of 160 still applies.
             const auto button = widget<NxUIButton>(s, "b");
             ASSERT_TRUE(button);
             EXPECT_EQ(button->get_width(), 160);
         }},
        {"unread_in_definition",
         "<data>\n  <definition name=\"wide\" widht=\"160\" height=\"30\"/>\n  <button id=\"b\" use_def=\"wide\"/>\n</data>",
         "unread attribute \"widht\" on <definition>" + at("unread_in_definition", 2, 3),
         [](const NxUIState& s) {
             const auto button = widget<NxUIButton>(s, "b");
             ASSERT_TRUE(button);
             EXPECT_EQ(button->get_height(), 30);
         }},
        {"unread_mode", "<data>\n  <region id=\"r\"/>\n  <mode id=\"m\" is_defualt=\"true\"><hide id=\"r\"/></mode>\n</data>",
         "unread attribute \"is_defualt\" on <mode>" + at("unread_mode", 3, 3),
         [](const NxUIState& s) {
             // Because "is_defualt" is not read, mode m is never made the default. Its <hide>
             // never runs, so r stays visible.
             const auto region = widget<NxUIRegion>(s, "r");
             ASSERT_TRUE(region);
             EXPECT_TRUE(region->visible) << "the mode is not set";
         }},
    };
    // SCOPED_TRACE tags each failure with the case id. A fresh recorder for each case keeps one
    // case's lines out of the next case's lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        test::TraceRecorder traces;
        const auto state = load(c.id, c.text);
        ASSERT_TRUE(state->_ui);
        c.kept(*state);
        // Comparing against a vector with one line fails both on silence and on a mistake that is
        // logged twice.
        EXPECT_EQ(traces.lines, std::vector<std::string>{"NxUI: " + c.line});
    }
}

// Lists and rules that name several widgets: each name that matches nothing is logged once at its
// element, and the names that do match are still applied.
TEST_F(NxUIReports, EachNameThatMatchesNoWidgetIsLoggedOnceWhereItWasWrittenAndSkippedAsBefore) {
    struct Case {
        const char* id;
        const char* text;
        std::string line;
        std::function<void(const NxUIState&)> kept;
        // Only the cursor_unpointable case sets this, so that the state makes a cursor whose own
        // widget list can be checked.
        bool withCursor = false;
    };
    const Case cases[] = {
        // A mode's rules, set as the default mode once the document is built.
        {"mode_hide",
         "<data>\n  <text id=\"title\"/><region id=\"ok\"/>\n  <mode id=\"m\" is_default=\"true\">\n"
         "    <hide id=\"titel,ok\"/>\n  </mode>\n</data>",
         "no widget \"titel\" for id on <hide>" + at("mode_hide", 4, 5),
         [](const NxUIState& s) {
             // "titel" matches nothing and is logged. The real "title" was not named in the list,
             // so it is left visible.
             EXPECT_TRUE(widget<NxUIText>(s, "title")->visible);
             EXPECT_FALSE(widget<NxUIRegion>(s, "ok")->visible) << "the name that matches is still hidden";
         }},
        {"mode_show",
         "<data>\n  <region id=\"r\" visible=\"false\"/>\n  <mode name=\"m\" is_default=\"true\">\n"
         "    <show name=\"r,pnael\"/>\n  </mode>\n</data>",
         "no widget \"pnael\" for name on <show>" + at("mode_show", 4, 5),
         [](const NxUIState& s) { EXPECT_TRUE(widget<NxUIRegion>(s, "r")->visible); }},
        {"mode_position",
         "<data>\n  <region id=\"r\" x=\"7\"/>\n  <mode id=\"m\" is_default=\"true\">\n"
         "    <position id=\"rr\" x=\"50\"/>\n  </mode>\n</data>",
         "no widget \"rr\" for id on <position>" + at("mode_position", 4, 5),
         [](const NxUIState& s) { EXPECT_EQ(widget<NxUIRegion>(s, "r")->get_x(), 7); }},
        {"mode_change",
         "<data>\n  <text id=\"title\" text=\"Options\"/>\n  <mode id=\"m\" is_default=\"true\">\n"
         "    <change id=\"titel\" text=\"Settings\"/>\n  </mode>\n</data>",
         "no widget \"titel\" for id on <change>" + at("mode_change", 4, 5),
         [](const NxUIState& s) { EXPECT_EQ(widget<NxUIText>(s, "title")->text, "Options"); }},
        {"mode_align",
         "<data>\n  <region id=\"a\" width=\"10\"/><region id=\"b\" width=\"10\"/>\n"
         "  <mode id=\"m\" is_default=\"true\">\n    <align axis=\"horizontal\"><bounds left=\"0\" right=\"100\"/>\n"
         "      <objects value=\"a,bb,b\"/>\n    </align>\n  </mode>\n</data>",
         "no widget \"bb\" for value on <objects>" + at("mode_align", 5, 7),
         [](const NxUIState& s) {
             // a is placed at the left bound, 0.
             EXPECT_EQ(widget<NxUIRegion>(s, "a")->get_x(), 0);
             EXPECT_EQ(widget<NxUIRegion>(s, "b")->get_x(), 50) << "the missing widget still counts in the gaps";
         }},
        // A document's own rule is applied while it is built and again once every widget exists;
        // only then is it told.
        {"document_align",
         "<data>\n  <region id=\"a\" width=\"10\"/><region id=\"b\" width=\"10\"/>\n"
         "  <align axis=\"horizontal\"><bounds left=\"0\" right=\"100\"/>\n    <objects value=\"a,bb,b\"/>\n"
         "  </align>\n</data>",
         "no widget \"bb\" for value on <objects>" + at("document_align", 4, 5),
         [](const NxUIState& s) { EXPECT_EQ(widget<NxUIRegion>(s, "b")->get_x(), 50); }},
        // Centring on a widget that is not there leaves the widget where it was, offset.
        {"center_on",
         "<data>\n  <region id=\"back\" width=\"100\" height=\"100\"/>\n"
         "  <region id=\"r\" width=\"10\" height=\"10\" x=\"3\" center_on=\"bakc\"/>\n</data>",
         "no widget \"bakc\" for center_on on <region>" + at("center_on", 3, 3),
         [](const NxUIState& s) { EXPECT_EQ(widget<NxUIRegion>(s, "r")->get_x(), 3); }},
        {"center_on_y",
         "<data>\n  <region id=\"back\" width=\"100\" height=\"100\"/>\n"
         "  <region id=\"r\" width=\"10\" height=\"10\" center_on_x=\"back\" center_on_y=\"bakc\"/>\n</data>",
         "no widget \"bakc\" for center_on_y on <region>" + at("center_on_y", 3, 3),
         [](const NxUIState& s) {
             // Worked example: back is 100 wide and r is 10 wide, so centring on x gives (100 -
             // 10) / 2 = 45. The y reference fails, so y keeps its value of 0.
             EXPECT_EQ(widget<NxUIRegion>(s, "r")->get_x(), 45);
             EXPECT_EQ(widget<NxUIRegion>(s, "r")->get_y(), 0);
         }},
        // A widget without an id is placed once, while it is built: a widget built after it is
        // not there yet.
        {"center_on_unnamed",
         "<data>\n  <region width=\"10\" height=\"10\" center_on=\"back\"/>\n"
         "  <region id=\"back\" width=\"100\" height=\"100\"/>\n</data>",
         "no widget \"back\" for center_on on <region>" + at("center_on_unnamed", 2, 3), [](const NxUIState&) {}},
        // The cursor's lists: a name as written, capitals and all, and a widget it cannot stop on.
        {"cursor_list",
         "<data>\n  <button id=\"confirm\" label=\"OK\"/>\n  <cursor>\n"
         "    <list ids=\"confirm,edit_nite\"/>\n  </cursor>\n</data>",
         "no widget \"edit_nite\" for ids on <list>" + at("cursor_list", 4, 5),
         [](const NxUIState& s) {
             // The one <list> makes one layout list. It holds only "confirm", because "edit_nite"
             // matched nothing and was left out.
             ASSERT_TRUE(s._ui->cursorLists);
             ASSERT_EQ(s._ui->cursorLists->size(), 1u);
             // The expected list is compared by pointer, against the very asset that the layout
             // registered as "confirm".
             EXPECT_EQ(s._ui->cursorLists->front(), (std::vector<NxUI::WidgetPtr>{s._ui->getAsset("confirm")}));
         }},
        {"cursor_capitals",
         "<data>\n  <button id=\"confirm\" label=\"OK\"/>\n  <cursor><list ids=\"Confirm\"/></cursor>\n</data>",
         "no widget \"Confirm\" for ids on <list>" + at("cursor_capitals", 3, 11),
         [](const NxUIState& s) {
             // Names match case-sensitively, so "Confirm" finds nothing. The list still exists,
             // but it is empty.
             ASSERT_TRUE(s._ui->cursorLists);
             EXPECT_EQ(s._ui->cursorLists->front(), std::vector<NxUI::WidgetPtr>{});
         }},
        {"cursor_unpointable",
         "<data>\n  <text id=\"name\" text=\"Name\"/>\n  <button id=\"ok\" label=\"OK\" y=\"40\"/>\n"
         "  <cursor>\n    <list ids=\"name,ok\"/>\n  </cursor>\n</data>",
         "widget \"name\" for ids on <list> is skipped: the cursor stops only on buttons and check boxes" +
             at("cursor_unpointable", 5, 5),
         [](const NxUIState& s) {
             // The layout's list keeps both found widgets, text and button. Only the cursor's own
             // list drops the text field, and the cursor starts on "ok".
             ASSERT_TRUE(s._ui->cursorLists);
             EXPECT_EQ(s._ui->cursorLists->front().size(), 2u) << "the layout's list holds what was found";
             ASSERT_TRUE(s.cursor);
             EXPECT_EQ(s.cursor->currentWidget(), s._ui->getAsset("ok"));
             ASSERT_TRUE(s.cursor->_widgets);
             EXPECT_EQ(s.cursor->_widgets->size(), 1u) << "the cursor skips the field";
         },
         true},
        // A page whose tab is misspelt is added and never shown by a tab.
        {"tab_page",
         "<data>\n  <tab_menu id=\"t\" width=\"200\" height=\"100\">\n"
         "    <tab id=\"audio\" label=\"Audio\"/><tab id=\"video\" label=\"Video\"/>\n"
         "    <group id=\"audio\"/>\n    <group id=\"vidoe\"><region id=\"k\"/></group>\n"
         "  </tab_menu>\n</data>",
         "no tab \"vidoe\" for id on <group>" + at("tab_page", 5, 5),
         [](const NxUIState& s) {
             // Both groups are built as pages. The second group's id "vidoe" names no tab, so it
             // is the last page and no tab is tied to it.
             const auto menu = widget<NxUITabMenu>(s, "t");
             ASSERT_TRUE(menu);
             ASSERT_EQ(menu->_tab_groups.size(), 2u);
             EXPECT_FALSE(menu->_tab_groups.back()->visible);
             // Showing the "video" tab does not reveal the misspelt page, which shows that the
             // page belongs to no tab.
             menu->showTabId("video");
             EXPECT_FALSE(menu->_tab_groups.back()->visible);
         }},
    };
    // This loop is the same as the first test's loop, except that it passes withCursor through to
    // load().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        test::TraceRecorder traces;
        const auto state = load(c.id, c.text, c.withCursor);
        ASSERT_TRUE(state->_ui);
        c.kept(*state);
        EXPECT_EQ(traces.lines, std::vector<std::string>{"NxUI: " + c.line});
    }
}

// These documents contain no mistake, though some of them name things that are built later or
// never read. Each one must leave the log empty.
TEST_F(NxUIReports, WhatIsReadLaterOrElsewhereIsNoMistake) {
    const char* const documents[] = {
        // A position may name a widget built after it: it is placed again once every widget exists.
        R"(<data><region id="a" x="b.right"/><region id="b" x="50" width="20"/></data>)",
        // Only a mode that is set reads its children; conditions and screen shapes choose among
        // alternatives.
        R"(<data><region id="r"/><mode id="m"><change name="r" width="nothere.width" colour="1"/></mode>
           <mode id="a" is_default="true"/><mode id="b" is_default="true"/></data>)",
        R"(<data><button id="b" label="Go"><window name="1,1"><change lable="x"/></window>
           <locale name="fr"><change label="Aller"/></locale></button></data>)",
        R"(<data><load_if variable="x==1"><region id="r" bogus="1"/></load_if>
           <region id="s"><load_if variable="x==1"/></region></data>)",
        R"(<data><sprite id="s" width="4" height="4" color="0xff000000"><scale screen_ratio="9" suffix="_wide"/></sprite></data>)",
        // A game's own element reads its own attributes, and its definitions'; a definition that
        // nothing uses is not read at all.
        R"(<data><knob id="k" speed="3"><detent angle="10"/></knob></data>)",
        R"(<data><definition name="dial" speed="3"/><default name="knob" detents="4"/><definition name="spare" x="1"/>
           <layout name="inner"><knob id="k" use_def="dial"/></layout></data>)",
        // Blanks after an operand are no text.
        R"(<data><region id="p" width="10"/><region id="r" width="p.width-4 "/></data>)",
        // Pages of a tab menu report their own elements; so do nested layouts.
        R"(<data><tab_menu id="t" width="200" height="100"><tab id="one" label="One"/>
           <group id="one"><region id="k" x="2"/></group></tab_menu>
           <layout name="inner" x="5"><knob id="j" speed="1"/></layout></data>)",
        // Rules, centring and cursor lists may name a widget built after them; a rule may name
        // a group, and "*" every widget; the cursor opens a group for the check boxes it holds.
        R"(<data><region id="a" center_on="b"/><change id="b" width="30"/><position id="c" x="5"/>
           <align axis="horizontal"><bounds left="0" right="90"/><objects value="b,c"/></align>
           <cursor><list ids="n,ok"/></cursor><region id="b"/><region id="c"/><button id="ok" label="OK"/>
           <radio_group id="n"><radio id="x" label="X"/></radio_group><group id="g"/>
           <mode id="m" is_default="true"><hide id="g,b"/><show id="*"/><position id="a" center_on_x="c"/></mode></data>)",
        // A failure check after one that holds is still read.
        R"(<data><region id="r" width="50" height="50"/><failure target="r" property="w" compare=">" value="10"/>
           <failure target="r" property="h" compare=">" value="10"/></data>)",
    };
    // n gives each document its own id, quiet_0, quiet_1 and so on, so that no two documents share
    // a path in the library.
    int n = 0;
    for (const auto* text : documents) {
        // These documents have no id to trace, so the whole text is printed when a check fails.
        SCOPED_TRACE(text);
        test::TraceRecorder traces;
        const auto state = load("quiet_" + std::to_string(n++), text);
        ASSERT_TRUE(state->_ui);
        // An empty expected vector means that any logged line at all fails the document.
        EXPECT_EQ(traces.lines, std::vector<std::string>{});
    }
}

// A mode that is not the default is not read while the document loads. Its mistakes are logged
// when it is first set.
TEST_F(NxUIReports, AModeSetLaterReportsItsMistakesWhenSet) {
    test::TraceRecorder traces;
    const auto state = load("narrow", "<data>\n  <region id=\"r\" width=\"5\" height=\"5\"/>\n  <mode id=\"narrow\">\n"
                                      "    <position name=\"r\" x=\"sidebar.right\"/>\n    <hide id=\"sidebar\"/>\n"
                                      "  </mode>\n  <mode id=\"wide\"/>\n</data>");
    // Nothing is logged yet, because "narrow" is neither the default mode nor set.
    EXPECT_EQ(traces.lines, std::vector<std::string>{});
    state->_ui->setMode("narrow");
    const std::vector<std::string> once{
        "NxUI: no widget \"sidebar\" for x=\"sidebar.right\" on <position>" + at("narrow", 4, 5),
        "NxUI: no widget \"sidebar\" for id on <hide>" + at("narrow", 5, 5)};
    EXPECT_EQ(traces.lines, once);
    // The failed "sidebar.right" reference gives x a value of -1, the same as in an element's own
    // attribute.
    EXPECT_EQ(widget<NxUIRegion>(*state, "r")->get_x(), -1);
    // Switching away and back sets "narrow" a second time. The log stays as it was, so each
    // mistake is reported once for the state, not once each time the mode is set.
    state->_ui->setMode("wide");
    state->_ui->setMode("narrow");
    EXPECT_EQ(traces.lines, once) << "set again, the mode says nothing new";
}

// The library holds an entry for the footer, but the entry points at a file that was never
// written. The failure must still be blamed on the <inject> element.
TEST_F(NxUIReports, AnEntryWhoseFileIsGoneIsLoggedByTheInjectAndTheRestLoads) {
    // A path inside the fixture's folder that no code here ever creates.
    const auto gone = (folder / "gone.xml").string();
    // Registers "footer" under the path that <inject name="footer"> looks up, pointing at the file
    // that does not exist.
    library->add("assets/xml/footer.xml", {aster::AssetType::TEXT, gone, false});
    test::TraceRecorder traces;
    const auto state = load("with_footer", "<data>\n  <region id=\"r\"/>\n  <inject name=\"footer\"/>\n</data>");
    EXPECT_TRUE(widget<NxUIRegion>(*state, "r"));
    ASSERT_EQ(traces.lines.size(), 1u);
    const auto& line = traces.lines.front();
    // rfind(…, 0) == 0 checks only the prefix. The loader's own reason after the colon is not
    // fixed, so only the file path and the location are checked inside the line.
    EXPECT_EQ(line.rfind("NxUI: the layout document \"footer\" for <inject> is not loaded: ", 0), 0u) << line;
    EXPECT_NE(line.find(gone), std::string::npos) << line;
    EXPECT_NE(line.find(at("with_footer", 3, 3)), std::string::npos) << line;
}

// The misspelt layout id is never added to the library, so the state is built directly instead of
// through load().
TEST_F(NxUIReports, ALayoutIdThatNothingHoldsIsLoggedAndLeavesAnEmptyScreen) {
    test::TraceRecorder traces;
    auto state = std::make_shared<KnobState>();
    // No document is added under this id.
    state->_xml_id = "optoins";
    // The state is still stored so that the fixture's destructor destroys it.
    states.push_back(state);
    state->create();
    ASSERT_TRUE(state->_ui);
    // _ui exists even though nothing was loaded, so the state shows an empty screen instead of
    // having no UI at all.
    EXPECT_FALSE(state->_ui->_asset_index) << "nothing loaded";
    // This line uses the "NxUIState" prefix and has no location, because there is no document to
    // point into.
    EXPECT_EQ(traces.lines, std::vector<std::string>{
                                "NxUIState: the layout \"optoins\" is not loaded: no library holds a document of that id"});
}

}  // namespace
}  // namespace nova
