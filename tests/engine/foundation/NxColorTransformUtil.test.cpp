/*
 * Tests check NxColorTransformUtil against ColorTransform values built from four multipliers (red,
 * green, blue, alpha) followed by four offsets in the same order. setMultipliers overwrites only
 * the multipliers, in place. Of the three tests, none looks at the alpha multiplier, and only
 * hasRGBAOffsets counts the alpha offset.
 */
#include "engine/foundation/NxColorTransformUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>

using aster::ColorTransform;
using nova::NxColorTransformUtil;

TEST(NxColorTransformUtil, SetMultipliersChangesOnlyTheMultipliersAndReturnsTheTransform) {
    ColorTransform transform(1, 1, 1, 1, 5, 6, 7, 8);
    ColorTransform& result = NxColorTransformUtil::setMultipliers(transform, 0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(&result, &transform);
    EXPECT_EQ(transform, ColorTransform(0.1, 0.2, 0.3, 0.4, 5, 6, 7, 8));
}

TEST(NxColorTransformUtil, EachTestLooksAtItsOwnFields) {
    struct Case {
        const char* name;
        ColorTransform transform;
        bool rgbMultipliers, rgbOffsets, rgbaOffsets;
    };
    const double nan = std::nan("");
    // A multiplier counts when it is not 1 and an offset counts when it is not 0. NaN is neither,
    // so it counts in both places. Any red, green or blue offset makes both offset tests true.
    const Case cases[] = {
        {"identity", ColorTransform(), false, false, false},
        {"alpha multiplier only", ColorTransform(1, 1, 1, 0.5), false, false, false},
        {"alpha offset only", ColorTransform(1, 1, 1, 1, 0, 0, 0, 10), false, false, true},
        {"red multiplier", ColorTransform(0.5, 1, 1, 1), true, false, false},
        {"green multiplier", ColorTransform(1, 2, 1, 1), true, false, false},
        {"blue multiplier", ColorTransform(1, 1, 0, 1), true, false, false},
        {"red offset", ColorTransform(1, 1, 1, 1, -1, 0, 0, 0), false, true, true},
        {"green offset", ColorTransform(1, 1, 1, 1, 0, 3, 0, 0), false, true, true},
        {"blue offset", ColorTransform(1, 1, 1, 1, 0, 0, 255, 0), false, true, true},
        {"NaN multiplier", ColorTransform(nan, 1, 1, 1), true, false, false},
        {"NaN offset", ColorTransform(1, 1, 1, 1, 0, 0, nan, 0), false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NxColorTransformUtil::hasRGBMultipliers(c.transform), c.rgbMultipliers);
        EXPECT_EQ(NxColorTransformUtil::hasRGBOffsets(c.transform), c.rgbOffsets);
        EXPECT_EQ(NxColorTransformUtil::hasRGBAOffsets(c.transform), c.rgbaOffsets);
    }
}
