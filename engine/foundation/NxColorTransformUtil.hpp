#pragma once

#include "platform/geom/ColorTransform.hpp"

namespace nova {

/// Tests that tell sprites and cameras whether a colour transform changes colours at all.
/// Comparisons are plain inequality, so a NaN field counts as a change.
class NxColorTransformUtil {
public:
    static aster::ColorTransform& setMultipliers(aster::ColorTransform& transform, double red, double green,
                                                 double blue, double alpha);
    /// The alpha multiplier is not looked at.
    [[nodiscard]] static bool hasRGBMultipliers(const aster::ColorTransform& transform);
    [[nodiscard]] static bool hasRGBOffsets(const aster::ColorTransform& transform);
    [[nodiscard]] static bool hasRGBAOffsets(const aster::ColorTransform& transform);
};

}  // namespace nova
