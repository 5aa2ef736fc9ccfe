/*
 * Drives one number along the base tween's `scale` and reports it to an optional function. `tween`
 * records the start and the span, starts the base tween and returns this same object.
 */
#include "engine/motion/NumTween.hpp"

namespace nova {

std::shared_ptr<NumTween> NumTween::tween(double fromValue, double toValue, double tweenDuration,
                                          std::function<void(double)> tweenFunction) {
    value = fromValue;
    _start = fromValue;
    _tweenFunction = std::move(tweenFunction);
    // Stored as a difference: from 10 to 4 gives -6, so a scale of 0.5 yields 10 + (-6 * 0.5) = 7.
    _range = toValue - fromValue;
    duration = tweenDuration;
    start();
    // The object must already be held by a shared_ptr for shared_from_this to work.
    return std::static_pointer_cast<NumTween>(shared_from_this());
}

void NumTween::update(double elapsed) {
    NxTween::update(elapsed);
    value = _start + _range * scale;
    if (_tweenFunction) {
        // Through a copy: the function may destroy the tween, which drops it.
        const auto keep = _tweenFunction;
        keep(value);
    }
}

void NumTween::destroy() {
    NxTween::destroy();
    _tweenFunction = nullptr;
}

}  // namespace nova
