#pragma once

namespace aster {

/// Milliseconds since the back-end started, as the platform timer reports them.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual int getTimer() const = 0;
};

}  // namespace aster
