/*
 * Checks NxMath's numeric helpers case by case: decimal rounding, inclusive point-in-rectangle
 * tests, and two conversions from double to whole numbers. Each table-driven loop wraps its check
 * in SCOPED_TRACE so a failure names its inputs. The rectangle tests also check that pointInNxRect
 * leaves a rectangle's pool flags as they were and rejects an empty reference with NxError.
 */
#include "engine/foundation/NxMath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"

namespace nova {
namespace {

TEST(NxMath, RoundDecimal) {
    struct Case {
        double value;
        int32_t precision;
        double expected;
    };
    // Halves round upward, not away from zero: 2.5 gives 3 but -2.5 gives -2, and -0.125 at two
    // places gives -0.12. A negative precision, even the lowest int32, rounds to a whole number,
    // so 1234.5678 at -2 gives 1235.
    const Case cases[] = {
        {3.14159, 2, 3.14},    {3.14159, 4, 3.1416},  {2.5, 0, 3},
        {-2.5, 0, -2},         {-2.51, 0, -3},        {0.125, 2, 0.13},
        {-0.125, 2, -0.12},    {1234.5678, -2, 1235}, {7.4, std::numeric_limits<int32_t>::min(), 7},
        {10.12345, 3, 10.123}, {-1e-9, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " to " << c.precision);
        EXPECT_DOUBLE_EQ(NxMath::roundDecimal(c.value, c.precision), c.expected);
    }
}

TEST(NxMath, RoundDecimalKeepsValuesTheScaledArithmeticCannotHold) {
    const double max = std::numeric_limits<double>::max();
    struct Case {
        double value;
        int32_t precision;
    };
    // In each case the value scaled by ten to the precision is beyond a double, for example 1e306
    // times 1000, so the test expects the input back unchanged.
    const Case cases[] = {
        {1.5, 400}, {0, 400}, {-3.25, std::numeric_limits<int32_t>::max()}, {1e306, 3}, {-max, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " to " << c.precision);
        EXPECT_EQ(NxMath::roundDecimal(c.value, c.precision), c.value);
    }
}

TEST(NxMath, RoundDecimalPassesNonFiniteValuesThrough) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NxMath::roundDecimal(inf, 2), inf);
    EXPECT_EQ(NxMath::roundDecimal(-inf, 2), -inf);
    EXPECT_TRUE(std::isnan(NxMath::roundDecimal(std::nan(""), 2)));
}

TEST(NxMath, PointInNxRectIncludesEveryEdge) {
    struct Case {
        double x, y;
        bool inside;
    };
    // Every point on the border counts as inside, corners included, while a step of 0.0001 past
    // any side is outside.
    const Case cases[] = {
        {0, 0, true},        {10, 0, true},       {0, 10, true},       {10, 10, true}, {5, 0, true},
        {0, 5, true},        {10, 5, true},       {5, 10, true},       {5, 5, true},   {10.0001, 5, false},
        {5, 10.0001, false}, {-0.0001, 5, false}, {5, -0.0001, false},
    };
    auto rect = NxRect::get(0, 0, 10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(NxMath::pointInNxRect(c.x, c.y, rect), c.inside);
    }
}

TEST(NxMath, PointInNxRectOfZeroWidthIsItsVerticalLine) {
    // Width zero leaves only x equal to 3, for y from 0 to 10 inclusive.
    auto line = NxRect::get(3, 0, 0, 10);
    EXPECT_TRUE(NxMath::pointInNxRect(3, 0, line));
    EXPECT_TRUE(NxMath::pointInNxRect(3, 7, line));
    EXPECT_FALSE(NxMath::pointInNxRect(3.0001, 7, line));
    EXPECT_FALSE(NxMath::pointInNxRect(3, 10.5, line));
}

TEST(NxMath, PointInNxRectLeavesAWeakRectangleOut) {
    auto rect = NxRect::get(0, 0, 1, 1);
    // A weak rectangle must not be put in the pool by pointInNxRect, and its weak flag stays set.
    rect->_weak = true;
    EXPECT_TRUE(NxMath::pointInNxRect(0, 0, rect));
    EXPECT_FALSE(rect->_inPool);
    EXPECT_TRUE(rect->_weak);
}

TEST(NxMath, PointInNxRectOfAnEmptyReferenceFailsClearly) {
    EXPECT_THROW(static_cast<void>(NxMath::pointInNxRect(0, 0, nullptr)), NxError);
}

TEST(NxMath, WholePartSaturatesAndNeverOverflows) {
    const double inf = std::numeric_limits<double>::infinity();
    // wholePart drops the fraction toward zero and clamps to the int32 limits, so 3e9 gives
    // 2147483647; infinity and NaN give 0, not a limit.
    const struct {
        double value;
        int32_t whole;
    } cases[] = {{10.7, 10},       {-10.7, -10},           {0.5, 0},    {-0.5, 0},
                 {3e9, 2147483647}, {-3e9, -2147483647 - 1}, {inf, 0},    {std::nan(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NxMath::wholePart(c.value), c.whole);
    }
}

TEST(NxMath, FloorWholeFloorsAndLeavesOutOfRangeValuesAlone) {
    const struct {
        double value;
        double floored;
    } cases[] = {{10.7, 10}, {-0.5, -1}, {-0.0, 0}, {3e10 + 0.5, 3e10}, {-3e10 - 0.5, -3e10 - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NxMath::floorWhole(c.value), c.floored);
    }
    // EXPECT_EQ cannot tell negative zero from positive zero, so the sign bit is checked on its
    // own.
    EXPECT_FALSE(std::signbit(NxMath::floorWhole(-0.0)));
}

}  // namespace
}  // namespace nova
