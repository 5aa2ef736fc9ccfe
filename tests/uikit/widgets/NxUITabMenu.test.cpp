/*
 * Checks NxUITabMenu: a row of tab buttons sorted by name above a back panel, with one page group
 * per tab name. menuOf builds a menu from (name, label) pairs with an optional offset, stretching
 * and spacing. page makes a named group, and tabNames and drawOrder read the sorted tabs and the
 * draw order. The tests cover sorting and layout, stretching, selection when pages are added or
 * tabs clicked, the tab_menu_click event, lookups by name or index, resizing, flag propagation and
 * destroy.
 */
#include "uikit/widgets/NxUITabMenu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/core/NxG.hpp"
#include "uikit/widgets/NxUIButton.hpp"

namespace nova {
namespace {

class NxUITabMenuTest : public test::WidgetFixture {
protected:
    std::shared_ptr<NxUITabMenu> menuOf(std::vector<StrNameLabel> names, std::shared_ptr<NxPoint> offset = nullptr,
                                        bool stretch = false, std::optional<double> spacing = std::nullopt) {
        return own(NxUITabMenu::create(nullptr, std::nullopt, std::move(names), std::move(offset), stretch, spacing));
    }
    static std::shared_ptr<NxUIGroup> page(const std::string& name) {
        auto made = NxUIGroup::create();
        made->name = name;
        return made;
    }
    static std::vector<std::string> tabNames(const std::shared_ptr<NxUITabMenu>& m) {
        std::vector<std::string> names;
        for (const auto& tab : m->_tabs) names.push_back(tab->name);
        return names;
    }
    static std::vector<std::shared_ptr<NxSprite>> drawOrder(const std::shared_ptr<NxUITabMenu>& m) {
        return *m->group->members;
    }
};

TEST_F(NxUITabMenuTest, TabsAreLaidOutInNameOrderAlongTheBack) {
    const auto m = menuOf({{"B", "Bee"}, {"A", "Ay"}});
    EXPECT_EQ(tabNames(m), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m->_tabs[0]->x, 0);
    // Each unstretched tab is 80 wide, so the second tab starts at x = 80.
    EXPECT_EQ(m->_tabs[1]->x, 80);
    EXPECT_EQ(m->_tabs[0]->get_height(), 20);
    // The back starts 2 pixels above the tabs' 20-pixel bottom, so the tabs overlap it.
    EXPECT_EQ(m->_back->y, 18);
    EXPECT_EQ(m->get_width(), 200);
    // The height is the back's y plus its 200-pixel height: 18 + 200 = 218.
    EXPECT_EQ(m->get_height(), 218);
    // Nothing is selected until a page is added.
    EXPECT_EQ(m->_selected_tab, -1);
    EXPECT_EQ(m->_selected_tab_id, "");
    EXPECT_EQ(m->_tab_stacking, (std::vector<std::string>{"front", "back"}));
    EXPECT_TRUE(m->_tabs[0]->has_toggle);
}

TEST_F(NxUITabMenuTest, LayoutCases) {
    struct Case {
        std::string what;
        std::shared_ptr<NxPoint> offset;
        std::optional<double> spacing;
        std::vector<double> xs;
        double tabY;
        double backY;
    };
    // Spacing adds a gap after each tab (0, 85, 170). An offset moves the tabs only, and the back
    // stays at 18 in every case.
    const std::vector<Case> cases{
        {"plain", nullptr, std::nullopt, {0, 80, 160}, 0, 18},
        {"spacing 5", nullptr, 5.0, {0, 85, 170}, 0, 18},
        {"offset (10, 20)", std::make_shared<NxPoint>(10, 20), std::nullopt, {10, 90, 170}, 20, 18},
        {"offset (0, -4)", std::make_shared<NxPoint>(0, -4), std::nullopt, {0, 80, 160}, -4, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto m = menuOf({{"a", "1"}, {"b", "2"}, {"c", "3"}}, c.offset, false, c.spacing);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(m->_tabs[i]->x, c.xs[i]);
            EXPECT_EQ(m->_tabs[i]->y, c.tabY);
        }
        EXPECT_EQ(m->_back->y, c.backY);
    }
}

TEST_F(NxUITabMenuTest, StretchingSharesTheWidthAndGivesTheRemainderToTheFirst) {
    const auto m = menuOf({{"c", "3"}, {"a", "1"}, {"b", "2"}}, nullptr, true);
    // The first tab is made 24 high before distributing, so the other tabs follow it.
    m->_tabs[0]->resize(80, 24);
    m->distributeTabs(100);
    EXPECT_EQ(m->_tabs[0]->x, 0);
    // 100 split over three tabs is 33 each with 1 left over. The first tab takes it (34 wide), so
    // the others start at 34 and 67.
    EXPECT_EQ(m->_tabs[1]->x, 34);
    EXPECT_EQ(m->_tabs[2]->x, 67);
    EXPECT_NEAR(m->_tabs[0]->get_width(), 34, 1);
    EXPECT_NEAR(m->_tabs[1]->get_width(), 33, 1);
    // The others take the first tab's height and drop their ratio.
    EXPECT_EQ(m->_tabs[1]->get_height(), 24);
    EXPECT_EQ(m->_tabs[2]->get_height(), 24);
    EXPECT_EQ(m->_tabs[1]->resize_ratio, -1);
    // The back moves to the new tab height minus the 2-pixel overlap: 24 − 2 = 22.
    EXPECT_EQ(m->_back->y, 22);
}

TEST_F(NxUITabMenuTest, EqualNamesKeepTheirOrder) {
    std::vector<std::shared_ptr<NxUITypedButton>> tabs;
    for (const auto* name : {"b", "a", "b", "a", "b"}) {
        auto tab = NxUIButton::create(0, 0, std::string(name));
        tab->name = name;
        tabs.push_back(tab);
    }
    const auto given = tabs;
    const auto m = own(NxUITabMenu::create(nullptr, tabs));
    // Sorting by name is stable: the two "a" tabs come first in their given order, then the three
    // "b" tabs in theirs.
    EXPECT_EQ(m->_tabs, (std::vector<std::shared_ptr<NxUITypedButton>>{given[1], given[3], given[0], given[2],
                                                                        given[4]}));
    EXPECT_TRUE(NxUITabMenu::sortTabs(given[1], given[0]));
    // sortTabs is true only when the first name sorts strictly before the second, so two equal
    // names give false.
    EXPECT_FALSE(NxUITabMenu::sortTabs(given[0], given[2]));
    // Every tab of a name toggles; the index is the last one's.
    m->showTabId("b");
    // Index 4 is the last "b" in sorted order.
    EXPECT_EQ(m->_selected_tab, 4);
    EXPECT_TRUE(given[0]->toggled && given[2]->toggled && given[4]->toggled);
    EXPECT_FALSE(given[1]->toggled);
}

TEST_F(NxUITabMenuTest, TheFirstPageSelectsTheFirstTabAndStackingPutsItOverTheBack) {
    const auto m = menuOf({{"B", "Bee"}, {"A", "Ay"}});
    const auto pageA = page("A");
    const auto pageB = page("B");
    m->addGroup(pageA);
    // Adding the first page selects the first sorted tab, which is "A".
    EXPECT_EQ(m->_selected_tab, 0);
    EXPECT_EQ(m->_selected_tab_id, "A");
    EXPECT_TRUE(m->_tabs[0]->toggled);
    EXPECT_TRUE(pageA->visible && pageA->active);
    // Pages are placed at the back's y.
    EXPECT_EQ(pageA->y, 18);
    m->addGroup(pageB);
    m->addGroup(pageB);
    m->addGroup(m);
    // Adding a page twice, or adding the menu itself, records nothing more.
    EXPECT_EQ(m->_tab_groups.size(), 2u);
    EXPECT_FALSE(pageB->visible || pageB->active);
    EXPECT_TRUE(pageA->visible);
    // Back to front: the unselected tab, the back, the selected tab, the pages.
    EXPECT_EQ(drawOrder(m), (std::vector<std::shared_ptr<NxSprite>>{m->_tabs[1], m->_back, m->_tabs[0], pageA, pageB}));
    // A selection made by addGroup is not reported as a tab click.
    EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const auto& e) { return e.name == "tab_menu_click"; }));

    m->showTabId("B");
    // Showing B swaps which tab sits over the back. The pages stay above both.
    EXPECT_EQ(drawOrder(m), (std::vector<std::shared_ptr<NxSprite>>{m->_tabs[0], m->_back, m->_tabs[1], pageA, pageB}));
    EXPECT_EQ(pageA->y, 18);
    EXPECT_EQ(m->_back->y, 18);
}

TEST_F(NxUITabMenuTest, AClickShowsOnlyItsPageAndReports) {
    const auto m = menuOf({{"B", "Bee"}, {"A", "Ay"}});
    NxG::get_state()->add(m);
    const auto pageA = page("A");
    const auto pageB = page("B");
    m->addGroup(pageA);
    m->addGroup(pageB);
    // The clicked tab's params are carried in the menu's tab_menu_click event.
    m->_tabs[1]->set_params(UIList{std::string("q")});
    // With tabs 80 wide, x = 100 lands on the second tab, B.
    px = 100;
    py = 10;
    run("msdsus");
    EXPECT_EQ(m->_selected_tab_id, "B");
    EXPECT_TRUE(m->_tabs[1]->toggled);
    EXPECT_FALSE(m->_tabs[0]->toggled);
    EXPECT_TRUE(pageB->visible && pageB->active);
    EXPECT_FALSE(pageA->visible || pageA->active);
    const auto found = std::find_if(heard.begin(), heard.end(), [](const auto& e) { return e.name == "tab_menu_click"; });
    ASSERT_NE(found, heard.end());
    EXPECT_EQ(found->sender, m);
    EXPECT_EQ(found->data, UIValue{std::string("B")});
    ASSERT_TRUE(found->params);
    EXPECT_EQ(*found->params, (UIList{std::string("q")}));
    // The tab itself still reports its click.
    const auto names = heardNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "click_button"), names.end());

    heard.clear();
    // With broadcasting off, a click on tab A at x = 10 still selects it but sends no
    // tab_menu_click.
    m->broadcastToNxUI = false;
    px = 10;
    run("msdsus");
    EXPECT_EQ(m->_selected_tab_id, "A");
    EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const auto& e) { return e.name == "tab_menu_click"; }));
}

TEST_F(NxUITabMenuTest, AClickUsesTheNameTheTabHadWhenBuilt) {
    const auto m = menuOf({{"A", "Ay"}, {"B", "Bee"}});
    const auto pageA = page("A");
    m->addGroup(pageA);
    m->_tabs[1]->name = "renamed";
    // The tab's up callback still uses "B", the name it had when it was built. No tab is now named
    // B, so the selection clears and page A is hidden.
    m->_tabs[1]->onUp->callback();
    EXPECT_EQ(m->_selected_tab, -1);
    EXPECT_EQ(m->_selected_tab_id, "");
    EXPECT_FALSE(pageA->visible);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().name, "tab_menu_click");
    EXPECT_EQ(heard.back().data, UIValue{std::string("B")});
    // This tab was given no params, so the event carries none.
    EXPECT_FALSE(heard.back().params);
}

TEST_F(NxUITabMenuTest, AnIndexOutsideTheTabsSelectsNothing) {
    for (const int32_t index : {-1, 2, 99}) {
        SCOPED_TRACE(index);
        const auto m = menuOf({{"A", "Ay"}, {"B", "Bee"}});
        const auto pageA = page("A");
        m->addGroup(pageA);
        // Each out-of-range index returns −1, clears the selection and hides every page.
        EXPECT_EQ(m->set_selected_tab(index), -1);
        EXPECT_EQ(m->_selected_tab_id, "");
        EXPECT_FALSE(m->_tabs[0]->toggled || m->_tabs[1]->toggled);
        EXPECT_FALSE(pageA->visible || pageA->active);
        EXPECT_FALSE(m->getTab(std::nullopt, index));
    }
}

TEST_F(NxUITabMenuTest, GetTabByNameThenByIndex) {
    const auto m = menuOf({{"B", "Bee"}, {"A", "Ay"}});
    EXPECT_EQ(m->getTab("B"), m->_tabs[1]);
    // A name that does not match falls back to the index when one is given. Without an index the
    // lookup comes back empty.
    EXPECT_EQ(m->getTab("nope", 0), m->_tabs[0]);
    EXPECT_FALSE(m->getTab("nope"));
    EXPECT_EQ(m->getFirstTab(), m->_tabs[0]);
}

TEST_F(NxUITabMenuTest, AMenuWithoutTabsIsEmpty) {
    const auto m = own(NxUITabMenu::create());
    EXPECT_TRUE(m->_tabs.empty());
    EXPECT_FALSE(m->getFirstTab());
    // With no tabs the back starts at y = 0, so the height is just the back's 200.
    EXPECT_EQ(m->get_height(), 200);
    EXPECT_EQ(m->_back->y, 0);
    const auto pageA = page("A");
    m->addGroup(pageA);
    EXPECT_EQ(m->_selected_tab, -1);
    EXPECT_FALSE(pageA->visible);
    // Selecting index 0 with no tabs must not fail.
    m->showTabInt(0);
    m->resize(300, 100);
    EXPECT_EQ(m->get_width(), 300);
    EXPECT_EQ(m->get_height(), 100);
    m->set_skipButtonUpdate(true);
}

TEST_F(NxUITabMenuTest, ResizeFitsTheBackUnderTheTabs) {
    const auto m = menuOf({{"A", "Ay"}, {"B", "Bee"}}, nullptr, true);
    m->resize(300, 150);
    // Stretched over 300, the two tabs are 150 wide each.
    EXPECT_EQ(m->_tabs[1]->x, 150);
    EXPECT_EQ(m->get_width(), 300);
    // The back takes the height below the 20-pixel tabs: 150 − 20 = 130. The menu's height is its
    // y plus that, 18 + 130 = 148.
    EXPECT_EQ(m->_back->get_height(), 130);
    EXPECT_EQ(m->get_height(), 148);
}

TEST_F(NxUITabMenuTest, SkipButtonUpdateReachesTabsAndClickablePageMembers) {
    const auto m = menuOf({{"A", "Ay"}});
    const auto pageA = page("A");
    const auto inPage = NxUIButton::create(0, 0, std::string("in"));
    pageA->add(inPage);
    m->addGroup(pageA);
    m->set_skipButtonUpdate(true);
    EXPECT_TRUE(m->_tabs[0]->skipButtonUpdate);
    // The flag reaches a button inside a page as well as the tabs, and clearing it reaches the
    // same button.
    EXPECT_TRUE(inPage->skipButtonUpdate);
    m->set_skipButtonUpdate(false);
    EXPECT_FALSE(inPage->skipButtonUpdate);
}

TEST_F(NxUITabMenuTest, DestroyTwiceIsHarmless) {
    const auto m = menuOf({{"A", "Ay"}});
    m->addGroup(page("A"));
    m->destroy();
    // Destroy clears the tabs, the pages and the back, and a second call must not fail on the
    // cleared members.
    EXPECT_TRUE(m->_tabs.empty());
    EXPECT_TRUE(m->_tab_groups.empty());
    EXPECT_FALSE(m->_back);
    m->destroy();
}

}  // namespace
}  // namespace nova
