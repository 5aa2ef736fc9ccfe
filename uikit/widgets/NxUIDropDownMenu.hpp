#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "uikit/core/IHasParams.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/NxUIGroup.hpp"
#include "uikit/core/StrNameLabel.hpp"
#include "uikit/core/UIValue.hpp"
#include "uikit/widgets/NxUIDropDownMenuDropDirection.hpp"

namespace nova {

class NxUIButton;
class NxUIDropDownHeader;
class NxUI9SliceSprite;

/// A one-line header showing the current choice; a click opens a panel of item buttons below or
/// above it. Picking an item selects it, closes the panel, calls back with its name and reports
/// "click_dropdown". While open the menu asks its state for exclusive input focus.
class NxUIDropDownMenu : public NxUIGroup, public INxUIClickable, public IHasParams {
public:
    /// Items come from `DataList` (each a text button calling back here), else from ready-made
    /// `ButtonList` buttons, which get no callback and select nothing. The last argument is
    /// accepted for the layout builder and not used.
    [[nodiscard]] static std::shared_ptr<NxUIDropDownMenu> create(
        double X = 0, double Y = 0, std::optional<std::vector<StrNameLabel>> DataList = std::nullopt,
        std::function<void(const std::string&)> Callback = nullptr,
        std::shared_ptr<NxUIDropDownHeader> Header = nullptr, std::shared_ptr<NxUI9SliceSprite> DropPanel = nullptr,
        std::optional<std::vector<std::shared_ptr<NxUIButton>>> ButtonList = std::nullopt,
        const UIValue& UIControlCallback = std::monostate{});

    /// The first item named `id`; an unknown id changes nothing.
    std::optional<std::string> set_selectedId(const std::optional<std::string>& id);
    /// The first item whose label text is `label`; an unknown label changes nothing.
    std::optional<std::string> set_selectedLabel(const std::optional<std::string>& label);
    void selectSomething(const std::string& name, const std::string& label);
    std::shared_ptr<NxUIButton> makeListButton(int32_t i, const std::string& label, const std::string& name);
    void onClickItem(int32_t i);
    void onDropdown();
    void showList(bool b);
    [[nodiscard]] double getPanelHeight() const;
    /// Strictly below the bottom: a panel ending exactly at the game's height fits.
    [[nodiscard]] bool exceedsHeight() const;
    [[nodiscard]] bool dropsUp() const;
    /// Places panel and items on the side `dropsUp` gives now; run again after moving.
    void updateButtonPositions();

    std::optional<UIList> set_params(std::optional<UIList> p) override;
    /// The header's button only; the items are hidden while the others are suppressed.
    bool set_skipButtonUpdate(bool b) override;

    /// Safe to repeat.
    void destroy() override;
    /// A left press outside an open menu closes it.
    void update(double elapsed) override;
    /// The open or closed state survives hiding and showing.
    bool set_visible(bool v) override;

    [[nodiscard]] std::optional<std::string> get_selectedId() const { return _selectedId; }
    [[nodiscard]] std::optional<std::string> get_selectedLabel() const { return _selectedLabel; }

    std::optional<std::string> _selectedId;
    std::optional<std::string> _selectedLabel;
    std::shared_ptr<NxUIDropDownHeader> header;
    std::vector<std::shared_ptr<NxUIButton>> list;
    std::shared_ptr<NxUI9SliceSprite> dropPanel;
    NxUIDropDownMenuDropDirection dropDirection = NxUIDropDownMenuDropDirection::Automatic;
    std::function<void(const std::string&)> callback;

protected:
    NxUIDropDownMenu() = default;
    void initMenu(double X, double Y, std::optional<std::vector<StrNameLabel>> DataList,
                  std::function<void(const std::string&)> Callback, std::shared_ptr<NxUIDropDownHeader> Header,
                  std::shared_ptr<NxUI9SliceSprite> DropPanel,
                  std::optional<std::vector<std::shared_ptr<NxUIButton>>> ButtonList);

private:
    [[nodiscard]] double headerHeight() const;
    [[nodiscard]] double headerWidth() const;
};

}  // namespace nova
