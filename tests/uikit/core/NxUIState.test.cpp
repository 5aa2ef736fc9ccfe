/*
 * Tests NxUIState and NxUISubState. The checks cover finding a layout document from _xml_id and
 * reporting finish_load, and the handling of empty, missing and broken documents. They also cover
 * handing over variables, cursor and tooltip set-up, the order of text lookup, rebuilding on
 * resize and destroy. Inside a running game they check that widget events reach the innermost open
 * sub-state and that the cursor can hide while a sub-state is open. Listening wraps either state
 * class to record events as "label name" and answers the ui_get:knob request with a Knob, so knob
 * elements in the test documents become widgets the cursor may point at. NxUIStateInGame writes
 * its one document to a temporary folder and registers it in the default asset library.
 */
#include "uikit/core/NxUIState.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/input/NxMouse.hpp"
#include "tests/engine/core/GameFixture.hpp"
#include "uikit/core/ICursorPointable.hpp"
#include "tests/uikit/widgets/FakeButton.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/core/NxUIRegion.hpp"
#include "uikit/core/NxUISubState.hpp"

namespace nova {
namespace {

using aster::XmlNode;

/// What a UI state or sub-state hears, with who heard it.
using Heard = std::vector<std::string>;

/// A widget the cursor may point at, made for "knob" elements.
class Knob : public test::FakeWidget, public ICursorPointable {
public:
    // The constructor is protected, so Knobs come only from here, with their sprite already set
    // up.
    [[nodiscard]] static std::shared_ptr<Knob> make() {
        std::shared_ptr<Knob> made(new Knob());
        made->initSprite(0, 0, std::nullopt);
        return made;
    }

protected:
    Knob() = default;
};

template <class Base>
class Listening : public Base {
public:
    Listening(Heard* heard, std::string label) : heard(heard), label(std::move(label)) {}
    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>&, const UIValue&,
                  const std::optional<UIList>&) override {
        // A null list drops every event, for tests that do not listen.
        if (heard) heard->push_back(label + " " + name);
    }
    UIValue getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                       const std::optional<UIList>& params) override {
        // A layout element named knob is built from this answer; every other request goes to the
        // wrapped class.
        if (name == "ui_get:knob") return std::shared_ptr<NxBasic>(Knob::make());
        return Base::getRequest(name, sender, data, params);
    }
    Heard* heard;
    std::string label;
};
using ListeningState = Listening<NxUIState>;
using ListeningSubState = Listening<NxUISubState>;

class BracketTongue : public ITongue {
public:
    std::string get(const std::string& flag, const std::string& context, bool safe) override {
        // Echoes flag, context and the safe flag, so a test can see what the lookup was called
        // with, e.g. "[title/ui/safe]".
        return "[" + flag + "/" + context + (safe ? "/safe" : "") + "]";
    }
    std::string getFont(const std::string& fontName) override { return fontName; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size; }
};

class NxUIStateTest : public test::UIFixture {
protected:
    ~NxUIStateTest() override {
        // The static tongue is reset as well, so it cannot reach a later test.
        for (const auto& state : made) state->destroy();
        NxUIState::static_tongue = nullptr;
    }
    template <class State = ListeningState>
    std::shared_ptr<State> make(const std::string& id) {
        // Every state made here shares one list and the label "state", sub-states included, so
        // both kinds report "state finish_load".
        auto state = std::make_shared<State>(&heard, "state");
        state->_xml_id = id;
        made.push_back(state);
        return state;
    }
    [[nodiscard]] static bool hasRegion(const std::shared_ptr<NxUI>& ui, const std::string& id) {
        return ui && std::dynamic_pointer_cast<NxUIRegion>(ui->getAsset(id)) != nullptr;
    }
    Heard heard;
    std::vector<std::shared_ptr<NxBasic>> made;
};

TEST_F(NxUIStateTest, FindsItsDocumentUnderTheLayoutFolderThenAsAPathOfItsOwn) {
    addDocument("assets/xml/main_menu.xml", R"(<data><region id="menu"/></data>)");
    addDocument("data/main_menu.xml", R"(<data><region id="pathed"/></data>)");
    addDocument("assets/xml/data/both.xml", R"(<data><region id="folder"/></data>)");
    addDocument("data/both.xml", R"(<data><region id="own"/></data>)");
    addDocument("data/x.xml", R"(<data><region id="raw"/></data>)");
    struct Case {
        const char* id;
        const char* region;
    };
    // An id is tried under assets/xml first: data/both finds assets/xml/data/both.xml before
    // data/both.xml. data/main_menu has nothing there and falls back to data/main_menu.xml itself.
    // The raw: prefix loads data/x.xml.
    const Case cases[] = {
        {"main_menu", "menu"}, {"data/main_menu", "pathed"}, {"data/both", "folder"}, {"raw:data/x", "raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Each id is loaded once by a state and once by a sub-state, which must find the same
        // document.
        for (const bool sub : {false, true}) {
            heard.clear();
            std::shared_ptr<NxUI> ui;
            if (sub) {
                const auto state = make<ListeningSubState>(c.id);
                state->create();
                ui = state->_ui;
            } else {
                const auto state = make(c.id);
                state->create();
                ui = state->_ui;
            }
            EXPECT_TRUE(hasRegion(ui, c.region));
            EXPECT_EQ(heard, Heard{"state finish_load"});
        }
    }
}

TEST_F(NxUIStateTest, AnEmptyIdLoadsAnEmptyLayoutAndAMissingDocumentLoadsNothing) {
    // An empty id still builds a layout with an asset index but no assets, and reports
    // finish_load.
    const auto empty = make("");
    empty->create();
    ASSERT_TRUE(empty->_ui);
    EXPECT_TRUE(empty->_ui->_asset_index);
    EXPECT_FALSE(empty->_ui->getAsset("screen"));
    EXPECT_TRUE(empty->tooltips);
    EXPECT_EQ(heard, Heard{"state finish_load"});

    heard.clear();
    const auto missing = make("nothere");
    missing->create();
    ASSERT_TRUE(missing->_ui);
    // A missing document leaves a layout with no asset index and reports nothing, yet the layout
    // is still the state's first member.
    EXPECT_FALSE(missing->_ui->_asset_index);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(missing->members->at(0), missing->_ui);
}

TEST_F(NxUIStateTest, OnlyTheStateSwallowsAnUnreadableDocumentAndSaysWhereItBroke) {
    addDocument("assets/xml/broken.xml", "<data>\n  <region id=\"a\">\n</data>");
    // The message names line, column and path of the broken document.
    const std::string parseError = "XML parse error: Start-end tags mismatch at line 3, column 3 in assets/xml/broken.xml";
    test::TraceRecorder traces;
    const auto state = make("broken");
    // The state logs the error through the trace and carries on.
    EXPECT_NO_THROW(state->create());
    EXPECT_FALSE(state->_ui->_asset_index);
    EXPECT_EQ(traces.lines, std::vector<std::string>{"NxUIState: the layout \"broken\" is not loaded: " + parseError});

    traces.lines.clear();
    const auto sub = make<ListeningSubState>("broken");
    // A sub-state raises the same message as an NxError instead.
    try {
        sub->create();
        ADD_FAILURE() << "no error";
    } catch (const NxError& error) {
        EXPECT_EQ(error.what(), parseError);
    }
    EXPECT_TRUE(traces.lines.empty()) << "raised, not logged as well";
}

TEST_F(NxUIStateTest, VariablesSetBeforeTheLayoutAreHandedToIt) {
    addDocument("assets/xml/vars.xml", R"(<data><load_if variable="mode==big"><region id="big"/></load_if></data>)");
    const auto state = make("vars");
    state->setUIVariable("mode", "big");
    // Before create the value waits in _ui_vars; create hands it to the layout, so the load_if
    // sees mode==big.
    ASSERT_TRUE(state->_ui_vars);
    state->create();
    EXPECT_FALSE(state->_ui_vars);
    EXPECT_TRUE(hasRegion(state->_ui, "big"));
    // After creation variables go straight to the layout.
    state->setUIVariable("later", "1");
    EXPECT_FALSE(state->_ui_vars);
    EXPECT_EQ(state->_ui->getVariable("later"), "1");
}

TEST_F(NxUIStateTest, TheCursorIsFedTheLayoutsListsAndTooltipsTakeTheDefaultStyle) {
    addDocument("assets/xml/menu.xml", R"(<data><default id="tooltip" background="0xff000000"/>
        <knob id="a"/><knob id="b" visible="false"/><knob id="c"/><region id="r"/>
        <cursor><list ids="b,c,a,r"/></cursor></data>)");
    const auto state = make("menu");
    state->_makeCursor = true;
    state->create();
    ASSERT_TRUE(state->cursor);
    // After the layout in the member list.
    EXPECT_EQ(state->members->at(0), state->_ui);
    EXPECT_EQ(state->members->at(1), state->cursor);
    ASSERT_EQ(state->cursor->_lists.size(), 1u);
    // Of b, c, a and r, the region r cannot be pointed at and is dropped.
    EXPECT_EQ(state->cursor->_lists[0].widgets->size(), 3u) << "only widgets the cursor may point at";
    // The hidden first widget is stepped over.
    EXPECT_EQ(state->cursor->currentWidget(), state->_ui->getAsset("c"));
    EXPECT_TRUE(state->cursor->visible);
    ASSERT_TRUE(state->tooltips->defaultStyle);
    EXPECT_EQ(state->tooltips->defaultStyle->background, NxColor(0xFF000000u));
    // The default tooltip element becomes the style of the shared tooltip too.
    EXPECT_EQ(state->tooltips->tooltip->style, state->tooltips->defaultStyle);
}

TEST_F(NxUIStateTest, TextComesFromTheTongueThenTheFallbackThenTheFlag) {
    const auto state = make("");
    // With neither tongue nor fallback the flag itself comes back.
    EXPECT_EQ(state->getText("title"), "title");
    state->getTextFallback = [](const std::string& flag, const std::string& context, bool) {
        return flag + "@" + context;
    };
    // The state passes "ui" as the context when none is given.
    EXPECT_EQ(state->getText("title"), "title@ui");
    NxUIState::static_tongue = std::make_shared<BracketTongue>();
    state->create();
    // The tongue wins over the fallback; the state's getText asks for safe text, while the layout
    // passes the context and safe flag it is given.
    EXPECT_EQ(state->getText("title"), "[title/ui/safe]");
    EXPECT_EQ(state->_ui->getText("x", "c", false), "[x/c]");
    // A sub-state hands its fallback over whatever it is.
    NxUIState::static_tongue = nullptr;
    const auto sub = make<ListeningSubState>("");
    sub->getTextFallback = [](const std::string&, const std::string&, bool) { return std::string("fb"); };
    sub->create();
    // The sub-state's layout uses the sub-state's fallback.
    EXPECT_EQ(sub->_ui->getText("x"), "fb");
}

TEST_F(NxUIStateTest, AResizeRebuildsAStateOnTheNextUpdateAndASubStateOnTheFifth) {
    addDocument("data/screen.xml", R"(<data><knob id="a"/><cursor><list ids="a"/></cursor></data>)");
    for (const bool sub : {false, true}) {
        SCOPED_TRACE(sub ? "sub-state" : "state");
        std::shared_ptr<NxUI> before;
        std::function<std::shared_ptr<NxUI>()> ui;
        std::function<void()> update;
        std::shared_ptr<NxUICursor> cursor;
        std::shared_ptr<NxUITooltipManager> tooltips;
        const auto fallback = [](const std::string&, const std::string&, bool) { return std::string("fb"); };
        // A state rebuilds on the first update after a resize, a sub-state on the fifth.
        int expected = sub ? 5 : 1;
        if (sub) {
            const auto state = make<ListeningSubState>("data/screen");
            state->_makeCursor = true;
            state->getTextFallback = fallback;
            state->create();
            // Without reload_ui_on_resize a resize marks nothing for rebuilding.
            state->onResize(100, 100);
            EXPECT_FALSE(state->_reload);
            state->reload_ui_on_resize = true;
            state->onResize(100, 100);
            ui = [state] { return state->_ui; };
            update = [state] { state->update(0.016); };
            cursor = state->cursor;
            tooltips = state->tooltips;
        } else {
            const auto state = make("data/screen");
            state->_makeCursor = true;
            state->getTextFallback = fallback;
            state->create();
            state->reload_ui_on_resize = true;
            state->onResize(100, 100);
            ui = [state] { return state->_ui; };
            update = [state] { state->update(0.016); };
            cursor = state->cursor;
            tooltips = state->tooltips;
        }
        before = ui();
        // A tooltip on widget a puts a button over it, whose label shows it is still in place.
        tooltips->add(std::dynamic_pointer_cast<NxBasic>(before->getAsset("a")), std::make_shared<TooltipDef>());
        ASSERT_EQ(tooltips->list.size(), 1u);
        const auto laid = std::dynamic_pointer_cast<NxUIButton>(tooltips->list[0]->btn);
        ASSERT_TRUE(laid && laid->label);
        heard.clear();
        // All but the last expected update leave the old layout.
        for (int i = 1; i < expected; ++i) update();
        EXPECT_EQ(ui(), before);
        update();
        ASSERT_NE(ui(), before);
        // The same document as at creation, with the fallback, fed to the cursor, and no
        // tooltip left on a widget that is gone.
        EXPECT_TRUE(std::dynamic_pointer_cast<Knob>(ui()->getAsset("a")));
        EXPECT_EQ(heard, Heard{"state finish_load"});
        EXPECT_EQ(ui()->getText("x"), "fb");
        ASSERT_EQ(cursor->_lists.size(), 1u);
        ASSERT_EQ(cursor->_lists[0].widgets->size(), 1u);
        EXPECT_EQ(cursor->_lists[0].widgets->front(), ui()->getAsset("a"));
        EXPECT_EQ(cursor->currentWidget(), ui()->getAsset("a"));
        EXPECT_TRUE(tooltips->list.empty());
        EXPECT_FALSE(laid->label) << "the button laid over it went too";
        // One more update rebuilds nothing more, so finish_load is still heard once.
        update();
        EXPECT_EQ(heard.size(), 1u);
    }
}

TEST_F(NxUIStateTest, DestroyDropsTheLayoutAndTheTooltipManager) {
    const auto state = make("");
    state->create();
    state->destroy();
    EXPECT_TRUE(state->destroyed);
    EXPECT_FALSE(state->_ui);
    EXPECT_FALSE(state->tooltips);
}

/// A UI state running in a game, for the relay of widget events.
class NxUIStateInGame : public test::GameFixture {
protected:
    ~NxUIStateInGame() override {
        NxUIState::static_tongue = nullptr;
        // Assets are reset and the folder removed; the error_code overload keeps a failed removal
        // from throwing in the destructor.
        aster::Assets::reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    /// A "default" library holding one text document.
    void addDocument(const std::string& id, const std::string& text) {
        std::filesystem::create_directories(folder);
        const auto file = folder / "document.xml";
        std::ofstream(file, std::ios::binary) << text;
        auto library = std::make_shared<aster::AssetLibrary>();
        // The id maps to a text asset at the written file, so the state finds it under the layout
        // folder path.
        library->add(id, {aster::AssetType::TEXT, file.string(), false});
        aster::Assets::registerLibrary(aster::Assets::DEFAULT_LIBRARY, library);
    }
    // The fixture's address keeps its folder name apart from other live fixtures.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("uikit_game_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    Heard heard;
};

TEST_F(NxUIStateInGame, MadeCurrentItLoadsItsDocumentAndWithoutTransitionsLeavesAtOnce) {
    // late_ref anchors to far, which comes later in the document; far ends at 30 + 20 = 50.
    addDocument("assets/xml/menu.xml", R"(<data><region id="late_ref"><anchor x="far.right"/></region>
                                             <region id="far" x="30" width="20"/></data>)");
    startGame([this] {
        auto made = std::make_shared<ListeningState>(&heard, "state");
        made->_xml_id = "menu";
        return made;
    });
    frame(17);
    const auto state = std::dynamic_pointer_cast<ListeningState>(game->_state);
    ASSERT_TRUE(state && state->_ui);
    EXPECT_EQ(heard, Heard{"state finish_load"});
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<NxSprite>(state->_ui->getAsset("late_ref"))->x, 50);
    int ran = 0;
    // With no transitions the outro runs its callback at once.
    state->startOutro([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

TEST_F(NxUIStateInGame, WidgetEventsReachTheLeafAcrossOpenSubStates) {
    // With no _xml_id the state loads an empty layout.
    startGame([this] { return std::make_shared<ListeningState>(&heard, "state"); });
    frame(17);
    const auto state = std::dynamic_pointer_cast<ListeningState>(game->_state);
    ASSERT_TRUE(state);
    EXPECT_EQ(heard, Heard{"state finish_load"});
    // NxUI::event is static and goes to the current innermost state.
    NxUI::event("click_button", nullptr, std::monostate{});
    EXPECT_EQ(heard.back(), "state click_button");

    state->reload_ui_on_resize = true;
    const auto first = std::make_shared<ListeningSubState>(&heard, "first");
    state->openSubState(first);
    frame(17);
    // An opened sub-state takes the parent's reload_ui_on_resize.
    EXPECT_TRUE(first->reload_ui_on_resize);
    EXPECT_TRUE(NxG::mouse->visible);
    const auto second = std::make_shared<ListeningSubState>(&heard, "second");
    first->openSubState(second);
    frame(17);
    heard.clear();
    NxUI::event("click_button", nullptr, std::monostate{});
    // Only the innermost sub-state hears it, not the others.
    EXPECT_EQ(heard, Heard{"second click_button"});

    // Closing the second sub-state from the first makes the first the receiver again.
    first->closeSubState();
    frame(17);
    NxUI::event("click_button", nullptr, std::monostate{});
    EXPECT_EQ(heard.back(), "first click_button");
}

TEST_F(NxUIStateInGame, TheCursorHidesWhileASubStateIsOpenWhenAskedTo) {
    addDocument("assets/xml/menu.xml", R"(<data><knob id="a"/></data>)");
    startGame([] {
        auto made = std::make_shared<ListeningState>(nullptr, "state");
        made->_xml_id = "menu";
        made->_makeCursor = true;
        made->hideCursorOnSubstate = true;
        return made;
    });
    frame(17);
    const auto state = std::dynamic_pointer_cast<NxUIState>(game->_state);
    ASSERT_TRUE(state && state->cursor);
    ASSERT_TRUE(state->cursor->visible) << "the hand is on the knob";
    state->openSubState(std::make_shared<NxUISubState>());
    // Opening a sub-state hides the cursor, and closing it shows it again.
    EXPECT_FALSE(state->cursor->visible);
    state->closeSubState();
    EXPECT_TRUE(state->cursor->visible);
    // A cursor hidden before stays hidden.
    state->cursor->set_visible(false);
    state->openSubState(std::make_shared<NxUISubState>());
    state->closeSubState();
    EXPECT_FALSE(state->cursor->visible);
}

}  // namespace
}  // namespace nova
