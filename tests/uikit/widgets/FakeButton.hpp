/*
 * Stands in for a toolkit button: a sprite implementing INxUIButton whose over and out queries
 * come from the public hover field the test sets, not from pointer input. Setters store into
 * inherited fields and return the value, and graphic and label calls do nothing. Resize and
 * destroy leave a counter and a flag for the test to read, and the geometry accessors forward to
 * NxSprite.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "uikit/core/INxUIButton.hpp"
#include "uikit/widgets/NxUITooltipManager.hpp"

namespace nova::test {

/// A toolkit button whose pointer state the test sets: over (1), just over (2), out (0) or
/// just out (-1), as a button's hover input reports it.
class FakeButton : public NxSprite, public INxUIButton {
public:
    // The constructor is protected, so tests build through this factory; the default size is 20 by
    // 10.
    [[nodiscard]] static std::shared_ptr<FakeButton> create(double X = 0, double Y = 0, double W = 20,
                                                            double H = 10) {
        std::shared_ptr<FakeButton> made(new FakeButton());
        made->initSprite(X, Y, std::nullopt);
        made->width = W;
        made->height = H;
        return made;
    }

    // A value of 2 answers both just-over and over, and -1 both just-out and out; any other value,
    // such as 3, answers false to all four queries.
    int32_t hover = 0;
    // Counts resize calls only; direct set_width or set_height calls leave it unchanged.
    int32_t resizes = 0;
    bool destroyed = false;

    // The flag is set before the base destroy and stays true afterwards.
    void destroy() override {
        destroyed = true;
        NxSprite::destroy();
    }
    bool set_toggled(bool value) override { return toggled = value; }
    std::shared_ptr<NxSprite> set_toggle_label(const std::shared_ptr<NxSprite>& value) override {
        return toggle_label = value;
    }
    [[nodiscard]] bool get_justMousedOver() const override { return hover == 2; }
    [[nodiscard]] bool get_mouseIsOver() const override { return hover == 1 || hover == 2; }
    [[nodiscard]] bool get_mouseIsOut() const override { return hover == 0 || hover == -1; }
    [[nodiscard]] bool get_justMousedOut() const override { return hover == -1; }
    // These are no-ops, so the calls load and change nothing.
    void autoCenterLabel() override {}
    void loadGraphicSlice9(std::optional<std::vector<std::string>>, int32_t, int32_t,
                           std::optional<std::vector<std::vector<int32_t>>>, int32_t, double, bool, int32_t, int32_t,
                           std::optional<std::vector<int32_t>>) override {}
    void forceStateHandler(const std::string&) override {}
    bool set_skipButtonUpdate(bool value) override { return skipButtonUpdate = value; }
    std::optional<UIList> set_params(std::optional<UIList> value) override { return params = value; }
    void resize(double W, double H) override {
        ++resizes;
        set_width(W);
        set_height(H);
    }

    bool set_active(bool value) override { return NxSprite::set_active(value); }
    bool set_visible(bool value) override { return NxSprite::set_visible(value); }
    double set_x(double value) override { return NxSprite::set_x(value); }
    double set_y(double value) override { return NxSprite::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }
    [[nodiscard]] double get_width() const override { return NxSprite::get_width(); }
    double set_width(double value) override { return NxSprite::set_width(value); }
    [[nodiscard]] double get_height() const override { return NxSprite::get_height(); }
    double set_height(double value) override { return NxSprite::set_height(value); }

protected:
    FakeButton() = default;
};

}  // namespace nova::test
