/*
 * Tests the drop-down menu widget: the closed layout built from a data list, which side the panel
 * opens toward, how picking an item updates the selection, runs the callback and broadcasts one
 * event, the selection setters, hiding, focus handling and teardown. menu() builds a widget and
 * passes it through own() without adding it to the state. liveMenu() also adds it to the current
 * state, so clicks sent by clickAt reach it at known coordinates. Tests that call showList and
 * onClickItem directly skip the pointer path. The fixture's heard list collects broadcast events,
 * and tests clear it when they only want later events.
 */
#include "uikit/widgets/NxUIDropDownMenu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/core/NxG.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUIDropDownHeader.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"

namespace nova {
namespace {

// Three name/label pairs used as the default items, so a default panel is 3 x 20 = 60 high and the
// first item "a"/"A" starts selected.
const std::vector<StrNameLabel> kABC{{"a", "A"}, {"b", "B"}, {"c", "C"}};

class NxUIDropDownMenuTest : public test::WidgetFixture {
protected:
    // Builds a menu at (X, Y) from the items and optional callback. It is not added to the state,
    // so pointer input never reaches it.
    std::shared_ptr<NxUIDropDownMenu> menu(double X = 0, double Y = 0,
                                           std::vector<StrNameLabel> items = kABC,
                                           std::function<void(const std::string&)> callback = nullptr) {
        return own(NxUIDropDownMenu::create(X, Y, std::move(items), std::move(callback)));
    }
    /// A menu in the state at (100, 100): its header spans x 100..220, y 100..120.
    std::shared_ptr<NxUIDropDownMenu> liveMenu(std::function<void(const std::string&)> callback = nullptr) {
        // Adding the menu to the current state lets clickAt's input reach its header and items.
        auto made = menu(100, 100, kABC, std::move(callback));
        NxG::get_state()->add(made);
        return made;
    }
    void clickAt(double X, double Y) {
        // The pointer position must be set before run, so the scripted input lands at (X, Y).
        px = X;
        py = Y;
        run("msdsus");
    }
    // The panel's visibility is the open or closed state that every test checks.
    static bool open(const std::shared_ptr<NxUIDropDownMenu>& m) { return m->dropPanel->visible; }
};

TEST_F(NxUIDropDownMenuTest, ADataListShowsItsFirstItemClosed) {
    const auto m = menu(0, 0);
    EXPECT_EQ(m->header->text->text, "A");
    EXPECT_EQ(m->_selectedId, "a");
    EXPECT_EQ(m->_selectedLabel, "A");
    EXPECT_FALSE(open(m));
    ASSERT_EQ(m->list.size(), 3u);
    for (const auto& button : m->list) {
        EXPECT_FALSE(button->visible);
        EXPECT_FALSE(button->broadcastToNxUI);
        // Items sit 1 px in from the panel's left edge. They start hidden and never broadcast, so
        // only the menu itself reports a pick.
        EXPECT_EQ(button->x, 1);
    }
    EXPECT_EQ(m->list[1]->name, "b");
    // The header: a 120 x 20 box; the arrow graphic a 20 x 20 square at the right end, its hit
    // box the whole width.
    EXPECT_EQ(m->header->background->get_width(), 120);
    EXPECT_EQ(m->header->background->get_height(), 20);
    EXPECT_EQ(m->header->button->frameWidth, 20);
    EXPECT_EQ(m->header->button->frameHeight, 20);
    // The arrow's frame is 20 wide but its hit width is the full 120, and 120 - 20 = 100 matches
    // the size of the -100 offset that puts the square at the right end.
    EXPECT_EQ(m->header->button->get_width(), 120);
    EXPECT_EQ(m->header->button->x, 0);
    EXPECT_EQ(m->header->button->offset->x, -100);
    // 3 items x 20 px each.
    EXPECT_EQ(m->dropPanel->get_height(), 60);
    EXPECT_EQ(m->getPanelHeight(), 60);
    EXPECT_EQ(toString(m->dropDirection), "NxUIDropDownMenuDropDirection.Automatic");
}

TEST_F(NxUIDropDownMenuTest, PanelSideFollowsTheDirectionAndTheBottomEdge) {
    // Fixes the bottom edge that the Automatic rule measures against.
    NxG::height = 1080;
    struct Case {
        NxUIDropDownMenuDropDirection direction;
        double y;
        bool up;
    };
    using D = NxUIDropDownMenuDropDirection;
    // y 1000: 1000 + 3 x 20 + 20 = 1080 ends exactly at the bottom and fits.
    const std::vector<Case> cases{
        {D::Automatic, 1000, false}, {D::Automatic, 1001, true}, {D::Automatic, 0, false},
        {D::Down, 1001, false},      {D::Down, 2000, false},     {D::Up, 0, true},
        {D::Up, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.direction) + " at " + std::to_string(c.y));
        const auto m = menu(0, c.y);
        // The direction changes after construction, so the positions are recomputed explicitly
        // before checking.
        m->dropDirection = c.direction;
        m->updateButtonPositions();
        EXPECT_EQ(m->dropsUp(), c.up);
        // Dropping up puts the panel's bottom at the header's top (y - 60). Dropping down puts it
        // just under the 20 px header (y + 20).
        const double panelY = c.up ? c.y - 60 : c.y + 20;
        EXPECT_EQ(m->dropPanel->y, panelY);
        // Items are stacked 20 px apart from the panel's top, whichever side it opens on.
        for (std::size_t k = 0; k < m->list.size(); ++k) EXPECT_EQ(m->list[k]->y, panelY + 20.0 * k);
    }
}

// The constructor already applies the Automatic rule: 1000 fits, so the panel is at 1000 + 20 =
// 1020, while 1001 flips to 1001 - 60 = 941.
TEST_F(NxUIDropDownMenuTest, TheConstructorPlacesThePanelByTheGameHeight) {
    NxG::height = 1080;
    EXPECT_EQ(menu(0, 1000)->dropPanel->y, 1020);
    EXPECT_EQ(menu(0, 1001)->dropPanel->y, 941);
}

TEST_F(NxUIDropDownMenuTest, PickingAnItemSelectsClosesCallsBackThenReports) {
    std::vector<std::string> log;
    std::shared_ptr<NxUIDropDownMenu> m;
    // The callback records the selected id and the open state it sees, and logs if a
    // click_dropdown was already heard, to check ordering.
    m = liveMenu([&](const std::string& name) {
        // At the callback the selection is made and the panel closed, but nothing reported yet.
        log.push_back("callback " + name + " " + m->_selectedId.value_or("?") + (open(m) ? " open" : " closed"));
        for (const auto& e : heard) {
            if (e.name == "click_dropdown") log.push_back("reported early");
        }
    });
    // These params must come back unchanged on the click_dropdown event.
    m->set_params(UIList{std::string("p")});
    // (110, 110) is inside the header (x 100..220, y 100..120), so this opens the panel.
    clickAt(110, 110);
    ASSERT_TRUE(open(m));
    for (const auto& button : m->list) EXPECT_TRUE(button->visible);
    // Drops the events from opening, so only the pick's events are counted below.
    heard.clear();
    clickAt(110, 150);  // item 1 spans y 140..160
    // A single entry proves the callback ran once, saw "b" selected with the panel closed, and ran
    // before any click_dropdown was broadcast.
    EXPECT_EQ(log, (std::vector<std::string>{"callback b b closed"}));
    EXPECT_EQ(m->_selectedLabel, "B");
    EXPECT_EQ(m->header->text->text, "B");
    EXPECT_FALSE(open(m));
    for (const auto& button : m->list) EXPECT_FALSE(button->visible);
    // The item buttons stay quiet (the header button reports only the pointer leaving it); the
    // menu reports once.
    std::vector<test::HeardEvent> clicks;
    // Filters out out_button, which the header button sends when the pointer moves onto the item.
    for (const auto& e : heard) {
        if (e.name != "out_button") clicks.push_back(e);
    }
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].name, "click_dropdown");
    EXPECT_EQ(clicks[0].sender, m);
    // The event data is the picked item's name, not its label.
    EXPECT_EQ(clicks[0].data, UIValue{std::string("b")});
    ASSERT_TRUE(clicks[0].params);
    EXPECT_EQ(*clicks[0].params, (UIList{std::string("p")}));
}

TEST_F(NxUIDropDownMenuTest, APressOutsideClosesAndTheHeaderToggles) {
    const auto m = liveMenu();
    clickAt(110, 110);
    ASSERT_TRUE(open(m));
    // Pressing on the header does not close it by the outside rule; releasing toggles it.
    px = 200;
    py = 110;
    run("msds");
    EXPECT_TRUE(open(m));
    // Only the release toggles the panel, here closing it.
    run("us");
    EXPECT_FALSE(open(m));

    clickAt(110, 110);
    ASSERT_TRUE(open(m));
    // (500, 400) is outside both the header and the panel, so the press alone closes it.
    px = 500;
    py = 400;
    run("msds");
    EXPECT_FALSE(open(m));
    run("us");
    // Closing from outside keeps the selection and reports no pick.
    EXPECT_EQ(m->_selectedId, "a");
    EXPECT_TRUE(heard.empty() || std::none_of(heard.begin(), heard.end(),
                                              [](const auto& e) { return e.name == "click_dropdown"; }));
}

// broadcastToNxUI only gates the event. The selection and callback still happen.
TEST_F(NxUIDropDownMenuTest, NoEventWithoutBroadcastButTheCallbackRuns) {
    std::vector<std::string> called;
    const auto m = liveMenu([&](const std::string& name) { called.push_back(name); });
    m->broadcastToNxUI = false;
    // Opens directly, without going through pointer input.
    m->showList(true);
    m->onClickItem(2);
    EXPECT_EQ(called, (std::vector<std::string>{"c"}));
    EXPECT_EQ(m->_selectedLabel, "C");
    EXPECT_TRUE(heard.empty());
}

TEST_F(NxUIDropDownMenuTest, SelectionSetters) {
    // Duplicate names and labels test which match the setters take.
    const auto m = menu(0, 0, {{"x", "First"}, {"x", "Second"}, {"y", "Same"}, {"z", "Same"}});
    EXPECT_EQ(m->_selectedLabel, "First");

    m->set_selectedId("y");
    EXPECT_EQ(m->_selectedLabel, "Same");
    // Two items of one name: the first wins.
    m->set_selectedId("x");
    EXPECT_EQ(m->_selectedLabel, "First");
    EXPECT_EQ(m->header->text->text, "First");
    // Two items of one label: the first wins.
    m->set_selectedLabel("Same");
    EXPECT_EQ(m->_selectedId, "y");
    // Unknown id or label: nothing changes.
    m->set_selectedId("nope");
    m->set_selectedLabel("Nope");
    EXPECT_EQ(m->_selectedId, "y");
    EXPECT_EQ(m->_selectedLabel, "Same");
    EXPECT_EQ(m->header->text->text, "Same");
    // Equal values short-circuit: the header text is not written again.
    m->header->text->set_text("typed");
    m->set_selectedId("y");
    m->set_selectedLabel("Same");
    EXPECT_EQ(m->header->text->text, "typed");
}

// set_visible hides the menu and header but leaves the panel's visibility as the stored open
// state, and showing again restores the items to match.
TEST_F(NxUIDropDownMenuTest, OpenOrClosedSurvivesHidingTheMenu) {
    const auto m = menu(0, 0);
    m->showList(true);
    m->set_visible(false);
    EXPECT_FALSE(m->visible);
    EXPECT_FALSE(m->header->visible);
    // The panel stays marked visible while the menu is hidden, which is how the open state
    // survives.
    EXPECT_TRUE(m->dropPanel->visible);
    m->set_visible(true);
    EXPECT_TRUE(open(m));
    for (const auto& button : m->list) EXPECT_TRUE(button->visible);

    m->showList(false);
    m->set_visible(false);
    m->set_visible(true);
    EXPECT_TRUE(m->header->visible);
    EXPECT_FALSE(open(m));
    for (const auto& button : m->list) EXPECT_FALSE(button->visible);
}

TEST_F(NxUIDropDownMenuTest, AnEmptyDataListSelectsNothing) {
    // With no items there is nothing to select, and the header shows empty text.
    const auto m = menu(0, 0, {});
    EXPECT_TRUE(m->list.empty());
    EXPECT_FALSE(m->_selectedId);
    EXPECT_FALSE(m->_selectedLabel);
    EXPECT_EQ(m->header->text->text, "");
    m->showList(true);
    // Index 0 is out of range here: nothing is picked and the panel stays open.
    m->onClickItem(0);
    EXPECT_TRUE(open(m));
    m->showList(false);
    EXPECT_FALSE(open(m));
}

TEST_F(NxUIDropDownMenuTest, AButtonListSelectsNothingAndAButtonWithoutLabelReadsEmpty) {
    auto plain = NxUIButton::create(0, 0, std::nullopt, nullptr);
    plain->name = "plain";
    auto labelled = NxUIButton::create(0, 0, std::string("Shown"));
    labelled->name = "shown";
    std::vector<std::string> called;
    // The arguments are no data list, a callback, two nullptr parts, then ready-made buttons used
    // as the items.
    const auto m = own(NxUIDropDownMenu::create(0, 0, std::nullopt,
                                                [&](const std::string& name) { called.push_back(name); }, nullptr,
                                                nullptr, std::vector<std::shared_ptr<NxUIButton>>{plain, labelled}));
    EXPECT_FALSE(m->_selectedId);
    // Supplied buttons are resized to the 120 px header width and placed 1 px in, like data items.
    EXPECT_EQ(plain->get_width(), 120);
    EXPECT_EQ(plain->x, 1);
    // The panel starts at y 20 below the header, and the second item is 20 lower, at 40.
    EXPECT_EQ(labelled->y, 40);

    m->set_selectedId("shown");
    EXPECT_EQ(m->_selectedLabel, "Shown");
    m->set_selectedId("plain");
    // A button without a label gives the empty string as its label.
    EXPECT_EQ(m->_selectedLabel, "");
    EXPECT_EQ(m->header->text->text, "");
    m->set_selectedLabel("Shown");
    EXPECT_EQ(m->_selectedId, "shown");
    // The label-less button reads as the empty text everywhere.
    m->set_selectedLabel("");
    EXPECT_EQ(m->_selectedId, "plain");
    m->set_selectedId("shown");
    // onClickItem picks by index, replacing the "shown" selection with the first button's.
    m->onClickItem(0);
    EXPECT_EQ(m->_selectedId, "plain");
    EXPECT_EQ(m->_selectedLabel, "");
    EXPECT_EQ(called, (std::vector<std::string>{"plain"}));
    // Index 7 is past both items, so no callback runs.
    m->onClickItem(7);
    EXPECT_EQ(called.size(), 1u);
}

TEST_F(NxUIDropDownMenuTest, SkipButtonUpdateReachesTheHeaderButtonOnly) {
    const auto m = menu(0, 0);
    // The flag is passed on to the header button only, and the item buttons keep their own.
    m->set_skipButtonUpdate(true);
    EXPECT_TRUE(m->skipButtonUpdate);
    EXPECT_TRUE(m->header->button->skipButtonUpdate);
    for (const auto& button : m->list) EXPECT_FALSE(button->skipButtonUpdate);
}

/// A UI state whose layout takes the focus requests, and which records them.
class FocusState : public test::RecordingUIState {
public:
    using RecordingUIState::RecordingUIState;
    // Records each request and, once a UI is attached, gives it focus (or clears it with nullptr)
    // so the menu's suppression takes effect.
    void forceFocus(bool take, const std::shared_ptr<INxUIWidget>& widget) override {
        requests.emplace_back(take, widget);
        if (ui) ui->set_focus(take ? widget : nullptr);
    }
    std::vector<std::pair<bool, std::shared_ptr<INxUIWidget>>> requests;
    // Set after the state is switched in, so requests made before then are only recorded.
    std::shared_ptr<NxUI> ui;
};

TEST_F(NxUIDropDownMenuTest, AnOpenMenuHoldsTheFocusAndSuppressesTheOtherWidgets) {
    auto state = std::make_shared<FocusState>(&heard);
    // The state becomes current only after the frame runs, which the ASSERT confirms.
    NxG::switchState(state);
    frame();
    ASSERT_EQ(NxG::get_state(), state);
    state->ui = own(NxUI::create());
    const auto m = menu(0, 0);
    const auto other = own(NxUIButton::create(0, 200, std::string("Other")));
    // The nested group checks that suppression reaches buttons inside groups, not only top-level
    // ones.
    const auto inner = NxUIGroup::create();
    const auto deep = NxUIButton::create(0, 300, std::string("Deep"));
    inner->add(deep);
    state->ui->add(m);
    state->ui->add(other);
    state->ui->add(inner);

    // Opening asks once to take focus for the menu. Every other button, nested ones too, skips its
    // update, while the menu and its header button stay live.
    m->showList(true);
    ASSERT_EQ(state->requests.size(), 1u);
    EXPECT_TRUE(state->requests[0].first);
    EXPECT_EQ(std::dynamic_pointer_cast<NxUIDropDownMenu>(state->requests[0].second), m);
    EXPECT_TRUE(other->skipButtonUpdate);
    EXPECT_TRUE(deep->skipButtonUpdate);
    EXPECT_FALSE(m->skipButtonUpdate);
    EXPECT_FALSE(m->header->button->skipButtonUpdate);

    // Picking an item closes the panel, sends a release request, and re-enables the other buttons.
    m->onClickItem(1);
    ASSERT_EQ(state->requests.size(), 2u);
    EXPECT_FALSE(state->requests[1].first);
    EXPECT_FALSE(other->skipButtonUpdate);
    EXPECT_FALSE(deep->skipButtonUpdate);
}

TEST_F(NxUIDropDownMenuTest, DestroyTwiceIsHarmless) {
    const auto m = menu(0, 0);
    // destroy drops the panel and empties the item list, so the second call must cope with both
    // already gone.
    m->destroy();
    EXPECT_FALSE(m->dropPanel);
    EXPECT_TRUE(m->list.empty());
    m->destroy();
}

}  // namespace
}  // namespace nova
