#pragma once

#include <functional>
#include <memory>

#include "engine/motion/NxTween.hpp"

namespace nova {

/// Moves one number from a start to an end value and hands it to a function on every update,
/// also while it waits for its delay.
class NumTween : public NxTween {
public:
    using NxTween::NxTween;

    std::shared_ptr<NumTween> tween(double fromValue, double toValue, double duration,
                                    std::function<void(double)> tweenFunction = nullptr);

    void update(double elapsed) override;
    void destroy() override;

    double value = 0;
    std::function<void(double)> _tweenFunction;
    double _start = 0;
    double _range = 0;
};

}  // namespace nova
