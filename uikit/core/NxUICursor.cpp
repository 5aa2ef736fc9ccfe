/*
 * Keeps a cursor's lists of widgets and its place in them. `addWidgetsFromUI` appends lists taken
 * from a layout and selects the first list it added. `findVisibleLocation` picks a visible widget
 * in the selected list, and `location` returns that widget. Both indices are -1 until they are
 * set, and `clearWidgets` and `destroy` put them back to -1.
 */
#include "uikit/core/NxUICursor.hpp"

#include <algorithm>

#include "uikit/core/ICursorPointable.hpp"
#include "uikit/core/NxUI.hpp"

namespace nova {

std::shared_ptr<NxUICursor> NxUICursor::create(Callback callback) {
    std::shared_ptr<NxUICursor> made(new NxUICursor());
    made->initSprite(0, 0, std::nullopt);
    made->callback = std::move(callback);
    return made;
}

void NxUICursor::addWidgetsFromUI(const NxUI& layout) {
    // `first` is the index the next appended list will get, so the selection moves only if this
    // call adds at least one list. With two lists already held and one added, `listIndex` becomes
    // 2.
    const auto first = static_cast<int32_t>(lists.size());
    if (layout.cursorLists) {
        for (const auto& list : *layout.cursorLists) lists.push_back(list);
    } else if (layout.group && layout.group->members) {
        WidgetList widgets;
        for (const auto& member : *layout.group->members) {
            auto widget = std::dynamic_pointer_cast<INxUIWidget>(member);
            if (widget && (std::dynamic_pointer_cast<ICursorPointable>(member) ||
                           std::dynamic_pointer_cast<NxUIGroup>(member)))
                widgets.push_back(std::move(widget));
        }
        lists.push_back(std::move(widgets));
    }
    if (static_cast<int32_t>(lists.size()) > first) listIndex = first;
}

void NxUICursor::clearWidgets() {
    lists.clear();
    listIndex = -1;
    locationIndex = -1;
}

void NxUICursor::findVisibleLocation(int32_t start, bool forward, bool wrap) {
    // The location is cleared first, so a bad list index, an empty list or a list with no visible
    // widget all leave it at -1.
    locationIndex = -1;
    if (listIndex < 0 || listIndex >= static_cast<int32_t>(lists.size())) return;
    const auto& list = lists[static_cast<std::size_t>(listIndex)];
    const auto count = static_cast<int32_t>(list.size());
    if (count == 0) return;
    // A start past the end is pulled back, for example 10 in a list of 4 gives 3.
    int32_t index = std::clamp(start, 0, count - 1);
    // At most `count` steps are taken, so each widget is tested once even when the search wraps.
    // Without wrap the search stops at the end of the list.
    for (int32_t step = 0; step < count; ++step) {
        const auto basic = std::dynamic_pointer_cast<NxBasic>(list[static_cast<std::size_t>(index)]);
        if (basic && basic->visible) {
            locationIndex = index;
            return;
        }
        index += forward ? 1 : -1;
        if (index >= count || index < 0) {
            if (!wrap) return;
            index = forward ? 0 : count - 1;
        }
    }
}

std::shared_ptr<INxUIWidget> NxUICursor::location() const {
    if (listIndex < 0 || locationIndex < 0) return nullptr;
    return lists[static_cast<std::size_t>(listIndex)][static_cast<std::size_t>(locationIndex)];
}

void NxUICursor::destroy() {
    clearWidgets();
    // The callback is dropped so that the cursor holds no captured state after it is destroyed.
    callback = nullptr;
    NxSprite::destroy();
}

}  // namespace nova
