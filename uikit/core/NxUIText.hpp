#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/graphics/NxText.hpp"
#include "uikit/core/IHasParams.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/IResizable.hpp"

namespace nova {

/// The toolkit's text: an engine text with a name and parameters that a resize refits by
/// stepping the font size until the drawn text fills the height without gaining a line.
class NxUIText : public NxText, public INxUIWidget, public IHasParams, public IResizable {
public:
    [[nodiscard]] static std::shared_ptr<NxUIText> create(double X = 0, double Y = 0, double FieldWidth = 0,
                                                          std::optional<std::string> Text = std::nullopt,
                                                          int32_t Size = 8, bool EmbeddedFont = true);

    std::optional<UIList> set_params(std::optional<UIList> value) override;
    /// Width w, height at least `minimumHeight`; the font steps one point at a time toward the
    /// height (shrinking when the text was taller, else growing), at most 999 steps.
    void resize(double w, double h) override;

    bool set_active(bool value) override { return NxText::set_active(value); }
    bool set_visible(bool value) override { return NxText::set_visible(value); }
    double set_x(double value) override { return NxText::set_x(value); }
    double set_y(double value) override { return NxText::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return NxText::get_width(); }
    double set_width(double value) override { return NxText::set_width(value); }
    [[nodiscard]] double get_height() const override { return NxText::get_height(); }
    double set_height(double value) override { return NxText::set_height(value); }

    double minimumHeight = 1;

protected:
    NxUIText() = default;
};

}  // namespace nova
