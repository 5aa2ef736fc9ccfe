#include "platform/app/SteadyClock.hpp"

#include <cstdint>

namespace aster {

int SteadyClock::getTimer() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // After 24.8 days the 32-bit timer wraps, as callers that subtract two readings expect.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(elapsed.count())));
}

}  // namespace aster
