/*
 * Exercises NxObject both on its own and against cameras. The first tests cover its starting
 * fields, how update integrates velocity, acceleration, drag and caps per axis in half steps,
 * point overlap, hitbox, text form and destroy. The later ones cover screen position, on-screen
 * and pixel-perfect queries that need a camera. Those run in NxObjectOnCamera, which starts a game
 * so NxG::camera exists; the rest build objects directly. WatchedObject and SteeringPath are small
 * subclasses that record what the base class calls on them.
 */
#include "engine/core/NxObject.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/motion/NxPath.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {

constexpr double kEps = 1e-9;

/// A subclass that sees every position write, built the two-phase way.
class WatchedObject : public NxObject {
public:
    // Builds with the deferred constructor, then calls initObject, so the virtual calls made
    // during setup reach this subclass; in C++, calls made from a base constructor reach only the
    // base versions.
    static std::shared_ptr<WatchedObject> create(double X, double Y) {
        std::shared_ptr<WatchedObject> object(new WatchedObject());
        object->initObject(X, Y, 1, 1);
        return object;
    }
    // Logs each x written through the setter before storing it.
    double set_x(double value) override {
        seenX.push_back(value);
        return NxObject::set_x(value);
    }
    void initVars() override {
        NxObject::initVars();
        // Captures x as initVars sees it, to show the position is already set.
        initVarsSawX = x;
    }
    std::vector<double> seenX;
    double initVarsSawX = -1;

private:
    WatchedObject() : NxObject(kDeferInit) {}
};

/// A path that steers its object to a fixed velocity, counting its steps.
class SteeringPath : public NxPath {
public:
    // Keeps a raw pointer, so the object must outlive the path.
    explicit SteeringPath(NxObject* object) : object(object) {}
    void update(double) override {
        ++steps;
        // Forces the velocity on each step, so a test can tell that the path acted before the
        // move.
        object->velocity->set(100, 0);
    }
    NxObject* object;
    int steps = 0;
};

TEST(NxObject, StartsWithTheDocumentedMotionState) {
    const NxObject object(10, 20, 30, 40);
    EXPECT_EQ(object.x, 10);
    EXPECT_EQ(object.y, 20);
    EXPECT_EQ(object.get_width(), 30);
    EXPECT_EQ(object.get_height(), 40);
    EXPECT_EQ(object.last->x, 10);
    EXPECT_EQ(object.last->y, 20);
    EXPECT_EQ(object.scrollFactor->x, 1);
    EXPECT_EQ(object.scrollFactor->y, 1);
    EXPECT_EQ(object.maxVelocity->x, 10000);
    EXPECT_EQ(object.maxVelocity->y, 10000);
    EXPECT_EQ(object.maxAngular, 10000);
    EXPECT_EQ(object.allowCollisions, 0x1111);
    EXPECT_TRUE(object.moves);
    EXPECT_EQ(object.novaType, 1);
    // With no render choice of its own, the object follows the camera, as
    // PixelPerfectRenderFollowsTheCameraUntilTheObjectChooses checks.
    EXPECT_FALSE(object.pixelPerfectRender.has_value());
}

TEST(NxObject, SnapsItsScreenPositionOnlyWhenMadeWhileTheDefaultSaysSo) {
    // The default is static, so it is saved and restored around the test; each object takes the
    // value in force when it is built.
    const bool saved = NxObject::defaultPixelPerfectPosition;
    NxObject::defaultPixelPerfectPosition = true;
    const NxObject snapping;
    NxObject::defaultPixelPerfectPosition = false;
    const NxObject smooth;
    NxObject::defaultPixelPerfectPosition = saved;
    EXPECT_TRUE(snapping.pixelPerfectPosition);
    EXPECT_FALSE(smooth.pixelPerfectPosition);
}

TEST(NxObject, SubclassOverridesSeeTheConstructorValues) {
    const auto object = WatchedObject::create(7, 8);
    ASSERT_EQ(object->seenX.size(), 1u);
    // set_x ran once, through the override, with the constructor's 7.
    EXPECT_EQ(object->seenX[0], 7);
    // initVars runs after the position is stored, so `last` starts where the object is.
    EXPECT_EQ(object->initVarsSawX, 7);
    EXPECT_EQ(object->last->x, 7);
}

// One row of expected single-axis motion: the distance moved and the end velocity after one update
// of `elapsed` seconds.
struct MotionCase {
    const char* name;
    double velocity, acceleration, drag, max, elapsed;
    bool moves;
    double expectMoved, expectVelocity;
};

// One axis of motion; each row runs on x, on y and on rotation alike.
const MotionCase kMotion[] = {
    {"steady velocity", 100, 0, 0, 10000, 0.5, true, 50, 100},
    {"acceleration from rest", 0, 100, 0, 10000, 1, true, 50, 100},
    {"drag stops without reversing", 20, 0, 50, 10000, 1, true, 10, 0},
    {"drag slows a negative velocity", -20, 0, 50, 10000, 1, true, -10, 0},
    {"drag ignored while accelerating", 20, 10, 50, 10000, 1, true, 25, 30},
    {"partial drag", 100, 0, 40, 10000, 1, true, 80, 60},
    {"cap holds the end velocity", 0, 1000, 0, 100, 1, true, 50, 100},
    {"zero cap means none", 0, 1000, 0, 0, 1, true, 500, 1000},
    {"moves off", 100, 100, 0, 10000, 1, false, 0, 100},
    {"no time", 100, 100, 0, 10000, 0, true, 0, 100},
};

// Half-step integration: velocity takes half its change, the object moves at that velocity for
// elapsed, then velocity takes the other half. With acceleration 100 from rest for 1 s, velocity
// goes 0 → 50, the object moves 50 and ends at 100. Drag 50 on a velocity of 20 stops at 0, so 20
// → 10, moving 10 and ending at 0. Acceleration 10 skips drag: 20 → 25 → 30. A cap of 100 against
// 1000 gives 0 → 50 → 100; a cap of 0 lets 1000 through.
TEST(NxObject, UpdateIntegratesEachAxisByHalfSteps) {
    for (const auto& c : kMotion) {
        SCOPED_TRACE(c.name);
        NxObject ox(3, 4), oy(3, 4), turn(3, 4);
        ox.velocity->set(c.velocity, 0);
        ox.acceleration->set(c.acceleration, 0);
        ox.drag->set(c.drag, 0);
        ox.maxVelocity->set(c.max, 10000);
        oy.velocity->set(0, c.velocity);
        oy.acceleration->set(0, c.acceleration);
        oy.drag->set(0, c.drag);
        oy.maxVelocity->set(10000, c.max);
        turn.angle = 30;
        turn.angularVelocity = c.velocity;
        turn.angularAcceleration = c.acceleration;
        turn.angularDrag = c.drag;
        turn.maxAngular = c.max;
        // With moves off nothing changes, not even velocity from acceleration.
        for (auto* o : {&ox, &oy, &turn}) o->set_moves(c.moves);

        ox.update(c.elapsed);
        oy.update(c.elapsed);
        turn.update(c.elapsed);

        EXPECT_NEAR(ox.x - 3, c.expectMoved, kEps);
        EXPECT_NEAR(ox.velocity->x, c.expectVelocity, kEps);
        // Each axis must leave the other untouched.
        EXPECT_EQ(ox.y, 4);
        EXPECT_EQ(ox.velocity->y, 0);
        EXPECT_NEAR(oy.y - 4, c.expectMoved, kEps);
        EXPECT_NEAR(oy.velocity->y, c.expectVelocity, kEps);
        EXPECT_EQ(oy.x, 3);
        EXPECT_NEAR(turn.angle - 30, c.expectMoved, kEps);
        EXPECT_NEAR(turn.angularVelocity, c.expectVelocity, kEps);
        EXPECT_EQ(turn.x, 3);
    }
}

TEST(NxObject, UpdateRecordsTheStartPositionAndShiftsTheTouchingFlags) {
    NxObject object(1, 2);
    object.velocity->set(10, 20);
    object.touching = 0x1111;
    // update stores the position at its start in last, moves touching into wasTouching and clears
    // touching.
    object.update(1);
    EXPECT_EQ(object.last->x, 1);
    EXPECT_EQ(object.last->y, 2);
    EXPECT_EQ(object.wasTouching, 0x1111);
    EXPECT_EQ(object.touching, 0);
    object.update(1);
    EXPECT_EQ(object.last->x, 11);
    EXPECT_EQ(object.last->y, 22);
    EXPECT_EQ(object.wasTouching, 0);

    NxObject still(5, 6);
    still.set_moves(false);
    still.velocity->set(10, 10);
    still.touching = 0x1111;
    still.x = 9;
    // With moves off, last still follows the directly set position, and touching is still shifted.
    still.update(1);
    EXPECT_EQ(still.last->x, 9);
    EXPECT_EQ(still.x, 9);
    EXPECT_EQ(still.touching, 0);
}

TEST(NxObject, AnActivePathSteersBeforeTheObjectMoves) {
    NxObject object;
    auto path = std::make_shared<SteeringPath>(&object);
    object.path = path;

    // An inactive path is not updated.
    object.update(0.5);
    EXPECT_EQ(path->steps, 0) << "an inactive path is left alone";
    EXPECT_EQ(object.x, 0);

    path->active = true;
    // The path runs first, so its velocity of 100 moves the object 100 × 0.5 = 50 in this same
    // update.
    object.update(0.5);
    EXPECT_EQ(path->steps, 1);
    EXPECT_NEAR(object.x, 50, kEps) << "the velocity the path set moves the object in the same step";
}

TEST(NxObject, ResetRevivesAtTheNewPlaceAtRest) {
    NxObject object(1, 1);
    object.velocity->set(3, 4);
    object.touching = 0x1111;
    object.wasTouching = 0x1111;
    object.kill();
    // reset after kill makes the object exist and be alive again at the new spot, with last moved
    // there and velocity and both touching fields cleared.
    object.reset(5, 6);
    EXPECT_TRUE(object.exists);
    EXPECT_TRUE(object.alive);
    EXPECT_EQ(object.x, 5);
    EXPECT_EQ(object.y, 6);
    EXPECT_EQ(object.last->x, 5);
    EXPECT_EQ(object.last->y, 6);
    EXPECT_EQ(object.velocity->x, 0);
    EXPECT_EQ(object.velocity->y, 0);
    EXPECT_EQ(object.touching, 0);
    EXPECT_EQ(object.wasTouching, 0);
}

TEST(NxObject, WorldOverlapIncludesTheLeftAndTopEdgesOnly) {
    NxObject object(10, 20, 30, 40);
    struct Case {
        double px, py;
        bool inside;
    };
    // The box spans [10, 40) by [20, 60): the left and top edges count, but the right and bottom
    // edges do not.
    const Case cases[] = {
        {10, 20, true},  {39.999, 59.999, true}, {40, 20, false},
        {10, 60, false}, {9.999, 30, false},     {25, 19.999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + ", " + std::to_string(c.py));
        auto point = NxPoint::get(c.px, c.py);
        EXPECT_EQ(object.overlapsPoint(point), c.inside);
        // A point from get is not put back by the overlap test, so the loop returns it itself.
        EXPECT_FALSE(point->_inPool) << "a world-space test only reads its point";
        point->put();
    }
    // A null point throws NxError.
    EXPECT_THROW(object.overlapsPoint(nullptr), NxError);
}

TEST(NxObject, GetHitboxAndMidpointUseTheVirtualSize) {
    class Wide : public NxObject {
    public:
        using NxObject::NxObject;
        // Only the width is overridden, which shows both methods use the virtual getter.
        double get_width() const override { return 100; }
    };
    Wide object(10, 20, 30, 40);
    auto mid = object.getMidpoint();
    // Midpoint x is 10 + 100 / 2 = 60 with the overridden width; y is 20 + 40 / 2 = 40.
    EXPECT_EQ(mid->x, 60);
    EXPECT_EQ(mid->y, 40);
    auto box = object.getHitbox();
    EXPECT_EQ(box->width, 100);
    EXPECT_EQ(box->height, 40);
    mid->put();
    box->put();
}

TEST(NxObject, TextFormListsPositionSizeVisibilityAndVelocity) {
    NxObject object(1.5, 2, 3, 4);
    object.velocity->set(5, -6);
    // Whole numbers print without a decimal point, and the velocity nests in the same format.
    EXPECT_EQ(object.toString(), "(x: 1.5 | y: 2 | w: 3 | h: 4 | visible: true | velocity: (x: 5 | y: -6))");
}

TEST(NxObject, DestroyReturnsItsPointsAndRectangle) {
    NxObject object;
    const auto velocity = object.velocity;
    const auto rect = object._rect;
    object.destroy();
    // destroy returns the velocity and the rectangle to their pools and nulls the members.
    EXPECT_TRUE(velocity->_inPool);
    EXPECT_TRUE(rect->_inPool);
    EXPECT_EQ(object.velocity, nullptr);
    EXPECT_EQ(object.last, nullptr);
    EXPECT_EQ(object._point, nullptr);
    EXPECT_EQ(object._rect, nullptr);
    EXPECT_FALSE(object.exists);
}

TEST(NxObject, ScreenQuestionsWithoutAnyCameraFailClearly) {
    NxObject object;
    // With no camera to use, both queries throw NxError.
    EXPECT_THROW(object.getScreenPosition(), NxError);
    EXPECT_THROW(object.isOnScreen(), NxError);
}

class NxObjectOnCamera : public GameFixture {
protected:
    // Starts a game on a plain NxState and runs one frame, after which NxG::camera is set.
    void SetUp() override {
        startGame(nova::stateFactory<NxState>());
        frame(17);
        ASSERT_NE(NxG::camera, nullptr);
    }
};

TEST_F(NxObjectOnCamera, ScreenQuestionsOnADestroyedCameraFailClearly) {
    auto gone = NxCamera::create(0, 0, 100, 100);
    gone->destroy();
    NxObject object(1, 2, 3, 4);
    // Every query that takes a camera throws once that camera is destroyed.
    EXPECT_THROW(object.getScreenPosition(nullptr, gone), NxError);
    EXPECT_THROW(object.isOnScreen(gone), NxError);
    EXPECT_THROW(object.overlapsPoint(NxPoint::get(1, 2), true, gone), NxError);
    EXPECT_THROW(static_cast<void>(object.isPixelPerfectRender(gone)), NxError);
    // Left to its default, the query uses NxG::camera, which is still live.
    EXPECT_TRUE(object.isOnScreen()) << "the main camera still answers";
}

struct ScreenCase {
    const char* name;
    double x, y;
    bool pixelPerfect;
    double scrollX, scrollY, factorX, factorY;
    double expectX, expectY;
};

const ScreenCase kScreen[] = {
    {"snapped, then scrolled by half", 10.7, 5.2, true, 100, 0, 0.5, 1, -40, 5},
    {"unsnapped", 10.7, 5.2, false, 100, 0, 0.5, 1, -39.3, 5.2},
    {"snapping floors negatives", -0.5, -1.2, true, 0, 0, 1, 1, -1, -2},
    {"a fractional scroll stays fractional", 10.7, 0, true, 0.25, 0, 1, 1, 9.75, 0},
    {"fixed to the screen", 30, 40, false, 500, 600, 0, 0, 30, 40},
};

TEST_F(NxObjectOnCamera, ScreenPositionSnapsBeforeScrolling) {
    for (const auto& c : kScreen) {
        SCOPED_TRACE(c.name);
        NxObject object(c.x, c.y);
        object.pixelPerfectPosition = c.pixelPerfect;
        object.scrollFactor->set(c.factorX, c.factorY);
        // NxG::camera is shared by all rows, so each row sets its own scroll.
        NxG::camera->scroll->set(c.scrollX, c.scrollY);
        auto p = object.getScreenPosition();
        EXPECT_NEAR(p->x, c.expectX, kEps);
        EXPECT_NEAR(p->y, c.expectY, kEps);
        p->put();
    }
}

TEST_F(NxObjectOnCamera, OnScreenNeedsMoreThanTouchingAnEdge) {
    auto camera = NxCamera::create(0, 0, 100, 100, 1);
    struct Case {
        double x;
        bool on;
    };
    // A 10-wide object at −9 spans −9 to 1 and overlaps the 0–100 view. At −10 it spans −10 to 0
    // and only touches the edge, so it is off; at 100 it only touches the right edge.
    const Case cases[] = {{-9, true}, {-10, false}, {99, true}, {100, false}, {-9.999, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        NxObject object(c.x, 50, 10, 10);
        // Snapping is off so that −9.999 is not floored to −10.
        object.pixelPerfectPosition = false;
        EXPECT_EQ(object.isOnScreen(camera), c.on);
    }
    NxObject above(50, -10, 10, 10);
    above.pixelPerfectPosition = false;
    EXPECT_FALSE(above.isOnScreen(camera));
    camera->destroy();
}

TEST_F(NxObjectOnCamera, OnScreenHonoursTheZoomMargins) {
    // Zoomed in from 1 to 2, a 100-wide camera shows only its middle 50 pixels: margins of 25.
    auto camera = NxCamera::create(0, 0, 100, 100, 1);
    camera->set_zoom(2);
    ASSERT_NEAR(camera->viewMarginX, 25, kEps);
    // With the view running from 25 to 75, leftOut spans 15 to 25 and only touches it, leftIn
    // reaches 25.5, and rightOut starts at 75.
    NxObject leftOut(15, 50, 10, 10), leftIn(15.5, 50, 10, 10), rightOut(75, 50, 10, 10);
    for (auto* o : {&leftOut, &leftIn, &rightOut}) o->pixelPerfectPosition = false;
    EXPECT_FALSE(leftOut.isOnScreen(camera));
    EXPECT_TRUE(leftIn.isOnScreen(camera));
    EXPECT_FALSE(rightOut.isOnScreen(camera));
    camera->destroy();
}

TEST_F(NxObjectOnCamera, ScreenSpaceOverlapComparesWithTheScreenPositionAndReleasesAWeakPoint) {
    NxObject hud(10, 10, 10, 10);
    hud.scrollFactor->set(0, 0);
    NxG::camera->scroll->set(100, 0);
    // The point is a world point: less the scroll it lands at 15 on the screen.
    auto weak = NxPoint::weak(115, 15);
    EXPECT_TRUE(hud.overlapsPoint(weak, true));
    // The overlap test returns the weak point to its pool itself.
    EXPECT_TRUE(weak->_inPool);
    auto outside = NxPoint::get(15, 15);
    // With the 100 scroll, world point 15 lands at −85 on screen, outside the HUD at 10 to 20.
    EXPECT_FALSE(hud.overlapsPoint(outside, true));
    EXPECT_TRUE(hud.overlapsPoint(outside, false)) << "in world space the same point is inside";
    outside->put();
}

TEST_F(NxObjectOnCamera, PixelPerfectRenderFollowsTheCameraUntilTheObjectChooses) {
    NxObject object;
    NxG::camera->pixelPerfectRender = true;
    EXPECT_TRUE(object.isPixelPerfectRender());
    NxG::camera->pixelPerfectRender = false;
    EXPECT_FALSE(object.isPixelPerfectRender());
    // The object's own choice, once set, overrides the camera's in either direction.
    object.pixelPerfectRender = true;
    EXPECT_TRUE(object.isPixelPerfectRender());
    NxG::camera->pixelPerfectRender = true;
    object.pixelPerfectRender = false;
    EXPECT_FALSE(object.isPixelPerfectRender());
}

TEST_F(NxObjectOnCamera, CameraCentresOnTheTargetsMidpoint) {
    auto target = NxObject::create(500, 300, 20, 10);
    NxG::camera->target = target;
    // This lerp lets a single frame move the scroll all the way to the target, so the result can
    // be checked exactly.
    NxG::camera->followLerp = 60.0 / NxG::updateFramerate;
    frame(17);
    // The midpoint is 500 + 20 / 2 = 510 and 300 + 10 / 2 = 305, and the scroll puts it at the
    // camera centre.
    EXPECT_NEAR(NxG::camera->scroll->x, 510 - NxG::camera->width * 0.5, kEps);
    EXPECT_NEAR(NxG::camera->scroll->y, 305 - NxG::camera->height * 0.5, kEps);
    NxG::camera->target = nullptr;
}

TEST_F(NxObjectOnCamera, CameraLeadsOnlyASpriteTarget) {
    // With a dead zone and a lead, a moving sprite pulls the scroll ahead of it; a plain object
    // does not.
    const auto scrollAfterMove = [this](const std::shared_ptr<NxObject>& target) {
        auto& camera = *NxG::camera;
        camera.scroll->set(0, 0);
        // Resets the scroll target and drops the last target position, so each run starts without
        // history from the previous one.
        camera._scrollTarget->set(0, 0);
        camera._lastTargetPosition = NxDestroyUtil::put(camera._lastTargetPosition);
        // A dead zone as large as the camera.
        camera.deadzone = NxRect::get(0, 0, camera.width, camera.height);
        camera.followLead->set(2, 0);
        camera.followLerp = 60.0 / NxG::updateFramerate;
        camera.target = target;
        target->x = 100;
        frame(17);
        target->x = 110;
        frame(17);
        const double scrolled = camera.scroll->x;
        camera.target = nullptr;
        camera.deadzone = NxDestroyUtil::put(camera.deadzone);
        return scrolled;
    };
    auto sprite = NxSprite::create();
    sprite->makeGraphic(10, 10);
    const double ledSprite = scrollAfterMove(sprite);
    const double ledObject = scrollAfterMove(NxObject::create(0, 0, 10, 10));
    // The target moved 10 between frames and the lead is 2, so the sprite's scroll ends 2 × 10 =
    // 20 ahead of the plain object's.
    EXPECT_NEAR(ledSprite - ledObject, 20, kEps);
    sprite->destroy();
}

}  // namespace
