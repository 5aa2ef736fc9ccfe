/*
 * Tests for NxUICursor, the keyboard-driven hand that walks a set of pointable widgets and turns
 * Enter into mouse events at the widget under it. Most tests use the cursor fixture's cursor, its
 * named test widgets and its event log. They move the hand either directly through _doInput or
 * through simulated keys and steps, then check the selected widget, the hand's position and the
 * logged reports. Navigation cases come from a table that is replayed on a fresh cursor for each
 * case. The last group builds a real UI state from a layout document in an 800 x 600 game and
 * checks how Tab behaves with tab pages and text fields.
 */
#include "uikit/widgets/NxUICursor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CursorFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxState.hpp"
#include "engine/input/NxKey.hpp"
#include "engine/ui/NxButton.hpp"
#include "uikit/core/Anchor.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIGroup.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "uikit/core/NxUIState.hpp"
#include "uikit/widgets/NxUITabMenu.hpp"
#include "uikit/widgets/NxMultiKey.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUIMouse.hpp"
#include "tests/uikit/LayoutLibrary.hpp"

namespace nova {
namespace {

using Log = std::vector<std::string>;

/// The engine's text button as a widget the cursor may point at.
class PointableButton : public NxButton, public INxUIWidget, public ICursorPointable {
public:
    // Builds through the protected constructor and only then calls initButton, with no label, so
    // each instance is fully set up before anyone can see it.
    [[nodiscard]] static std::shared_ptr<PointableButton> make(double X, double Y, std::function<void()> OnClick) {
        std::shared_ptr<PointableButton> made(new PointableButton());
        made->initButton(X, Y, std::nullopt, std::move(OnClick));
        return made;
    }
    // Each override forwards to NxButton or reads its fields, so the cursor, the widget interface
    // and the engine button all share one position, one size and one set of flags.
    bool set_active(bool value) override { return NxButton::set_active(value); }
    bool set_visible(bool value) override { return NxButton::set_visible(value); }
    double set_x(double value) override { return NxButton::set_x(value); }
    double set_y(double value) override { return NxButton::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return NxButton::get_width(); }
    double set_width(double value) override { return NxButton::set_width(value); }
    [[nodiscard]] double get_height() const override { return NxButton::get_height(); }
    double set_height(double value) override { return NxButton::set_height(value); }

protected:
    // Protected, so make is the only way to get an instance.
    PointableButton() = default;
};

// Helpers that lay out named fixture widgets and select them by name rather than by index.
class NxUICursorTest : public test::CursorFixture {
protected:
    /// Widgets in one list, each given as name, x, y.
    struct Spot {
        const char* name;
        double x, y;
    };
    // Each widget goes through addWidget, so the cursor sorts them into its single default list.
    void oneList(const std::vector<Spot>& spots) {
        for (const auto& s : spots) cursor->addWidget(widget(s.name, s.x, s.y));
    }
    // Each inner vector becomes its own list through addWidgetList, in the order given.
    void lists(const std::vector<std::vector<Spot>>& all) {
        for (const auto& spots : all) {
            NxUICursor::WidgetList list;
            for (const auto& s : spots) list.push_back(widget(s.name, s.x, s.y));
            cursor->addWidgetList(list);
        }
    }
    // Gives nullptr when no fixture widget has the name; callers use the result directly, so the
    // name must exist.
    std::shared_ptr<test::Pointable> named(const std::string& name) const {
        for (const auto& w : widgets) {
            if (w->name == name) return w;
        }
        return nullptr;
    }
    // Searches the lists in order and stops at the first match. The list index is set before the
    // location because setting a list selects its first widget, which would otherwise overwrite
    // the location. FAIL returns only from this helper, so callers still check the selection
    // themselves.
    void selectNamed(const std::string& name) {
        for (std::size_t l = 0; l < cursor->_lists.size(); ++l) {
            const auto& list = *cursor->_lists[l].widgets;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i]->name != name) continue;
                cursor->set_listIndex(static_cast<int32_t>(l));
                cursor->set_location(static_cast<int32_t>(i));
                return;
            }
        }
        FAIL() << name << " is in no list";
    }
};

// --- navigation ------------------------------------------------------------------------------

TEST_F(NxUICursorTest, NavigationMovesAsATableOfLayoutsSays) {
    // One move: the direction passed to _doInput and the name of the widget expected afterwards.
    struct Move {
        int32_t dx, dy;
        const char* lands;
    };
    // A layout with exactly one entry goes through addWidget, and one with several entries goes
    // through addWidgetList; from names the widget selected before the first move.
    struct Case {
        const char* what;
        std::vector<std::vector<Spot>> layout;  // one entry: one list through addWidget
        bool wrap;
        const char* from;
        std::vector<Move> moves;
    };
    // In twoRows, moving down from c at x 80 reaches row 150, where e at x 90 is nearer than d at
    // x 10, so the move lands on e.
    const std::vector<Spot> row{{"a", 0, 100}, {"b", 40, 100}, {"c", 80, 100}};
    const std::vector<Spot> twoRows{{"a", 0, 100}, {"b", 40, 100}, {"c", 80, 100}, {"d", 10, 150}, {"e", 90, 150}};
    // In the equal-distance case, left and right both lie 10 from top along x, so the tie goes to
    // left, which comes earlier.
    const Case cases[] = {
        {"a row wraps both ways", {row}, true, "a", {{1, 0, "b"}, {1, 0, "c"}, {1, 0, "a"}, {-1, 0, "c"}}},
        {"without wrap the ends hold", {row}, false, "c", {{1, 0, "c"}, {-1, 0, "b"}, {-1, 0, "a"}, {-1, 0, "a"}}},
        {"down picks the nearest row, then the nearest column", {twoRows}, true, "c", {{0, 1, "e"}, {0, -1, "c"}}},
        {"down from the bottom row wraps to the top row", {twoRows}, true, "d", {{0, 1, "a"}, {0, -1, "d"}}},
        {"up from the top row wraps to the bottom row", {twoRows}, true, "b", {{0, -1, "d"}}},
        {"without wrap down from the bottom stays", {twoRows}, false, "e", {{0, 1, "e"}}},
        {"equal distances go to the earlier widget",
         {{{"top", 50, 0}, {"left", 40, 50}, {"right", 60, 50}, {"far", 75, 50}}},
         true,
         "top",
         {{0, 1, "left"}}},
        {"right past a list's end enters the next list",
         {{{"a1", 0, 100}, {"a2", 40, 100}}, {{"b1", 200, 100}, {"b2", 240, 100}}},
         true,
         "a2",
         {{1, 0, "b1"}, {-1, 0, "a2"}, {-1, 0, "a1"}, {-1, 0, "b2"}, {1, 0, "a1"}}},
        {"lists above each other: down enters the lower one, up the last of the upper",
         {{{"a1", 0, 0}, {"a2", 40, 0}}, {{"b1", 0, 100}, {"b2", 40, 100}}},
         true,
         "a1",
         {{0, 1, "b1"}, {0, -1, "a2"}}},
    };
    // Each case starts from nothing so that no list, selection or wrap setting carries over from
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cursor->destroy();
        for (const auto& w : widgets) w->destroy();
        widgets.clear();
        cursor = NxUICursor::create(nullptr);
        // A layout with one entry goes through addWidget; the others go through addWidgetList.
        if (c.layout.size() == 1) {
            oneList(c.layout[0]);
        } else {
            lists(c.layout);
        }
        cursor->wrap = c.wrap;
        selectNamed(c.from);
        // Stops the case if selectNamed failed, since every following move would then start from
        // the wrong place.
        ASSERT_EQ(current(), c.from);
        for (const auto& m : c.moves) {
            // Calls _doInput directly, so key bindings play no part in these moves.
            cursor->_doInput(m.dx, m.dy);
            EXPECT_EQ(current(), m.lands) << "after (" << m.dx << ", " << m.dy << ")";
        }
    }
}

// a and b share row 100 and c sits alone on row 150; location 1 is b, so moving right goes on to c
// in reading order.
TEST_F(NxUICursorTest, EveryMoveIsReportedWithTheWidgetItLandsOnOrNone) {
    oneList({{"a", 0, 100}, {"b", 40, 100}, {"c", 0, 150}});
    cursor->wrap = false;
    cursor->set_location(1);
    log.clear();
    cursor->_doInput(1, 0);
    cursor->_doInput(1, 0);
    // With wrap off, the second move cannot get past c, yet it is still reported with the widget
    // the hand stays on.
    EXPECT_EQ(log, (Log{"cursor_jump c", "cursor_jump c"})) << "at the end the unchanged widget is reported";
    log.clear();
    // Row 150 is the bottom row and wrap is off, so the report carries no widget while the
    // selection stays on c.
    cursor->_doInput(0, 1);
    EXPECT_EQ(log, Log{"cursor_jump none"}) << "no row below and no wrap: no widget";
    EXPECT_EQ(current(), "c");
}

// Widgets sit 40 apart on one row; hiding one or all of them shows how far a single move may
// search.
TEST_F(NxUICursorTest, InvisibleWidgetsAreSteppedOverAtMostOneListLengthMore) {
    oneList({{"a", 0, 0}, {"b", 40, 0}, {"c", 80, 0}, {"d", 120, 0}});
    named("b")->set_visible(false);
    cursor->set_location(0);
    log.clear();
    cursor->_doInput(1, 0);
    EXPECT_EQ(current(), "c");
    EXPECT_EQ(log, Log{"cursor_jump c"}) << "the skipped widget is not reported";

    // With every widget hidden, the search gives up after a bounded number of steps instead of
    // looping forever.
    for (const auto& w : widgets) w->set_visible(false);
    cursor->set_location(0);
    log.clear();
    cursor->_doInput(1, 0);
    // One move and four more at most: 0 -> 1 -> 2 -> 3 -> 0 -> 1.
    EXPECT_EQ(current(), "b");
    EXPECT_EQ(log, Log{"cursor_jump b"});
}

// A widget counts as on screen only when the group holding it is also visible.
TEST_F(NxUICursorTest, AWidgetInAHiddenGroupIsNotOnScreenHoweverItsOwnFlagReads) {
    const auto page = NxUIGroup::create();
    page->add(widget("a", 0, 0));
    page->add(widget("b", 50, 0));
    // The page is added to the running state so that its visibility can count for the widgets it
    // holds.
    NxG::game->_state->add(page);
    cursor->addWidget(page);
    cursor->addWidget(widget("c", 100, 0));  // in no state: counts by its own flag
    page->set_visible(false);
    named("b")->set_visible(true);  // shown by game code while its page stays hidden

    // a and b sit in the hidden page, so the first widget that shows is c.
    cursor->findVisibleLocation(0);
    EXPECT_EQ(current(), "c");
    // c is the only reachable widget, so every move stays on it and the hand keeps showing.
    for (int move = 0; move < 3; ++move) {
        cursor->_doInput(1, 0);
        EXPECT_EQ(current(), "c");
        EXPECT_TRUE(cursor->visible);
    }
    // b spans x 50 to 70, so the point 55 lies over it, but b's page is hidden.
    EXPECT_FALSE(cursor->jumpToXY(55, 5)) << "the pointer over b finds nothing";
    EXPECT_EQ(current(), "c");

    page->set_visible(true);
    cursor->findVisibleLocation(0);
    EXPECT_EQ(current(), "a");
    EXPECT_TRUE(cursor->jumpToXY(55, 5));
    EXPECT_EQ(current(), "b");
    // Removes the page so it is not left in the running state after the test.
    NxG::game->_state->remove(page, true);
}

// One swallowed move changes nothing, logs nothing and clears the flag, so the next move goes
// through as normal.
TEST_F(NxUICursorTest, IgnoreNextInputSwallowsOneMoveWithoutAReport) {
    oneList({{"a", 0, 0}, {"b", 40, 0}});
    cursor->set_location(0);
    cursor->ignoreNextInput = true;
    log.clear();
    cursor->_doInput(1, 0);
    EXPECT_EQ(current(), "a");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(cursor->ignoreNextInput);
    cursor->_doInput(1, 0);
    EXPECT_EQ(current(), "b");
}

// Negative locations -1 and -7 both mean that no widget is selected.
TEST_F(NxUICursorTest, AVerticalMoveWithoutACurrentWidgetLeavesEverythingAlone) {
    oneList({{"a", 0, 0}, {"b", 0, 50}});
    for (const int32_t start : {-1, -7}) {
        cursor->set_location(start);
        for (const int32_t dy : {1, -1}) {
            cursor->_doInput(0, dy);
            EXPECT_EQ(cursor->location, start);
            EXPECT_FALSE(cursor->visible);
        }
    }
    // Called directly: index 5 is outside the two-widget list, so _findNextY gives -1 and _wrapY
    // returns 5 unchanged; a null list also gives -1.
    EXPECT_EQ(cursor->_findNextY(1, 5, cursor->_widgets.get(), nullptr), -1);
    EXPECT_EQ(cursor->_wrapY(1, 5, cursor->_widgets.get(), nullptr), 5);
    EXPECT_EQ(cursor->_findNextY(1, 0, nullptr, nullptr), -1);
}

// --- location, lists and the hand ------------------------------------------------------------

TEST_F(NxUICursorTest, LocationIsClampedAtTheEndOnlyAndANegativeOneHidesTheHand) {
    // 99 is clamped to the last index, 2, while -5 is kept as it is; a negative location hides the
    // hand and selects nothing.
    oneList({{"a", 0, 0}, {"b", 40, 0}, {"c", 80, 0}});
    EXPECT_EQ(cursor->set_location(99), 2);
    EXPECT_TRUE(cursor->visible);
    EXPECT_EQ(cursor->set_location(-5), -5);
    EXPECT_FALSE(cursor->visible);
    EXPECT_EQ(current(), "none");
}

// Arguments are the start index, then the direction (false searches backward), then whether to
// wrap around (false stops at the end).
TEST_F(NxUICursorTest, FindVisibleLocationStartsAtTheIndexAndHidesTheHandWhenNothingShows) {
    oneList({{"a", 0, 0}, {"b", 40, 0}, {"c", 80, 0}});
    // With a hidden, the search starting at 0 moves forward to b.
    named("a")->set_visible(false);
    cursor->findVisibleLocation(0);
    EXPECT_EQ(current(), "b");
    named("c")->set_visible(false);
    // From c, which is hidden, the search wraps past the end and back to b.
    cursor->findVisibleLocation(2);
    EXPECT_EQ(current(), "b") << "wraps around once";
    cursor->findVisibleLocation(2, true, false);
    EXPECT_EQ(cursor->location, -1) << "no wrap-around: nothing after c";
    // Searching backward from a wraps around to the end and comes back to b.
    cursor->findVisibleLocation(0, false);
    EXPECT_EQ(current(), "b") << "backward from a wraps to the end";
    named("b")->set_visible(false);
    // With all three hidden, the location becomes -1 and the hand hides.
    cursor->findVisibleLocation(0);
    EXPECT_EQ(cursor->location, -1);
    EXPECT_FALSE(cursor->visible);
    named("b")->set_visible(true);
    // Even with b visible again, a start before the list finds nothing.
    cursor->findVisibleLocation(-5);
    EXPECT_LT(cursor->location, 0) << "a start before the list reads nothing";
    EXPECT_FALSE(cursor->visible);
}

// Visible widgets are sorted by y and then by x: left (10, 0), right (40, 0), low (0, 50). hidden
// comes after them even though it sits at 0, 0.
TEST_F(NxUICursorTest, WidgetsAreKeptInReadingOrderVisibleOnesFirstAndGroupsAreOpened) {
    const auto hidden = widget("hidden", 0, 0);
    hidden->set_visible(false);
    cursor->addWidget(hidden);
    cursor->addWidget(widget("low", 0, 50));
    cursor->addWidget(widget("right", 40, 0));
    auto group = NxUIGroup::create();
    group->add(widget("left", 10, 0));
    // Only the group's pointable children join the cursor's list; the group itself does not.
    group->add(test::FakeWidget::create(0, 0));  // not pointable: left out
    cursor->addWidget(group);
    cursor->addWidget(test::FakeWidget::create(0, 0));
    std::vector<std::string> order;
    for (const auto& w : *cursor->_widgets) order.push_back(w->name);
    EXPECT_EQ(order, (std::vector<std::string>{"left", "right", "low", "hidden"}));
}

TEST_F(NxUICursorTest, AddWidgetListTakesARepeatedArrayOnceAndKeepsEmptyBoxesFinite) {
    // The row's box runs from x 0 to c's right edge at 80 + 20, which gives a width of 100 and a
    // height of 10 at y 10.
    const NxUICursor::WidgetList row{widget("a", 0, 10), widget("b", 40, 10), widget("c", 80, 10)};
    cursor->addWidgetList(row);
    ASSERT_EQ(cursor->_lists.size(), 1u) << "the constructor's empty entry is reused";
    EXPECT_EQ(cursor->_lists[0].x, 0);
    EXPECT_EQ(cursor->_lists[0].y, 10);
    EXPECT_EQ(cursor->_lists[0].width, 100);
    EXPECT_EQ(cursor->_lists[0].height, 10);
    // Adding the same array again is recognised and adds no new entry.
    cursor->addWidgetList(row);
    EXPECT_EQ(cursor->_lists.size(), 1u);
    // A reversed array is a new entry, yet it is stored with its widgets in a, b, c order.
    cursor->addWidgetList({row[2], row[1], row[0]});
    ASSERT_EQ(cursor->_lists.size(), 2u) << "another order is another array";
    EXPECT_EQ(*cursor->_lists[1].widgets, row);

    // An empty array gets a box at 0, 0 with zero size; it sorts before the others and so moves to
    // index 0.
    cursor->addWidgetList({});
    ASSERT_EQ(cursor->_lists.size(), 3u);
    const auto& empty = cursor->_lists[0];
    EXPECT_TRUE(empty.widgets->empty()) << "the box at 0, 0 sorts first";
    EXPECT_EQ(empty.x, 0);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    cursor->addWidgetList({});
    EXPECT_EQ(cursor->_lists.size(), 3u) << "an empty array equals the empty entry";
}

// Out-of-range indices are clamped, 7 to 1 and -3 to 0, and each call selects the first widget of
// its list.
TEST_F(NxUICursorTest, ListIndexIsClampedAndSelectsTheFirstWidget) {
    lists({{{"a1", 0, 0}, {"a2", 40, 0}}, {{"b1", 200, 0}}});
    cursor->set_listIndex(0);
    EXPECT_EQ(cursor->set_listIndex(7), 1);
    EXPECT_EQ(current(), "b1");
    EXPECT_EQ(cursor->set_listIndex(-3), 0);
    EXPECT_EQ(current(), "a1");
}

// Widgets are 20 wide, so a covers x 0 to 20 and b covers x 40 to 60. Making wide 100 wide moves
// its centre to 50, while inner's centre is 20.
TEST_F(NxUICursorTest, JumpToXYPicksTheVisibleWidgetWhoseCentreIsNearest) {
    lists({{{"a", 0, 0}, {"b", 40, 0}}, {{"wide", 0, 100}, {"inner", 10, 100}}});
    cursor->set_listIndex(0);
    named("wide")->width = 100;
    // 60 is exactly b's right edge, and it still counts as inside b.
    EXPECT_TRUE(cursor->jumpToXY(60, 10)) << "the right edge counts";
    EXPECT_EQ(current(), "b");
    // 30 lies in the gap between a and b, so the call fails and the selection stays where it was.
    EXPECT_FALSE(cursor->jumpToXY(30, 5)) << "between widgets";
    EXPECT_EQ(current(), "b");
    // 21 is 1 from inner's centre at 20 and 29 from wide's centre at 50, so inner wins.
    EXPECT_TRUE(cursor->jumpToXY(21, 105));
    EXPECT_EQ(current(), "inner") << "centre 20 is nearer than the wide widget's 50";
    // Once inner is hidden, only wide covers the point, so the jump goes to wide.
    named("inner")->set_visible(false);
    EXPECT_TRUE(cursor->jumpToXY(21, 105));
    EXPECT_EQ(current(), "wide");
}

// The hand is 32 wide and sits 2 to the left of the widget, with its middle level with the
// widget's middle.
TEST_F(NxUICursorTest, TheHandSitsLeftOfTheWidgetAndMirrorsOnlyWhenItReallyMoved) {
    ASSERT_EQ(cursor->width, 32) << "a 480-high game gets the big hand";
    oneList({{"mid", 100, 100}, {"edge", 0, 200}, {"top", 300, 0}});
    selectNamed("mid");
    // For mid: x is 100 - 32 - 2 = 66, and y is the centre 105 minus half the hand, 16, which
    // gives 89.
    EXPECT_EQ(cursor->x, 100 - 32 - 2);
    EXPECT_EQ(cursor->y, 105 - 16);
    EXPECT_FALSE(cursor->flipX);
    selectNamed("edge");
    // For edge at x 0, the left side would give -34, so the hand moves to the right side at 0 + 20
    // + 2 = 22 and mirrors.
    EXPECT_EQ(cursor->x, 22) << "pushed past the left edge, the hand goes to the right side";
    EXPECT_TRUE(cursor->flipX);
    selectNamed("top");
    // For top, 5 - 16 = -11; the hand keeps this off-screen position and is not flipped
    // vertically.
    EXPECT_EQ(cursor->y, -11) << "the centred anchor has no top side to mirror";
    EXPECT_FALSE(cursor->flipY) << "not mirrored, so not drawn mirrored";
    EXPECT_FALSE(cursor->flipX);
}

TEST_F(NxUICursorTest, TheHandPointsAtACheckBoxsBoxNotItsLabel) {
    // The label makes the group wide, so the check box group and its box cover clearly different
    // areas.
    const auto check = NxUICheckBox::create(100, 100, std::nullopt, std::nullopt, "A label long enough");
    // The box away from the group's corner, so that pointing at the group would miss it.
    check->box->set_x(300);
    check->box->set_y(200);
    cursor->addWidget(check);
    cursor->set_listIndex(0);
    // The hand sits next to the box at 300, 200 and follows the box's own height, not the group's
    // corner.
    EXPECT_EQ(cursor->x, 300 - 32 - 2);
    EXPECT_EQ(cursor->y, 200 + check->box->get_height() / 2 - 16);
    check->destroy();
}

TEST_F(NxUICursorTest, ALowGameGetsTheSmallHand) {
    // 400 is the lowest game height that still gets the 32-wide hand; a game 399 high gets the
    // 16-wide one.
    for (const auto& [high, side] : {std::pair{400, 32}, std::pair{399, 16}}) {
        NxG::height = high;
        const auto made = NxUICursor::create(nullptr);
        EXPECT_EQ(made->width, side) << high;
        made->destroy();
    }
}

// --- keys and clicks -------------------------------------------------------------------------

TEST_F(NxUICursorTest, KeySetsFillTheArraysWithOneEnter) {
    // Collects the key code of each entry in a key array.
    auto codes = [](const std::shared_ptr<NxUICursor::Keys>& keys) {
        std::vector<int32_t> out;
        for (const auto& k : *keys) out.push_back(k->input);
        return out;
    };
    // By default only Tab moves right, and the arrow arrays stay empty.
    EXPECT_EQ(codes(cursor->keysRight), std::vector<int32_t>{NxKey::TAB});
    EXPECT_TRUE(cursor->keysUp->empty());
    // Adding the arrow set appends Right after Tab. Tab to the right refuses Shift, while the
    // first key to the left needs Shift, which gives Shift+Tab.
    cursor->setDefaultKeys(NxUICursor::KEYSET_TAB | NxUICursor::KEYSET_ARROWS);
    EXPECT_EQ(codes(cursor->keysRight), (std::vector<int32_t>{NxKey::TAB, NxKey::RIGHT}));
    ASSERT_TRUE(cursor->keysRight->front()->forbiddens);
    EXPECT_EQ(*cursor->keysRight->front()->forbiddens, std::vector<int32_t>{NxKey::SHIFT});
    EXPECT_EQ(*cursor->keysLeft->front()->combos, std::vector<int32_t>{NxKey::SHIFT});
    EXPECT_EQ(codes(cursor->keysClick), std::vector<int32_t>{NxKey::ENTER});
    // Requesting several sets at once fills up with three keys, yet the click array still holds a
    // single Enter.
    cursor->setDefaultKeys(0x1111);
    EXPECT_EQ(codes(cursor->keysUp), (std::vector<int32_t>{NxKey::UP, NxKey::W, NxKey::NUMPADEIGHT}));
    EXPECT_EQ(cursor->keysClick->size(), 1u);
    // An empty mask empties all five arrays.
    cursor->setDefaultKeys(0);
    for (const auto& keys : {cursor->keysUp, cursor->keysDown, cursor->keysLeft, cursor->keysRight, cursor->keysClick})
        EXPECT_TRUE(keys->empty());
}

// Tab follows reading order a, b, c. Shift+Tab steps back once, and Down and Right are not bound
// by default.
TEST_F(NxUICursorTest, TabAndShiftTabStepInReadingOrderAndArrowsDoNothingByDefault) {
    oneList({{"a", 0, 0}, {"b", 40, 0}, {"c", 0, 50}});
    cursor->findVisibleLocation(0);
    press(NxKey::TAB);
    EXPECT_EQ(current(), "b");
    press(NxKey::TAB);
    EXPECT_EQ(current(), "c");
    backend.keyDown(NxKey::SHIFT);
    press(NxKey::TAB);
    backend.keyUp(NxKey::SHIFT);
    EXPECT_EQ(current(), "b");
    press(NxKey::DOWN);
    press(NxKey::RIGHT);
    EXPECT_EQ(current(), "b");
}

// Up is handled before Right within one step: from c, Up reaches a and Right then moves on to b,
// with each move reported.
TEST_F(NxUICursorTest, KeysOfDifferentArraysInOneStepMakeOneMoveEachUpFirst) {
    cursor->setDefaultKeys(NxUICursor::KEYSET_ARROWS);
    oneList({{"a", 0, 0}, {"b", 40, 0}, {"c", 0, 50}, {"d", 40, 50}});
    selectNamed("c");
    log.clear();
    backend.keyDown(NxKey::UP);
    backend.keyDown(NxKey::RIGHT);
    step();
    EXPECT_EQ(log, (Log{"cursor_jump a", "cursor_jump b"}));
}

// The pointer is first moved away to 5, 5, so the parking on the widget can be told apart from it.
TEST_F(NxUICursorTest, AHeldEnterPressesParksTheMouseEachStepThenReleasesAndClicks) {
    oneList({{"a", 100, 100}});
    cursor->findVisibleLocation(0);
    backend.mouseMove(5, 5);
    step();
    log.clear();
    backend.keyDown(NxKey::ENTER);
    step();
    const auto mouse = NxG::mouse;
    // a at 100, 100 is 20 by 10, so its centre is 110, 105.
    EXPECT_EQ(mouse->_globalScreenX, 110) << "parked on the widget's centre";
    // Recording is paused so that the real pointer's own move does not show up in the log.
    recordStage = false;
    backend.mouseMove(300, 300);
    recordStage = true;
    step();
    step();
    EXPECT_EQ(mouse->_globalScreenX, 110) << "the real pointer does not take it back while held";
    EXPECT_EQ(mouse->_globalScreenY, 105);
    backend.keyUp(NxKey::ENTER);
    step();
    // While Enter is held, each step moves the mouse back to the widget. Release then sends up,
    // click and the cursor's click report, all at the centre.
    EXPECT_EQ(log, (Log{"mouseDown@110,105", "cursor_down a", "mouseMove@110,105", "mouseMove@110,105",
                        "mouseMove@110,105", "mouseUp@110,105", "click@110,105", "cursor_click a"}));
    // Once released, the mouse follows the real pointer at 300 again.
    EXPECT_EQ(mouse->_globalScreenX, 300) << "handed back to the real pointer";
    EXPECT_TRUE(std::dynamic_pointer_cast<NxUIMouse>(mouse)->updateGlobalScreenPosition);
    step();
    // The step after release adds no further events.
    EXPECT_EQ(log.size(), 8u);
}

TEST_F(NxUICursorTest, TheEngineMouseSeesThePressAndReleaseAtTheWidget) {
    oneList({{"a", 100, 100}});
    cursor->findVisibleLocation(0);
    std::vector<NxInputState> states;
    std::vector<int32_t> xs;
    // The hook samples the engine mouse after the cursor's update in each step.
    onStep = [&] {
        cursor->update(1.0 / 60);
        states.push_back(NxG::mouse->_leftButton->current);
        xs.push_back(NxG::mouse->x);
    };
    backend.keyDown(NxKey::ENTER);
    step();
    backend.keyUp(NxKey::ENTER);
    step();
    step();
    step();
    ASSERT_EQ(states.size(), 4u);
    // The engine mouse sees the press on the first step and the release on the next, both at the
    // widget's x of 110.
    EXPECT_EQ(states[0], NxInputState::JUST_PRESSED);
    EXPECT_EQ(xs[0], 110);
    EXPECT_EQ(states[1], NxInputState::JUST_RELEASED);
    EXPECT_EQ(states[3], NxInputState::RELEASED);
}

TEST_F(NxUICursorTest, EnterFiresTheButtonUnderTheHandWhileThePointerIsElsewhere) {
    int clicks = 0;
    // The button sits far from the pointer at 5, 5, so only the cursor's click can reach it.
    const auto button = PointableButton::make(300, 200, [&] { ++clicks; });
    NxG::get_state()->add(button);
    cursor->addWidget(button);
    cursor->findVisibleLocation(0);
    recordStage = false;
    backend.mouseMove(5, 5);
    step();
    press(NxKey::ENTER);
    EXPECT_EQ(clicks, 1);
    press(NxKey::TAB);
    press(NxKey::ENTER);
    // With a single widget, Tab wraps back to the same button, so Enter clicks it a second time.
    EXPECT_EQ(clicks, 2) << "Tab wraps to the one widget, Enter clicks it again";
}

TEST_F(NxUICursorTest, ModifierFlagsComeFromTheKeyboardAtDispatch) {
    oneList({{"a", 100, 100}});
    cursor->findVisibleLocation(0);
    // Shift and Control are held and a step lets them settle before Enter, so the press carries
    // both flags.
    backend.keyDown(NxKey::SHIFT);
    backend.keyDown(NxKey::CONTROL);
    step();
    log.clear();
    backend.keyDown(NxKey::ENTER);
    step();
    EXPECT_EQ(log.front(), "mouseDown@110,105+shift+ctrl");
}

// With dispatchEvents off, no mouse events are sent and the mouse is never parked, but the
// cursor's own down and click reports still fire.
TEST_F(NxUICursorTest, WithEventsOffOnlyTheCallbackHearsAndTheMouseStaysWithThePointer) {
    oneList({{"a", 100, 100}});
    cursor->findVisibleLocation(0);
    cursor->dispatchEvents = false;
    backend.mouseMove(5, 5);
    step();
    log.clear();
    backend.keyDown(NxKey::ENTER);
    step();
    EXPECT_EQ(NxG::mouse->_globalScreenX, 5);
    backend.keyUp(NxKey::ENTER);
    step();
    EXPECT_EQ(log, (Log{"cursor_down a", "cursor_click a"}));
}

// Location -1 selects nothing, so Enter neither parks the mouse nor logs anything.
TEST_F(NxUICursorTest, EnterWithoutACurrentWidgetDoesNothing) {
    oneList({{"a", 100, 100}});
    cursor->set_location(-1);
    backend.mouseMove(5, 5);
    step();
    log.clear();
    backend.keyDown(NxKey::ENTER);
    step();
    step();
    EXPECT_EQ(NxG::mouse->_globalScreenX, 5);
    backend.keyUp(NxKey::ENTER);
    step();
    EXPECT_TRUE(log.empty());
}

// The flag swallows only the press half: no mouse down and no down report, yet release still
// moves, releases and clicks, and then the flag clears.
TEST_F(NxUICursorTest, ASwallowedPressStillReleasesAndClicks) {
    oneList({{"a", 100, 100}});
    cursor->findVisibleLocation(0);
    cursor->ignoreNextInput = true;
    log.clear();
    press(NxKey::ENTER);
    EXPECT_EQ(log, (Log{"mouseMove@110,105", "mouseUp@110,105", "click@110,105", "cursor_click a"}));
    EXPECT_FALSE(cursor->ignoreNextInput);
}

// The zoom tests whether the events land where the button is drawn rather than at its world
// position.
TEST_F(NxUICursorTest, UnderAZoomedCameraEnterClicksTheButtonWhereAPointerWould) {
    NxG::camera->set_zoom(2);
    int clicks = 0;
    const auto button = PointableButton::make(400, 230, [&] { ++clicks; });
    button->name = "go";
    NxG::get_state()->add(button);
    cursor->addWidget(button);
    cursor->findVisibleLocation(0);
    log.clear();
    press(NxKey::ENTER);
    EXPECT_EQ(clicks, 1);
    // The camera doubles its 853 x 480 view about the middle: the button's centre (440, 240) is
    // drawn at (426.5 + 2 * 13.5, 240). Every event of the click is there, the press included.
    EXPECT_EQ(log, (Log{"mouseDown@453.5,240", "cursor_down go", "mouseMove@453.5,240", "mouseUp@453.5,240",
                        "click@453.5,240", "cursor_click go"}));
    // A real pointer click at the logged position must reach the same button.
    recordStage = false;
    backend.mouseMove(453.5, 240);
    step();
    backend.mouseDown(453.5, 240);
    step();
    backend.mouseUp(453.5, 240);
    step();
    EXPECT_EQ(clicks, 2) << "a pointer click at the events' position clicks the button too";
}

// Clearing the widgets while Enter is held still lets the mouse up through, but brings no click
// and no report, and hands the mouse back to the pointer.
TEST_F(NxUICursorTest, AWidgetThatGoesDuringTheHoldStillGetsItsMouseUpAndTheMouseComesBack) {
    oneList({{"a", 100, 100}});
    cursor->findVisibleLocation(0);
    backend.mouseMove(5, 5);
    step();
    log.clear();
    backend.keyDown(NxKey::ENTER);
    step();
    cursor->clearWidgets();
    step();
    backend.keyUp(NxKey::ENTER);
    step();
    EXPECT_EQ(log, (Log{"mouseDown@110,105", "cursor_down a", "mouseMove@110,105", "mouseUp@110,105"}))
        << "no click and no report without a widget";
    EXPECT_EQ(NxG::mouse->_globalScreenX, 5);
    recordStage = false;
    backend.mouseMove(50, 60);
    step();
    EXPECT_EQ(NxG::mouse->_globalScreenX, 50) << "the real pointer moves the mouse again";
}

// While Enter is held, the UI mouse stops following the pointer; destroying the cursor must undo
// that.
TEST_F(NxUICursorTest, ACursorDestroyedDuringTheHoldGivesTheMouseBack) {
    oneList({{"a", 100, 100}});
    cursor->findVisibleLocation(0);
    backend.keyDown(NxKey::ENTER);
    step();
    const auto mouse = std::dynamic_pointer_cast<NxUIMouse>(NxG::mouse);
    ASSERT_FALSE(mouse->updateGlobalScreenPosition);
    cursor->destroy();
    // The cursor and the step hook are cleared so that later steps do not touch the destroyed
    // cursor.
    cursor = nullptr;
    onStep = nullptr;
    recordStage = false;
    backend.mouseMove(50, 60);
    step();
    EXPECT_EQ(NxG::mouse->_globalScreenX, 50);
}

TEST_F(NxUICursorTest, TheReplacedMouseShowsThePointerAsTheOldOneDid) {
    step();
    // A plain NxMouse replaces the UI mouse; once it is visible, the next cursor installs its own
    // UI mouse and keeps that visibility.
    NxG::set_mouse(std::make_shared<NxMouse>(game->_inputContainer));
    NxG::mouse->set_visible(true);
    step();
    const auto second = NxUICursor::create(nullptr);
    ASSERT_TRUE(std::dynamic_pointer_cast<NxUIMouse>(NxG::mouse));
    EXPECT_TRUE(NxG::mouse->visible);
    EXPECT_TRUE(NxG::mouse->_cursor) << "the software cursor is there after the game has started";
    EXPECT_TRUE(game->_inputContainer->visible);
    second->destroy();
}

// Moving the real pointer selects the widget under it but leaves the hand visible or hidden just
// as it was.
TEST_F(NxUICursorTest, MovingTheRealMouseSelectsTheWidgetUnderItWithoutShowingTheHand) {
    oneList({{"a", 0, 0}, {"b", 100, 100}});
    cursor->findVisibleLocation(0);
    recordStage = false;
    backend.mouseMove(110, 105);
    step();
    EXPECT_EQ(current(), "b");
    EXPECT_TRUE(cursor->visible);
    cursor->set_visible(false);
    backend.mouseMove(5, 5);
    step();
    EXPECT_EQ(current(), "a");
    EXPECT_FALSE(cursor->visible);
}

TEST_F(NxUICursorTest, TheCursorInstallsOneUIMouseAndLetsGoOfEverythingWhenDestroyed) {
    // The cursor installs a UI mouse, and a second cursor reuses it instead of installing another.
    const auto mouse = std::dynamic_pointer_cast<NxUIMouse>(NxG::mouse);
    ASSERT_TRUE(mouse);
    EXPECT_EQ(cursor->_newMouse, mouse);
    const auto second = NxUICursor::create(nullptr);
    EXPECT_EQ(second->_newMouse, mouse) << "an installed UI mouse is reused";
    oneList({{"a", 0, 0}});
    const auto key = cursor->keysRight->front();
    // Destroying the cursor leaves the UI mouse installed but drops the cursor's hold on it, its
    // keys, its anchor and its lists; the widgets themselves survive.
    cursor->destroy();
    EXPECT_EQ(NxG::mouse, mouse);
    EXPECT_FALSE(cursor->_newMouse);
    EXPECT_FALSE(cursor->keysRight);
    EXPECT_FALSE(key->forbiddens) << "its keys are destroyed";
    EXPECT_FALSE(cursor->anchor);
    EXPECT_TRUE(cursor->_lists.empty());
    EXPECT_TRUE(widgets[0]->exists) << "the widgets are not the cursor's";
    second->destroy();
    cursor = nullptr;
}

// --- on a UI screen ----------------------------------------------------------------------------

/// A UI state with a cursor over the layout document "screen", current in an 800 x 600 game.
class CursorOnAScreen : public test::GameFixture {
protected:
    // Restores the game's program-start settings after each test.
    ~CursorOnAScreen() override { NxG::restoreProgramStart(); }
    // Stores the document as "screen", starts a game whose state is a UI state built from it with
    // a cursor, and runs one frame so that the layout and the cursor exist.
    void show(const std::string& document) {
        layouts.add("screen", document);
        startGame(
            [] {
                auto made = std::make_shared<NxUIState>();
                made->_xml_id = "screen";
                made->_makeCursor = true;
                return made;
            },
            60, 60, 800, 600);
        frame(17);
        state = std::dynamic_pointer_cast<NxUIState>(game->_state);
        ASSERT_TRUE(state && state->cursor && state->_ui);
    }
    // Presses and releases a key, running one frame after each so that both edges are seen.
    void press(int32_t key) {
        backend.keyDown(key);
        frame(17);
        backend.keyUp(key);
        frame(17);
    }
    /// The widgets Tab visits in `count` presses, the hand showing at each.
    std::vector<std::string> tabThrough(int count) {
        // A step with no current widget is recorded as "none".
        std::vector<std::string> visited;
        for (int i = 0; i < count; ++i) {
            press(NxKey::TAB);
            const auto widget = state->cursor->currentWidget();
            visited.push_back(widget ? widget->name : "none");
            EXPECT_TRUE(state->cursor->visible) << "after Tab " << i + 1;
        }
        return visited;
    }
    // True when the name appears anywhere in the list.
    [[nodiscard]] static bool holds(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    test::LayoutLibrary layouts;
    std::shared_ptr<NxUIState> state;
};

// Eight Tab presses are enough to cycle through every reachable widget on the screen.
TEST_F(CursorOnAScreen, TabSkipsWidgetsOnATabPageThatIsNotShown) {
    show(R"(<data>
        <tab_menu id="tabs" x="10" y="10" width="400" height="200">
            <tab id="tab_1" label="One"/><tab id="tab_2" label="Two"/>
            <group id="tab_1"><checkbox id="check_1" label="First" x="10" y="10"/></group>
            <group id="tab_2"><checkbox id="check_2" label="Second" x="10" y="40"/></group>
        </tab_menu>
        <button id="save" label="Save" x="10" y="300"/>
    </data>)");
    const auto tabs = std::dynamic_pointer_cast<NxUITabMenu>(state->_ui->getAsset("tabs"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->_tab_groups.size(), 2u);
    const auto second = std::dynamic_pointer_cast<NxUI>(tabs->_tab_groups[1]);
    ASSERT_TRUE(second);
    // Game code shows the box while its page stays hidden: it is still not on screen.
    std::dynamic_pointer_cast<NxBasic>(second->getAsset("check_2"))->set_visible(true);

    const auto first = tabThrough(8);
    EXPECT_TRUE(holds(first, "check_1"));
    EXPECT_TRUE(holds(first, "save"));
    EXPECT_FALSE(holds(first, "check_2"));

    // After switching pages, only the second page's check box is reachable.
    tabs->showTabId("tab_2");
    const auto then = tabThrough(8);
    EXPECT_TRUE(holds(then, "check_2"));
    EXPECT_FALSE(holds(then, "check_1"));
}

// Even with the one-line field focused, the cursor sits on save and Tab moves it on to back.
TEST_F(CursorOnAScreen, TabInAOneLineTextFieldMovesTheCursorAndTypesNothing) {
    show(R"(<data>
        <input_text id="name" x="10" y="10" width="200"/>
        <button id="save" label="Save" x="10" y="100"/>
        <button id="back" label="Back" x="200" y="100"/>
    </data>)");
    const auto field = std::dynamic_pointer_cast<NxUIInputText>(state->_ui->getAsset("name"));
    ASSERT_TRUE(field);
    // Focusing the field does not make it the cursor's current widget.
    field->set_hasFocus(true);
    ASSERT_EQ(state->cursor->currentWidget(), state->_ui->getAsset("save"));
    press(NxKey::TAB);
    // The field's text stays empty because Tab typed nothing into it.
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(state->cursor->currentWidget(), state->_ui->getAsset("back"));
    // The field keeps its focus, so a letter still goes into it.
    press(NxKey::A);
    EXPECT_EQ(field->text, "a") << "the field kept its focus";
}

}  // namespace
}  // namespace nova
