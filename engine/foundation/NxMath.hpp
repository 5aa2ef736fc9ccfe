#pragma once

#include <cstdint>
#include <memory>

namespace nova {

class NxRect;

class NxMath {
public:
    /// `value` rounded to `precision` decimal places, halves towards positive infinity; a
    /// precision of 0 or less rounds to a whole number. A value too large for the scaled
    /// arithmetic has no digits to drop and comes back unchanged.
    [[nodiscard]] static double roundDecimal(double value, int32_t precision);

    /// Whether the point lies in `rect`, all four edges included. The rectangle is only read.
    [[nodiscard]] static bool pointInNxRect(double pointX, double pointY,
                                            const std::shared_ptr<NxRect>& rect);

    /// The whole part of `value` as a 32-bit integer, without undefined behaviour: out-of-range
    /// values give the nearest end, and non-finite ones give 0.
    [[nodiscard]] static int32_t wholePart(double value);

    /// floor(`value`) passed through a 32-bit integer where it fits (so -0 becomes 0); values
    /// outside that range come back floored but otherwise unchanged.
    [[nodiscard]] static double floorWhole(double value);
};

}  // namespace nova
