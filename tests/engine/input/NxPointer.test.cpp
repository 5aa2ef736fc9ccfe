/*
 * Checks how NxPointer turns a global screen position into screen and world coordinates through a
 * camera, and how it decides hits on objects and groups. Each test writes _globalScreenX and
 * _globalScreenY directly and then calls updatePositions, which fills screenX, screenY, x and y
 * from NxG::camera. The get*Position conversions instead read whichever camera they are given at
 * call time and return pooled NxPoint objects, which each test puts back. The overlap tests place
 * boxes in world space and check the edge, camera and group rules. Two tests run without the
 * fixture and cover integer conversion and the error when no camera exists.
 */
#include "engine/input/NxPointer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "InputFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/foundation/NxError.hpp"

using namespace nova;

namespace {

// Camera fields the tests set. The defaults give an unzoomed 640 by 480 camera at the origin with
// no scroll or view margin, so a case names only the fields it changes.
struct CameraSetup {
    double x = 0, y = 0;
    int32_t width = 640, height = 480;
    double zoom = 1, initialZoom = 1;
    double scrollX = 0, scrollY = 0;
    double marginX = 0, marginY = 0;
};

// Writes every field of the setup into the camera, so no value carries over from an earlier case
// that used the same NxG::camera.
void apply(NxCamera& camera, const CameraSetup& s) {
    camera.x = s.x;
    camera.y = s.y;
    camera.width = s.width;
    camera.height = s.height;
    camera.zoom = s.zoom;
    camera.initialZoom = s.initialZoom;
    camera.scroll->set(s.scrollX, s.scrollY);
    camera.viewMarginX = s.marginX;
    camera.viewMarginY = s.marginY;
}

class NxPointerTest : public nova::test::InputFixture {
protected:
    // start() has to run before each test, because the tests below dereference NxG::camera.
    void SetUp() override { start(); }
    NxPointer pointer;
};

TEST_F(NxPointerTest, ScreenAndWorldPositionsThroughTheDefaultCamera) {
    struct Case {
        const char* name;
        CameraSetup camera;
        int32_t globalX, globalY;
        int32_t screenX, screenY, worldX, worldY;
    };
    // The expected values fit screen = (global − camera.x + (zoom − initialZoom) · width / 2) /
    // zoom and world = screen + scroll, each truncated toward zero. For zoom 2 at global (0, 0):
    // (0 + 1 · 640 / 2) / 2 = 160. For zoom 3 at (1, 1): (2 · 320 + 1) / 3 = 213.67, stored as
    // 213.
    const Case cases[] = {
        {"identity", {}, 37, 12, 37, 12, 37, 12},
        {"scroll adds to the world only", {.scrollX = 100, .scrollY = 50}, 37, 12, 37, 12, 137, 62},
        {"zoom 2 keeps the centre: left edge", {.zoom = 2}, 0, 0, 160, 120, 160, 120},
        {"zoom 2 keeps the centre: right edge", {.zoom = 2}, 640, 480, 480, 360, 480, 360},
        {"zoom 2 keeps the centre: middle", {.zoom = 2}, 320, 240, 320, 240, 320, 240},
        {"camera offset: at its corner", {.x = 100, .y = 20}, 100, 20, 0, 0, 0, 0},
        {"camera offset: left of it", {.x = 100, .y = 20}, 90, 15, -10, -5, -10, -5},
        {"zoom and scroll together",
         {.zoom = 2, .scrollX = 1000, .scrollY = -40},
         100,
         100,
         210,
         170,
         1210,
         130},
        {"zoom relative to an initial zoom of 2", {.zoom = 2, .initialZoom = 2}, 100, 60, 50, 30, 50, 30},
        {"truncation toward zero: -0.75 gives 0", {.scrollX = -0.75, .scrollY = -1.5}, 0, 0, 0, 0, 0, -1},
        {"truncation toward zero: 2.99 gives 2", {.scrollX = 2.99, .scrollY = 0.5}, 0, 0, 0, 0, 2, 0},
        {"zoom 3 truncates the screen position", {.zoom = 3}, 1, 1, 213, 160, 213, 160},
    };
    for (const auto& c : cases) {
        // All cases share one test body, so each failure is tagged with its case name.
        SCOPED_TRACE(c.name);
        apply(*NxG::camera, c.camera);
        pointer._globalScreenX = c.globalX;
        pointer._globalScreenY = c.globalY;
        // Reads NxG::camera as it is at this moment. The same pointer is reused across cases, so
        // every case rewrites both global coordinates first.
        pointer.updatePositions();
        EXPECT_EQ(pointer.screenX, c.screenX);
        EXPECT_EQ(pointer.screenY, c.screenY);
        EXPECT_EQ(pointer.x, c.worldX);
        EXPECT_EQ(pointer.y, c.worldY);
    }
}

TEST_F(NxPointerTest, ConversionsReadTheGivenCameraNowNotTheStoredPosition) {
    apply(*NxG::camera, {});
    pointer._globalScreenX = 200;
    pointer._globalScreenY = 100;
    pointer.updatePositions();

    auto other = NxCamera::create(40, 10, 400, 300, 2);
    // The margins match the zoom here: (2 − 1) · 400 / 2 / 2 = 100 = marginX. As a result the
    // screen and view positions agree, at 180 across and 120 down.
    apply(*other, {.x = 40,
                   .y = 10,
                   .width = 400,
                   .height = 300,
                   .zoom = 2,
                   .initialZoom = 1,
                   .scrollX = 5,
                   .scrollY = 7,
                   .marginX = 100,
                   .marginY = 75});
    auto screen = pointer.getScreenPosition(other);
    // Global 200 minus the camera's x of 40 gives 160. This is added to (zoom − initialZoom) ·
    // width / 2 = 200 before dividing by the zoom of 2.
    EXPECT_DOUBLE_EQ(screen->x, (1 * 200 + 160) / 2.0);
    EXPECT_DOUBLE_EQ(screen->y, (1 * 150 + 90) / 2.0);
    auto world = pointer.getWorldPosition(other);
    // The world position adds the scroll (5, 7) to the view position, here (180, 120).
    EXPECT_DOUBLE_EQ(world->x, 5 + 180.0);
    EXPECT_DOUBLE_EQ(world->y, 7 + 120.0);
    auto view = pointer.getPositionInCameraView(other);
    // The view position divides the offset from the camera's corner by the zoom and adds the view
    // margin, with no scroll.
    EXPECT_DOUBLE_EQ(view->x, 160 / 2.0 + 100);
    EXPECT_DOUBLE_EQ(view->y, 90 / 2.0 + 75);
    // The stored coordinates stay those of the default camera.
    EXPECT_EQ(pointer.x, 200);
    EXPECT_EQ(pointer.screenY, 100);
    // Each conversion took its point from the pool, so all three are handed back.
    for (auto* p : {&screen, &world, &view}) (*p)->put();
}

TEST_F(NxPointerTest, StoredPositionsKeepTheirValuesWhenTheCameraMovesLater) {
    apply(*NxG::camera, {});
    pointer._globalScreenX = 10;
    pointer._globalScreenY = 10;
    pointer.updatePositions();
    // Moving the camera after updatePositions leaves the stored x alone. Only a conversion that
    // reads the camera sees the new scroll, so the world position becomes 10 + 500.
    NxG::camera->scroll->set(500, 500);
    EXPECT_EQ(pointer.x, 10);
    auto position = pointer.getPosition();
    EXPECT_DOUBLE_EQ(position->x, 10);
    auto world = pointer.getWorldPosition();
    EXPECT_DOUBLE_EQ(world->x, 510);
    position->put();
    world->put();
}

TEST_F(NxPointerTest, AGivenPointIsFilledAndReturnedAMissingOneIsTakenFromThePool) {
    apply(*NxG::camera, {.scrollX = 3});
    pointer._globalScreenX = 4;
    pointer._globalScreenY = 5;
    pointer.updatePositions();
    using Conversion = std::shared_ptr<NxPoint> (*)(NxPointer&, std::shared_ptr<NxPoint>);
    // Captureless lambdas convert to this function pointer, so one loop can drive all four
    // conversions the same way.
    const std::pair<const char*, Conversion> conversions[] = {
        {"screen",
         [](NxPointer& p, std::shared_ptr<NxPoint> pt) { return p.getScreenPosition(nullptr, pt); }},
        {"world", [](NxPointer& p, std::shared_ptr<NxPoint> pt) { return p.getWorldPosition(nullptr, pt); }},
        {"view",
         [](NxPointer& p, std::shared_ptr<NxPoint> pt) { return p.getPositionInCameraView(nullptr, pt); }},
        {"position", [](NxPointer& p, std::shared_ptr<NxPoint> pt) { return p.getPosition(pt); }},
    };
    for (const auto& [name, convert] : conversions) {
        SCOPED_TRACE(name);
        // The sentinel −1 must be overwritten, which proves the given point was filled and
        // returned rather than a new one.
        auto given = std::make_shared<NxPoint>(-1, -1);
        EXPECT_EQ(convert(pointer, given), given);
        EXPECT_NE(given->x, -1);

        // With no point given, each call takes a fresh point from the pool. That point differs
        // from the other call's point and from the shared _cachedPoint, and it is marked as out of
        // the pool.
        auto first = convert(pointer, nullptr);
        auto second = convert(pointer, nullptr);
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        EXPECT_NE(first, second);
        EXPECT_NE(first, NxPointer::_cachedPoint);
        EXPECT_FALSE(first->_inPool);
        // Filling a given point and taking a pooled one must yield the same coordinates.
        EXPECT_DOUBLE_EQ(first->x, given->x);
        EXPECT_DOUBLE_EQ(first->y, given->y);
        first->put();
        // The point just put back is the next one handed out.
        auto third = convert(pointer, nullptr);
        EXPECT_EQ(third, first);
        // Every point taken in this pass is put back before the next conversion is tried.
        second->put();
        third->put();
    }
}

TEST_F(NxPointerTest, PointsAreWrittenThroughTheirSettersXFirst) {
    // Overriding both setters records the order of writes. Four conversions, each writing x then
    // y, give "xyxyxyxy".
    struct RecordingPoint : NxPoint {
        double set_x(double v) override {
            order += "x";
            return NxPoint::set_x(v);
        }
        double set_y(double v) override {
            order += "y";
            return NxPoint::set_y(v);
        }
        std::string order;
    };
    auto point = std::make_shared<RecordingPoint>();
    // Only the order of the writes is checked here, not the values written.
    pointer.getScreenPosition(nullptr, point);
    pointer.getWorldPosition(nullptr, point);
    pointer.getPositionInCameraView(nullptr, point);
    pointer.getPosition(point);
    EXPECT_EQ(point->order, "xyxyxyxy");
}

/// An object that counts how often it is asked about a point.
class CountingObject : public NxObject {
public:
    CountingObject(double x, double y, double w, double h) : NxObject(x, y, w, h) {}
    // Counts each query before passing it on to NxObject, so the group test can see which members
    // were asked even after a hit is already known.
    bool overlapsPoint(const std::shared_ptr<NxPoint>& point, bool inScreenSpace,
                       const std::shared_ptr<NxCamera>& camera) override {
        ++asked;
        return NxObject::overlapsPoint(point, inScreenSpace, camera);
    }
    int asked = 0;
};

// The box spans x to x + w and y to y + h, 10 by 10 unless given.
std::shared_ptr<CountingObject> box(double x, double y, double w = 10, double h = 10) {
    return std::make_shared<CountingObject>(x, y, w, h);
}

class NxPointerOverlapTest : public NxPointerTest {
protected:
    // Updating right after setting the global position keeps the stored world position in step
    // with NxG::camera.
    void pointAt(int32_t globalX, int32_t globalY) {
        pointer._globalScreenX = globalX;
        pointer._globalScreenY = globalY;
        pointer.updatePositions();
    }
};

TEST_F(NxPointerOverlapTest, AnObjectIsHitOnItsLeftAndTopEdgesButNotItsRightAndBottom) {
    apply(*NxG::camera, {});
    auto object = box(10, 20, 20, 10);
    struct Case {
        int32_t x, y;
        bool hit;
    };
    // The box spans 10 ≤ x < 30 and 20 ≤ y < 30 with no scroll. (29, 29) is inside. (30, 25) and
    // (15, 30) sit on the right and bottom edges and miss. (9, 25) and (15, 19) lie just past the
    // left and top edges.
    const Case cases[] = {{10, 20, true},  {29, 29, true}, {30, 25, false},
                          {15, 30, false}, {9, 25, false}, {15, 19, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        pointAt(c.x, c.y);
        EXPECT_EQ(pointer.overlaps(object), c.hit);
    }
}

TEST_F(NxPointerOverlapTest, TheObjectIsTakenOnTheScreenOfTheGivenCamera) {
    apply(*NxG::camera, {.scrollX = 100});
    pointAt(15, 15);  // world (115, 15)
    auto world = box(110, 10);
    auto hud = box(10, 10);
    hud->scrollFactor->set(0, 0);
    // The world box spans 110 to 120 around 115. The hud box does not scroll, and 115 minus the
    // default camera's scroll of 100 gives 15, inside its 10 to 20.
    EXPECT_TRUE(pointer.overlaps(world));
    EXPECT_TRUE(pointer.overlaps(hud));
    // The point tested is the default camera's world position; the camera argument only says
    // where the object's screen rectangle lies, which matters for objects that do not scroll.
    auto other = NxCamera::create(0, 0, 640, 480, 1);
    // Against a scroll of 200 the point's 115 lands at −85. The world box at 110 − 200 = −90 still
    // covers it, the hud box at 10 does not, and a box placed at −90 does.
    other->scroll->set(200, 0);
    EXPECT_TRUE(pointer.overlaps(world, other));
    EXPECT_FALSE(pointer.overlaps(hud, other));
    auto hudThere = box(-90, 10);
    hudThere->scrollFactor->set(0, 0);
    EXPECT_TRUE(pointer.overlaps(hudThere, other));
    // Under the default camera the same −90 box is compared with 115 − 100 = 15 and misses.
    EXPECT_FALSE(pointer.overlaps(hudThere));
}

TEST_F(NxPointerOverlapTest, GroupsAreHitThroughAnyExistingMemberAndEveryMemberIsAsked) {
    apply(*NxG::camera, {});
    // The point (55, 5) lies only in b, which spans 50 to 60.
    pointAt(55, 5);
    auto a = box(0, 0), b = box(50, 0), c = box(100, 0);
    auto group = std::make_shared<NxGroup>();
    group->add(a);
    group->add(b);
    group->add(c);
    EXPECT_TRUE(pointer.overlaps(group));
    // All three members are asked although b alone is hit, so the group check does not stop at the
    // first hit.
    EXPECT_EQ(a->asked, 1);
    EXPECT_EQ(b->asked, 1);
    EXPECT_EQ(c->asked, 1);

    b->exists = false;
    EXPECT_FALSE(pointer.overlaps(group));
    // A member whose exists is false is skipped without being asked, and with b gone nothing is
    // hit.
    EXPECT_EQ(b->asked, 1);

    auto empty = std::make_shared<NxGroup>();
    // An empty group is never hit.
    EXPECT_FALSE(pointer.overlaps(empty));

    auto outer = std::make_shared<NxGroup>();
    auto inner = std::make_shared<NxGroup>();
    inner->add(box(50, 0));
    outer->add(box(0, 0));
    outer->add(inner);
    EXPECT_TRUE(pointer.overlaps(outer));
    // A nested group is searched through its own members. Once it no longer exists its whole
    // subtree is skipped, leaving only the box at 0, which misses.
    inner->exists = false;
    EXPECT_FALSE(pointer.overlaps(outer));
}

TEST_F(NxPointerOverlapTest, NoneAndPlainBasicsAreNeverHit) {
    apply(*NxG::camera, {});
    pointAt(0, 0);
    // A null target and a plain NxBasic both miss. The group below still finds its box past the
    // plain NxBasic member.
    EXPECT_FALSE(pointer.overlaps(nullptr));
    EXPECT_FALSE(pointer.overlaps(std::make_shared<NxBasic>()));
    auto group = std::make_shared<NxGroup>();
    group->add(std::make_shared<NxBasic>());
    group->add(box(0, 0));
    EXPECT_TRUE(pointer.overlaps(group));
}

TEST(NxPointerToInt, TruncatesTowardZeroAndSaturates) {
    struct Case {
        double value;
        int32_t expected;
    };
    // Fractions go toward zero, NaN gives 0, and anything past the int32_t range, infinity
    // included, clamps to the nearer limit. 2147483647.5 truncates to exactly the maximum and
    // −2147483648.5 to exactly the minimum.
    const Case cases[] = {
        {-0.75, 0},
        {2.99, 2},
        {-2.99, -2},
        {std::nan(""), 0},
        {1e20, std::numeric_limits<int32_t>::max()},
        {-1e20, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()},
        {2147483647.5, std::numeric_limits<int32_t>::max()},
        {-2147483648.5, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NxPointer::toInt(c.value), c.expected);
    }
}

TEST(NxPointerWithoutCamera, ConversionsThrowAClearError) {
    // After the reset there is no camera, so a conversion that needs one throws NxError, while
    // getPosition still returns the stored 0.
    NxG::restoreProgramStart();
    NxPointer pointer;
    EXPECT_THROW(pointer.updatePositions(), NxError);
    EXPECT_THROW((void)pointer.getScreenPosition(), NxError);
    // The stored position needs no camera.
    auto position = pointer.getPosition();
    EXPECT_DOUBLE_EQ(position->x, 0);
    position->put();
}

}  // namespace
