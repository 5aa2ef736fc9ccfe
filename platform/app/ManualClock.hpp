#pragma once

#include "platform/app/Clock.hpp"

namespace aster {

/// A clock that moves only when told to; time never runs backwards.
class ManualClock : public Clock {
public:
    [[nodiscard]] int getTimer() const override { return now; }
    void set(int milliseconds);
    void advance(int milliseconds);

private:
    int now = 0;
};

}  // namespace aster
