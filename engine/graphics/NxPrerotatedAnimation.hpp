#pragma once

#include <cstdint>

#include "engine/graphics/NxBaseAnimation.hpp"

namespace nova {

/// Picks the frame of a sprite whose rotations are drawn into its frames, from the sprite's
/// angle: frame i shows a turn of i x `baked` degrees. Used by the controller while no other
/// animation is current.
class NxPrerotatedAnimation : public NxBaseAnimation {
public:
    /// Throws NxError unless `Baked` gives at least one rotation (above 0, at most 720).
    NxPrerotatedAnimation(NxAnimationController* Parent, double Baked);

    /// Throws NxError "angle must not be NaN" for NaN. Returns the value given.
    double set_angle(double Value);
    /// Shows the frame whether or not another animation is current.
    int32_t set_curIndex(int32_t Value) override;

    int32_t rotations = 0;
    double baked = 0;
    /// Written through `set_angle`.
    double angle = 0;
};

}  // namespace nova
