/*
 * Writes all four multipliers of a colour transform in one call and returns the same transform, so
 * further changes can be chained.
 */
#include "engine/foundation/NxColorTransformUtil.hpp"

namespace nova {

aster::ColorTransform& NxColorTransformUtil::setMultipliers(aster::ColorTransform& transform, double red,
                                                            double green, double blue, double alpha) {
    transform.redMultiplier = red;
    transform.greenMultiplier = green;
    transform.blueMultiplier = blue;
    transform.alphaMultiplier = alpha;
    return transform;
}

}  // namespace nova
