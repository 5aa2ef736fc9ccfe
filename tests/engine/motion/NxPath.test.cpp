/*
 * Tests a path that steers an object along a list of nodes by setting its velocity. The Follower
 * helper builds an object and a started path, linked both ways, and tears both down. An object
 * update first steers by its path and then moves, so object updates show whole steps while direct
 * path updates show the steering alone. Each update aims at the current node at the path's speed,
 * and a node nearer than one update's travel is snapped onto and passed. At the end of the route
 * the mode chooses between stopping, wrapping and turning, and each end reported counts as one
 * completion.
 */
#include "engine/motion/NxPath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxObject.hpp"

using namespace nova;

namespace {

constexpr double kEps = 1e-9;

using Nodes = std::vector<std::shared_ptr<NxPoint>>;

// Each node comes from the point pool, which the path's destroy returns it to.
Nodes points(std::initializer_list<std::pair<double, double>> coordinates) {
    Nodes nodes;
    for (const auto& [x, y] : coordinates) nodes.push_back(NxPoint::get(x, y));
    return nodes;
}

/// A started path on a new object, set up the way a caller starts following.
struct Follower {
    // Setting _firstUpdate and active starts the path; the object's path field links back, so
    // object updates drive it.
    Follower(double x, double y, double size, Nodes nodes, double speed) {
        object = NxObject::create(x, y, size, size);
        path = std::make_shared<NxPath>(std::move(nodes));
        path->object = object;
        path->speed = speed;
        path->_firstUpdate = true;
        path->active = true;
        object->path = path;
    }
    // The path's destroy leaves the object alive, so the object is unlinked and then destroyed
    // separately.
    ~Follower() {
        path->destroy();
        object->path = nullptr;
        object->destroy();
    }
    // Copies are deleted so that only one destructor tears the pair down.
    Follower(const Follower&) = delete;
    Follower& operator=(const Follower&) = delete;

    std::shared_ptr<NxObject> object;
    std::shared_ptr<NxPath> path;
};

struct RouteCase {
    const char* name;
    int32_t mode;
    int32_t startIndex;
    int32_t inc;
    double startX;
    /// `nodeIndex` after each object update.
    std::vector<int32_t> indices;
    /// How many completions have been reported after each object update.
    std::vector<int> completions;
    bool finished;
    double finalX;
};

// Nodes 10 pixels apart at 100 pixels per second in 0.1-second steps: each update that starts
// on a node steps on and travels exactly to the next one.
TEST(NxPath, RouteModes) {
    const RouteCase cases[] = {
        {"forward ends on the last node", NxPath::kForward, 0, 1, 0,
         {1, 2, 2, 2, 2}, {0, 0, 1, 1, 1}, true, 20},
        {"an unlisted mode routes forward", 0x7, 0, 1, 0,
         {1, 2, 2, 2}, {0, 0, 1, 1}, true, 20},
        {"backward ends on the first node", NxPath::kBackward, 2, -1, 20,
         {1, 0, 0, 0, 0}, {0, 0, 1, 1, 1}, true, 0},
        {"loop forward wraps to the first node", NxPath::kLoopForward, 0, 1, 0,
         {1, 2, 0, 0, 1, 2, 0}, {0, 0, 1, 1, 1, 1, 2}, false, 10},
        {"loop backward wraps to the last node", NxPath::kLoopBackward, 2, -1, 20,
         {1, 0, 2, 2, 1, 0, 2}, {0, 0, 1, 1, 1, 1, 2}, false, 10},
        {"back and forth turns at both ends", NxPath::kBackAndForth, 0, 1, 0,
         {1, 2, 1, 0, 1, 2, 1}, {0, 0, 1, 1, 2, 2, 3}, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Follower f(c.startX, 0, 0, points({{0, 0}, {10, 0}, {20, 0}}), 100);
        // Mode, direction and starting node are set directly, so a route can start at either end.
        f.path->_mode = c.mode;
        f.path->_inc = c.inc;
        f.path->nodeIndex = c.startIndex;
        int completions = 0;
        f.path->onComplete = [&](NxPath& path) {
            ++completions;
            EXPECT_EQ(&path, f.path.get());
        };
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            f.object->update(0.1);
            // Forward from node 0, the first two updates start on a node, pass it, and move to 10
            // and then 20. The third finds the last node, reports one completion and stops there.
            // In the loop-forward case, update 3 wraps to index 0 and moves from 20 to 10. Update
            // 4 is then exactly 10 from node 0, so that node is not passed and the index stays 0.
            EXPECT_EQ(f.path->nodeIndex, c.indices[i]) << "after update " << i + 1;
            EXPECT_EQ(completions, c.completions[i]) << "after update " << i + 1;
        }
        EXPECT_EQ(f.path->finished, c.finished);
        EXPECT_EQ(f.path->active, !c.finished);
        // The looping and back-and-forth cases end at x 10, partway to a node after their last
        // turn.
        EXPECT_NEAR(f.object->x, c.finalX, kEps);
        if (c.finished) {
            // A finished path leaves the object stopped.
            EXPECT_EQ(f.object->velocity->x, 0);
            EXPECT_EQ(f.object->velocity->y, 0);
        }
    }
}

TEST(NxPath, BackAndForthOverOneNodeStaysOnIt) {
    Follower f(0, 0, 0, points({{0, 0}}), 100);
    f.path->_mode = NxPath::kBackAndForth;
    int completions = 0;
    f.path->onComplete = [&](NxPath&) { ++completions; };
    for (int i = 0; i < 3; ++i) {
        f.object->update(0.1);
        EXPECT_EQ(f.path->nodeIndex, 0);
    }
    // With one node, every update is an end of the route, so each one reports a completion and the
    // index never moves.
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(f.path->active);
}

TEST(NxPath, ANodeWithinOneUpdatesTravelIsSnappedToAndPassed) {
    Follower f(0, 0, 0, points({{5, 0}, {5, 20}}), 100);
    f.object->update(0.1);
    EXPECT_EQ(f.path->nodeIndex, 1);
    EXPECT_NEAR(f.object->x, 5, kEps) << "snapped onto the node it passed";
    // The object started 5 pixels from node 0, under the 10 of one update. It was put on (5, 0)
    // and sent towards (5, 20) at 100 pixels per second, reaching y 10.
    EXPECT_NEAR(f.object->y, 10, kEps) << "and already moving on towards the next";
    EXPECT_EQ(f.object->velocity->x, 0);
    EXPECT_EQ(f.object->velocity->y, 100);
    // 90 degrees points down; y grows downwards here.
    EXPECT_EQ(f.path->angle, 90);
}

TEST(NxPath, ANodeExactlyOneUpdatesTravelAwayIsNotYetPassed) {
    Follower f(0, 0, 0, points({{10, 0}, {10, 20}}), 100);
    f.object->update(0.1);
    // At exactly 10 pixels the node is only reached, not passed, so it stays current.
    EXPECT_EQ(f.path->nodeIndex, 0);
    EXPECT_NEAR(f.object->x, 10, kEps);
}

struct AimCase {
    const char* name;
    double toX, toY;
    double vx, vy, angle;
};

TEST(NxPath, AimsAtTheNodeAtItsSpeed) {
    // The velocity is the direction to the node times the speed of 50, replacing the (7, 7) set
    // beforehand. (30, 40) is exactly 50 away, so the velocity equals it and the angle is
    // atan2(40, 30) in degrees.
    const AimCase cases[] = {
        {"right", 40, 0, 50, 0, 0},
        {"left", -40, 0, -50, 0, 180},
        {"down", 0, 40, 0, 50, 90},
        {"up", 0, -40, 0, -50, -90},
        {"diagonal", 30, 40, 30, 40, 53.13010235415598},
        {"diagonal up-left", -30, -40, -30, -40, -126.86989764584402},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Follower f(0, 0, 0, points({{c.toX, c.toY}}), 50);
        f.object->velocity->set(7, 7);
        // Updating the path alone steers without moving, so the velocity is checked before any
        // motion.
        f.path->update(0.1);
        EXPECT_NEAR(f.object->velocity->x, c.vx, kEps);
        EXPECT_NEAR(f.object->velocity->y, c.vy, kEps);
        EXPECT_NEAR(f.path->angle, c.angle, 1e-9);
    }
}

struct AxesCase {
    const char* name;
    int32_t axes;
    double x, y;
    double vx, vy;
};

// From (0, 0) with a prior velocity of (7, 7): the first node is 5 away on x and 9 on y, so along
// a single axis it is within the 10 pixels of one update and is snapped to on that axis, while
// on the diagonal it is not.
TEST(NxPath, DrivesOnlyTheChosenAxes) {
    // sqrt(106), about 10.3, is the diagonal distance to (5, 9), just over the 10 pixels of one
    // update.
    const AxesCase cases[] = {
        {"x only: snapped on x, y velocity kept", NxPath::kAxisX, 5, 0, 100, 7},
        {"y only: snapped on y, x velocity kept", NxPath::kAxisY, 0, 9, 7, 100},
        {"both: too far on the diagonal to snap", NxPath::kAxesXY, 0, 0, 100 * 5 / std::sqrt(106.0),
         100 * 9 / std::sqrt(106.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Follower f(0, 0, 0, points({{5, 9}, {50, 80}}), 100);
        f.path->axes = c.axes;
        f.object->velocity->set(7, 7);
        f.path->update(0.1);
        EXPECT_NEAR(f.object->x, c.x, kEps);
        EXPECT_NEAR(f.object->y, c.y, kEps);
        // A driven axis gets the full speed towards the next node once snapped; an axis that is
        // not driven keeps the 7 set before.
        EXPECT_NEAR(f.object->velocity->x, c.vx, kEps);
        EXPECT_NEAR(f.object->velocity->y, c.vy, kEps);
    }
}

TEST(NxPath, AutoCenterBringsTheCentreOntoTheNodesElseTheCorner) {
    struct Case {
        bool autoCenter;
        double startX, startY;
        double snappedX, snappedY;
    };
    // Size 10 puts the centre 5 in from the corner. From (12, 15) the centre is (17, 20); snapping
    // it to the node leaves the corner at (15, 15). Without autoCenter, the corner (17, 20) itself
    // is snapped to (20, 20).
    const Case cases[] = {
        {true, 12, 15, 15, 15},
        {false, 17, 20, 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoCenter ? "centre" : "corner");
        // The reference point starts 3 pixels short of the node either way.
        Follower f(c.startX, c.startY, 10, points({{20, 20}, {40, 20}}), 100);
        f.path->autoCenter = c.autoCenter;
        f.path->update(0.1);
        EXPECT_EQ(f.path->nodeIndex, 1);
        EXPECT_NEAR(f.object->x, c.snappedX, kEps);
        EXPECT_NEAR(f.object->y, c.snappedY, kEps);
        EXPECT_EQ(f.object->velocity->x, 100) << "aimed from the same reference point";
        EXPECT_EQ(f.object->velocity->y, 0);
    }
}

TEST(NxPath, AutoRotateTurnsTheObjectAndStopsItsRotation) {
    Follower f(0, 0, 0, points({{40, 0}}), 100);
    f.path->autoRotate = true;
    f.path->angleOffset = 90;
    f.object->angularVelocity = 50;
    f.object->angularAcceleration = 5;
    f.object->update(0.1);
    // The angle is the path's 0 degrees towards (40, 0) plus angleOffset 90. Angular velocity and
    // acceleration are cleared so the object's own rotation cannot turn it away.
    EXPECT_NEAR(f.object->angle, 90, kEps);
    EXPECT_EQ(f.object->angularVelocity, 0);
    EXPECT_EQ(f.object->angularAcceleration, 0);

    f.path->autoRotate = false;
    f.object->set_angle(0);
    f.object->update(0.1);
    EXPECT_EQ(f.object->angle, 0) << "without autoRotate the angle is the object's own";
}

TEST(NxPath, TheObjectsImmovableFlagIsRestoredWhenThePathEnds) {
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "was immovable" : "was movable");
        Follower f(0, 0, 0, points({{0, 0}, {10, 0}}), 100);
        f.path->immovable = true;
        f.object->set_immovable(before);
        f.object->update(0.1);
        // Set on the first update and kept until the path ends.
        EXPECT_TRUE(f.object->immovable) << "immovable from the first update";
        EXPECT_FALSE(f.path->finished);
        f.object->update(0.1);
        EXPECT_TRUE(f.path->finished);
        // On the second update the last node ends the route, the flag goes back to what the object
        // had, and the saved value is cleared.
        EXPECT_EQ(f.object->immovable, before);
        EXPECT_FALSE(f.path->_wasObjectImmovable.has_value());
    }
}

TEST(NxPath, CancelRestoresImmovableAndStopsALoopingPath) {
    Follower f(0, 0, 0, points({{0, 0}, {10, 0}, {20, 0}}), 100);
    f.path->_mode = NxPath::kLoopForward;
    f.path->immovable = true;
    f.object->update(0.1);
    ASSERT_TRUE(f.object->immovable);
    // Cancel returns the path itself, so calls can be chained.
    EXPECT_EQ(&f.path->cancel(), f.path.get());
    EXPECT_FALSE(f.object->immovable);
    EXPECT_TRUE(f.path->finished);
    EXPECT_FALSE(f.path->active);
    EXPECT_EQ(f.object->velocity->x, 0);
    f.object->update(0.1);
    // The object keeps the x of 10 it reached before cancel, since its velocity is zero and
    // nothing steers it.
    EXPECT_NEAR(f.object->x, 10, kEps) << "a cancelled path no longer steers";
}

TEST(NxPath, WithoutImmovableTheObjectsFlagIsLeftAlone) {
    Follower f(0, 0, 0, points({{0, 0}, {10, 0}}), 100);
    f.object->set_immovable(false);
    f.object->update(0.1);
    f.object->update(0.1);
    ASSERT_TRUE(f.path->finished);
    // Without the path's immovable flag, the object's flag is neither saved nor restored.
    EXPECT_FALSE(f.object->immovable);
}

TEST(NxPath, SpeedZeroNeverAdvancesNorTouchesTheVelocity) {
    Follower f(0, 0, 0, points({{0, 0}, {10, 0}}), 0);
    f.path->immovable = true;
    f.object->velocity->set(3, 4);
    f.path->update(0.1);
    f.path->update(0.1);
    // At speed 0 the path neither passes node 0, where the object already is, nor sets the
    // velocity.
    EXPECT_EQ(f.path->nodeIndex, 0);
    EXPECT_EQ(f.object->velocity->x, 3);
    EXPECT_EQ(f.object->velocity->y, 4);
    EXPECT_TRUE(f.object->immovable) << "the first-update handling still runs";
}

TEST(NxPath, ACompletionThatDropsTheObjectEndsTheUpdate) {
    Follower f(0, 0, 0, points({{0, 0}, {10, 0}}), 100);
    f.path->_mode = NxPath::kLoopForward;
    // The callback drops the object in the middle of an update, which the update must survive.
    f.path->onComplete = [](NxPath& path) { path.object.reset(); };
    f.object->update(0.1);
    f.object->velocity->set(3, 4);
    // The object stands on the last node, so this update wraps, reports a completion and loses the
    // object before it can steer.
    f.path->update(0.1);
    EXPECT_EQ(f.path->nodeIndex, 0);
    EXPECT_EQ(f.object->velocity->x, 3) << "nothing steered after the object was dropped";
    f.path->update(0.1);
    EXPECT_EQ(f.path->nodeIndex, 0) << "an update without an object does nothing";
}

TEST(NxPath, AnEmptyRouteLeavesTheObjectAlone) {
    Follower f(4, 5, 0, {}, 100);
    f.object->velocity->set(3, 4);
    f.path->update(0.1);
    EXPECT_EQ(f.object->velocity->x, 3);
    EXPECT_EQ(f.object->velocity->y, 4);
    // Index 0 is outside an empty list, so advancePath gives no node and nothing steers.
    EXPECT_EQ(f.path->advancePath(), nullptr) << "an index outside the list gives no node";
}

TEST(NxPath, AWeakNodeStaysInTheRouteAfterItIsReached) {
    auto weakNode = NxPoint::weak(10, 0);
    Follower f(0, 0, 0, {NxPoint::get(0, 0), weakNode, NxPoint::get(30, 0)}, 100);
    f.object->update(0.1);
    f.object->update(0.1);
    // Reaching a weak node does not put it back in the pool, so the pool does not hand it out
    // again and its coordinates stay as set.
    EXPECT_FALSE(weakNode->_inPool);
    auto fresh = NxPoint::get(99, 99);
    EXPECT_NE(fresh, weakNode);
    EXPECT_EQ(weakNode->x, 10);
    fresh->put();
}

TEST(NxPath, DestroyReturnsTheNodesAndLetsGo) {
    auto node = NxPoint::get(1, 2);
    auto object = NxObject::create();
    NxPath path({node});
    path.object = object;
    path.onComplete = [](NxPath&) {};
    path.destroy();
    // Destroy returns the nodes to the pool, empties the list, and drops the object and the
    // callback, but leaves the object alive.
    EXPECT_TRUE(node->_inPool);
    EXPECT_TRUE(path._nodes.empty());
    EXPECT_TRUE(path.object.expired());
    EXPECT_FALSE(path.onComplete);
    EXPECT_TRUE(object->exists) << "the object is not the path's to destroy";
    // A second destroy on an emptied path is harmless.
    path.destroy();
    object->destroy();
}

}  // namespace
