/*
 * Exercises the tooltip manager that a UI state creates as its `tooltips`: objects are registered
 * with `add` and a TooltipDef, hover is driven on fake buttons, and `update(elapsed)` is stepped
 * to watch `current`, the entry counts and the shared tooltip. Each test needs `add` before the
 * `update` that should act on it, and hover set before that `update`. A shown tooltip is one that
 * is visible and also in the state's `members`; hiding takes it out of that list. Plain widgets
 * get a button laid over them by the manager, so their hover goes through that button's input
 * state instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/uikit/core/UIFixture.hpp"
#include "tests/uikit/widgets/FakeButton.hpp"
#include "uikit/core/NxUIState.hpp"
#include "engine/input/NxInputState.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUITooltipManager.hpp"

using namespace nova;
using nova::test::FakeButton;

namespace {

// Builds a fresh state for each test and tears it down afterwards, so entries, the shared tooltip
// and the default anchor never carry over between tests.
class NxUITooltipManagerTest : public test::UIFixture {
protected:
    // `create` has to run before the manager is read, because the `tooltips` field is taken
    // straight from the created state.
    NxUITooltipManagerTest() {
        state = std::make_shared<NxUIState>();
        state->create();
        manager = state->tooltips;
    }
    ~NxUITooltipManagerTest() override { state->destroy(); }

    // Each call makes a new 40 by 20 fake button and records it in the fixture's `owned` list; the
    // default spot (300, 200) keeps a tooltip placed beside it on screen.
    std::shared_ptr<FakeButton> button(double x = 300, double y = 200) {
        auto made = FakeButton::create(x, y, 40, 20);
        owned.push_back(made);
        return made;
    }
    // With `delay` left as nullopt the record has no delay of its own, so the manager's 0.1 s
    // applies.
    static std::shared_ptr<TooltipDef> data(const std::string& title = "Title",
                                            std::optional<double> delay = std::nullopt) {
        auto made = std::make_shared<TooltipDef>();
        made->title = title;
        made->body = "Body";
        made->delay = delay;
        return made;
    }
    // Compares pointers by linear search, so it only finds this exact object.
    [[nodiscard]] bool isMember(const std::shared_ptr<NxBasic>& object) const {
        return std::find(state->members->begin(), state->members->end(), object) != state->members->end();
    }
    /// The button the manager laid over the object of entry `i`.
    [[nodiscard]] std::shared_ptr<NxUIButton> laidOver(std::size_t i) const {
        return std::dynamic_pointer_cast<NxUIButton>(manager->list.at(i)->btn);
    }
    // Sets only `current` on the laid button's `inputOver`, PRESSED for over and RELEASED
    // otherwise; this is how hover reaches an object that is not itself a button.
    static void hover(const std::shared_ptr<NxUIButton>& laid, bool over) {
        laid->inputOver->current = over ? NxInputState::PRESSED : NxInputState::RELEASED;
    }
    // Both tests are needed because a hidden tooltip may keep a stale `visible` flag while already
    // out of the members list, or the reverse.
    [[nodiscard]] bool shown() const { return manager->tooltip->visible && isMember(manager->tooltip); }

    std::shared_ptr<NxUIState> state;
    std::shared_ptr<NxUITooltipManager> manager;
};

}  // namespace

// The manager's delay is 0.1 s. Two steps of 0.05 bring the count to exactly 0.1, which is not
// beyond it, and the third step brings it to 0.15, which is. So the comparison is strictly
// greater.
TEST_F(NxUITooltipManagerTest, ShowsAtTheFirstUpdateBeyondTheDelayNotAtIt) {
    const auto b = button();
    manager->add(b, data());
    b->hover = 1;
    manager->update(0.05);
    manager->update(0.05);
    EXPECT_EQ(manager->list[0]->count, 0.1);
    EXPECT_EQ(manager->current, -1) << "exactly the delay is not enough";
    EXPECT_FALSE(shown());
    manager->update(0.05);
    EXPECT_EQ(manager->current, 0);
    EXPECT_TRUE(shown());
    EXPECT_EQ(manager->tooltip->_titleText->text, "Title");
    EXPECT_EQ(manager->tooltip->_bodyText->text, "Body");
}

// Step k brings the count to k/32. With 0.05 the second step, 0.0625, is the first beyond it. With
// 0 the first step, 0.03125, already passes. With 1.0 the smaller manager delay decides, so the
// result is the same as when no delay is given.
TEST_F(NxUITooltipManagerTest, AWidgetsOwnDelayCountsOnlyWhenShorter) {
    struct Case {
        const char* what;
        std::optional<double> delay;
        int firstShownStep;
    };
    // Steps of 1/32 s: the manager's 0.1 s is passed at the fourth.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, 4}, {"-1, the default", -1.0, 4}, {"0.05", 0.05, 2},
        {"1: the manager's delay comes first", 1.0, 4}, {"0", 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto b = button();
        manager->add(b, data("t", c.delay));
        const auto index = manager->findBtn(b);
        b->hover = 1;
        int step = 0;
        // The cap of 10 ends a case that never shows, and `step` then reads 10 and fails the
        // check.
        while (manager->current != index && step < 10) {
            ++step;
            manager->update(1.0 / 32);
        }
        EXPECT_EQ(step, c.firstShownStep);
        // Hovering off and running a zero-length update hides this case's tooltip before the next
        // case adds its own button at the next index.
        b->hover = 0;
        manager->update(0);
        EXPECT_EQ(manager->current, -1);
    }
    EXPECT_EQ(manager->list[0]->data->delay, -1) << "absent delays become -1";
    EXPECT_EQ(manager->list[0]->data->moving, false);
}

// One update of 0.2 s passes the 0.1 s delay in a single step.
TEST_F(NxUITooltipManagerTest, LeavingHidesANonStickyTooltipAndResetsItsTime) {
    const auto b = button();
    manager->add(b, data());
    b->hover = 2;
    manager->update(0.2);
    ASSERT_TRUE(shown());
    // The size is taken while the tooltip is a member, so the next check can see exactly one
    // removal.
    const auto sizeWhileShown = state->members->size();
    b->hover = -1;
    manager->update(0.2);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(manager->tooltip->visible);
    EXPECT_EQ(manager->current, -1);
    EXPECT_EQ(manager->list[0]->count, 0);
    EXPECT_EQ(state->members->size(), sizeWhileShown - 1) << "taken out, the gap closed";
    // Back over it, the time starts again from nothing.
    b->hover = 1;
    // 0.05 is not beyond 0.1. Had the count kept its earlier 0.2, this step would have shown the
    // tooltip again.
    manager->update(0.05);
    EXPECT_EQ(manager->current, -1);
}

TEST_F(NxUITooltipManagerTest, AStickyTooltipStaysUntilAnotherShowsOrItIsDisabled) {
    const auto sticky = button(300, 200);
    const auto other = button(300, 400);
    manager->add(sticky, data("sticky"));
    manager->add(other, data("other"));
    // Stickiness is a flag on the manager's entry, not on the TooltipDef, so it is set after
    // `add`.
    manager->list[0]->sticky = true;
    sticky->hover = 1;
    manager->update(0.2);
    ASSERT_EQ(manager->current, 0);
    // Two updates with hover off, -1 and then 0, check that neither value hides a sticky tooltip.
    sticky->hover = -1;
    manager->update(0.2);
    sticky->hover = 0;
    manager->update(0.2);
    EXPECT_EQ(manager->current, 0) << "the pointer left, the tooltip stays";
    EXPECT_TRUE(shown());

    other->hover = 1;
    manager->update(0.2);
    EXPECT_EQ(manager->current, 1) << "replaced without a hide in between";
    EXPECT_EQ(manager->tooltip->_titleText->text, "other");
    EXPECT_TRUE(shown());

    // Leaving `other` hides it because it is not sticky; hovering `sticky` again then shows entry
    // 0 with a fresh count.
    other->hover = 0;
    manager->update(0.2);
    sticky->hover = 1;
    manager->update(0.2);
    ASSERT_EQ(manager->current, 0);
    // Disabling while shown hides the tooltip on the next update and zeroes the count, even though
    // the pointer stays over the button.
    manager->list[0]->enabled = false;
    manager->update(0.2);
    EXPECT_EQ(manager->current, -1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(manager->list[0]->count, 0);
    manager->update(0.2);
    EXPECT_EQ(manager->current, -1) << "a disabled registration never shows";
}

// Registering the same object again replaces the entry's data in place. `findBtn` matches a
// registered button or a laid-over button, and `findObj` matches only objects that got a button
// laid over them. That is why `findObj(b)` finds nothing.
TEST_F(NxUITooltipManagerTest, OneEntryPerObjectWhoseDataIsReplaced) {
    const auto b = button();
    auto widget = test::FakeWidget::create(50, 60, 70, 30);
    owned.push_back(widget);
    manager->add(b, data("first"));
    manager->add(widget, data("plain"));
    b->hover = 1;
    // This step gives entry 0 a nonzero count, so the reset to 0 after the second `add` is
    // observable.
    manager->update(0.05);
    const auto first = laidOver(1);
    ASSERT_TRUE(first);
    const auto second = data("second");
    manager->add(b, second);
    manager->add(widget, data("plain again"));
    ASSERT_EQ(manager->list.size(), 2u);
    EXPECT_EQ(manager->list[0]->data, second);
    EXPECT_EQ(manager->list[0]->count, 0) << "new data, time from nothing";
    EXPECT_EQ(manager->list[1]->data->title, "plain again");
    EXPECT_EQ(laidOver(1), first) << "one button laid over the object";
    EXPECT_EQ(manager->findBtn(b), 0);
    EXPECT_EQ(manager->findObj(widget), 1);
    EXPECT_EQ(manager->findBtn(first), 1);
    EXPECT_EQ(manager->findObj(b), -1);
    EXPECT_EQ(manager->findBtn(nullptr), -1);
}

// Position, size and scroll factor are copied onto the laid button at `add`; on each `update`, x,
// size and visibility are copied again.
TEST_F(NxUITooltipManagerTest, TheButtonLaidOverAnObjectFollowsItEveryFrame) {
    auto widget = test::FakeWidget::create(50, 60, 70, 30);
    owned.push_back(widget);
    // The scroll factor is set before `add` so that its copy at registration can be checked.
    widget->scrollFactor->set(0.5, 0.25);
    manager->add(widget, data());
    const auto laid = laidOver(0);
    ASSERT_TRUE(laid) << "a text button";
    ASSERT_TRUE(laid->getLabel());
    EXPECT_EQ(laid->getLabel()->text, "") << "an empty label";
    EXPECT_TRUE(laid->_no_graphic) << "a blank skin";
    EXPECT_EQ(laid->x, 50);
    EXPECT_EQ(laid->y, 60);
    EXPECT_EQ(laid->width, 70);
    EXPECT_EQ(laid->height, 30);
    EXPECT_EQ(laid->scrollFactor->x, 0.5);
    EXPECT_EQ(laid->scrollFactor->y, 0.25);
    EXPECT_TRUE(isMember(laid)) << "the state updates and draws it";

    widget->set_x(90);
    widget->resize(10, 12);
    widget->set_visible(false);
    manager->update(0.01);
    EXPECT_EQ(laid->x, 90);
    EXPECT_EQ(laid->width, 10);
    EXPECT_EQ(laid->height, 12);
    EXPECT_FALSE(laid->visible);
}

// An invisible button never shows, even after 0.5 s of hover, which is far past the delay; `show`
// checks the button's visibility itself.
TEST_F(NxUITooltipManagerTest, InvisibleObjectsAndButtonsShowNothingAndHideTheirTooltip) {
    const auto b = button();
    b->set_visible(false);
    manager->add(b, data());
    b->hover = 1;
    manager->update(0.5);
    EXPECT_EQ(manager->current, -1);
    manager->show(0);
    EXPECT_EQ(manager->current, -1) << "show refuses an invisible button";

    b->set_visible(true);
    manager->update(0.5);
    ASSERT_EQ(manager->current, 0);
    // Becoming invisible while shown hides the tooltip on the next update, however short that
    // update is.
    b->set_visible(false);
    manager->update(0.01);
    EXPECT_EQ(manager->current, -1);
    EXPECT_FALSE(shown());

    auto widget = test::FakeWidget::create(50, 60, 70, 30);
    owned.push_back(widget);
    manager->add(widget, data());
    // The widget is not a button, so hover is driven through the button laid over entry 1.
    hover(laidOver(1), true);
    manager->update(0.5);
    ASSERT_EQ(manager->current, 1);
    widget->set_visible(false);
    manager->update(0.01);
    EXPECT_EQ(manager->current, -1);
    // Shown directly, the object's own visibility counts.
    laidOver(1)->set_visible(true);
    manager->show(1);
    EXPECT_EQ(manager->current, -1);
    // An index past the end or a negative index leaves `current` at -1.
    manager->show(7);
    manager->show(-1);
    EXPECT_EQ(manager->current, -1);
}

TEST_F(NxUITooltipManagerTest, ATooltipPastTheScreenEdgeFlipsAndShowsWithoutArrow) {
    // Near the left edge the default placement, left of the button, leaves the screen.
    const auto b = button(10, 200);
    const auto record = data();
    manager->add(b, record);
    b->hover = 1;
    manager->update(0.2);
    ASSERT_EQ(manager->current, 0);
    const auto& tooltip = *manager->tooltip;
    EXPECT_GE(tooltip.x, b->x + 40) << "now right of the button";
    EXPECT_LE(tooltip.x + tooltip.get_width(), 800);
    EXPECT_FALSE(tooltip._arrow->visible);
    EXPECT_FALSE(tooltip._arrowBkg->visible);
    // The default anchor itself stays flipped for later showings.
    EXPECT_EQ(manager->defaultAnchor->x->side, "right");
    EXPECT_EQ(manager->defaultAnchor->x->flush, "left");
    // The flip is written into the manager's `defaultAnchor`; a record without an anchor gets none
    // assigned.
    EXPECT_EQ(record->anchor, nullptr);

    // With an anchor of its own, that one flips; vertically too.
    const auto low = button(400, 590);
    const auto lowRecord = data("low");
    lowRecord->anchor = std::make_shared<Anchor>(0, 0, "center", "bottom", "center", "top");
    manager->add(low, lowRecord);
    b->hover = 0;
    low->hover = 1;
    manager->update(0.2);
    ASSERT_EQ(manager->current, 1);
    EXPECT_EQ(lowRecord->anchor->y->side, "top");
    EXPECT_EQ(lowRecord->anchor->y->flush, "bottom");
    EXPECT_LE(tooltip.y + tooltip.get_height(), low->y + 1);
    EXPECT_GE(tooltip.y, 0);

    // Off, nothing flips.
    manager->autoFlipAnchor = false;
    low->hover = 0;
    manager->update(0.2);
    lowRecord->anchor = std::make_shared<Anchor>(0, 0, "center", "bottom", "center", "top");
    low->hover = 1;
    manager->update(0.2);
    EXPECT_EQ(lowRecord->anchor->y->side, "bottom");
    EXPECT_TRUE(tooltip._arrow->visible);
}

// Both cases run on one manager, and each adds its own button. The hover-off update at the end
// hides the first case's tooltip so the second can show its own index.
TEST_F(NxUITooltipManagerTest, AMovingWidgetsTooltipFollowsIt) {
    for (const bool moving : {true, false}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        const auto b = button(300, 200);
        auto record = data();
        record->moving = moving;
        manager->add(b, record);
        const auto index = manager->findBtn(b);
        b->hover = 1;
        manager->update(0.2);
        ASSERT_EQ(manager->current, index);
        const double x = manager->tooltip->x;
        const double y = manager->tooltip->y;
        const double boxX = manager->tooltip->_bkg->x;
        // The button moves by (+5, -3); only a moving record shifts the tooltip and its background
        // by the same amount.
        b->set_x(305);
        b->set_y(197);
        manager->update(0.01);
        EXPECT_EQ(manager->tooltip->x, moving ? x + 5 : x);
        EXPECT_EQ(manager->tooltip->y, moving ? y - 3 : y);
        EXPECT_EQ(manager->tooltip->_bkg->x, moving ? boxX + 5 : boxX) << "members go along";
        b->hover = 0;
        manager->update(0.01);
    }
}

// The record's style is completed from `defaultStyle` only at its first showing, and `init`
// records that this was done. Fields the style set itself, such as `borderSize` 3, are kept;
// object fields are taken from the default by pointer.
TEST_F(NxUITooltipManagerTest, AStyleIsCompletedOnceFromTheDefaultStyle) {
    const auto b = button();
    auto record = data();
    record->style = std::make_shared<TooltipStyleDef>();
    record->style->borderSize = 3;
    record->style->autoSizeHorizontal = false;
    // Set on the default before `add` so that the completed style can be seen taking it.
    manager->defaultStyle->background = NxColor(0xFF00FF00u);
    manager->add(b, record);
    EXPECT_FALSE(record->init);
    b->hover = 1;
    manager->update(0.2);
    EXPECT_TRUE(record->init);
    EXPECT_EQ(record->style->background, NxColor(0xFF00FF00u));
    EXPECT_EQ(record->style->borderSize, 3);
    EXPECT_EQ(manager->tooltip->style, record->style);
    EXPECT_EQ(record->style->titleFormat, manager->defaultStyle->titleFormat) << "shared with the default";
    // Horizontal auto-size off: the box starts from its current width.
    EXPECT_EQ(manager->tooltip->_bkg->get_width(), 100);

    // With `_init`, registration completes it at once.
    manager->_init = true;
    auto early = data();
    manager->add(button(), early);
    ASSERT_TRUE(early->style);
    EXPECT_EQ(early->style->background, NxColor(0xFF00FF00u));
}

// The fixed position overrides placement by the button: whatever is hovered, the tooltip's right
// edge lands on the sprite's x of 700 and its top on the sprite's y of 10.
TEST_F(NxUITooltipManagerTest, AFixedPositionPlacesEveryTooltip) {
    auto corner = NxSprite::create(700, 10);
    corner->makeGraphic(20, 20);
    owned.push_back(corner);
    manager->fixedPosition = NxUITooltipManager::FixedPosition{
        corner, std::make_shared<Anchor>(0, 0, "left", "top", "right", "top")};
    const auto b = button(300, 300);
    manager->add(b, data());
    b->hover = 1;
    manager->update(0.2);
    const auto& tooltip = *manager->tooltip;
    EXPECT_EQ(tooltip.x + tooltip.get_width(), 700);
    EXPECT_EQ(tooltip.y, 10);
}

// `destroy` empties the list, releases the manager's own pointers and clears `anchor` and `style`
// on the records it held. The closing `update` runs against the emptied manager with nothing
// asserted.
TEST_F(NxUITooltipManagerTest, DestroyLeavesNoReferencesAndStripsTheRecords) {
    const auto b = button();
    auto record = data();
    record->anchor = std::make_shared<Anchor>(0, 0, "left", "top", "right", "top");
    manager->add(b, record);
    auto widget = test::FakeWidget::create(50, 60, 70, 30);
    owned.push_back(widget);
    const auto plain = data();
    manager->add(widget, plain);
    b->hover = 1;
    manager->update(0.2);
    ASSERT_TRUE(record->style);
    const auto laid = laidOver(1);
    manager->destroy();
    EXPECT_TRUE(manager->list.empty());
    EXPECT_FALSE(manager->tooltip);
    EXPECT_FALSE(manager->lastPosition);
    EXPECT_FALSE(manager->state);
    EXPECT_FALSE(manager->defaultAnchor);
    EXPECT_FALSE(manager->defaultStyle);
    EXPECT_FALSE(record->anchor);
    EXPECT_FALSE(record->style);
    EXPECT_TRUE(laid->label) << "the laid button goes with the state's members, not here";
    manager->update(0.2);
}
