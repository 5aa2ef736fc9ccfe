/*
 * Tests DisplayObject placement through Sprite: building and decomposing the matrix, converting
 * points between local and global space, sizes and bounds measured in another object's space,
 * scrollRect, hit testing and mouse coordinates. box makes a sprite with a filled rectangle at its
 * origin, so bounds come from known content. expectRect compares rectangles within 1e-9 to absorb
 * rounding from rotation.
 */
#include "platform/display/DisplayObject.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using aster::Point;
using aster::Rectangle;
using aster::Sprite;

namespace {
std::shared_ptr<Sprite> box(double width, double height) {
    auto s = std::make_shared<Sprite>();
    s->graphics.beginFill(0xFF0000);
    s->graphics.drawRect(0, 0, width, height);
    s->graphics.endFill();
    return s;
}

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}
}  // namespace

TEST(DisplayObject, MatrixScalesThenRotatesThenMovesWithExactQuarterTurns) {
    Sprite s;
    s.x = 10;
    s.y = 20;
    s.scaleX = 2;
    s.scaleY = 3;
    s.rotation = 90;
    // The matrix is scale, then rotation, then translation, giving a = 0, b = 2, c = -3, d = 0.
    // EXPECT_EQ demands exact zeros, so a 90-degree turn may not leave the tiny cosine that
    // floating-point trigonometry produces.
    EXPECT_EQ(s.transform.get_matrix(), aster::Matrix(0, 2, -3, 0, 10, 20));
    s.rotation = -90;
    EXPECT_EQ(s.transform.get_matrix(), aster::Matrix(0, -2, 3, 0, 10, 20));
}

TEST(DisplayObject, SettingTheMatrixRecoversPlacement) {
    Sprite s;
    // The reverse direction: the same matrix must decompose back into the placement fields.
    s.transform.set_matrix(aster::Matrix(0, 2, -3, 0, 10, 20));
    EXPECT_DOUBLE_EQ(s.x, 10);
    EXPECT_DOUBLE_EQ(s.y, 20);
    EXPECT_DOUBLE_EQ(s.scaleX, 2);
    EXPECT_DOUBLE_EQ(s.scaleY, 3);
    EXPECT_DOUBLE_EQ(s.rotation, 90);
}

TEST(DisplayObject, LocalAndGlobalCoordinatesThroughNestedTransforms) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    outer->x = 100;
    outer->scaleX = outer->scaleY = 2;
    inner->y = 10;
    inner->rotation = 90;
    const Point global = inner->localToGlobal({5, 0});
    EXPECT_NEAR(global.x, 100, 1e-9);  // (5, 0) turned to (0, 5), moved to (0, 15), doubled
    EXPECT_NEAR(global.y, 30, 1e-9);
    const Point back = inner->globalToLocal(global);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(DisplayObject, ACollapsedObjectHasNoLocalCoordinates) {
    Sprite s;
    s.scaleX = 0;
    // With scaleX 0 there is no inverse, and the test expects globalToLocal to give (0, 0) and hit
    // tests to fail.
    EXPECT_EQ(s.globalToLocal({5, 5}), Point(0, 0));
    EXPECT_FALSE(s.hitTestPoint(0, 0, true));
}

TEST(DisplayObject, AnObjectScaledBeyondRangeHasNoLocalCoordinatesAndIsNotHit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A huge or NaN scale must behave like a collapsed one: no local point, no hit, and another
    // object's bounds measured in this space come out empty.
    for (double scale : {1e200, nan}) {
        SCOPED_TRACE(scale);
        auto s = box(10, 10);
        s->scaleX = s->scaleY = scale;
        EXPECT_EQ(s->globalToLocal({5, 5}), Point(0, 0));
        EXPECT_FALSE(s->hitTestPoint(5, 5, true));
        auto other = box(10, 10);
        expectRect(other->getBounds(s.get()), 0, 0, 0, 0);
    }
}

TEST(DisplayObject, SizeComesFromContentAndChildrenInTheParentsSpace) {
    auto parent = box(10, 20);
    auto child = box(5, 5);
    child->x = 30;
    parent->addChild(child);
    parent->scaleX = 2;
    // Local bounds span x 0..35 (the child at 30 with width 5) and y 0..20. scaleX 2 makes the
    // width 70, and a quarter turn swaps the two sides.
    EXPECT_DOUBLE_EQ(parent->get_width(), 70);
    EXPECT_DOUBLE_EQ(parent->get_height(), 20);
    parent->rotation = 90;
    EXPECT_DOUBLE_EQ(parent->get_width(), 20);
    EXPECT_DOUBLE_EQ(parent->get_height(), 70);
}

TEST(DisplayObject, SettingTheSizeScalesTheContent) {
    auto s = box(10, 20);
    // Width 10 scaled to 25 gives scaleX 2.5, and height 20 scaled to 5 gives scaleY 0.25. An
    // empty sprite has no width to scale, so set_width leaves scaleX at 1.
    s->set_width(25);
    s->set_height(5);
    EXPECT_DOUBLE_EQ(s->scaleX, 2.5);
    EXPECT_DOUBLE_EQ(s->scaleY, 0.25);
    EXPECT_DOUBLE_EQ(s->get_width(), 25);
    auto empty = std::make_shared<Sprite>();
    empty->set_width(40);
    EXPECT_DOUBLE_EQ(empty->scaleX, 1);
    EXPECT_DOUBLE_EQ(empty->get_width(), 0);
}

TEST(DisplayObject, BoundsInAnotherObjectsSpace) {
    auto root = std::make_shared<Sprite>();
    auto a = std::make_shared<Sprite>();
    auto b = box(10, 4);
    root->addChild(a);
    a->addChild(b);
    a->x = 50;
    b->y = 7;
    b->rotation = 90;
    // Turning b by 90 degrees maps local (x, y) to (-y, x), so its 10x4 box spans x -4..0 and y
    // 7..17 after the move to y 7. Root's space adds a's x of 50, and nullptr gives b's own local
    // bounds.
    expectRect(b->getBounds(root.get()), 46, 7, 4, 10);
    expectRect(b->getBounds(nullptr), 0, 0, 10, 4);
    expectRect(b->getBounds(a.get()), -4, 7, 4, 10);
}

TEST(DisplayObject, ScrollRectShowsItsAreaAtTheOrigin) {
    auto s = box(100, 100);
    s->scrollRect = Rectangle(20, 30, 40, 10);
    s->x = 5;
    // The size comes from the scroll rectangle, and its corner (20, 30) is shown at the object's
    // origin, here (5, 0).
    EXPECT_DOUBLE_EQ(s->get_width(), 40);
    EXPECT_DOUBLE_EQ(s->get_height(), 10);
    const Point global = s->localToGlobal({20, 30});
    EXPECT_DOUBLE_EQ(global.x, 5);
    EXPECT_DOUBLE_EQ(global.y, 0);
    // Stage (6, 1) maps to local (21, 31), inside the scroll area, while (6, 11) maps to local
    // (21, 41), below the area's 10-pixel height.
    EXPECT_TRUE(s->hitTestPoint(6, 1, true));
    EXPECT_FALSE(s->hitTestPoint(6, 11, true));  // drawn there, but scrolled out of view
}

TEST(DisplayObject, HitTestPointByShapeOrByBounds) {
    auto s = std::make_shared<Sprite>();
    s->graphics.beginFill(0);
    s->graphics.drawCircle(50, 50, 10);
    s->graphics.endFill();
    s->x = 100;
    // The circle's centre lands at global (150, 50). (141, 41) is local (41, 41), about 12.7 from
    // the centre, so it is outside the shape but inside the 40..60 bounds. (50, 50) is local (-50,
    // 50), outside both.
    EXPECT_TRUE(s->hitTestPoint(150, 50, true));
    EXPECT_FALSE(s->hitTestPoint(141, 41, true));  // a corner of the bounds, outside the circle
    EXPECT_TRUE(s->hitTestPoint(141, 41, false));
    EXPECT_FALSE(s->hitTestPoint(50, 50, false));
}

TEST(DisplayObject, MouseCoordinatesFollowTheStagePointer) {
    aster::HeadlessBackend backend;
    auto s = std::make_shared<Sprite>();
    s->x = 100;
    s->y = 50;
    s->scaleX = 2;
    aster::Lib::current()->addChild(s);
    backend.mouseMove(140, 70);
    // The pointer at (140, 70) minus the sprite's position (100, 50) is (40, 20), and undoing
    // scaleX 2 gives (20, 20). An object that is not on the stage reports 0.
    EXPECT_DOUBLE_EQ(s->get_mouseX(), 20);
    EXPECT_DOUBLE_EQ(s->get_mouseY(), 20);
    auto offStage = std::make_shared<Sprite>();
    EXPECT_DOUBLE_EQ(offStage->get_mouseX(), 0);
}
