#include "engine/graphics/NxPrerotatedAnimation.hpp"

#include <cmath>
#include <limits>

#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxAnimationController.hpp"

namespace nova {

NxPrerotatedAnimation::NxPrerotatedAnimation(NxAnimationController* Parent, double Baked)
    : NxBaseAnimation(Parent, "prerotated_animation"), baked(Baked) {
    // Without a whole rotation there is nothing to take the angle modulo by; a count past the
    // integer range would not fit the field.
    const double count = Baked > 0 ? std::floor(360 / Baked + 0.5) : 0;
    if (!(count >= 1 && count <= std::numeric_limits<int32_t>::max())) {
        throw NxError("NxPrerotatedAnimation: baked must be above 0 and at most 720 degrees");
    }
    rotations = static_cast<int32_t>(count);
}

double NxPrerotatedAnimation::set_angle(double Value) {
    if (std::isnan(Value)) throw NxError("angle must not be NaN");
    // Infinite angles have no direction; they show the first rotation.
    const double turned = std::isfinite(Value) ? std::fmod(Value, 360.0) : 0.0;
    auto h = static_cast<int32_t>(std::floor(turned));
    while (h < 0) h += 360;
    const auto i = static_cast<int32_t>(static_cast<int64_t>(std::floor(h / baked + 0.5)) % rotations);
    if (i != curIndex) set_curIndex(i);
    angle = Value;
    return Value;
}

int32_t NxPrerotatedAnimation::set_curIndex(int32_t Value) {
    curIndex = Value;
    if (parent) parent->set_frameIndex(Value);
    return Value;
}

}  // namespace nova
