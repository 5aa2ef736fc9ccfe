/*
 * Guards a millisecond counter that only moves forward and stays within int.
 */
#include "platform/app/ManualClock.hpp"

#include <limits>
#include <string>

#include "platform/Error.hpp"

namespace aster {

void ManualClock::set(int milliseconds) {
    // Setting the current value again is allowed; only an earlier one throws.
    if (milliseconds < now) {
        throw Error("ManualClock.set: " + std::to_string(milliseconds) + " ms is before the current " +
                    std::to_string(now) + " ms");
    }
    now = milliseconds;
}

void ManualClock::advance(int milliseconds) {
    if (milliseconds < 0) throw Error("ManualClock.advance: negative step " + std::to_string(milliseconds));
    // Written as max minus now so the check itself cannot overflow; now starts at 0 and only
    // grows, so the subtraction stays in range.
    if (milliseconds > std::numeric_limits<int>::max() - now) {
        throw Error("ManualClock.advance: the timer would overflow");
    }
    now += milliseconds;
}

}  // namespace aster
