#pragma once

#include <functional>

#include "engine/foundation/NxBasePoint.hpp"

namespace nova {

/// A point that reports its own changes. It never enters the pool.
class NxCallbackPoint : public NxBasePoint {
public:
    using Callback = std::function<void(NxCallbackPoint&)>;

    /// With only `setXCallback`, it also serves for y and for both.
    explicit NxCallbackPoint(Callback setXCallback, Callback setYCallback = nullptr,
                             Callback setXYCallback = nullptr);

    NxBasePoint& set(double x = 0, double y = 0) override;
    void put() override;
    /// Clears the callbacks, so captured owners are released.
    void destroy() override;
    double set_x(double value) override;
    double set_y(double value) override;

    Callback _setXCallback;
    Callback _setYCallback;
    Callback _setXYCallback;
};

}  // namespace nova
