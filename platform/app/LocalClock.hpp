#pragma once

#include <cstdint>

namespace aster {

/// A calendar date in the local time zone. Months count from 0 (January), days of the month
/// from 1.
struct LocalDate {
    int32_t year = 1970;
    int32_t month = 0;
    int32_t date = 1;

    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

/// The wall clock's date where the user is.
class LocalClock {
public:
    /// Today in the local time zone.
    [[nodiscard]] static LocalDate today();
    /// The local date at `utcSeconds` since the start of 1970; the zone is read anew each call.
    [[nodiscard]] static LocalDate at(double utcSeconds);
};

}  // namespace aster
