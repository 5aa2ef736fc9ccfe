#pragma once

#include <algorithm>
#include <cmath>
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
    [[nodiscard]] static int32_t wholePart(double value) {
        // Inline: sprites call it several times each per frame.
        if (!std::isfinite(value)) return 0;
        return static_cast<int32_t>(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
    }

    /// floor(`value`) passed through a 32-bit integer where it fits (so -0 becomes 0); values
    /// outside that range come back floored but otherwise unchanged.
    [[nodiscard]] static double floorWhole(double value) {
        const double f = std::floor(value);
        if (!(f >= -2147483648.0 && f <= 2147483647.0)) return f;
        return static_cast<double>(static_cast<int32_t>(f));
    }
};

}  // namespace nova
