#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "uikit/core/IEventGetter.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/IResizable.hpp"
#include "uikit/core/NxUIGroup.hpp"
#include "uikit/core/StrNameLabel.hpp"

namespace nova {

class NxUITypedButton;

/// A back panel with a row of toggle tabs along its top edge and pages named like the tabs:
/// selecting a tab shows and activates its page only. A click on a tab reports
/// "tab_menu_click" with the tab's name.
class NxUITabMenu : public NxUIGroup, public IResizable, public INxUIClickable, public IEventGetter {
public:
    /// Tabs handed in are used as they are (their up callback replaced); without them one text
    /// button is built per name and label entry; with neither the menu has no tabs.
    [[nodiscard]] static std::shared_ptr<NxUITabMenu> create(
        std::shared_ptr<NxSprite> back = nullptr,
        std::optional<std::vector<std::shared_ptr<NxUITypedButton>>> tabs = std::nullopt,
        std::optional<std::vector<StrNameLabel>> tab_names_and_labels = std::nullopt,
        std::shared_ptr<NxPoint> tab_offset = nullptr, bool stretch_tabs = false,
        std::optional<double> tab_spacing = std::nullopt,
        std::optional<std::vector<std::string>> tab_stacking = std::nullopt);

    /// Adds a page (not the menu itself, not twice) and applies the selection again; the first
    /// page selects the first tab in name order.
    void addGroup(const std::shared_ptr<NxUIGroup>& group);
    /// By name first, else by index within the tabs.
    [[nodiscard]] std::shared_ptr<NxUITypedButton> getTab(const std::optional<std::string>& name = std::nullopt,
                                                          std::optional<int32_t> index = std::nullopt) const;
    [[nodiscard]] std::shared_ptr<NxUITypedButton> getFirstTab() const;
    /// Clears the selection, then toggles every tab of that name and shows only its page.
    void showTabId(const std::string& name);
    /// An index outside the tabs selects nothing.
    void showTabInt(int32_t index);
    int32_t set_selected_tab(int32_t index);
    bool set_skipButtonUpdate(bool b) override;

    void resize(double width, double height) override;
    [[nodiscard]] double get_width() const override;
    [[nodiscard]] double get_height() const override;

    /// Lays the tabs out in name order along the top of the back (width -1: the back's).
    void distributeTabs(double width = -1);
    /// Back to front: untoggled tabs, the back, toggled tabs, pages.
    void stackTabs();
    /// A strict order by name; a stable sort keeps tabs of equal names in their order.
    [[nodiscard]] static bool sortTabs(const std::shared_ptr<NxUITypedButton>& a,
                                       const std::shared_ptr<NxUITypedButton>& b);
    void _onTabEvent(const std::string& name);
    void _showOnlyGroup(const std::string& name);

    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                  const std::optional<UIList>& params = std::nullopt) override;
    UIValue getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                       const std::optional<UIList>& params = std::nullopt) override;

    /// Safe to repeat.
    void destroy() override;

    std::shared_ptr<NxSprite> _back;
    std::vector<std::shared_ptr<NxUITypedButton>> _tabs;
    std::vector<std::shared_ptr<NxUIGroup>> _tab_groups;
    bool _stretch_tabs = false;
    std::optional<double> _tab_spacing;
    std::optional<std::vector<std::string>> _tab_stacking;
    std::shared_ptr<NxPoint> _tab_offset;
    std::string _selected_tab_id;
    int32_t _selected_tab = -1;

protected:
    NxUITabMenu() = default;
    void initTabMenu(std::shared_ptr<NxSprite> back, std::optional<std::vector<std::shared_ptr<NxUITypedButton>>> tabs,
                     std::optional<std::vector<StrNameLabel>> tab_names_and_labels, std::shared_ptr<NxPoint> tab_offset,
                     bool stretch_tabs, std::optional<double> tab_spacing,
                     std::optional<std::vector<std::string>> tab_stacking);
};

}  // namespace nova
