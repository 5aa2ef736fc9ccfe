#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "uikit/core/INxUIWidget.hpp"

namespace nova {

class NxUI;

/// The keyboard and gamepad cursor of a UI state: lists of widgets it steps through.
///
/// Least form until the cursor widget exists: it keeps its lists and its location and moves
/// with no input.
class NxUICursor : public NxSprite {
public:
    using Callback = std::function<void(const std::string& code, const std::shared_ptr<INxUIWidget>& widget)>;
    using WidgetList = std::vector<std::shared_ptr<INxUIWidget>>;

    [[nodiscard]] static std::shared_ptr<NxUICursor> create(Callback callback);
    ~NxUICursor() override = default;

    /// The layout's cursor lists in order, else one list of its pointable widgets and groups;
    /// the first list added here is selected.
    void addWidgetsFromUI(const NxUI& layout);
    /// Forgets every list and the location.
    void clearWidgets();
    /// The first visible widget of the selected list from `start` on (clamped), wrapping once;
    /// none when no widget is visible.
    void findVisibleLocation(int32_t start, bool forward = true, bool wrap = true);
    [[nodiscard]] std::shared_ptr<INxUIWidget> location() const;
    void destroy() override;

    Callback callback;
    std::vector<WidgetList> lists;
    int32_t listIndex = -1;
    int32_t locationIndex = -1;

protected:
    NxUICursor() = default;
};

}  // namespace nova
