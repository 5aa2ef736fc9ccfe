/*
 * Tests NxRect's pool, its intersection and its rotated bounds. NxRect::get hands back the
 * rectangle most recently given to put, so several tests depend on the order of their get and put
 * calls and check the _inPool and _weak flags directly. Box holds expected values without touching
 * the pool. sameBox compares all four fields within a tolerance, where 0 means exact. cornerBounds
 * works out rotated bounds on its own by turning the four corners, as an independent check on
 * getRotatedBounds.
 */
#include "engine/foundation/NxRect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include "engine/foundation/NxError.hpp"

namespace nova {

// gtest finds PrintTo by argument-dependent lookup, so it has to sit in namespace nova next to
// NxRect for a failing check to print the four fields.
void PrintTo(const NxRect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

// A plain aggregate, so each case's expected values can be written as a brace list without
// creating a pooled rectangle.
struct Box {
    double x, y, width, height;
};

::testing::AssertionResult sameBox(const NxRect& r, const Box& b, double tolerance = 1e-9) {
    // Each field is checked by absolute difference; a tolerance of 0 demands exact equality, which
    // the tests use where no trigonometry is involved.
    const bool near = std::abs(r.x - b.x) <= tolerance && std::abs(r.y - b.y) <= tolerance &&
                      std::abs(r.width - b.width) <= tolerance && std::abs(r.height - b.height) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "), want (" << b.x
           << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

// Goes through NxRect::get, so the rectangle it returns may be one that an earlier put handed back
// to the pool.
std::shared_ptr<NxRect> rectOf(const Box& b) {
    return NxRect::get(b.x, b.y, b.width, b.height);
}

// After put, the next get must return the same object with all four fields overwritten and _inPool
// cleared again.
TEST(NxRect, GetReusesTheRectanglePutLastAndWritesAllFourValues) {
    auto rect = NxRect::get(1, 2, 3, 4);
    rect->put();
    EXPECT_TRUE(rect->_inPool);
    auto again = NxRect::get(5, 6, 7, 8);
    EXPECT_EQ(again, rect);
    EXPECT_TRUE(sameBox(*again, {5, 6, 7, 8}, 0));
    EXPECT_FALSE(again->_inPool);
}

TEST(NxRect, SecondPutLeavesTheRectangleInThePoolOnce) {
    auto rect = NxRect::get();
    rect->put();
    rect->put();
    // A second put must not list the rectangle twice: the first get takes it back, and the next
    // get has to return a different rectangle.
    EXPECT_EQ(NxRect::get(), rect);
    EXPECT_NE(NxRect::get(), rect);
}

TEST(NxRect, PutOfARectangleNotHeldBySharedPtrFailsClearly) {
    NxRect local(0, 0, 1, 1);
    // put needs the rectangle to be owned by a shared_ptr, so calling it on a stack object throws
    // NxError.
    EXPECT_THROW(local.put(), NxError);
}

// The cases show that sharing only an edge is not an overlap: b starting at x 10 against a ending
// at 10 leaves the result at its preset values, and so does a zero width.
TEST(NxRect, IntersectionWritesTheOverlapOrLeavesTheGivenResultAlone) {
    struct Case {
        const char* name;
        Box a, b;
        Box expected;  // with a given result preset to (-1, -1, -1, -1)
    };
    const Box untouched{-1, -1, -1, -1};
    const Case cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"containing", {2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},
        {"touching right edge", {0, 0, 10, 10}, {10, 0, 5, 5}, untouched},
        {"touching bottom edge", {0, 0, 10, 10}, {0, 10, 5, 5}, untouched},
        {"apart horizontally", {0, 0, 10, 10}, {20, 0, 5, 5}, untouched},
        {"overlap in x only", {0, 0, 10, 10}, {5, 30, 10, 10}, untouched},
        {"empty width", {0, 0, 10, 10}, {5, 5, 0, 3}, untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh result for each case, so a value written in an earlier case cannot pass for an
        // untouched one.
        auto result = rectOf(untouched);
        auto returned = rectOf(c.a)->intersection(rectOf(c.b), result);
        // The given result is returned whether or not anything was written into it.
        EXPECT_EQ(returned, result);
        EXPECT_TRUE(sameBox(*returned, c.expected, 0));
    }
}

TEST(NxRect, IntersectionWithoutResultGivesAZeroRectangleWhenApart) {
    auto a = NxRect::get(0, 0, 10, 10);
    auto overlap = a->intersection(NxRect::get(5, 5, 10, 10));
    EXPECT_TRUE(sameBox(*overlap, {5, 5, 5, 5}, 0));
    // A result made by intersection itself is handed out of the pool, not left in it.
    EXPECT_FALSE(overlap->_inPool);

    // A reused pooled rectangle would still carry old values if the pool's result were not reset.
    overlap->put();
    auto touching = a->intersection(NxRect::get(10, 0, 5, 5));
    EXPECT_TRUE(sameBox(*touching, {0, 0, 0, 0}, 0));
}

// The three cases are an overlap, a touch on the right edge and a touch on the bottom edge, so the
// weak argument is checked on both the written and the unwritten path.
TEST(NxRect, WeakArgumentOfIntersectionGoesBackInEveryOutcome) {
    const Box others[] = {{5, 5, 10, 10}, {10, 0, 5, 5}, {0, 10, 5, 5}};
    for (const auto& other : others) {
        SCOPED_TRACE(::testing::Message() << other.x << ", " << other.y);
        auto weak = rectOf(other);
        weak->_weak = true;
        NxRect(0, 0, 10, 10).intersection(weak);
        EXPECT_TRUE(weak->_inPool);
        EXPECT_FALSE(weak->_weak);
        // After intersection, the weak argument sits in the pool with _weak cleared, and the next
        // get returns it.
        EXPECT_EQ(NxRect::get(), weak);
    }
}

TEST(NxRect, OwnedArgumentOfIntersectionStaysOut) {
    auto other = NxRect::get(5, 5, 10, 10);
    NxRect(0, 0, 10, 10).intersection(other);
    // Only a weak argument is put back; one obtained from get stays with its owner.
    EXPECT_FALSE(other->_inPool);
}

TEST(NxRect, IntersectionWithAnEmptyReferenceFailsClearly) {
    // A null other rectangle throws NxError.
    EXPECT_THROW(NxRect(0, 0, 1, 1).intersection(nullptr), NxError);
}

TEST(NxRect, RotatedBoundsAboutTheTopLeftCorner) {
    struct Case {
        double degrees;
        Box expected;
    };
    // For the 10×20 rectangle at the origin, 90 degrees gives bounds (-20, 0, 20, 10). Both 450
    // and -270 are left out, but -90 matches 270 and 450 matches 90, so the angle behaves modulo
    // 360.
    const Case cases[] = {
        {90, {-20, 0, 20, 10}},  {180, {-10, -20, 10, 20}}, {270, {0, -10, 20, 10}}, {-90, {0, -10, 20, 10}},
        {450, {-20, 0, 20, 10}}, {360, {0, 0, 10, 20}},     {-360, {0, 0, 10, 20}},  {0, {0, 0, 10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        NxRect rect(0, 0, 10, 20);
        auto bounds = rect.getRotatedBounds(c.degrees);
        EXPECT_TRUE(sameBox(*bounds, c.expected));
        // The exact comparison on the source shows that getRotatedBounds leaves the rectangle it
        // is called on unchanged.
        EXPECT_TRUE(sameBox(rect, {0, 0, 10, 20}, 0));
    }
}

TEST(NxRect, RotatedBoundsAt45DegreesAboutTheCentreStayCentred) {
    auto origin = NxPoint::get(5, 5);
    auto bounds = NxRect(0, 0, 10, 10).getRotatedBounds(45, origin);
    // A 10×10 square turned 45 degrees is 10·√2 ≈ 14.142 wide, so with the pivot at its centre the
    // bounds start at 5 − 7.071 = −2.071 on both axes.
    const double side = 10 * std::numbers::sqrt2;
    EXPECT_TRUE(sameBox(*bounds, {5 - side / 2, 5 - side / 2, side, side}));
    // The origin came from get rather than weak, so it is not put back.
    EXPECT_FALSE(origin->_inPool);
}

// An independent check: turn the four corners about the pivot and take their extremes.
Box cornerBounds(const Box& r, double ox, double oy, double degrees) {
    const double rad = degrees * std::numbers::pi / 180;
    const double c = std::cos(rad), s = std::sin(rad);
    // The pivot is taken relative to the rectangle's top-left corner, not as an absolute point:
    // for r at (3, −7) and origin (6, 2.5), the pivot is (9, −4.5).
    const double px = r.x + ox, py = r.y + oy;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (double cx : {r.x, r.x + r.width}) {
        for (double cy : {r.y, r.y + r.height}) {
            const double u = cx - px, v = cy - py;
            // A standard rotation of each corner about the pivot: at 90 degrees c = 0 and s = 1,
            // so the corner offset (10, 0) becomes (0, 10).
            const double nx = px + u * c - v * s, ny = py + u * s + v * c;
            minX = std::min(minX, nx);
            maxX = std::max(maxX, nx);
            minY = std::min(minY, ny);
            maxY = std::max(maxY, ny);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The rectangle sits at negative y, and the origins include points outside it, so a pivot offset
// handled wrongly would show up.
TEST(NxRect, RotatedBoundsMatchTheTurnedCornersInEveryQuadrant) {
    const Box rect{3, -7, 12, 5};
    const double origins[][2] = {{0, 0}, {6, 2.5}, {-4, 9}, {12, 5}};
    for (const auto& o : origins) {
        // 83 angles from −715 to 720 in steps of 17.5, covering every quadrant and angles beyond
        // one full turn in both directions.
        for (double degrees = -715; degrees <= 720; degrees += 17.5) {
            SCOPED_TRACE(::testing::Message() << degrees << " deg about " << o[0] << ", " << o[1]);
            auto bounds = NxRect(rect.x, rect.y, rect.width, rect.height)
                              .getRotatedBounds(degrees, NxPoint::weak(o[0], o[1]));
            EXPECT_TRUE(sameBox(*bounds, cornerBounds(rect, o[0], o[1], degrees), 1e-9));
            // Returning each result keeps the pool from growing across the 332 iterations.
            bounds->put();
        }
    }
}

TEST(NxRect, RotatedBoundsWriteIntoAGivenRectangleAndReturnAWeakOrigin) {
    for (double degrees : {0.0, 30.0, 360.0}) {
        SCOPED_TRACE(degrees);
        auto target = NxRect::get(99, 99, 99, 99);
        auto origin = NxPoint::weak(1, 1);
        auto bounds = NxRect(0, 0, 2, 2).getRotatedBounds(degrees, origin, target);
        EXPECT_EQ(bounds, target);
        // Even at 0 and 360 degrees, the target's 99 must be overwritten.
        EXPECT_NE(target->x, 99);
        // The weak origin is put back once it has been used; the caller-owned target is not.
        EXPECT_TRUE(origin->_inPool);
        EXPECT_FALSE(target->_inPool);
    }
}

TEST(NxRect, RotatedBoundsMayWriteIntoTheRectangleItself) {
    auto rect = NxRect::get(0, 0, 10, 20);
    rect->getRotatedBounds(90, nullptr, rect);
    // The values match the separate-target 90 degree case, so writing into the receiver must not
    // disturb the values still being read from it.
    EXPECT_TRUE(sameBox(*rect, {-20, 0, 20, 10}));
}

}  // namespace
}  // namespace nova
