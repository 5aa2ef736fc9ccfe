#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/NxSprite.hpp"
#include "uikit/core/ICursorPointable.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/ILabeled.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/NxUIGroup.hpp"

namespace nova {

class NxUIButton;

/// The toolkit's check box: a box, a mark over it and a blank-skinned text button spanning box,
/// gap and label, so a click anywhere on them toggles the mark, calls back and reports
/// "click_check_box" (the button then reports its own "click_button").
class NxUICheckBox : public NxUIGroup, public ILabeled, public IHasParams, public INxUIClickable,
                     public ICursorPointable {
public:
    /// An image path key, or a ready sprite used as it is.
    using Image = std::variant<std::string, std::shared_ptr<NxSprite>>;
    static constexpr const char* kDefaultBox = "nova/nova-ui/img/check_box.png";
    static constexpr const char* kDefaultMark = "nova/nova-ui/img/check_mark.png";

    [[nodiscard]] static std::shared_ptr<NxUICheckBox> create(double X = 0, double Y = 0,
                                                              std::optional<Image> Box = std::nullopt,
                                                              std::optional<Image> Check = std::nullopt,
                                                              const std::string& Label = "", double LabelW = 100,
                                                              std::optional<UIList> Params = std::nullopt,
                                                              std::function<void()> Callback = nullptr);

    /// Shows or hides the mark; no callback, no event.
    bool set_checked(bool b);
    /// The label's text; the layout and the hit area follow at the next update.
    std::string set_text(const std::string& t);
    double set_textX(double v);
    double set_textY(double v);
    /// The label drawn past the box and the gap (and `textX`), through its draw offset.
    void anchorLabelX();
    /// The button centred on the box vertically, plus `textY`.
    void anchorLabelY();
    [[nodiscard]] std::shared_ptr<NxUIText> getLabel() override;
    /// Keeps the list (a new one when none) and appends the record "checked" = false.
    std::optional<UIList> set_params(std::optional<UIList> p) override;
    bool set_skipButtonUpdate(bool b) override;
    /// The button's click: ignored while the check box is invisible.
    void _clickCheck();

    /// Safe to repeat: the members go with the group, and again one by one.
    void destroy() override;
    void update(double elapsed) override;
    /// The check box's own flag only; the members keep theirs.
    bool set_visible(bool v) override;
    /// The label's colour, then every member's.
    NxColor set_color(NxColor c) override;

    std::shared_ptr<NxSprite> box;
    std::shared_ptr<NxSprite> mark;
    std::shared_ptr<NxUIButton> button;
    double max_width = -1;
    /// Written through `set_checked`.
    bool checked = false;
    bool checkbox_dirty = false;
    /// Written through `set_textX` / `set_textY`.
    double textX = 0;
    double textY = 0;
    double box_space = 2;
    std::function<void()> callback;

protected:
    NxUICheckBox() = default;
    void initCheckBox(double X, double Y, const std::optional<Image>& Box, const std::optional<Image>& Check,
                      const std::string& Label, double LabelW, std::optional<UIList> Params,
                      std::function<void()> Callback);
};

}  // namespace nova
