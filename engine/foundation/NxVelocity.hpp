#pragma once

namespace nova {

class NxVelocity {
public:
    /// The velocity on one axis after `elapsed` seconds. Acceleration, when non-zero, replaces
    /// drag; drag slows towards zero without crossing it; a non-zero `max` caps the magnitude.
    /// `drag` and `max` are magnitudes and are used as given.
    [[nodiscard]] static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                                double elapsed);
};

}  // namespace nova
