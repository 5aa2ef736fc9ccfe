/*
 * Checks NxPoint's pooling and geometry: get takes the point put most recently, put marks a point
 * as in the pool and stores it at most once, and a weak point passed to distanceTo is put back by
 * that call. NxDestroyUtil::put is the form that returns an empty reference for reassignment.
 * Several tests compare get against a point they just put, so they rely on the pool being last in,
 * first out.
 */
#include "engine/foundation/NxPoint.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"

namespace nova {
namespace {

TEST(NxPoint, GetReusesThePointPutLastAndSetsBothCoordinates) {
    auto point = NxPoint::get(7, 8);
    point->put();
    EXPECT_TRUE(point->_inPool);

    // get must reset both coordinates and both flags of a reused point.
    auto again = NxPoint::get(3, 4);
    EXPECT_EQ(again, point);
    EXPECT_EQ(again->x, 3);
    EXPECT_EQ(again->y, 4);
    EXPECT_FALSE(again->_inPool);
    EXPECT_FALSE(again->_weak);
}

TEST(NxPoint, GetWithoutArgumentsResetsAReusedPointToTheOrigin) {
    auto point = NxPoint::get(7, 8);
    point->put();
    auto again = NxPoint::get();
    ASSERT_EQ(again, point);
    EXPECT_EQ(again->x, 0);
    EXPECT_EQ(again->y, 0);
}

TEST(NxPoint, SecondPutLeavesThePointInThePoolOnce) {
    auto point = NxPoint::get(1, 1);
    point->put();
    point->put();
    // Only one copy of point went in, so the second get returns some other point.
    auto first = NxPoint::get();
    auto second = NxPoint::get();
    EXPECT_EQ(first, point);
    EXPECT_NE(second, point);
}

TEST(NxPoint, ConstructedPointEntersThePoolOnItsFirstPut) {
    // A point built by make_shared, not taken with get, is still accepted by put.
    auto point = std::make_shared<NxBasePoint>(2, 5);
    EXPECT_EQ(point->x, 2);
    EXPECT_EQ(point->y, 5);
    point->put();
    EXPECT_EQ(NxPoint::get(), point);
}

TEST(NxPoint, NullSafePutReturnsAnEmptyReferenceAndStoresThePoint) {
    auto point = NxPoint::get(1, 2);
    auto* raw = point.get();
    point = NxDestroyUtil::put(point);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(NxPoint::get().get(), raw);
}

TEST(NxPoint, PutOfAPointNotHeldBySharedPtrFailsClearly) {
    // A stack object cannot be put: put throws and the point stays out of the pool.
    NxBasePoint local(1, 2);
    EXPECT_THROW(local.put(), NxError);
    EXPECT_FALSE(local._inPool);
}

TEST(NxPoint, WeakPointGoesBackToThePoolAfterDistanceTo) {
    auto from = NxPoint::get(3, 4);
    auto weak = NxPoint::weak(0, 0);
    EXPECT_TRUE(weak->_weak);

    // The 3-4-5 triangle gives 5; the weak argument is put back during the call and loses its weak
    // flag, while the caller's point stays out.
    EXPECT_EQ(from->distanceTo(weak), 5);
    EXPECT_FALSE(weak->_weak);
    EXPECT_TRUE(weak->_inPool);
    EXPECT_FALSE(from->_inPool);
    EXPECT_EQ(NxPoint::get(), weak);
    // from was taken with get, so it is returned to leave the pool as it was.
    from->put();
}

TEST(NxPoint, OwnedArgumentOfDistanceToIsLeftAlone) {
    auto from = NxPoint::get(0, 0);
    auto to = NxPoint::get(-6, 8);
    EXPECT_EQ(from->distanceTo(to), 10);
    EXPECT_FALSE(to->_inPool);
    EXPECT_FALSE(to->_weak);
    EXPECT_EQ(to->x, -6);
}

TEST(NxPoint, PutWeakLeavesAnOwnedPointOut) {
    auto point = NxPoint::get(1, 1);
    // putWeak puts back only points marked weak, so an owned one stays out.
    point->putWeak();
    EXPECT_FALSE(point->_inPool);
}

TEST(NxPoint, DistanceToAnEmptyReferenceFailsClearly) {
    auto point = NxPoint::get();
    EXPECT_THROW(static_cast<void>(point->distanceTo(nullptr)), NxError);
}

TEST(NxPoint, RadiansIsTheAngleOfTheVector) {
    struct Case {
        double x, y, radians;
    };
    const Case cases[] = {
        {1, 0, 0},
        {0, 1, std::numbers::pi / 2},
        {-1, 0, std::numbers::pi},
        {0, -2, -std::numbers::pi / 2},
        {1, 1, std::numbers::pi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The expected values follow atan2(y, x): (0, -2) gives -π/2, and the length of the vector
        // does not matter.
        EXPECT_DOUBLE_EQ(NxPoint::get(c.x, c.y)->get_radians(), c.radians);
    }
}

// Counts calls to the virtual setters so the test can see that set goes through them instead of
// writing x and y directly.
struct CountingPoint : NxBasePoint {
    double set_x(double value) override {
        ++writes;
        return NxBasePoint::set_x(value);
    }
    double set_y(double value) override {
        ++writes;
        return NxBasePoint::set_y(value);
    }
    int writes = 0;
};

TEST(NxPoint, SetGoesThroughTheOverriddenSetters) {
    CountingPoint point;
    EXPECT_EQ(&point.set(4, 5), &point);
    EXPECT_EQ(point.writes, 2);
    EXPECT_EQ(point.x, 4);
    EXPECT_EQ(point.y, 5);
}

}  // namespace
}  // namespace nova
