/*
 * Steps one axis of velocity: acceleration is applied if set, otherwise drag is applied, and then
 * the result is capped.
 */
#include "engine/foundation/NxVelocity.hpp"

namespace nova {

double NxVelocity::computeVelocity(double velocity, double acceleration, double drag, double max,
                                   double elapsed) {
    if (acceleration != 0) {
        velocity += acceleration * elapsed;
    } else if (drag != 0) {
        const double step = drag * elapsed;
        // Example: velocity 3, drag 10 and elapsed 0.5 give a step of 5; neither 3-5 > 0 nor 3+5 <
        // 0 holds, so the velocity stops at 0.
        if (velocity - step > 0) {
            velocity -= step;
        } else if (velocity + step < 0) {
            velocity += step;
        } else {
            velocity = 0;
        }
    }
    if (velocity != 0 && max != 0) {
        if (velocity > max) {
            velocity = max;
        } else if (velocity < -max) {
            velocity = -max;
        }
    }
    return velocity;
}

}  // namespace nova
