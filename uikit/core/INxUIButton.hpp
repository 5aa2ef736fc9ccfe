#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/INxUIClickable.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/IResizable.hpp"

namespace nova {

/// A toolkit button: toggling, mouse-over queries, per-state label looks, resizing and skins.
/// `destroy` is declared here rather than through a second destroyable base: every button is
/// an engine object, which is destroyable already.
class INxUIButton : public INxUIWidget, public INxUIClickable, public IHasParams, public IResizable {
public:
    using INxUIWidget::get_height;
    using INxUIWidget::get_width;

    virtual void destroy() = 0;
    virtual bool set_toggled(bool value) = 0;
    virtual std::shared_ptr<NxSprite> set_toggle_label(const std::shared_ptr<NxSprite>& value) = 0;
    [[nodiscard]] virtual bool get_justMousedOver() const = 0;
    [[nodiscard]] virtual bool get_mouseIsOver() const = 0;
    [[nodiscard]] virtual bool get_mouseIsOut() const = 0;
    [[nodiscard]] virtual bool get_justMousedOut() const = 0;
    virtual void autoCenterLabel() = 0;
    /// The skin: per-state images (or one strip), size, slice grids, tiling, resize ratio,
    /// toggle flag, source frame size and frame indices.
    virtual void loadGraphicSlice9(std::optional<std::vector<std::string>> images = std::nullopt,
                                   int32_t width = 80, int32_t height = 20,
                                   std::optional<std::vector<std::vector<int32_t>>> slices = std::nullopt,
                                   int32_t tile = 0x00, double resizeRatio = -1, bool isToggle = false,
                                   int32_t srcW = 0, int32_t srcH = 0,
                                   std::optional<std::vector<int32_t>> frameIndices = std::nullopt) = 0;
    /// Runs the handler of "click_button", "down_button", "out_button" or "over_button"; any
    /// other name does nothing.
    virtual void forceStateHandler(const std::string& event) = 0;

    std::optional<NxColor> up_color;
    std::optional<NxColor> over_color;
    std::optional<NxColor> down_color;
    std::optional<NxColor> up_toggle_color;
    std::optional<NxColor> over_toggle_color;
    std::optional<NxColor> down_toggle_color;
    bool up_visible = true;
    bool over_visible = true;
    bool down_visible = true;
    bool up_toggle_visible = true;
    bool over_toggle_visible = true;
    bool down_toggle_visible = true;
    double resize_ratio = -1;
    std::shared_ptr<NxPoint> resize_point;
    /// Written through `set_toggled`.
    bool toggled = false;
    /// Written through `set_toggle_label`.
    std::shared_ptr<NxSprite> toggle_label;
    bool autoResizeLabel = false;
};

}  // namespace nova
