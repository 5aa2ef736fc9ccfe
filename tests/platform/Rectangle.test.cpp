/*
 * Tests Rectangle, built as x, y, width, height. Intersection is checked in both argument orders.
 * Containment is half-open. A union skips an empty rectangle. Inflate and offset are checked, and
 * so is the validating factory checked.
 */
#include "platform/geom/Rectangle.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Error.hpp"

using aster::Rectangle;

struct IntersectionCase {
    const char* name;
    Rectangle a;
    Rectangle b;
    Rectangle expected;
};

// Rectangles that only touch at an edge or a corner, or that have zero width, must intersect to
// the all-zero rectangle, not to a zero-sized one at the point of contact.
const IntersectionCase kIntersections[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
    {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
    {"touching edge", {0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}},
    {"touching corner", {0, 0, 10, 10}, {10, 10, 5, 5}, {0, 0, 0, 0}},
    {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},
    {"empty", {0, 0, 10, 10}, {5, 5, 0, 3}, {0, 0, 0, 0}},
};

TEST(Rectangle, IntersectionAndIntersects) {
    for (const auto& c : kIntersections) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.intersection(c.b), c.expected);
        EXPECT_EQ(c.b.intersection(c.a), c.expected);
        // intersects must agree with whether the intersection is non-empty, so rectangles that
        // only touch do not intersect.
        EXPECT_EQ(c.a.intersects(c.b), !c.expected.isEmpty());
    }
}

TEST(Rectangle, ContainsTheLeftAndTopEdgesButNotTheRightAndBottom) {
    const Rectangle r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains(10, 20));
    // The right edge is x + width = 40 and the bottom is y + height = 60. Points just inside count
    // as contained; points on those edges do not.
    EXPECT_TRUE(r.containsPoint({39.999, 59.999}));
    EXPECT_FALSE(r.contains(40, 30));
    EXPECT_FALSE(r.contains(20, 60));
    EXPECT_FALSE(r.contains(9.999, 30));
}

TEST(Rectangle, UnionIgnoresAnEmptyRectangle) {
    const Rectangle a(0, 0, 10, 10);
    // The bounds run from left 0 and top -5 to right 25 and bottom 10, giving a width of 25 and a
    // height of 15.
    EXPECT_EQ(a.unionWith({20, -5, 5, 5}), Rectangle(0, -5, 25, 15));
    EXPECT_EQ(a.unionWith({100, 100, 0, 0}), a);
    EXPECT_EQ(Rectangle(100, 100, 0, 5).unionWith(a), a);
}

TEST(Rectangle, InflateGrowsOnBothSides) {
    Rectangle r(10, 10, 20, 20);
    // inflate(5, 2) shifts x by -5 and y by -2 and widens by 10 and 4, so (10, 10, 20, 20) becomes
    // (5, 8, 30, 24).
    r.inflate(5, 2);
    EXPECT_EQ(r, Rectangle(5, 8, 30, 24));
    r.offset(-5, 2);
    EXPECT_EQ(r, Rectangle(0, 10, 30, 24));
    EXPECT_EQ(r.right(), 30);
    EXPECT_EQ(r.bottom(), 34);
}

TEST(Rectangle, CheckedRejectsNegativeAndNonFiniteSizes) {
    // A zero width passes. Negative sizes and the NaN and infinite values below throw
    // aster::Error.
    EXPECT_EQ(Rectangle::checked(1, 2, 0, 4), Rectangle(1, 2, 0, 4));
    EXPECT_THROW((void)Rectangle::checked(0, 0, -1, 4), aster::Error);
    EXPECT_THROW((void)Rectangle::checked(0, 0, 4, -0.5), aster::Error);
    EXPECT_THROW((void)Rectangle::checked(std::numeric_limits<double>::quiet_NaN(), 0, 1, 1), aster::Error);
    EXPECT_THROW((void)Rectangle::checked(0, 0, std::numeric_limits<double>::infinity(), 1), aster::Error);
}
