/*
 * Converts UTC seconds to a calendar date in the local zone through the C library, reading the
 * zone settings again on each call.
 */
#include "platform/app/LocalClock.hpp"

#include <cmath>
#include <ctime>

#include "platform/Error.hpp"
#include "platform/app/UtcClock.hpp"

namespace aster {

LocalDate LocalClock::today() { return at(UtcClock::now()); }

LocalDate LocalClock::at(double utcSeconds) {
    if (!std::isfinite(utcSeconds)) throw Error("LocalClock.at: the time is not a finite number");
    // Flooring rather than truncating keeps a time before 1970 in the right second; for example,
    // -0.5 becomes -1, not 0.
    const auto seconds = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm local{};
#ifdef _WIN32
    _tzset();
    const bool converted = localtime_s(&local, &seconds) == 0;
#else
    // localtime_r need not read the zone again; a changed TZ must count.
    tzset();
    const bool converted = localtime_r(&seconds, &local) != nullptr;
#endif
    if (!converted) throw Error("LocalClock.at: no local date for that time");
    // tm_year counts from 1900 and tm_mon already counts from 0 as LocalDate does, so tm_year 70
    // gives 1970.
    return {local.tm_year + 1900, local.tm_mon, local.tm_mday};
}

}  // namespace aster
