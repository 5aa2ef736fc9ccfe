/*
 * Tests NxUIList, which shows members from scrollIndex for as long as they fit in its box along
 * the stacking axis. It hides and deactivates the rest, leaving them at (0, 0), and adds
 * previous/next arrows labelled with how many members lie before and after. members() makes plain
 * sprites with a given length along the axis. present() and labelOf() check whether an arrow is
 * currently held and what it says. A table of cases covers paging, spacing, oversized members,
 * out-of-range indices and rows. Later tests cover arrow placement and offsets, paging by arrow
 * press, non-button arrows, resizing, hiding and adding members.
 */
#include "uikit/widgets/NxUIList.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.hpp"
#include "engine/ui/NxButtonEvent.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIButton.hpp"

namespace nova {
namespace {

class NxUIListTest : public test::WidgetFixture {
protected:
    /// Plain sprites of the given sizes along the axis (20 across it).
    static std::vector<std::shared_ptr<NxSprite>> members(const std::vector<int>& sizes, bool column) {
        std::vector<std::shared_ptr<NxSprite>> made;
        for (const int size : sizes) {
            auto sprite = NxSprite::create(0, 0);
            sprite->makeGraphic(column ? 20 : size, column ? size : 20);
            made.push_back(sprite);
        }
        return made;
    }
    static bool present(const std::shared_ptr<NxUIList>& list, const std::shared_ptr<NxSprite>& arrow) {
        // An arrow is shown only while it is a member of the list. It is added and removed as
        // counts change.
        return list->hasThis(arrow);
    }
    static std::string labelOf(const std::shared_ptr<NxSprite>& arrow) {
        const auto button = std::dynamic_pointer_cast<NxUIButton>(arrow);
        // Returns "?" for a non-button arrow or one with no label, so the mismatch shows in the
        // failure.
        return button && button->getLabel() ? button->getLabel()->text : "?";
    }
};

// room is the box length along the axis (0 means no bound), shown lists the visible members'
// indices, at gives their offsets, and previous/next are the reported counts.
struct PageCase {
    std::string what;
    std::vector<int> sizes;
    int32_t stacking;
    double room, spacing;
    int32_t scroll;
    std::vector<int> shown;
    std::vector<double> at;  // along the axis, from the list's corner
    int32_t previous, next;
    bool prevArrow, nextArrow;
};

TEST_F(NxUIListTest, RefreshShowsWhatFitsFromTheScrollIndex) {
    const std::vector<int> ten(10, 20);
    const std::vector<PageCase> cases = {
        {"first page", ten, 1, 60, 0, 0, {0, 1, 2}, {0, 20, 40}, 0, 7, false, true},
        {"second page", ten, 1, 60, 0, 1, {1, 2, 3}, {0, 20, 40}, 1, 6, true, true},
        {"last page", ten, 1, 60, 0, 7, {7, 8, 9}, {0, 20, 40}, 7, 0, true, false},
        {"unbounded", ten, 1, 0, 0, 2, {2, 3, 4, 5, 6, 7, 8, 9}, {0, 20, 40, 60, 80, 100, 120, 140}, 2, 0, true, false},
        {"a big one skipped", {10, 50, 10}, 1, 25, 0, 0, {0, 2}, {0, 10}, 0, 0, false, false},
        {"spacing", {20, 20, 20, 20}, 1, 50, 10, 0, {0, 1}, {0, 30}, 0, 2, false, true},
        {"beyond the end", ten, 1, 60, 0, 12, {}, {}, 12, 9, true, true},
        {"negative", ten, 1, 60, 0, -2, {0, 1, 2}, {0, 20, 40}, -2, 7, false, true},
        {"row", {30, 30, 30}, 0, 70, 5, 0, {0, 1}, {0, 35}, 0, 1, false, true},
        {"other stacking lays out a row", {30, 30, 30}, 2, 70, 0, 1, {1, 2}, {0, 30}, 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only stacking 1 is a column; 0 and other values lay out a row.
        const bool column = c.stacking == 1;
        const auto widgets = members(c.sizes, column);
        // The room goes into the height for a column and the width for a row, with the other
        // dimension 0.
        const auto list = own(NxUIList::create(100, 200, widgets, column ? 0 : c.room, column ? c.room : 0,
                                               NxUIList::kDefaultMore, c.stacking, c.spacing));
        list->set_scrollIndex(c.scroll);
        std::vector<int> shown;
        std::vector<double> at;
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const auto& w = widgets[i];
            if (w->visible) {
                EXPECT_TRUE(w->active);
                shown.push_back(static_cast<int>(i));
                at.push_back(column ? w->y - 200 : w->x - 100);
                // Shown members line up with the list's corner across the axis.
                EXPECT_EQ(column ? w->x : w->y, column ? 100 : 200);
            } else {
                EXPECT_FALSE(w->active);
                // Hidden members are not moved from where they were made.
                EXPECT_EQ(w->x, 0);
                EXPECT_EQ(w->y, 0);
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(at, c.at);
        EXPECT_EQ(list->amountPrevious, c.previous);
        EXPECT_EQ(list->amountNext, c.next);
        EXPECT_EQ(present(list, list->prevButton), c.prevArrow);
        EXPECT_EQ(present(list, list->nextButton), c.nextArrow);
        if (c.prevArrow) {
            // The default more string yields labels such as "7 more...".
            EXPECT_EQ(labelOf(list->prevButton), std::to_string(c.previous) + " more...");
        }
        if (c.nextArrow) {
            EXPECT_EQ(labelOf(list->nextButton), std::to_string(c.next) + " more...");
        }
        // The list keeps its own size whatever its members measure.
        EXPECT_EQ(column ? list->get_height() : list->get_width(), c.room);
    }
}

TEST_F(NxUIListTest, TheArrowsPageByOneMember) {
    const auto widgets = members(std::vector<int>(10, 20), true);
    // Width 50, height 60: three 20 px members fit and seven are left.
    const auto list = own(NxUIList::create(100, 200, widgets, 50, 60));
    const auto next = std::dynamic_pointer_cast<NxUIButton>(list->nextButton);
    const auto prev = std::dynamic_pointer_cast<NxUIButton>(list->prevButton);
    ASSERT_TRUE(next && prev);
    EXPECT_EQ(labelOf(next), "7 more...");
    // Below the box, at the list's x.
    EXPECT_EQ(next->x, 100);
    // The next arrow sits 2 px below the box's bottom edge (200 + 60).
    EXPECT_EQ(next->y, 200 + 60 + 2);

    // Firing the arrow's release scrolls by one member.
    next->onUp->fire();
    EXPECT_EQ(list->scrollIndex, 1);
    EXPECT_TRUE(widgets[3]->visible);
    EXPECT_FALSE(widgets[0]->visible);
    EXPECT_EQ(labelOf(prev), "1 more...");
    EXPECT_EQ(labelOf(next), "6 more...");
    // Above the box.
    EXPECT_EQ(prev->x, 100);
    // The previous arrow sits 2 px above the box's top, using its own height.
    EXPECT_EQ(prev->y, 200 - prev->get_height() - 2);

    prev->onUp->fire();
    EXPECT_EQ(list->scrollIndex, 0);
    // Back at index 0 nothing lies before, so the previous arrow is removed.
    EXPECT_FALSE(list->hasThis(prev));
    EXPECT_TRUE(widgets[0]->visible);
}

TEST_F(NxUIListTest, RowArrowsSitBesideTheBoxAtTheirOffsets) {
    const auto widgets = members({30, 30, 30, 30}, false);
    // A row 70 wide with "<X> of <X>" labels, stacking 0, no spacing, and arrow offsets (-3, 4)
    // and (5.7, -6.2).
    const auto list = own(NxUIList::create(100, 200, widgets, 70, 20, "<X> of <X>", 0, 0, NxPoint::get(-3, 4),
                                           NxPoint::get(5.7, -6.2)));
    list->set_scrollIndex(1);
    // The previous arrow goes left of the box: x + offset.x - its width - 2.
    EXPECT_EQ(list->prevButton->x, 100 - 3 - list->prevButton->get_width() - 2);
    EXPECT_EQ(list->prevButton->y, 204);
    EXPECT_EQ(list->nextButton->x, 100 + 77);  // 5.7 + 70 + 2, truncated
    EXPECT_EQ(list->nextButton->y, 200 - 6);
    // At index 1, members 1 and 2 fill 60 of 70, leaving one before and one after. Every <X> is
    // replaced by the count.
    EXPECT_EQ(labelOf(list->prevButton), "1 of 1");
    EXPECT_EQ(labelOf(list->nextButton), "1 of 1");

    list->set_moreString("more");
    EXPECT_EQ(labelOf(list->nextButton), "more");
    // A string without the placeholder comes back as is, whatever the count.
    EXPECT_EQ(list->getMoreString(12), "more");
    list->set_moreString("<X><X>");
    EXPECT_EQ(list->getMoreString(3), "33");
}

TEST_F(NxUIListTest, AnyArrowIsPlacedButOnlyButtonsScroll) {
    const auto widgets = members(std::vector<int>(5, 20), true);
    auto prev = NxSprite::create(0, 0);
    prev->makeGraphic(8, 8);
    auto next = NxSprite::create(0, 0);
    next->makeGraphic(8, 8);
    // Plain sprites given as arrows are placed like buttons, and the previous one is absent at
    // index 0.
    const auto list = own(NxUIList::create(10, 10, widgets, 30, 40, "<X>", 1, 0, nullptr, nullptr, prev, next));
    EXPECT_TRUE(list->hasThis(next));
    EXPECT_FALSE(list->hasThis(prev));
    EXPECT_EQ(next->y, 10 + 40 + 2);
    // After onClick(1) a member lies before the shown run, so the 8 px previous sprite appears 2
    // px above the box: 10 - 8 - 2.
    list->onClick(1);
    EXPECT_TRUE(list->hasThis(prev));
    EXPECT_EQ(prev->y, 10 - 8 - 2);

    int clicks = 0;
    const auto button = NxUIButton::create(0, 0, std::string("next"), [&] { ++clicks; });
    const auto scrolling = own(NxUIList::create(0, 0, members({20, 20, 20}, true), 30, 20, "<X>", 1, 0, nullptr,
                                                nullptr, nullptr, button));
    // The list's paging replaces the button's own callback, so its counter stays 0 while the list
    // scrolls.
    button->onUp->fire();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scrolling->scrollIndex, 1);
}

TEST_F(NxUIListTest, SizeAndVisibilityRefresh) {
    const auto widgets = members(std::vector<int>(4, 20), true);
    const auto list = own(NxUIList::create(0, 0, widgets, 30, 40));
    // At 80 px all four 20 px members fit, so no next arrow is needed.
    list->set_height(80);
    EXPECT_TRUE(widgets[3]->visible);
    EXPECT_FALSE(list->hasThis(list->nextButton));
    // 20 px holds one member, leaving three after it.
    list->setSize(30, 20);
    EXPECT_EQ(list->amountNext, 3);
    // With _skipRefresh set, setSize leaves the layout as it was.
    list->_skipRefresh = true;
    list->setSize(30, 80);
    EXPECT_EQ(list->amountNext, 3);  // held off by the caller
    list->_skipRefresh = false;

    list->set_visible(false);
    EXPECT_FALSE(list->visible);
    EXPECT_TRUE(widgets[0]->visible);  // shown again: the list itself is not drawn
    const auto extra = NxSprite::create(0, 0);
    extra->makeGraphic(20, 20);
    // Adding a member refreshes the list: four fit in 80, so the new fifth one is hidden and
    // counted as next.
    list->add(extra);
    EXPECT_EQ(list->amountNext, 1);
    EXPECT_FALSE(extra->visible);
    EXPECT_EQ(list->get_height(), 80);
}

}  // namespace
}  // namespace nova
