#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/NxPoint.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/NxUIGroup.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"

namespace nova {

class CheckStyle;
class NxUIList;

/// One of many: a check box per id, round images, stacked `_y_space` apart in a paged list; a
/// click checks only the clicked one, calls back with its id and reports "click_radio_group".
/// Radios are reused when the ids change: surplus ones are hidden, never removed.
class NxUIRadioGroup : public NxUIGroup, public IHasParams, public INxUIClickable {
public:
    using Callback = std::function<void(const std::optional<std::string>& id)>;
    static constexpr const char* kRadio = "nova/nova-ui/img/radio.png";
    static constexpr const char* kRadioDot = "nova/nova-ui/img/radio_dot.png";

    [[nodiscard]] static std::shared_ptr<NxUIRadioGroup> create(
        double X, double Y, std::optional<std::vector<std::string>> Ids = std::nullopt,
        std::optional<std::vector<std::string>> Labels = std::nullopt, Callback callback = nullptr,
        double YSpace = 25, int32_t Width = 100, int32_t Height = 20, int32_t LabelWidth = 100,
        const std::string& MoreString = "<X> more...", std::shared_ptr<NxPoint> PrevButtonOffset = nullptr,
        std::shared_ptr<NxPoint> NextButtonOffset = nullptr, std::shared_ptr<NxSprite> PrevButton = nullptr,
        std::shared_ptr<NxSprite> NextButton = nullptr);

    /// Hides every radio, then shows (or makes) one per id.
    void updateRadios(const std::vector<std::string>& ids, std::optional<std::vector<std::string>> labels);
    /// Images of every radio; none means the default, a sprite its graphic's key.
    void loadGraphics(const std::optional<NxUICheckBox::Image>& box = std::nullopt,
                      const std::optional<NxUICheckBox::Image>& dot = std::nullopt);
    [[nodiscard]] std::vector<std::shared_ptr<NxUICheckBox>>& getRadios() { return _list_radios; }
    /// None when `_selected` lies outside the ids.
    [[nodiscard]] std::optional<std::string> get_selectedId() const;
    std::shared_ptr<CheckStyle> set_activeStyle(std::shared_ptr<CheckStyle> style);
    /// From radio 0's label; none without radios.
    [[nodiscard]] std::shared_ptr<CheckStyle> makeActiveStyle() const;
    /// Each radio's active flag and the style for it.
    void updateActives();
    std::optional<UIList> set_params(std::optional<UIList> p) override;
    bool set_skipButtonUpdate(bool b) override;
    /// Checks `radio` only; with `doCallback` calls back and reports. False while not clickable.
    bool _onClick(const std::shared_ptr<NxUICheckBox>& radio, bool doCallback);
    void _onCheckBoxEvent(const std::shared_ptr<NxUICheckBox>& radio);

    /// Size the list, in fixed-size mode only.
    double set_width(double w) override;
    double set_height(double h) override;
    /// Safe to repeat.
    void destroy() override;

    /// Written through `set_activeStyle`.
    std::shared_ptr<CheckStyle> activeStyle;
    std::shared_ptr<CheckStyle> inactiveStyle;
    Callback callback;
    bool fixedSize = false;
    std::vector<bool> _list_active;
    std::shared_ptr<NxUIList> _list;
    std::string _box_asset;
    std::string _dot_asset;
    std::vector<std::string> _labels;
    std::vector<std::string> _ids;
    int32_t _label_width = 100;
    int32_t _width = 100;
    int32_t _height = 20;
    double _y_space = 25;
    int32_t _selected = 0;
    bool _clickable = true;
    std::vector<std::shared_ptr<NxUICheckBox>> _list_radios;

protected:
    NxUIRadioGroup() = default;

private:
    void _refreshRadios();
};

}  // namespace nova
