#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/NxInputText.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/IResizable.hpp"

namespace nova {

/// The toolkit's text-entry field: its edits also reach the top-most UI state as
/// "delete_input_text", "input_input_text", "enter_input_text" and "change_input_text".
class NxUIInputText : public NxInputText, public INxUIWidget, public IHasParams, public IResizable {
public:
    [[nodiscard]] static std::shared_ptr<NxUIInputText> create(double X = 0, double Y = 0, int32_t Width = 150,
                                                               std::optional<std::string> Text = std::nullopt,
                                                               int32_t TextSize = 8, NxColor TextColor = 0xFF000000,
                                                               NxColor BackgroundColor = 0xFFFFFFFF,
                                                               bool EmbeddedFont = true);

    /// Keeps the list (a new one when none) and appends the record "value" = the text now.
    std::optional<UIList> set_params(std::optional<UIList> value) override;
    /// Width and height, then the frame (border and background) at that size.
    void resize(double w, double h) override;
    void onChange(const std::string& action) override;

    bool set_active(bool value) override { return NxInputText::set_active(value); }
    bool set_visible(bool value) override { return NxInputText::set_visible(value); }
    double set_x(double value) override { return NxInputText::set_x(value); }
    double set_y(double value) override { return NxInputText::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return NxInputText::get_width(); }
    double set_width(double value) override { return NxInputText::set_width(value); }
    [[nodiscard]] double get_height() const override { return NxInputText::get_height(); }
    double set_height(double value) override { return NxInputText::set_height(value); }

    bool broadcastToNxUI = true;

protected:
    NxUIInputText() = default;
};

}  // namespace nova
