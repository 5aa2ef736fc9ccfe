/*
 * Tests the debug completion list. It covers the layout of rows and scroll bar, ranking by
 * startsWithExt, filtering and ordering of candidates, and arrow keys that move the highlight and
 * scroll the visible window. Enter and Escape closing, filter changes, and the scroll-bar handle
 * are tested too. The fixture's `open` builds a shown list and routes its selectionChanged and
 * closed callbacks into `reported`. Keys are sent as back-end key-downs, and `highlightedRow`
 * checks that each row's background matches its selected flag.
 */
#include "engine/debug/completion/CompletionList.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DebugFixture.hpp"
#include "engine/debug/completion/CompletionListEntry.hpp"
#include "engine/debug/completion/CompletionListScrollBar.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/text/TextField.hpp"

using namespace nova;
using Strings = std::vector<std::string>;

namespace {

// Key codes for Enter, Escape, Up and Down as sent through the back-end.
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kUp = 38;
constexpr int kDown = 40;

class CompletionListTest : public nova::test::DebugFixture {
protected:
    /// A shown list of `rows` rows over `items`, recording what it reports.
    std::shared_ptr<CompletionList> open(int rows, const Strings& items) {
        list = std::make_shared<CompletionList>(rows);
        root()->addChild(list);
        // originalItems is what filters search, and setItems fills the shown rows.
        list->originalItems = items;
        list->selectionChanged = [this](CompletionList::Item item) { reported.push_back(item.value_or("<none>")); };
        list->closed = [this] { reported.push_back("<closed>"); };
        list->setItems(items);
        list->visible = true;
        // Clears what setItems reported, so tests see only reports caused by their own actions.
        reported.clear();
        return list;
    }
    Strings labels() const {
        Strings out;
        for (const auto& entry : list->entries) out.push_back(entry->label->get_text());
        return out;
    }
    /// Index of the highlighted row, -1 for none; fails when more than one is.
    int highlightedRow() const {
        int row = -1;
        for (std::size_t i = 0; i < list->entries.size(); ++i) {
            const auto& entry = list->entries[i];
            // Checks every row, not only the selected one, so a stale highlight shows up as a
            // failure.
            EXPECT_EQ(entry->background->bitmapData,
                      entry->selected ? CompletionListEntry::highlightBitmapData : CompletionListEntry::normalBitmapData);
            if (!entry->selected) continue;
            EXPECT_EQ(row, -1) << "two rows highlighted";
            row = static_cast<int>(i);
        }
        return row;
    }
    // A key-down alone is sent, with no release.
    void key(int code) { backend->keyDown(code); }

    std::shared_ptr<CompletionList> list;
    Strings reported;
};

TEST_F(CompletionListTest, RowsAndBarAreLaidOutInAColumn) {
    list = std::make_shared<CompletionList>(4);
    EXPECT_FALSE(list->visible);
    ASSERT_EQ(list->get_numChildren(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->getChildAt(i), list->entries[static_cast<std::size_t>(i)]);
        // Rows are 20 pixels tall, so four rows make the 80-pixel bar and list height.
        EXPECT_EQ(list->entries[static_cast<std::size_t>(i)]->y, 20 * i);
        EXPECT_EQ(list->entries[static_cast<std::size_t>(i)]->label->x, 4);
    }
    EXPECT_EQ(list->getChildAt(4), list->scrollBar);
    EXPECT_EQ(list->scrollBar->x, 150);
    EXPECT_EQ(list->scrollBar->get_width(), 5);
    EXPECT_EQ(list->scrollBar->get_height(), 80);
    EXPECT_EQ(list->actualHeight, 80);
    // The window's upper index is rows - 1 = 3, even with no items set.
    EXPECT_EQ(list->upperVisibleIndex, 3);
    EXPECT_EQ(CompletionListEntry::normalBitmapData->getPixel32(0, 0), 0xFF5F5F5Fu);
    EXPECT_EQ(CompletionListEntry::highlightBitmapData->getPixel32(149, 19), 0xFF6D6D6Du);
}

TEST_F(CompletionListTest, StartsWithExtRanksPrefixesThenPrefixesAfterUnderscores) {
    struct Case {
        const char* s;
        const char* start;
        int32_t rank;
    };
    // Rank 2 is a case-sensitive prefix, 1 a prefix after leading underscores, 0 anything else.
    // "a_up" is 0 because its underscore is not leading, and "Update" is 0 because case counts.
    const Case cases[] = {
        {"update", "up", 2},   {"__update", "up", 1}, {"_Update", "up", 0}, {"toUpdate", "up", 0},
        {"_up_x", "_up", 2},   {"a_up", "up", 0},     {"___", "", 2},       {"Update", "up", 0},
        {"_update", "_", 2},   {"", "up", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompletionList::startsWithExt(c.s, c.start), c.rank) << c.s << " / " << c.start;
}

TEST_F(CompletionListTest, FilterKeepsCandidatesContainingItAndRanksThem) {
    list = std::make_shared<CompletionList>(5);
    list->originalItems = {"_update", "update", "updateAll", "toUpdate", "draw"};
    struct Case {
        CompletionList::Item filter;
        Strings expected;
    };
    // For "up", rank-2 items come first, shorter first, then _update (rank 1), then toUpdate. For
    // "d", draw is rank 2 and the rest follow by length: 6, 7, 8, 9. An empty or absent filter
    // returns the originals unsorted.
    const Case cases[] = {
        {"up", {"update", "updateAll", "_update", "toUpdate"}},
        // The containment test ignores case, the prefix test does not: length alone orders them.
        {"UP", {"update", "_update", "toUpdate", "updateAll"}},
        {"", {"_update", "update", "updateAll", "toUpdate", "draw"}},
        {std::nullopt, {"_update", "update", "updateAll", "toUpdate", "draw"}},
        {"all", {"updateAll"}},
        {"d", {"draw", "update", "_update", "toUpdate", "updateAll"}},
        {"zz", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(list->filterItems(c.filter), c.expected) << c.filter.value_or("<none>");
}

TEST_F(CompletionListTest, DownAndUpMoveTheHighlightAndScrollTheWindowAtBothEnds) {
    open(5, {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7"});
    struct Step {
        int key;
        int selected, lower, upper, row;
    };
    // Five rows over eight items: the highlight walks down to row 4, then the window slides so
    // upper = lower + 4. At the last item a further Down changes nothing but still reports the
    // selection. Up mirrors this from row 0.
    const Step steps[] = {
        {kDown, 1, 0, 4, 1}, {kDown, 2, 0, 4, 2}, {kDown, 3, 0, 4, 3}, {kDown, 4, 0, 4, 4},
        {kDown, 5, 1, 5, 4}, {kDown, 6, 2, 6, 4}, {kDown, 7, 3, 7, 4}, {kDown, 7, 3, 7, 4},
        {kUp, 6, 3, 7, 3},   {kUp, 5, 3, 7, 2},   {kUp, 4, 3, 7, 1},   {kUp, 3, 3, 7, 0},
        {kUp, 2, 2, 6, 0},   {kUp, 1, 1, 5, 0},   {kUp, 0, 0, 4, 0},   {kUp, 0, 0, 4, 0},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        key(s.key);
        EXPECT_EQ(list->selectedIndex, s.selected);
        EXPECT_EQ(list->lowerVisibleIndex, s.lower);
        EXPECT_EQ(list->upperVisibleIndex, s.upper);
        EXPECT_EQ(highlightedRow(), s.row);
        EXPECT_EQ(labels().front(), "i" + std::to_string(s.lower));
        EXPECT_EQ(labels().back(), "i" + std::to_string(s.upper));
        EXPECT_EQ(reported.back(), "i" + std::to_string(s.selected));
    }
}

TEST_F(CompletionListTest, FewerItemsThanRowsLeaveEmptyRowsAndStopAtTheLast) {
    open(5, {"a", "b", "c"});
    EXPECT_EQ(labels(), (Strings{"a", "b", "c", "", ""}));
    // Four Downs over three items stop at index 2, and the window stays 0..4 since its upper bound
    // counts rows, not items.
    for (int i = 0; i < 4; ++i) key(kDown);
    EXPECT_EQ(list->selectedIndex, 2);
    EXPECT_EQ(list->lowerVisibleIndex, 0);
    EXPECT_EQ(list->upperVisibleIndex, 4);
    EXPECT_EQ(highlightedRow(), 2);
    // The handle cannot be taller than the bar.
    EXPECT_EQ(list->scrollBar->handle->scaleY, 100);
    EXPECT_EQ(list->scrollBar->handle->y, 0);
}

TEST_F(CompletionListTest, EnterReportsTheHighlightedItemAndCloses) {
    open(3, {"alpha", "beta", "gamma"});
    CompletionList::Item done;
    list->completed = [&](CompletionList::Item item) { done = item; };
    // "a" ranks alpha first (prefix), then beta and gamma by length, 4 before 5.
    list->set_filter("a");
    reported.clear();
    key(kDown);
    key(kEnter);
    // Down from alpha selects beta, which Enter hands to the completion callback.
    EXPECT_EQ(done, "beta") << "alpha first, then the shorter of the others";
    EXPECT_FALSE(list->visible);
    EXPECT_EQ(list->filter, std::nullopt);
    // Clearing the filter shows every candidate again from the first, then reports the close.
    EXPECT_EQ(reported, (Strings{"beta", "alpha", "<closed>"}));
    // Closing clears the filter, so the items return to the unfiltered originals.
    EXPECT_EQ(*list->items, (Strings{"alpha", "beta", "gamma"}));

    key(kDown);  // hidden: ignored
    // Hidden lists ignore keys, so the selection stays at the first item.
    EXPECT_EQ(list->selectedIndex, 0);
}

TEST_F(CompletionListTest, EnterWithoutACompletionCallbackAndEscapeJustClose) {
    // With no completion callback, Enter only closes, as Escape does.
    for (const int code : {kEnter, kEscape}) {
        open(3, {"alpha", "beta"});
        key(kDown);
        key(code);
        EXPECT_FALSE(list->visible) << code;
        EXPECT_EQ(reported.back(), "<closed>");
    }
}

TEST_F(CompletionListTest, OtherKeysRefreshTheRowsAndReportTheSelection) {
    open(3, {"alpha", "beta"});
    // The item is changed directly, with no report, so any report must come from the key.
    list->items->at(0) = "changed";
    key('x');
    EXPECT_EQ(labels().front(), "changed");
    // A key other than the handled ones redraws the rows from items and reports the current
    // selection.
    EXPECT_EQ(reported, (Strings{"changed"}));
}

TEST_F(CompletionListTest, AnUnchangedFilterDoesNothingAndTheEmptyOneShowsAllUnsorted) {
    open(3, {"b_up", "up", "_up"});
    list->set_filter("up");
    // up (rank 2), then _up (rank 1), then b_up (rank 0).
    EXPECT_EQ(*list->items, (Strings{"up", "_up", "b_up"}));
    reported.clear();
    list->items->at(0) = "kept";
    list->set_filter("up");
    EXPECT_TRUE(reported.empty());
    // A repeated filter neither refilters nor reports, so the hand-edited item survives.
    EXPECT_EQ(list->items->at(0), "kept");

    list->set_filter(std::nullopt);
    list->set_filter("");
    EXPECT_EQ(*list->items, (Strings{"b_up", "up", "_up"}));
    // The empty filter is stored as "" rather than cleared.
    EXPECT_EQ(list->filter, "");
}

TEST_F(CompletionListTest, AFilterWithoutCandidatesClosesAndLeavesTheListEmpty) {
    open(5, {"alpha", "beta"});
    list->set_filter("a");
    reported.clear();
    list->set_filter("zz");
    EXPECT_FALSE(list->visible);
    EXPECT_EQ(list->filter, "zz") << "the new filter is stored last";
    EXPECT_TRUE(list->items->empty());
    // The reports show alpha being selected and the list closing before the emptied selection
    // arrives.
    EXPECT_EQ(reported, (Strings{"alpha", "<closed>", "<none>"}));
    EXPECT_EQ(labels(), (Strings{"", "", "", "", ""}));
    // Row 0 still carries the highlight though no item is shown.
    EXPECT_EQ(highlightedRow(), 0);
    // The handle covers the bar rather than dividing by zero.
    EXPECT_EQ(list->scrollBar->handle->scaleY, 100);
    EXPECT_EQ(list->scrollBar->handle->y, 0);

    // Keys on an empty list shown anyway read nothing before its start.
    list->visible = true;
    reported.clear();
    key(kDown);
    key(kUp);
    // On an empty list Down and Up leave every index at -1, reporting no item each time.
    EXPECT_EQ(list->selectedIndex, -1);
    EXPECT_EQ(list->lowerVisibleIndex, -1);
    EXPECT_EQ(list->upperVisibleIndex, -1);
    EXPECT_EQ(reported, (Strings{"<none>", "<none>"}));
    EXPECT_EQ(labels(), (Strings{"", "", "", "", ""}));
    EXPECT_EQ(list->scrollBar->handle->scaleY, 100);
}

TEST_F(CompletionListTest, SetItemsOfNoneIsIgnored) {
    open(3, {"a", "b"});
    key(kDown);
    list->setItems(std::nullopt);
    // The previous items and the selection made by Down are both kept.
    EXPECT_EQ(list->selectedIndex, 1);
    EXPECT_EQ(list->items->size(), 2u);
}

TEST_F(CompletionListTest, TheHandleShowsTheWindowOntoTheItems) {
    Strings items;
    for (int i = 0; i < 20; ++i) items.push_back("item" + std::to_string(i));
    open(5, items);
    struct Case {
        int lower;
        double height, y;
    };
    // A handle height of 5/20 of the 100-pixel bar is 25. Its y is lower/20 of the bar, so 10
    // gives 50 and 15 gives 75. A negative lower is clamped to 0.
    const Case cases[] = {{-3, 25, 0}, {0, 25, 0}, {10, 25, 50}, {15, 25, 75}};
    for (const auto& c : cases) {
        list->scrollBar->updateHandle(c.lower, 20, 5);
        EXPECT_EQ(list->scrollBar->handle->get_height(), c.height) << c.lower;
        EXPECT_EQ(list->scrollBar->handle->y, c.y) << c.lower;
    }
    // Scrolling to the end by keys leaves the handle at the bottom.
    for (int i = 0; i < 19; ++i) key(kDown);
    // Nineteen Downs reach item 19, leaving the window at 15..19.
    EXPECT_EQ(list->lowerVisibleIndex, 15);
    EXPECT_EQ(list->scrollBar->handle->y, 75);
}

TEST_F(CompletionListTest, ARowCutsAWideTextAndStaysThatWide) {
    CompletionListEntry entry;
    entry.setItem("short");
    const double shortWidth = entry.label->get_width();
    EXPECT_LT(shortWidth, 150);
    entry.setItem(std::string(80, 'W'));
    // A wide text is cut to the 150-pixel row width.
    EXPECT_EQ(entry.label->get_width(), 150);
    entry.setItem("short");
    // Once widened, the label keeps the 150-pixel width even for short text.
    EXPECT_EQ(entry.label->get_width(), 150);
    // set_selected returns the value it set and swaps the background bitmap to match.
    EXPECT_EQ(entry.set_selected(true), true);
    EXPECT_EQ(entry.background->bitmapData, CompletionListEntry::highlightBitmapData);
    entry.set_selected(false);
    EXPECT_EQ(entry.background->bitmapData, CompletionListEntry::normalBitmapData);
}

}  // namespace
