/*
 * Declares a region that is an engine sprite, a toolkit widget and a resizable object at once.
 * Each widget accessor forwards straight to the sprite's own members, so a layout that reads the
 * region through the widget interface sees the same position, size, scroll factor and flags that
 * the sprite draws with.
 */
#pragma once

#include <memory>

#include "engine/core/NxSprite.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/IResizable.hpp"

namespace nova {

/// An invisible rectangle that layouts place and measure other widgets against; every
/// outermost layout keeps one as "screen".
class NxUIRegion : public NxSprite, public INxUIWidget, public IResizable {
public:
    /// A region of at least 1 x 1.
    [[nodiscard]] static std::shared_ptr<NxUIRegion> create(double X = 0, double Y = 0, double W = 16,
                                                            double H = 16);
    ~NxUIRegion() override = default;

    /// Any size, 0 included.
    void resize(double W, double H) override;

    // Each override below maps the widget interface's member onto the sprite's, so both bases
    // share one set of values.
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
    // Protected: outside code gets regions through create, which gives them their graphic and
    // their minimum size.
    NxUIRegion() = default;
};

}  // namespace nova
