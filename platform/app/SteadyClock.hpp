#pragma once

#include <chrono>

#include "platform/app/Clock.hpp"

namespace aster {

/// Monotonic wall time from construction.
class SteadyClock : public Clock {
public:
    SteadyClock() : start(std::chrono::steady_clock::now()) {}
    [[nodiscard]] int getTimer() const override;

private:
    std::chrono::steady_clock::time_point start;
};

}  // namespace aster
