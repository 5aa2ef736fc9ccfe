/*
 * Tests NxUICheckBox: a 16-pixel box and mark beside a blank-skinned button that carries the
 * label. A click on the button toggles checked, shows or hides the mark, calls back, and
 * broadcasts "click_check_box" before the button's own "click_button". liveCheckBox adds a box to
 * the current state so that the fixture's pointer scripts reach it. isCheckedRecord recognises the
 * "checked" record the params list carries. Further tests cover visibility, set_checked, params,
 * label layout deferred to update, styles, label offsets and repeated destroy.
 */
#include "uikit/widgets/NxUICheckBox.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/graphics/NxText.hpp"
#include "platform/text/TextField.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/CheckStyle.hpp"
#include "uikit/widgets/NxUIButton.hpp"

namespace nova {
namespace {

class NxUICheckBoxTest : public test::WidgetFixture {
protected:
    /// A check box in the state at (100, 100): the pointer at (110, 110) is on its box.
    std::shared_ptr<NxUICheckBox> liveCheckBox(std::function<void()> callback = nullptr) {
        // Label "Sound", 100 wide, with the callback as the last argument; the box sits at (100,
        // 100) in the state.
        auto made = own(NxUICheckBox::create(100, 100, std::nullopt, std::nullopt, "Sound", 100, std::nullopt,
                                             std::move(callback)));
        NxG::get_state()->add(made);
        return made;
    }
    // Matches a record named "checked" whose value is false. The click test expects exactly this
    // record even after the box turns checked, so the record does not follow the state.
    static bool isCheckedRecord(const UIValue& value) {
        const auto* record = std::get_if<std::shared_ptr<UIRecord>>(&value);
        return record && *record && (*record)->name == "checked" && (*record)->value == UIValue{false};
    }
};

// The button is 118 wide: 100 for the label plus 16 for the box plus a 2-pixel gap. The label's
// offset of -18 moves it past the box and the gap.
TEST_F(NxUICheckBoxTest, TheDefaultCheckBox) {
    const auto c = own(NxUICheckBox::create(0, 0, std::nullopt, std::nullopt, ""));
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 0);
    EXPECT_EQ(c->box->get_width(), 16);
    EXPECT_EQ(c->box->get_height(), 16);
    EXPECT_EQ(c->mark->get_width(), 16);
    EXPECT_EQ(c->button->get_width(), 118);
    EXPECT_EQ(c->button->get_height(), 16);
    EXPECT_EQ(c->max_width, 118);
    EXPECT_EQ(c->button->y, 0);
    ASSERT_TRUE(c->getLabel());
    // Given 100 wide, the label then spans the button like every text button's label.
    EXPECT_EQ(c->getLabel()->get_fieldWidth(), 118);
    EXPECT_EQ(c->getLabel()->text, "");
    EXPECT_EQ(c->getLabel()->offset->x, -18);
    EXPECT_FALSE(c->checked);
    EXPECT_FALSE(c->mark->visible);
    // The button's skin is blank.
    EXPECT_EQ(c->button->graphic->bitmap->getPixel32(5, 5), 0u);
}

// The first click checks the box, shows the mark and calls back once. Its event carries the box as
// sender, true as data and one params record. The second script has no move, so the first event
// heard is down_button, and the box unchecks.
TEST_F(NxUICheckBoxTest, AClickTogglesCallsBackAndReportsBeforeTheButton) {
    int calls = 0;
    const auto c = liveCheckBox([&] { ++calls; });
    run("msdsus");
    EXPECT_TRUE(c->checked);
    EXPECT_TRUE(c->mark->visible);
    EXPECT_EQ(calls, 1);
    std::vector<std::string> names;
    for (const auto& e : heard) {
        if (e.name == "click_check_box" || e.name == "click_button") names.push_back(e.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"click_check_box", "click_button"}));
    const auto first = std::find_if(heard.begin(), heard.end(), [](const auto& e) { return e.name == "click_check_box"; });
    EXPECT_EQ(first->sender, c);
    EXPECT_EQ(first->data, UIValue{true});
    ASSERT_TRUE(first->params);
    ASSERT_EQ(first->params->size(), 1u);
    EXPECT_TRUE(isCheckedRecord(first->params->back()));

    heard.clear();
    run("dsus");
    EXPECT_FALSE(c->checked);
    EXPECT_EQ(heard.front().name, "down_button");
    const auto second = std::find_if(heard.begin(), heard.end(), [](const auto& e) { return e.name == "click_check_box"; });
    ASSERT_NE(second, heard.end());
    EXPECT_EQ(second->data, UIValue{false});
}

// set_visible(false) leaves the button visible. A forced click then reports click_button, but the
// box neither toggles nor calls back. With broadcastToNxUI off it toggles and calls back, and only
// click_button is heard.
TEST_F(NxUICheckBoxTest, AnInvisibleCheckBoxIgnoresClicksButItsButtonStillReports) {
    int calls = 0;
    const auto c = liveCheckBox([&] { ++calls; });
    c->set_visible(false);
    EXPECT_TRUE(c->button->visible);
    c->button->forceStateHandler("click_button");
    EXPECT_FALSE(c->checked);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"click_button"}));

    // Without broadcasting the check box still toggles and calls back.
    c->set_visible(true);
    c->broadcastToNxUI = false;
    heard.clear();
    c->button->forceStateHandler("click_button");
    EXPECT_TRUE(c->checked);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"click_button"}));
}

// set_checked shows the mark without calling back and without any event.
TEST_F(NxUICheckBoxTest, SetCheckedShowsTheMarkQuietly) {
    int calls = 0;
    const auto c = liveCheckBox([&] { ++calls; });
    c->set_checked(true);
    EXPECT_TRUE(c->mark->visible);
    EXPECT_TRUE(c->checked);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(heard.empty());
}

// Given ["id"], create appends the checked record, making 2 entries. Passing the box's own list
// back to set_params appends another record, making 3 entries, two of them records.
TEST_F(NxUICheckBoxTest, TheParamsRecord) {
    const auto c = own(NxUICheckBox::create(0, 0, std::nullopt, std::nullopt, "", 100, UIList{std::string("id")}));
    ASSERT_TRUE(c->params);
    ASSERT_EQ(c->params->size(), 2u);
    EXPECT_EQ(c->params->front(), UIValue{std::string("id")});
    EXPECT_TRUE(isCheckedRecord(c->params->back()));
    c->set_params(c->params);
    ASSERT_EQ(c->params->size(), 3u);
    EXPECT_TRUE(isCheckedRecord(c->params->at(1)));
    EXPECT_TRUE(isCheckedRecord(c->params->at(2)));
}

// set_text only marks the box for layout, so the width stays 118 until update. Update then sizes
// the button to the text width + 16 + 2 and clears checkbox_dirty. A shorter text narrows it
// again, so 118 is not a minimum.
TEST_F(NxUICheckBoxTest, ANewTextIsLaidOutAtTheNextUpdate) {
    const auto c = own(NxUICheckBox::create(0, 0, std::nullopt, std::nullopt, "a"));
    const auto label = c->getLabel();
    c->set_text("a much longer label text");
    EXPECT_EQ(c->button->get_width(), 118);
    c->update(0);
    const double wide = label->textField->get_textWidth() + 16 + 2;
    EXPECT_EQ(c->button->get_width(), wide);
    EXPECT_FALSE(c->checkbox_dirty);
    c->set_text("b");
    c->update(0);
    EXPECT_LT(c->button->get_width(), wide);
    EXPECT_EQ(c->button->get_width(), label->textField->get_textWidth() + 18);
}

// A style with only a label colour and alignment leaves the box white, and a box colour tints both
// the box and the mark. set_textX(5) moves the label's offset from -18 to -23, and set_textY sets
// the button's y. After two destroys the label is null, and the later calls must still return
// normally.
TEST_F(NxUICheckBoxTest, StylesColourAndDestroy) {
    const auto c = own(NxUICheckBox::create(0, 0, std::nullopt, std::nullopt, "x"));
    CheckStyle(std::nullopt, nullptr, std::string("right"), 0xFF00FF00).applyToCheck(c);
    EXPECT_EQ(c->box->color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(c->getLabel()->_defaultFormat->color.value_or(0) & 0xFFFFFF, 0x00FF00u);
    CheckStyle(0xFFFF0000).applyToCheck(c);
    EXPECT_EQ(c->box->color & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(c->mark->color & 0xFFFFFF, 0xFF0000u);

    c->set_textX(5);
    EXPECT_EQ(c->getLabel()->offset->x, -23);
    c->set_textY(3);
    EXPECT_EQ(c->button->y, 3);
    c->set_skipButtonUpdate(true);
    EXPECT_TRUE(c->button->skipButtonUpdate);

    c->destroy();
    c->destroy();
    EXPECT_EQ(c->getLabel(), nullptr);
    c->anchorLabelX();
    c->anchorLabelY();
    c->set_text("after");
}

}  // namespace
}  // namespace nova
