/*
 * Checks the value range types NxRange, NxBounds and NxRangeBounds, which fill missing ends from
 * given ones. NxRangeBounds holds a start and an end NxBounds; its constructor and set fill a
 * missing end maximum by different rules, and set leaves the active flag as it was. The same rules
 * hold when the values are colours.
 */
#include "engine/foundation/NxRangeBounds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxRange.hpp"

using nova::NxBounds;
using nova::NxColor;
using nova::NxRange;
using nova::NxRangeBounds;

namespace {

using Opt = std::optional<double>;

// A plain copy of the four ends, so each whole result compares with one EXPECT_EQ.
struct Ends {
    double startMin, startMax, endMin, endMax;
    bool operator==(const Ends&) const = default;
};

// googletest calls PrintTo to show an Ends value in a failure message.
void PrintTo(const Ends& ends, std::ostream* os) {
    *os << "start " << ends.startMin << ".." << ends.startMax << ", end " << ends.endMin << ".." << ends.endMax;
}

Ends ends(const NxRangeBounds<double>& bounds) {
    return {bounds.start.min, bounds.start.max, bounds.end.min, bounds.end.max};
}

struct FillCase {
    double startMin;
    Opt startMax, endMin, endMax;
    Ends constructed;
    Ends afterSet;
};

// The constructor fills a missing end maximum from the start maximum; set fills it from the
// end minimum when one was given.
const FillCase kFillCases[] = {
    {1, {}, {}, {}, {1, 1, 1, 1}, {1, 1, 1, 1}},
    {1, 5, {}, {}, {1, 5, 1, 5}, {1, 5, 1, 5}},
    {1, 5, 2, {}, {1, 5, 2, 5}, {1, 5, 2, 2}},
    {1, 5, 2, 9, {1, 5, 2, 9}, {1, 5, 2, 9}},
    {1, {}, 2, {}, {1, 1, 2, 1}, {1, 1, 2, 2}},
    {1, {}, {}, 9, {1, 1, 1, 9}, {1, 1, 1, 9}},
    {-3, -7, {}, 4, {-3, -7, -3, 4}, {-3, -7, -3, 4}},
};

}  // namespace

TEST(NxRangeBounds, ConstructorAndSetFillMissingEndsByTheirOwnRules) {
    for (const auto& c : kFillCases) {
        // Missing values print as NaN in the trace.
        SCOPED_TRACE(testing::Message() << c.startMin << ", " << c.startMax.value_or(NAN) << ", "
                                        << c.endMin.value_or(NAN) << ", " << c.endMax.value_or(NAN));
        // Row {1, {}, 2, {}}: the constructor gives end max the start max, itself filled from
        // start min, so 1; set gives it the end min, 2.
        NxRangeBounds<double> made(c.startMin, c.startMax, c.endMin, c.endMax);
        EXPECT_EQ(ends(made), c.constructed);
        EXPECT_TRUE(made.active);

        // Set over values that differ from every expected one, so nothing passes by leftovers.
        NxRangeBounds<double> reset(100, 200, 300, 400);
        // Clearing active first shows that set does not turn it back on.
        reset.active = false;
        NxRangeBounds<double>& returned = reset.set(c.startMin, c.startMax, c.endMin, c.endMax);
        EXPECT_EQ(&returned, &reset);
        EXPECT_EQ(ends(reset), c.afterSet);
        EXPECT_FALSE(reset.active);
    }
}

TEST(NxRangeBounds, HoldsColoursLikeNumbers) {
    // End min is given but end max is missing, and the constructor still takes start max, RED, not
    // BLUE.
    NxRangeBounds<NxColor> colours(NxColor::RED, std::nullopt, NxColor::BLUE);
    EXPECT_EQ(colours.start.max, NxColor::RED);
    EXPECT_EQ(colours.end.min, NxColor::BLUE);
    EXPECT_EQ(colours.end.max, NxColor::RED);
}

TEST(NxBounds, MissingMaximumTakesTheMinimumAndSetKeepsActive) {
    NxBounds<double> bounds(3);
    EXPECT_EQ(bounds.min, 3);
    EXPECT_EQ(bounds.max, 3);
    EXPECT_TRUE(bounds.active);
    bounds.active = false;
    // A single argument to set makes max equal min again.
    NxBounds<double>& returned = bounds.set(7);
    EXPECT_EQ(&returned, &bounds);
    EXPECT_EQ(bounds.min, 7);
    EXPECT_EQ(bounds.max, 7);
    EXPECT_FALSE(bounds.active);
    bounds.set(-1, 2);
    EXPECT_EQ(bounds.min, -1);
    EXPECT_EQ(bounds.max, 2);
}

TEST(NxRange, MissingEndTakesTheStart) {
    // A single argument fills the end from the start.
    NxRange<double> single(4);
    EXPECT_EQ(single.start, 4);
    EXPECT_EQ(single.end, 4);
    EXPECT_TRUE(single.active);
    NxRange<int> both(1, 0);
    EXPECT_EQ(both.start, 1);
    EXPECT_EQ(both.end, 0);  // a given end equal to a default value is still given
}
