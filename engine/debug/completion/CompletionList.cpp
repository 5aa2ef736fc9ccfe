/*
 * Runs a suggestion pop-up: a fixed column of rows over a sliding window of the filtered items,
 * with a scroll bar beside it. set_filter narrows originalItems by case-insensitive substring and
 * orders them through sortItems and startsWithExt. It hands the result to setItems, which resets
 * the selection and the window to the top. Keys from the stage move selectedIndex through
 * updateIndices, which slides lowerVisibleIndex and upperVisibleIndex when the selection leaves
 * them. updateEntries then redraws the labels, the highlight and the scroll handle.
 */
#include "engine/debug/completion/CompletionList.hpp"

#include <algorithm>
#include <cctype>

#include "engine/debug/completion/CompletionListEntry.hpp"
#include "engine/debug/completion/CompletionListScrollBar.hpp"
#include "engine/foundation/NxRegex.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/KeyboardEvent.hpp"

namespace nova {

namespace {
constexpr int32_t kRowHeight = 20;
constexpr int32_t kRowWidth = 150;
// The bar sits right of the 150-pixel rows.
constexpr int32_t kBarWidth = 5;
// Key codes for Enter, Escape, Up and Down.
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kUp = 38;
constexpr int kDown = 40;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

CompletionList::CompletionList(int32_t capacity) {
    visible = false;
    // Before any items arrive, the window covers rows 0 to capacity - 1.
    upperVisibleIndex = capacity - 1;
    // Eight rows give a 160-pixel bar.
    actualHeight = capacity * kRowHeight;
    createPopupEntries(capacity);
    createScrollBar();
    updateSelectedItem();
    aster::Stage& stage = aster::Lib::stage();
    listenedStage = stage.weak_from_this();
    keyListener = stage.addEventListener(aster::KeyboardEvent::KEY_DOWN, [this](aster::Event& e) { onKeyDown(e); });
}

CompletionList::~CompletionList() {
    // The listener lives as long as the list.
    if (const auto stage = listenedStage.lock()) stage->removeEventListener(aster::KeyboardEvent::KEY_DOWN, keyListener);
}

void CompletionList::onKeyDown(aster::Event& event) {
    if (!visible) return;
    // Any other key only redraws, without moving the selection.
    switch (event.as<aster::KeyboardEvent>().keyCode) {
    case kEnter:
        // Reports the highlighted item, or none when nothing is listed, then closes.
        if (completed) completed(itemAt(selectedIndex));
        close();
        break;
    case kEscape:
        close();
        break;
    case kUp:
        updateIndices(-1);
        updateEntries();
        break;
    case kDown:
        updateIndices(1);
        updateEntries();
        break;
    default:
        updateEntries();
    }
}

void CompletionList::close() {
    visible = false;
    // With no filter every original item is listed again, in their given order.
    set_filter(std::nullopt);
    if (closed) closed();
}

CompletionList::Item CompletionList::set_filter(Item value) {
    // Only a changed filter re-lists and resets the selection; the same filter twice does nothing.
    if (value != filter) {
        setItems(filterItems(value));
        filter = value;
    }
    return value;
}

std::vector<std::string> CompletionList::filterItems(Item value) const {
    // Case is ignored on both sides, and no filter keeps every item.
    const std::string wanted = lowerCase(value.value_or(""));
    std::vector<std::string> result;
    for (const auto& item : originalItems)
        if (lowerCase(item).find(wanted) != std::string::npos) result.push_back(item);
    // Sorted against the filter as typed, not lower-cased, so the ranks are case-sensitive: with
    // the filter "Ab", "abc" ranks 0.
    sortItems(result, value.value_or(""));
    return result;
}

std::vector<std::string>& CompletionList::sortItems(std::vector<std::string>& list, const std::string& value) {
    // No filter keeps the given order.
    if (value.empty()) return list;
    // Sorted by position, so no string is swapped: a string swap instantiated here would be
    // the one a test program links in, dragging the debugger into programs that never use it.
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The stable sort keeps the given order among items with equal rank and length. With the
    // filter "ab", the list "__abc", "xab", "abcd", "ab" becomes "ab", "abcd", "__abc", "xab".
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        const int32_t ra = startsWithExt(list[i], value);
        const int32_t rb = startsWithExt(list[j], value);
        if (ra != rb) return ra > rb;
        return list[i].size() < list[j].size();
    });
    std::vector<std::string> sorted;
    sorted.reserve(list.size());
    for (const std::size_t i : order) sorted.push_back(list[i]);
    // Written back in place and returned, so the caller's vector holds the new order.
    list.assign(sorted.begin(), sorted.end());
    return list;
}

int32_t CompletionList::startsWithExt(const std::string& s, const std::string& start) {
    if (s.starts_with(start)) return 2;
    // Built once and shared by every call; it strips underscores only at the start.
    static const NxRegex leadingUnderscores("^[_]+");
    // With start "ab", "__ab" ranks 1 and "a_b" ranks 0.
    if (leadingUnderscores.replace(s, "").starts_with(start)) return 1;
    return 0;
}

void CompletionList::setItems(std::optional<std::vector<std::string>> list) {
    if (!list) return;
    // An empty result hides the list and reports closed, but is still stored below.
    if (list->empty()) close();
    items = std::move(list);
    selectedIndex = 0;
    lowerVisibleIndex = 0;
    // The window is rowCount rows from the top even with fewer items; rows past the end show an
    // empty label.
    upperVisibleIndex = rowCount() - 1;
    updateLabels();
    updateSelectedItem();
    scrollBar->updateHandle(lowerVisibleIndex, itemCount(), rowCount());
}

// With 5 items, -1 gives 0 and 7 gives 4.
int32_t CompletionList::bound(int32_t index) const { return std::min(std::max(index, 0), itemCount() - 1); }

void CompletionList::updateIndices(int32_t modifier) {
    selectedIndex = bound(selectedIndex + modifier);
    // A selection still inside the window leaves the window where it is.
    if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
    // Otherwise the window slides one step with the selection, each end clamped.
    lowerVisibleIndex = bound(lowerVisibleIndex + modifier);
    upperVisibleIndex = bound(upperVisibleIndex + modifier);
    if (itemCount() == 0) return;
    // Pins a window that reaches either end to its full rowCount length. With 10 items and 4 rows,
    // Down from selection 8 in window 5 to 8 gives 6 to 9, the upper end is last, and lower
    // becomes 10 - 4 = 6.
    if (lowerVisibleIndex == 0) {
        upperVisibleIndex = rowCount() - 1;
    } else if (upperVisibleIndex == itemCount() - 1) {
        lowerVisibleIndex = itemCount() - rowCount();
    }
}

void CompletionList::updateEntries() {
    updateLabels();
    updateSelectedItem();
    scrollBar->updateHandle(lowerVisibleIndex, itemCount(), rowCount());
}

void CompletionList::updateLabels() {
    for (int32_t i = 0; i < rowCount(); ++i)
        entries[static_cast<std::size_t>(i)]->setItem(itemAt(lowerVisibleIndex + i).value_or(""));
}

void CompletionList::updateSelectedItem() {
    for (const auto& entry : entries) entry->set_selected(false);
    const int32_t row = selectedIndex - lowerVisibleIndex;
    // A selection outside the window highlights no row.
    if (row >= 0 && row < rowCount()) entries[static_cast<std::size_t>(row)]->set_selected(true);
    // Reported on every redraw, even when the selection has not moved.
    if (selectionChanged) selectionChanged(itemAt(selectedIndex));
}

void CompletionList::createPopupEntries(int32_t amount) {
    for (int32_t i = 0; i < amount; ++i) {
        auto entry = std::make_shared<CompletionListEntry>();
        entries.push_back(entry);
        addChild(entry);
        // Rows are stacked 20 pixels apart from the top.
        entry->y = kRowHeight * i;
    }
}

void CompletionList::createScrollBar() {
    // The bar sits right of the rows and is as tall as all of them.
    scrollBar = std::make_shared<CompletionListScrollBar>(kRowWidth, 0, kBarWidth, actualHeight);
    addChild(scrollBar);
}

CompletionList::Item CompletionList::itemAt(int32_t index) const {
    // With no items the indices go to -1: nothing is read before the list's start.
    if (!items || index < 0 || index >= itemCount()) return std::nullopt;
    return (*items)[static_cast<std::size_t>(index)];
}

}  // namespace nova
