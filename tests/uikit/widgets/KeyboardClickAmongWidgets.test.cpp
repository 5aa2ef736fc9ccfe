// Clicks among widgets that lie over or beside one another, in a layout run by a UI state on the
// headless back-end with the pointer resting elsewhere. A drop-down's open list covers a tab button:
// whether an item is chosen by the keyboard cursor or by the pointer, the click is the item's and
// nothing under the list hears it. A widget that acts on a press outside itself (the open list, a
// text field) sees a keyboard click where the cursor makes it, not where the pointer rests.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/NxG.hpp"
#include "engine/input/NxKey.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUIDropDownHeader.hpp"
#include "uikit/widgets/NxUIDropDownMenu.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"
#include "uikit/widgets/NxUITabMenu.hpp"
#include "tests/uikit/widgets/LayoutScreen.hpp"

namespace nova {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The drop-down's header spans x 170..290, y 20..40, and its items y 40..100; the second tab
// button stands at x 170..320, y 75..95, so the open list's last item covers it.
const char* const kLayout = R"(<data>
    <dropdown id="level" x="170" y="20">
        <data name="easy" label="Easy"/>
        <data name="normal" label="Normal"/>
        <data name="hard" label="Hard"/>
    </dropdown>
    <tab_menu id="tabs" x="20" y="75" width="300" height="200">
        <tab id="a" label="Sound"/>
        <tab id="b" label="Video"/>
        <group id="a"><checkbox id="mute" x="10" y="40" label="Mute"/></group>
        <group id="b"><checkbox id="vsync" x="10" y="40" label="Vsync"/></group>
    </tab_menu>
    <button id="go" x="400" y="400" label="Go"/>
    <input_text id="name" x="400" y="500" width="200" text="Tibbo"/>
</data>)";

class KeyboardClickAmongWidgets : public ::testing::Test, protected test::LayoutScreen {
protected:
    KeyboardClickAmongWidgets() : LayoutScreen(kLayout, kWidth, kHeight, kWidth, kHeight) {
        menu = asset<NxUIDropDownMenu>("level");
        tabs = asset<NxUITabMenu>("tabs");
    }

    [[nodiscard]] bool open() const { return menu->dropPanel->visible; }

    std::shared_ptr<NxUIDropDownMenu> menu;
    std::shared_ptr<NxUITabMenu> tabs;
};

TEST_F(KeyboardClickAmongWidgets, TheListReallyCoversATabButton) {
    ASSERT_TRUE(menu && tabs);
    const auto item = menu->list[2];
    const auto tab = tabs->getTab("b");
    ASSERT_TRUE(tab);
    EXPECT_LT(tab->y, item->y + item->get_height());
    EXPECT_GT(tab->y + tab->get_height(), item->y);
    EXPECT_LT(tab->x, item->x + item->get_width());
    EXPECT_GT(tab->x + tab->get_width(), item->x);
    EXPECT_EQ(tabs->_selected_tab_id, "a");
}

TEST_F(KeyboardClickAmongWidgets, EnterOnAnItemChoosesItWithThePointerElsewhere) {
    ASSERT_TRUE(menu && tabs && state->cursor);
    ASSERT_TRUE(tabTo(menu->header->button));
    strike(NxKey::ENTER);
    ASSERT_TRUE(open());
    ASSERT_TRUE(tabTo(menu->list[2]));
    strike(NxKey::ENTER);
    EXPECT_EQ(menu->_selectedId, "hard");
    EXPECT_EQ(menu->header->text->text, "Hard");
    EXPECT_FALSE(open());
    EXPECT_TRUE(heard("click_dropdown hard"));
    EXPECT_EQ(tabs->_selected_tab_id, "a") << "the tab under the list was clicked";
    EXPECT_FALSE(heard("tab_menu_click b"));
}

TEST_F(KeyboardClickAmongWidgets, AClickOnAnItemOverAButtonIsTheItemsAlone) {
    ASSERT_TRUE(menu && tabs);
    click(menu->x + 30, menu->y + 10);
    ASSERT_TRUE(open());
    const auto item = menu->list[2];
    const auto tab = tabs->getTab("b");
    // A point on the item that lies on the tab as well.
    const double X = std::max(item->x, tab->x) + 5;
    const double Y = std::max(item->y, tab->y) + 2;
    click(X, Y);
    EXPECT_EQ(menu->_selectedId, "hard");
    EXPECT_FALSE(open());
    EXPECT_TRUE(heard("click_dropdown hard"));
    EXPECT_EQ(tabs->_selected_tab_id, "a") << "the tab under the list was clicked";
}

TEST_F(KeyboardClickAmongWidgets, APressBesideTheListClosesItWithoutAChoice) {
    ASSERT_TRUE(menu && tabs);
    click(menu->x + 30, menu->y + 10);
    ASSERT_TRUE(open());
    const auto tab = tabs->getTab("b");
    // Beside the list, on the tab: the list closes without a choice.
    click(menu->x + menu->header->background->get_width() + 5, tab->y + 2);
    EXPECT_FALSE(open());
    EXPECT_EQ(menu->_selectedId, "easy");
    EXPECT_FALSE(heard("click_dropdown easy"));
}

TEST_F(KeyboardClickAmongWidgets, EnterOnAButtonIsAPressOutsideTheFieldUnderThePointer) {
    const auto go = state->_ui->getAsset("go");
    const auto field = std::dynamic_pointer_cast<NxUIInputText>(state->_ui->getAsset("name"));
    ASSERT_TRUE(go && field && state->cursor);
    backend.mouseMove(field->x + 20, field->y + 5);
    frame();
    ASSERT_FALSE(field->hasFocus);
    ASSERT_TRUE(tabTo(go));
    strike(NxKey::ENTER);
    EXPECT_TRUE(heard("click_button"));
    EXPECT_FALSE(field->hasFocus) << "the keyboard's press was taken at the resting pointer";
}

TEST_F(KeyboardClickAmongWidgets, AKeyboardClickLeavesTheCursorWhereItWas) {
    const auto go = state->_ui->getAsset("go");
    const auto tab = tabs->getTab("b");
    ASSERT_TRUE(go && tab);
    // The pointer comes to rest on a tab, which the cursor follows; then the keyboard takes over.
    backend.mouseMove(tab->x + 10, tab->y + 5);
    frame();
    ASSERT_TRUE(tabTo(go));
    strike(NxKey::ENTER);
    frame();
    EXPECT_TRUE(heard("click_button"));
    EXPECT_EQ(dynamic_cast<const void*>(state->cursor->currentWidget().get()), dynamic_cast<const void*>(go.get()))
        << "the mouse going back under the pointer is no move of the user's";
    EXPECT_EQ(tabs->_selected_tab_id, "a");
}

}  // namespace
}  // namespace nova
