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

bool NxColorTransformUtil::hasRGBMultipliers(const aster::ColorTransform& transform) {
    return transform.redMultiplier != 1 || transform.greenMultiplier != 1 || transform.blueMultiplier != 1;
}

bool NxColorTransformUtil::hasRGBOffsets(const aster::ColorTransform& transform) {
    return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
}

bool NxColorTransformUtil::hasRGBAOffsets(const aster::ColorTransform& transform) {
    return hasRGBOffsets(transform) || transform.alphaOffset != 0;
}

}  // namespace nova
