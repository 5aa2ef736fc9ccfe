#pragma once

namespace aster {

/// The wall clock in UTC.
class UtcClock {
public:
    /// Seconds since the start of 1970, UTC, with fractions.
    [[nodiscard]] static double now();
};

}  // namespace aster
