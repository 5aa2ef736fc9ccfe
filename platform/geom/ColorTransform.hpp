#pragma once

#include <cstdint>

namespace aster {

/// Per-channel colour change: channel' = channel * multiplier + offset (offsets in 0..255 units).
class ColorTransform {
public:
    ColorTransform() = default;
    ColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                   double alphaMultiplier, double redOffset = 0, double greenOffset = 0,
                   double blueOffset = 0, double alphaOffset = 0)
        : redMultiplier(redMultiplier), greenMultiplier(greenMultiplier),
          blueMultiplier(blueMultiplier), alphaMultiplier(alphaMultiplier), redOffset(redOffset),
          greenOffset(greenOffset), blueOffset(blueOffset), alphaOffset(alphaOffset) {}

    /// `second` first, then this transform: the combination a child inherits from its parent
    /// is parent.concat(child).
    void concat(const ColorTransform& second);
    /// The RGB offsets as 0xRRGGBB.
    [[nodiscard]] uint32_t get_color() const;
    /// Makes the colour solid: RGB offsets from `value`, RGB multipliers 0; alpha unchanged.
    uint32_t set_color(uint32_t value);
    [[nodiscard]] bool isIdentity() const { return *this == ColorTransform(); }
    [[nodiscard]] bool operator==(const ColorTransform&) const = default;

    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;
};

}  // namespace aster
