/*
 * Tests drive NxCallbackPoint through set_x, set_y and set, and record which callback ran and with
 * what coordinates. With three callbacks, the first answers a change of x, the second a change of
 * y and the third a call to set. With a single callback, that one serves all three roles, but an
 * absent first callback is not replaced by another. destroy drops every callback, and put keeps
 * the point out of the pool that NxPoint::get draws from.
 */
#include "engine/foundation/NxCallbackPoint.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nova {
namespace {

// One callback run: its name and the point's coordinates at that moment. operator== and the
// printer let whole lists be compared and shown in failures.
struct Call {
    std::string who;
    double x, y;
    bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
    return out << call.who << "(" << call.x << ", " << call.y << ")";
}

struct CallbackPointTest : ::testing::Test {
    // The lambda captures this, so a point must not run it after the fixture is gone.
    NxCallbackPoint::Callback recorder(const std::string& who) {
        return [this, who](NxCallbackPoint& point) { calls.push_back({who, point.x, point.y}); };
    }
    std::vector<Call> calls;
};

TEST_F(CallbackPointTest, ConstructionCallsNothingAndStartsAtTheOrigin) {
    NxCallbackPoint point(recorder("f"));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
}

TEST_F(CallbackPointTest, SingleCallbackServesForXForYAndForBoth) {
    NxCallbackPoint point(recorder("f"));
    point.set(1, 2);
    // set(1, 2) fires three times: after x changes while y is still 0, after y changes, and once
    // more for the pair.
    const std::vector<Call> expected{{"f", 1, 0}, {"f", 1, 2}, {"f", 1, 2}};
    EXPECT_EQ(calls, expected);

    calls.clear();
    EXPECT_EQ(point.set_x(5), 5);
    // set_x returns the new value and fires once, with y still 2.
    EXPECT_EQ(calls, (std::vector<Call>{{"f", 5, 2}}));
}

TEST_F(CallbackPointTest, ThreeCallbacksEachSeeTheirOwnChange) {
    NxCallbackPoint point(recorder("f"), recorder("g"), recorder("h"));
    point.set(3, 4);
    const std::vector<Call> expected{{"f", 3, 0}, {"g", 3, 4}, {"h", 3, 4}};
    EXPECT_EQ(calls, expected);

    calls.clear();
    point.set_y(9);
    EXPECT_EQ(calls, (std::vector<Call>{{"g", 3, 9}}));
}

TEST_F(CallbackPointTest, NoFallbackWhenTheFirstCallbackIsAbsent) {
    NxCallbackPoint point(nullptr, recorder("g"));
    point.set_x(1);
    EXPECT_TRUE(calls.empty());
    point.set(2, 3);
    // Only g runs: the x step has no first callback, and no third callback was given for the pair.
    EXPECT_EQ(calls, (std::vector<Call>{{"g", 2, 3}}));
}

// put on a callback point leaves it unpooled, so the next NxPoint::get must hand out some other
// object.
TEST_F(CallbackPointTest, PutLeavesThePointOutOfThePool) {
    auto point = std::make_shared<NxCallbackPoint>(recorder("f"));
    point->put();
    EXPECT_FALSE(point->_inPool);
    auto taken = NxPoint::get();
    EXPECT_NE(taken, point);
}

TEST_F(CallbackPointTest, DestroyClearsEveryCallback) {
    NxCallbackPoint point(recorder("f"), recorder("g"), recorder("h"));
    point.destroy();
    point.set(1, 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);
}

TEST_F(CallbackPointTest, DestroyReleasesWhatTheCallbacksCaptured) {
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owner;
    NxCallbackPoint point([owner](NxCallbackPoint&) { ++*owner; });
    owner.reset();
    // The callback runs once before destroy, and its capture must still be alive afterwards, so
    // only destroy releases it.
    point.set_x(1);
    ASSERT_FALSE(watch.expired());
    point.destroy();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace nova
