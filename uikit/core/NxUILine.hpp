#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxColor.hpp"
#include "uikit/core/LineAxis.hpp"
#include "uikit/core/NxUISprite.hpp"

namespace nova {

/// A solid horizontal or vertical bar in one colour: a 2 x 2 white image tinted and scaled to
/// its length and thickness.
class NxUILine : public NxUISprite {
public:
    [[nodiscard]] static std::shared_ptr<NxUILine> create(int32_t X, int32_t Y, LineAxis Axis, double Length,
                                                          double Thickness, NxColor Color);
    ~NxUILine() override = default;

    /// The scale from axis, length and thickness, then the hit box.
    void refresh();
    LineAxis set_axis(LineAxis value);
    double set_length(double value);
    double set_thickness(double value);
    /// Width and height as length and thickness along the axis.
    void resize(double w, double h) override;

    /// Written through `set_axis`, `set_length`, `set_thickness`.
    LineAxis axis = LineAxis::HORIZONTAL;
    double length = 10;
    double thickness = 1;

protected:
    NxUILine() = default;
};

}  // namespace nova
