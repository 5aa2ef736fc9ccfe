/*
 * Checks NxPointRangeBounds, which holds a start and an end range, each a min and a max point
 * taken from the NxPoint pool. Its constructor and set take one required coordinate and seven
 * optional ones and fill the missing ones; set writes into the existing points instead of taking
 * new ones. destroy gives the four points back to the pool and empties the references, after which
 * set throws but a second destroy does not.
 */
#include "engine/foundation/NxPointRangeBounds.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/NxError.hpp"

using nova::NxError;
using nova::NxPoint;
using nova::NxPointRangeBounds;

namespace {

using Opt = std::optional<double>;

// start min, start max, end min, end max as x, y pairs.
using Values = std::vector<double>;

Values values(const NxPointRangeBounds& bounds) {
    return {bounds.start.min->x, bounds.start.min->y, bounds.start.max->x, bounds.start.max->y,
            bounds.end.min->x,   bounds.end.min->y,   bounds.end.max->x,   bounds.end.max->y};
}

struct Case {
    double startMinX;
    Opt startMinY, startMaxX, startMaxY, endMinX, endMinY, endMaxX, endMaxY;
    Values expected;
};

// A missing start min y takes start min x, and missing start max coordinates take the start min
// ones. A missing end min coordinate takes the start min one, and a missing end max coordinate
// takes the end min one if given, else the start max one. Last row: end min x is missing so it is
// 1, end max x then takes start max x, 3, and end max y takes end min y, 6.
const Case kCases[] = {
    {3, {}, {}, {}, {}, {}, {}, {}, {3, 3, 3, 3, 3, 3, 3, 3}},
    {3, 4, {}, {}, {}, {}, {}, {}, {3, 4, 3, 4, 3, 4, 3, 4}},
    {1, 2, 3, 4, {}, {}, {}, {}, {1, 2, 3, 4, 1, 2, 3, 4}},
    {1, 2, 3, 4, 5, {}, {}, {}, {1, 2, 3, 4, 5, 2, 5, 4}},
    {1, 2, 3, 4, 5, 6, {}, {}, {1, 2, 3, 4, 5, 6, 5, 6}},
    {1, 2, 3, 4, 5, 6, 7, {}, {1, 2, 3, 4, 5, 6, 7, 6}},
    {1, 2, 3, 4, 5, 6, 7, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
    {1, 2, 3, 4, {}, 6, {}, {}, {1, 2, 3, 4, 1, 6, 3, 6}},
};

}  // namespace

TEST(NxPointRangeBounds, FillsEachMissingCoordinateFromTheRightOne) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "case starting " << c.startMinX << ", expecting end max "
                                        << c.expected[6] << ", " << c.expected[7]);
        NxPointRangeBounds made(c.startMinX, c.startMinY, c.startMaxX, c.startMaxY, c.endMinX, c.endMinY, c.endMaxX,
                                c.endMaxY);
        EXPECT_EQ(values(made), c.expected);
        EXPECT_TRUE(made.active);

        // Starts from values that match no expected one, so a leftover cannot pass.
        NxPointRangeBounds reset(-1, -2, -3, -4, -5, -6, -7, -8);
        const auto startMin = reset.start.min;
        const auto endMax = reset.end.max;
        NxPointRangeBounds& returned = reset.set(c.startMinX, c.startMinY, c.startMaxX, c.startMaxY, c.endMinX,
                                                 c.endMinY, c.endMaxX, c.endMaxY);
        EXPECT_EQ(&returned, &reset);
        EXPECT_EQ(values(reset), c.expected);
        // The points are changed in place, never replaced.
        EXPECT_EQ(reset.start.min, startMin);
        EXPECT_EQ(reset.end.max, endMax);
        // Both objects are destroyed each round so their points go back to the pool.
        made.destroy();
        reset.destroy();
    }
}

TEST(NxPointRangeBounds, OwnsFourDistinctPooledPoints) {
    NxPointRangeBounds bounds(0);
    const std::vector<std::shared_ptr<NxPoint>> points = {bounds.start.min, bounds.start.max, bounds.end.min,
                                                          bounds.end.max};
    // All four points are out of the pool and no two are the same object.
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FALSE(points[i]->_inPool);
        for (std::size_t j = i + 1; j < points.size(); ++j) EXPECT_NE(points[i], points[j]);
    }
    bounds.destroy();
}

TEST(NxPointRangeBounds, DestroyReturnsThePointsToThePoolInOrderAndLeavesNone) {
    NxPointRangeBounds bounds(1, 2, 3, 4, 5);
    const std::vector<std::shared_ptr<NxPoint>> points = {bounds.start.min, bounds.start.max, bounds.end.min,
                                                          bounds.end.max};
    bounds.destroy();
    EXPECT_EQ(bounds.start.min, nullptr);
    EXPECT_EQ(bounds.start.max, nullptr);
    EXPECT_EQ(bounds.end.min, nullptr);
    EXPECT_EQ(bounds.end.max, nullptr);
    for (const auto& point : points) EXPECT_TRUE(point->_inPool);
    // The pool is last in, first out: the end maximum went back last.
    for (auto it = points.rbegin(); it != points.rend(); ++it) EXPECT_EQ(NxPoint::get(), *it);
    // The loop above took the four points out again, so they are put back to leave the pool as
    // found.
    for (const auto& point : points) point->put();
}

TEST(NxPointRangeBounds, SetAfterDestroyFailsClearly) {
    NxPointRangeBounds bounds(1);
    bounds.destroy();
    // destroy left the point references empty, so set throws NxError; destroying again is allowed.
    EXPECT_THROW(bounds.set(2), NxError);
    EXPECT_NO_THROW(bounds.destroy());
}
