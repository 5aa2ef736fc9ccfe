#pragma once

#include "platform/geom/ColorTransform.hpp"

namespace nova {

/// Tests that tell sprites and cameras whether a colour transform changes colours at all.
/// Comparisons are plain inequality, so a NaN field counts as a change. The tests are inline:
/// cameras ask them for every quad of every frame.
class NxColorTransformUtil {
public:
    static aster::ColorTransform& setMultipliers(aster::ColorTransform& transform, double red, double green,
                                                 double blue, double alpha);
    /// The alpha multiplier is not looked at.
    [[nodiscard]] static bool hasRGBMultipliers(const aster::ColorTransform& transform) {
        return transform.redMultiplier != 1 || transform.greenMultiplier != 1 || transform.blueMultiplier != 1;
    }
    [[nodiscard]] static bool hasRGBOffsets(const aster::ColorTransform& transform) {
        return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
    }
    [[nodiscard]] static bool hasRGBAOffsets(const aster::ColorTransform& transform) {
        return hasRGBOffsets(transform) || transform.alphaOffset != 0;
    }
};

}  // namespace nova
