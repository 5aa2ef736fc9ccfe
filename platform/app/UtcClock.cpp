/*
 * Reads the system clock and returns its time since the epoch as fractional seconds.
 */
#include "platform/app/UtcClock.hpp"

#include <chrono>

namespace aster {

double UtcClock::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

}  // namespace aster
