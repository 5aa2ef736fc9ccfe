#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace aster {
class Event;
}

namespace nova {

class CompletionListEntry;
class CompletionListScrollBar;

/// The debugger's pop-up of suggestions: a column of rows showing a window onto the candidates
/// that contain the typed filter (ignoring case), exact prefixes first, then prefixes after
/// leading underscores, then the rest, each from the shortest. Up and Down move the highlight,
/// Enter reports `completed` and closes, Escape closes. Keys are ignored while hidden.
///
/// The owner sets the callbacks and `originalItems`, places the list and makes it visible.
class CompletionList : public aster::Sprite {
public:
    using Item = std::optional<std::string>;

    /// A hidden list of `capacity` rows, listening to the stage's keys for its whole life.
    explicit CompletionList(int32_t capacity);
    ~CompletionList() override;

    /// Shows the candidates from their start; an empty list closes the list first.
    void setItems(std::optional<std::vector<std::string>> items);
    /// Filters `originalItems` and shows the result when the filter changes.
    Item set_filter(Item filter);
    [[nodiscard]] std::vector<std::string> filterItems(Item filter) const;
    static std::vector<std::string>& sortItems(std::vector<std::string>& items, const std::string& filter);
    /// 2 when `s` starts with `start`, 1 when it does after its leading underscores, else 0.
    [[nodiscard]] static int32_t startsWithExt(const std::string& s, const std::string& start);

    void onKeyDown(aster::Event& event);
    /// Hides the list, clears the filter and reports `closed`.
    void close();

    void updateIndices(int32_t modifier);
    void updateEntries();
    void updateLabels();
    void updateSelectedItem();
    /// The index clamped to the items, the upper limit last: -1 with no items.
    [[nodiscard]] int32_t bound(int32_t index) const;
    void createPopupEntries(int32_t amount);
    void createScrollBar();

    std::function<void(Item)> completed;
    std::function<void(Item)> selectionChanged;
    std::function<void()> closed;
    /// Written through `set_filter`.
    Item filter;
    /// None until the first `setItems`.
    std::optional<std::vector<std::string>> items;
    std::vector<std::shared_ptr<CompletionListEntry>> entries;
    std::vector<std::string> originalItems;
    int32_t selectedIndex = 0;
    int32_t lowerVisibleIndex = 0;
    int32_t upperVisibleIndex = 0;
    std::shared_ptr<CompletionListScrollBar> scrollBar;
    /// The rows' height: 20 each.
    int32_t actualHeight = 0;

private:
    /// The item at `index`, or none outside the list (before its start included).
    [[nodiscard]] Item itemAt(int32_t index) const;
    [[nodiscard]] int32_t itemCount() const { return items ? static_cast<int32_t>(items->size()) : 0; }
    [[nodiscard]] int32_t rowCount() const { return static_cast<int32_t>(entries.size()); }

    std::weak_ptr<aster::DisplayObject> listenedStage;
    aster::ListenerId keyListener = 0;
};

}  // namespace nova
