/*
 * Checks NxUIRadioGroup through a fixture that builds each group at (10, 20) with a callback
 * recording every reported id in calledWith. The checks and textOf helpers read each radio's
 * checked flag and label text in getRadios order, hidden radios included. The tests cover how the
 * radios stack inside the group's list, the label fallback, clicks that select, call back and
 * broadcast, clicks from code and on an unclickable group, reuse of radios when the ids change,
 * paging in a fixed-size list, style and flag propagation, and a double destroy.
 */
#include "uikit/widgets/NxUIRadioGroup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/CheckStyle.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUIList.hpp"

namespace nova {
namespace {

using Ids = std::vector<std::string>;

class NxUIRadioGroupTest : public test::WidgetFixture {
protected:
    // Builds the group through the fixture's own. Labels may be shorter than ids or absent, which
    // exercises the fallback text.
    std::shared_ptr<NxUIRadioGroup> group(const Ids& ids, std::optional<Ids> labels = std::nullopt) {
        return own(NxUIRadioGroup::create(10, 20, ids, std::move(labels), [this](const std::optional<std::string>& id) {
            // An empty selection is recorded as "(none)", so a callback without an id can still be
            // counted and compared.
            calledWith.push_back(id.value_or("(none)"));
        }));
    }
    // Returns one flag per radio, hidden radios included, so a test can see a check mark left on a
    // radio the group no longer shows.
    static std::vector<bool> checks(const std::shared_ptr<NxUIRadioGroup>& g) {
        std::vector<bool> marks;
        for (const auto& radio : g->getRadios()) marks.push_back(radio->checked);
        return marks;
    }
    static std::string textOf(const std::shared_ptr<NxUICheckBox>& radio) { return radio->getLabel()->text; }
    std::vector<std::string> calledWith;
};

TEST_F(NxUIRadioGroupTest, RadiosStackInTheListWithTheRoundImages) {
    const auto g = group({"a", "b", "c"}, Ids{"Apple", "Banana", "Cherry"});
    const auto& radios = g->getRadios();
    ASSERT_EQ(radios.size(), 3u);
    const Ids ids = {"a", "b", "c"};
    for (std::size_t i = 0; i < radios.size(); ++i) {
        EXPECT_EQ(radios[i]->x, 10);
        // Rows are 25 apart from the group's y. For example, the third radio (i = 2) sits at 20 +
        // 50 = 70.
        EXPECT_EQ(radios[i]->y, 20 + 25.0 * static_cast<double>(i));
        EXPECT_TRUE(radios[i]->visible);
        // The radios' own broadcast flag is off. The group's event in the click test comes from
        // the group as sender.
        EXPECT_FALSE(radios[i]->broadcastToNxUI);
        ASSERT_TRUE(radios[i]->box->graphic);
        EXPECT_EQ(radios[i]->box->graphic->key, std::optional<std::string>(NxUIRadioGroup::kRadio));
        EXPECT_EQ(radios[i]->mark->graphic->key, std::optional<std::string>(NxUIRadioGroup::kRadioDot));
        EXPECT_EQ(radios[i]->box->get_width(), 11);
        ASSERT_TRUE(radios[i]->params);
        // The first param of each radio is its id, in the same order as the ids given.
        EXPECT_EQ(radios[i]->params->front(), UIValue{ids[i]});
    }
    EXPECT_EQ(textOf(radios[0]), "Apple");
    EXPECT_EQ(textOf(radios[2]), "Cherry");
    // Built at (0, 0): the list spans the radios plus 5 each way.
    EXPECT_GE(g->_list->get_height(), 50 + radios[2]->get_height() + 5);
    EXPECT_GE(g->_list->get_width(), radios[0]->get_width() + 5);
    // Selected but not yet marked.
    EXPECT_EQ(g->get_selectedId(), std::optional<std::string>("a"));
    EXPECT_EQ(checks(g), (std::vector<bool>{false, false, false}));
    // With radios present the group has an active style. The empty group in NoIdsNoRadios has
    // none.
    EXPECT_TRUE(g->activeStyle);
}

TEST_F(NxUIRadioGroupTest, MissingLabelsShowTheIdsInAngleBrackets) {
    // Only two ids get one label, so the second radio falls back to its id in angle brackets. With
    // no labels at all, every radio does.
    const auto g = group({"x", "y"}, Ids{"Ex"});
    EXPECT_EQ(textOf(g->getRadios()[0]), "Ex");
    EXPECT_EQ(textOf(g->getRadios()[1]), "<y>");
    const auto bare = group({"p"});
    EXPECT_EQ(textOf(bare->getRadios()[0]), "<p>");
}

TEST_F(NxUIRadioGroupTest, AClickChecksOnlyThatRadioCallsBackAndReports) {
    const auto g = group({"a", "b", "c"});
    // These params travel with the group's click event, as the check on heard[0].params shows.
    g->set_params(UIList{std::string("q")});
    g->getRadios()[1]->button->forceStateHandler("click_button");
    EXPECT_EQ(checks(g), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(g->_selected, 1);
    EXPECT_EQ(g->get_selectedId(), std::optional<std::string>("b"));
    EXPECT_EQ(calledWith, (std::vector<std::string>{"b"}));
    // The group's event is heard before the button's own click_button, and it carries the clicked
    // radio's id as data.
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"click_radio_group", "click_button"}));
    EXPECT_EQ(heard[0].sender, g);
    EXPECT_EQ(heard[0].data, UIValue{std::string("b")});
    EXPECT_EQ(*heard[0].params, (UIList{std::string("q")}));

    // The selected one clicked again stays selected.
    g->getRadios()[1]->button->forceStateHandler("click_button");
    EXPECT_EQ(checks(g), (std::vector<bool>{false, true, false}));
    // The callback fires again on a repeat click even though the selection did not change.
    EXPECT_EQ(calledWith.size(), 2u);

    // Quietly, from code.
    heard.clear();
    // Passing false selects the third radio without the callback or any broadcast, and the call
    // still returns true.
    EXPECT_TRUE(g->_onClick(g->getRadios()[2], false));
    EXPECT_EQ(checks(g), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(calledWith.size(), 2u);
    EXPECT_TRUE(heard.empty());
}

TEST_F(NxUIRadioGroupTest, AnUnclickableGroupKeepsItsChoice) {
    const auto g = group({"a", "b"});
    // Selects the first radio quietly, so a recorded callback could only come from the click
    // below.
    g->_onClick(g->getRadios()[0], false);
    g->_clickable = false;
    g->getRadios()[1]->button->forceStateHandler("click_button");
    // The radio's own handler still toggles its mark.
    EXPECT_EQ(checks(g), (std::vector<bool>{true, true}));
    // The group's selection stays on the first radio even though both radios now show a mark.
    EXPECT_EQ(g->_selected, 0);
    EXPECT_TRUE(calledWith.empty());
    // Only the button's own event is heard. The group neither reports nor calls back.
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"click_button"}));
}

TEST_F(NxUIRadioGroupTest, NewIdsReuseHideAndAddRadios) {
    const auto g = group({"a", "b", "c"});
    const auto first = g->getRadios()[0];
    g->_onClick(g->getRadios()[2], false);

    // One id for three radios: the first is reused and relabelled, and the other two are hidden,
    // not removed.
    g->updateRadios({"d"}, std::nullopt);
    ASSERT_EQ(g->getRadios().size(), 3u);
    EXPECT_EQ(g->getRadios()[0], first);
    EXPECT_TRUE(first->visible);
    EXPECT_EQ(textOf(first), "<d>");
    EXPECT_FALSE(g->getRadios()[1]->visible);
    EXPECT_FALSE(g->getRadios()[2]->visible);
    EXPECT_EQ(g->get_selectedId(), std::nullopt);  // the selected radio is a hidden one
    // The hidden third radio keeps its check mark even though get_selectedId no longer reports it.
    EXPECT_TRUE(g->getRadios()[2]->checked);

    // The first radio's button width and textX are customised here, and the radio made below
    // copies both.
    first->button->set_width(150);
    first->set_textX(3);
    g->updateRadios({"d", "e", "f", "g"}, Ids{"D", "E", "F", "G"});
    ASSERT_EQ(g->getRadios().size(), 4u);
    const auto made = g->getRadios()[3];
    EXPECT_TRUE(made->visible);
    EXPECT_EQ(textOf(made), "G");
    // The fourth radio is new and is placed at 20 + 3 × 25 = 95.
    EXPECT_EQ(made->y, 20 + 75);
    EXPECT_EQ(made->button->get_width(), 150);
    EXPECT_EQ(made->textX, 3);
    EXPECT_EQ(g->getRadios()[1]->y, 20 + 25);
    EXPECT_TRUE(g->getRadios()[1]->visible);

    // An empty id list hides every radio and leaves nothing selected.
    g->updateRadios({}, std::nullopt);
    EXPECT_EQ(g->get_selectedId(), std::nullopt);
    for (const auto& radio : g->getRadios()) EXPECT_FALSE(radio->visible);
}

TEST_F(NxUIRadioGroupTest, NoIdsNoRadios) {
    const auto g = own(NxUIRadioGroup::create(0, 0));
    EXPECT_TRUE(g->getRadios().empty());
    EXPECT_EQ(g->get_selectedId(), std::nullopt);
    // Without radios, makeActiveStyle returns null and no active style is set.
    EXPECT_EQ(g->makeActiveStyle(), nullptr);
    EXPECT_EQ(g->activeStyle, nullptr);
}

TEST_F(NxUIRadioGroupTest, OnlyAFixedSizeGroupSizesItsList) {
    const auto g = group({"a", "b", "c", "d"});
    const double listHeight = g->_list->get_height();
    // The list keeps its height until fixedSize is set.
    g->set_height(20);
    EXPECT_EQ(g->_list->get_height(), listHeight);
    g->fixedSize = true;
    g->set_height(20);
    EXPECT_EQ(g->_list->get_height(), 20);
    g->updateRadios({"a", "b", "c", "d"}, std::nullopt);
    // Paged now: only the first radio fits.
    EXPECT_TRUE(g->getRadios()[0]->visible);
    EXPECT_FALSE(g->getRadios()[1]->visible);
    // Three of the four radios lie past the single row that fits.
    EXPECT_EQ(g->_list->amountNext, 3);
}

TEST_F(NxUIRadioGroupTest, ActivityAndStylesReachEveryRadio) {
    const auto g = group({"a", "b"});
    g->inactiveStyle = std::make_shared<CheckStyle>(0x00FF00);
    // Per-radio activity: the first radio is active and the second is not.
    g->_list_active = {true, false};
    // Setting the active style applies it to active radios, while inactive ones take
    // inactiveStyle's colour.
    g->set_activeStyle(std::make_shared<CheckStyle>(0xFF0000));
    EXPECT_TRUE(g->getRadios()[0]->active);
    EXPECT_FALSE(g->getRadios()[1]->active);
    EXPECT_EQ(g->getRadios()[0]->color, 0xFF0000u);
    EXPECT_EQ(g->getRadios()[1]->color, 0x00FF00u);
    g->set_skipButtonUpdate(true);
    EXPECT_TRUE(g->getRadios()[1]->skipButtonUpdate);
}

TEST_F(NxUIRadioGroupTest, DestroyTwiceIsSafe) {
    // Made without own, so this test alone drives destroy. The second call must not fail on the
    // already cleared radios.
    const auto g = NxUIRadioGroup::create(0, 0, Ids{"a", "b"});
    g->destroy();
    EXPECT_TRUE(g->getRadios().empty());
    g->destroy();
}

}  // namespace
}  // namespace nova
