#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/NxBar.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/IResizable.hpp"
#include "uikit/widgets/BarStyle.hpp"

namespace nova {

/// The engine's value bar as a toolkit widget: named, with parameters, and rebuilt from its
/// style at every new size.
class NxUIBar : public NxBar, public INxUIWidget, public IHasParams, public IResizable {
public:
    /// The engine bar's look until a style is set. Throws NxError when Max <= Min.
    [[nodiscard]] static std::shared_ptr<NxUIBar> create(
        double X = 0, double Y = 0, NxBarFillDirection Direction = NxBarFillDirection::LEFT_TO_RIGHT,
        int32_t Width = 100, int32_t Height = 10, const std::shared_ptr<PropertyObject>& ParentRef = nullptr,
        const std::string& Variable = "", double Min = 0, double Max = 100, bool ShowBorder = false);
    ~NxUIBar() override = default;

    /// Stores the style and rebuilds the bar at its current size.
    const BarStyle& set_style(const BarStyle& value);
    std::optional<UIList> set_params(std::optional<UIList> value) override;
    /// The new size, the images the style describes at that size (none without a style), then
    /// the range and the value again. Throws NxError when the bar's max is not above its min.
    void resize(double w, double h) override;

    bool set_active(bool value) override { return NxBar::set_active(value); }
    bool set_visible(bool value) override { return NxBar::set_visible(value); }
    double set_x(double value) override { return NxBar::set_x(value); }
    double set_y(double value) override { return NxBar::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return NxBar::get_width(); }
    double set_width(double value) override { return NxBar::set_width(value); }
    [[nodiscard]] double get_height() const override { return NxBar::get_height(); }
    double set_height(double value) override { return NxBar::set_height(value); }

    /// Written through `set_style`.
    std::optional<BarStyle> style;

protected:
    NxUIBar() = default;
};

}  // namespace nova
