/*
 * Tests a sprite group whose children are placed relative to the group's position when added.
 * Later changes to the group reach the children by fixed rules. Position, angle and alpha change
 * the children relatively. Colour, flags, cameras and point fields are copied as they are. The
 * clip rectangle is moved into each child's frame. The group's size and hit tests come from its
 * children. A fixture with fresh engine statics in tile mode covers placement, propagation, size
 * and life cycle without a game. A second fixture starts a game and reads the draw commands on its
 * camera's canvas. Table-driven cases run in loops under SCOPED_TRACE, so a failing row is
 * reported by name.
 */
#include "engine/core/NxTypedSpriteGroup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "GameFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {

// Tolerance for EXPECT_NEAR in the propagation table, where alpha values are products and
// quotients such as 0.5 * 0.5 that need not compare exactly.
constexpr double kEps = 1e-9;

/// Fresh engine statics in tile mode; no game, no camera.
class SpriteGroupTest : public ::testing::Test {
protected:
    SpriteGroupTest() {
        // Resetting engine statics before each test keeps one test's global state out of the next;
        // tile rendering is chosen explicitly rather than left to the reset.
        NxG::restoreProgramStart();
        NxG::renderBlit = false;
        NxG::renderTile = true;
    }
    ~SpriteGroupTest() override {
        // Only groups made through spriteGroup are destroyed here, together with their children;
        // groups made with NxSpriteGroup::create directly are destroyed by the test itself where
        // it needs that. Statics are reset after the destroys, so the destroys still run against
        // this test's engine state.
        for (const auto& object : owned) object->destroy();
        NxG::restoreProgramStart();
    }

    /// A solid w x h sprite at (x, y).
    std::shared_ptr<NxSprite> sprite(double x, double y, int32_t w = 10, int32_t h = 10) {
        // The sprite is not registered in owned; when it is added to an owned group it goes with
        // that group, otherwise the test destroys it itself.
        auto made = NxSprite::create(x, y);
        made->makeGraphic(w, h, 0xFFFFFFFF);
        return made;
    }

    /// A group destroyed with its children at the end of the test.
    std::shared_ptr<NxSpriteGroup> spriteGroup(double x = 0, double y = 0, int32_t maxSize = 0) {
        auto made = NxSpriteGroup::create(x, y, maxSize);
        // Kept as an NxBasic so the destructor can call destroy on anything registered here.
        owned.push_back(made);
        return made;
    }

    std::vector<std::shared_ptr<NxBasic>> owned;
};

// --- placement ---

TEST_F(SpriteGroupTest, ChildrenArePlacedRelativeToTheGroupAndFollowItsMoves) {
    // Traced placement: group (100, 50) plus child (10, 10) gives (110, 60); set_x(120) is a delta
    // of 20, so the child moves to 130 and its y is unchanged.
    auto group = spriteGroup(100, 50);
    auto child = group->add(sprite(10, 10));
    EXPECT_EQ(child->x, 110);
    EXPECT_EQ(child->y, 60);

    group->set_x(120);
    EXPECT_EQ(child->x, 130);
    EXPECT_EQ(child->y, 60);

    // A child moved directly stays where it is put; the next move shifts it by the same delta.
    child->set_x(0);
    // set_y(40) is a delta of -10 from 50, so the child goes from 60 to 50; its x of 0, set
    // directly, is untouched by a y move.
    group->set_y(40);
    EXPECT_EQ(child->x, 0);
    EXPECT_EQ(child->y, 50);

    auto cameras = std::make_shared<NxCameraList>();
    group->set_cameras(cameras);
    // remove turns the child back into group-relative numbers: x 0 - 120 = -120 and y 50 - 40 =
    // 10. The group's cameras are cleared from it.
    EXPECT_EQ(group->remove(child), child);
    EXPECT_EQ(child->x, -120);
    EXPECT_EQ(child->y, 10);
    EXPECT_EQ(child->_cameras, nullptr);
    EXPECT_EQ(group->group->length, 1) << "removed without splicing: the slot stays";
    child->destroy();
}

TEST_F(SpriteGroupTest, RemoveGivesBackTheAbsolutePlacement) {
    // Here remove is given true, which splices the slot out (length 0), and the relative numbers
    // are 130 - 120 = 10 and 60 - 50 = 10.
    auto group = spriteGroup(100, 50);
    auto child = group->add(sprite(10, 10));
    group->set_x(120);
    group->remove(child, true);
    EXPECT_EQ(child->x, 10);
    EXPECT_EQ(child->y, 10);
    EXPECT_EQ(group->group->length, 0);
    child->destroy();
}

TEST_F(SpriteGroupTest, PlacementTakesTheGroupsAlphaScrollFactorCamerasAndClipRect) {
    auto group = spriteGroup(100, 50);
    auto cameras = std::make_shared<NxCameraList>();
    group->set_cameras(cameras);
    // All of these are set before the child is added, so the child takes them on at add time, not
    // by later propagation.
    group->set_alpha(0.5);
    group->scrollFactor->set(0.25, 0.75);
    group->set_clipRect(NxRect::get(0, 0, 20, 30));

    auto child = group->add(sprite(10, 10));
    EXPECT_DOUBLE_EQ(child->alpha, 0.5);
    EXPECT_EQ(child->scrollFactor->x, 0.25);
    EXPECT_EQ(child->scrollFactor->y, 0.75);
    // Compared by pointer: the child must hold its own NxPoint, so later edits to either point
    // stay separate.
    EXPECT_NE(child->scrollFactor, group->scrollFactor) << "a copy, not the group's point";
    EXPECT_EQ(child->_cameras, cameras);
    // The group's rectangle moved into the child's frame: child at (110, 60), group at (100, 50).
    ASSERT_NE(child->clipRect, nullptr);
    EXPECT_EQ(child->clipRect->x, -10);
    EXPECT_EQ(child->clipRect->y, -10);
    EXPECT_EQ(child->clipRect->width, 20);
    EXPECT_EQ(child->clipRect->height, 30);
}

TEST_F(SpriteGroupTest, AddingAHeldSpriteAgainDoesNotShiftIt) {
    auto group = spriteGroup(100, 50);
    group->set_alpha(0.5);
    auto child = group->add(sprite(10, 10));
    // Adding a sprite the group already holds returns it unchanged. Without that check it would be
    // shifted again to 210 and its alpha halved to 0.25.
    EXPECT_EQ(group->add(child), child);
    EXPECT_EQ(child->x, 110);
    EXPECT_DOUBLE_EQ(child->alpha, 0.5);
    EXPECT_EQ(group->group->length, 1);
}

TEST_F(SpriteGroupTest, RemovingASpriteThatIsNotHeldLeavesItWhereItIs) {
    auto group = spriteGroup(100, 50);
    auto stranger = sprite(10, 10);
    auto cameras = std::make_shared<NxCameraList>();
    stranger->set_cameras(cameras);
    // A sprite not in the group gets neither the subtraction of the group's position nor the
    // clearing of its cameras.
    EXPECT_EQ(group->remove(stranger), nullptr);
    EXPECT_EQ(stranger->x, 10);
    EXPECT_EQ(stranger->_cameras, cameras);
    // Null is returned for both remove(nullptr) and add(nullptr).
    EXPECT_EQ(group->remove(nullptr), nullptr);
    EXPECT_EQ(group->add(nullptr), nullptr);
    stranger->destroy();
}

TEST_F(SpriteGroupTest, AFullGroupRefusesASpriteButPlacesItAllTheSame) {
    // maxSize is 1, so the second add has no slot to take.
    auto group = spriteGroup(100, 0, 1);
    group->add(sprite(0, 0));
    auto refused = sprite(5, 0);
    // The refused sprite is still returned and placed, 100 + 5 = 105, but it is not held; the test
    // destroys it because no group owns it.
    EXPECT_EQ(group->add(refused), refused);
    EXPECT_EQ(group->group->length, 1);
    EXPECT_EQ(refused->x, 105);
    refused->destroy();
}

TEST_F(SpriteGroupTest, AGroupCannotHoldItself) {
    auto outer = spriteGroup();
    // middle and inner are not registered in owned; they are destroyed as descendants of outer at
    // teardown.
    auto middle = NxSpriteGroup::create();
    auto inner = NxSpriteGroup::create();
    outer->add(middle);
    middle->add(inner);
    EXPECT_THROW(outer->add(outer), NxError);
    // The check looks through nested groups, not only at direct children: inner is two levels
    // under outer.
    EXPECT_THROW(inner->add(outer), NxError) << "outer holds inner two levels down";
    EXPECT_THROW(middle->add(outer), NxError);
    // A failed add leaves the target group unchanged.
    EXPECT_EQ(inner->group->length, 0);
}

TEST_F(SpriteGroupTest, ADestroyedGroupRefusesNewSpritesAndIgnoresChanges) {
    // Made directly, not through spriteGroup, because the test destroys it itself and the fixture
    // must not destroy it again.
    auto group = NxSpriteGroup::create(10, 10);
    auto child = group->add(sprite(0, 0));
    group->destroy();
    // After destroy the inner group, the sprite list and the offset point are all null, and the
    // child's scale is null as well.
    EXPECT_EQ(group->group, nullptr);
    EXPECT_EQ(group->_sprites, nullptr);
    EXPECT_EQ(group->offset, nullptr);
    EXPECT_EQ(child->scale, nullptr) << "children are destroyed with the group";

    // Every call after destroy is exercised to show it neither crashes nor throws, except add,
    // which throws NxError. get_width then reports 0.
    auto late = sprite(0, 0);
    EXPECT_THROW(group->add(late), NxError);
    EXPECT_EQ(group->remove(late), nullptr);
    group->set_x(50);
    group->set_alpha(0.5);
    group->kill();
    group->revive();
    group->update(1);
    group->draw();
    EXPECT_EQ(group->get_width(), 0);
    late->destroy();
}

// --- propagation ---

/// A group at (100, 50) with two children: a at (10, 10) with angle 5, alpha 1, colour green;
/// b at (40, 20) with angle -20, alpha 0.5, flipped horizontally, invisible.
struct Scene {
    // Built fresh for each propagation row; the comment above gives the starting state of each
    // child.
    std::shared_ptr<NxSpriteGroup> group;
    std::shared_ptr<NxSprite> a, b;
};

struct PropagationCase {
    const char* name;
    // When false, the loop marks the group as non-existing before setup runs, to test which
    // changes a non-existing group still passes on.
    bool groupExists;
    std::function<void(Scene&)> setup;  // after the group's existence is set, before the change
    std::function<void(Scene&)> change;
    // Reads one property as a double; the same reader is applied to both children and to the
    // group, since the group is itself an NxSprite.
    std::function<double(const NxSprite&)> read;
    // Expected values for child a, child b and the group, in that order.
    double expectA, expectB, expectGroup;
};

double flag(bool value) {
    // Maps bools to 1 or 0 so every row can be compared with EXPECT_NEAR.
    return value ? 1 : 0;
}

const std::shared_ptr<NxCameraList>& sharedCameras() {
    // A single function-local static list, so the change and the read in a cameras row compare
    // against the very same pointer.
    static const auto list = std::make_shared<NxCameraList>();
    return list;
}

// Traced rows: x 100 to 130 is +30, so a goes 110 to 140 and b 140 to 170. Angle 0 to 30 takes a
// from 5 to 35 and b from -20 to 10. Alpha 1 to 0.5 is a ratio of 0.5, so b goes 0.5 to 0.25.
// Setting it back to 1 is a ratio of 2. A value of 7 is clamped to 1 first, so that row ends like
// the previous one. For the clip rectangle at (100, 50), a at (110, 60) gets x -10 and b at (140,
// 70) gets -40.
const PropagationCase kPropagation[] = {
    // relative
    {"x moves by the difference", true, nullptr, [](Scene& s) { s.group->set_x(130); },
     [](const NxSprite& o) { return o.x; }, 140, 170, 130},
    {"y moves by the difference", true, nullptr, [](Scene& s) { s.group->set_y(45); },
     [](const NxSprite& o) { return o.y; }, 55, 65, 45},
    {"angle turns by the difference", true, nullptr, [](Scene& s) { s.group->set_angle(30); },
     [](const NxSprite& o) { return o.angle; }, 35, 10, 30},
    {"alpha scales by the ratio", true, nullptr, [](Scene& s) { s.group->set_alpha(0.5); },
     [](const NxSprite& o) { return o.alpha; }, 0.5, 0.25, 0.5},
    {"alpha back up restores the children", true, [](Scene& s) { s.group->set_alpha(0.5); },
     [](Scene& s) { s.group->set_alpha(1); }, [](const NxSprite& o) { return o.alpha; }, 1, 0.5, 1},
    {"alpha is clamped before the ratio", true, [](Scene& s) { s.group->set_alpha(0.5); },
     [](Scene& s) { s.group->set_alpha(7); }, [](const NxSprite& o) { return o.alpha; }, 1, 0.5, 1},
    {"a zero-alpha child gets one over the ratio", true,
     [](Scene& s) {
         // After this, group alpha goes 0.5 to 1, a ratio of 2. A child whose alpha is 0 cannot be
         // scaled, so it gets 1 / 2 = 0.5 instead.
         s.group->set_alpha(0.5);
         s.b->set_alpha(0);
     },
     [](Scene& s) { s.group->set_alpha(1); }, [](const NxSprite& o) { return o.alpha; }, 1, 0.5, 1},
    {"a group at alpha 0 gives the new alpha directly", true, [](Scene& s) { s.group->set_alpha(0); },
     [](Scene& s) { s.group->set_alpha(0.8); }, [](const NxSprite& o) { return o.alpha; }, 0.8, 0.8, 0.8},
    {"fading to 0 gives every child 0", true, nullptr, [](Scene& s) { s.group->set_alpha(0); },
     [](const NxSprite& o) { return o.alpha; }, 0, 0, 0},
    {"direct alpha gives every child the same alpha", true, [](Scene& s) { s.group->directAlpha = true; },
     [](Scene& s) { s.group->set_alpha(0.3); }, [](const NxSprite& o) { return o.alpha; }, 0.3, 0.3, 0.3},
    // absolute
    {"colour replaces the children's", true, nullptr, [](Scene& s) { s.group->set_color(0xFF0000); },
     [](const NxSprite& o) { return double(uint32_t(o.color)); }, 0xFF0000, 0xFF0000, 0xFF0000},
    {"blend is given as it is", true, nullptr, [](Scene& s) { s.group->set_blend(aster::BlendMode::ADD); },
     [](const NxSprite& o) { return flag(o.blend == aster::BlendMode::ADD); }, 1, 1, 1},
    {"flipX is given as it is", true, nullptr, [](Scene& s) { s.group->set_flipX(true); },
     [](const NxSprite& o) { return flag(o.flipX); }, 1, 1, 1},
    {"flipY is given as it is", true, nullptr, [](Scene& s) { s.group->set_flipY(true); },
     [](const NxSprite& o) { return flag(o.flipY); }, 1, 1, 1},
    {"visible is given as it is", true, [](Scene& s) { s.group->set_visible(false); },
     [](Scene& s) { s.group->set_visible(true); }, [](const NxSprite& o) { return flag(o.visible); }, 1, 1,
     1},
    {"active", true, nullptr, [](Scene& s) { s.group->set_active(false); },
     [](const NxSprite& o) { return flag(o.active); }, 0, 0, 0},
    {"alive", true, nullptr, [](Scene& s) { s.group->set_alive(false); },
     [](const NxSprite& o) { return flag(o.alive); }, 0, 0, 0},
    {"exists", true, nullptr, [](Scene& s) { s.group->set_exists(false); },
     [](const NxSprite& o) { return flag(o.exists); }, 0, 0, 0},
    {"moves", true, nullptr, [](Scene& s) { s.group->set_moves(false); },
     [](const NxSprite& o) { return flag(o.moves); }, 0, 0, 0},
    {"immovable", true, nullptr, [](Scene& s) { s.group->set_immovable(true); },
     [](const NxSprite& o) { return flag(o.immovable); }, 1, 1, 1},
    {"solid", true, nullptr, [](Scene& s) { s.group->set_solid(false); },
     [](const NxSprite& o) { return double(o.allowCollisions); }, NxObject::kNone, NxObject::kNone,
     NxObject::kNone},
    {"cameras", true, nullptr, [](Scene& s) { s.group->set_cameras(sharedCameras()); },
     [](const NxSprite& o) { return flag(o._cameras == sharedCameras()); }, 1, 1, 1},
    {"clip rectangle moved into each child's frame", true, nullptr,
     [](Scene& s) { s.group->set_clipRect(NxRect::get(0, 0, 50, 50)); },
     [](const NxSprite& o) { return o.clipRect ? o.clipRect->x : 999; }, -10, -40, 0},
    // a group that does not exist keeps its changes to itself, except alive, exists and cameras
    {"x, not existing", false, nullptr, [](Scene& s) { s.group->set_x(130); },
     [](const NxSprite& o) { return o.x; }, 110, 140, 130},
    {"angle, not existing", false, nullptr, [](Scene& s) { s.group->set_angle(30); },
     [](const NxSprite& o) { return o.angle; }, 5, -20, 30},
    {"alpha, not existing", false, nullptr, [](Scene& s) { s.group->set_alpha(0.5); },
     [](const NxSprite& o) { return o.alpha; }, 1, 0.5, 0.5},
    {"colour, not existing", false, nullptr, [](Scene& s) { s.group->set_color(0xFF0000); },
     [](const NxSprite& o) { return double(uint32_t(o.color)); }, 0x00FF00, 0xFFFFFF, 0xFF0000},
    {"flipX, not existing", false, nullptr, [](Scene& s) { s.group->set_flipX(true); },
     [](const NxSprite& o) { return flag(o.flipX); }, 0, 1, 1},
    {"visible, not existing", false, nullptr, [](Scene& s) { s.group->set_visible(false); },
     [](const NxSprite& o) { return flag(o.visible); }, 1, 0, 0},
    {"solid, not existing", false, nullptr, [](Scene& s) { s.group->set_solid(false); },
     [](const NxSprite& o) { return double(o.allowCollisions); }, NxObject::kAny, NxObject::kAny,
     NxObject::kNone},
    {"clip rectangle, not existing", false, nullptr,
     [](Scene& s) { s.group->set_clipRect(NxRect::get(0, 0, 50, 50)); },
     [](const NxSprite& o) { return o.clipRect ? o.clipRect->x : 999; }, 999, 999, 0},
    {"alive, not existing", false, nullptr, [](Scene& s) { s.group->set_alive(false); },
     [](const NxSprite& o) { return flag(o.alive); }, 0, 0, 0},
    {"exists, not existing", false,
     [](Scene& s) {
         // Both children start this row non-existing, and exists is one of the changes a
         // non-existing group still passes on, so both end at 1.
         s.a->set_exists(false);
         s.b->set_exists(false);
     },
     [](Scene& s) { s.group->set_exists(true); }, [](const NxSprite& o) { return flag(o.exists); }, 1, 1, 1},
    {"cameras, not existing", false, nullptr, [](Scene& s) { s.group->set_cameras(sharedCameras()); },
     [](const NxSprite& o) { return flag(o._cameras == sharedCameras()); }, 1, 1, 1},
};

TEST_F(SpriteGroupTest, ChangesReachTheChildrenByTheirRules) {
    // Each row builds its own scene from scratch, so no row depends on the state left by an
    // earlier one.
    for (const auto& c : kPropagation) {
        SCOPED_TRACE(c.name);
        Scene s{NxSpriteGroup::create(100, 50), sprite(10, 10), sprite(40, 20)};
        // The children's own values are set before they are added. At that point the group has
        // angle 0 and alpha 1, so adding leaves them as set.
        s.a->set_angle(5);
        s.a->set_color(0x00FF00);
        s.b->set_angle(-20);
        s.b->set_alpha(0.5);
        s.b->set_flipX(true);
        s.b->set_visible(false);
        s.group->add(s.a);
        s.group->add(s.b);
        if (!c.groupExists) {
            // Exists is passed on to the children, so they are set back to true afterwards. That
            // leaves only the group non-existing.
            s.group->set_exists(false);
            s.a->set_exists(true);
            s.b->set_exists(true);
        }
        if (c.setup) c.setup(s);
        c.change(s);
        EXPECT_NEAR(c.read(*s.a), c.expectA, kEps);
        EXPECT_NEAR(c.read(*s.b), c.expectB, kEps);
        EXPECT_NEAR(c.read(*s.group), c.expectGroup, kEps) << "the group keeps the value itself";
        // Destroyed per row because the group was created directly and is not in owned.
        s.group->destroy();
    }
}

TEST_F(SpriteGroupTest, ANestedGroupPassesChangesFurtherDown) {
    auto outer = spriteGroup(100, 0);
    auto inner = NxSpriteGroup::create(10, 0);
    auto leaf = inner->add(sprite(1, 0));
    // inner is filled before it is added. When it is placed at 10 + 100 = 110, its leaf is carried
    // along from 1 + 10 = 11 to 111.
    outer->add(inner);
    EXPECT_EQ(inner->x, 110);
    EXPECT_EQ(leaf->x, 111);

    outer->set_x(200);
    outer->set_angle(45);
    outer->set_alpha(0.5);
    outer->set_color(0x123456);
    outer->scale->set(2, 3);
    // The change passes down two levels. x 100 to 200 gives the leaf 211; angle, alpha and colour
    // arrive as at the top; scale, a point, is copied down both levels.
    EXPECT_EQ(leaf->x, 211);
    EXPECT_EQ(leaf->angle, 45);
    EXPECT_DOUBLE_EQ(leaf->alpha, 0.5);
    EXPECT_EQ(leaf->color, NxColor(0x123456));
    EXPECT_EQ(leaf->scale->x, 2);
    EXPECT_EQ(leaf->scale->y, 3);
}

struct PointCase {
    const char* name;
    // Exactly one of the two member pointers is set in each row. scrollFactor is declared on
    // NxObject and the other points on NxSprite, so one pointer-to-member type cannot reach all
    // four.
    std::shared_ptr<NxPoint> NxObject::*objectField;  // scroll factor lives on the object
    std::shared_ptr<NxPoint> NxSprite::*spriteField;
};

TEST_F(SpriteGroupTest, EveryWriteOfTheGroupsPointsIsCopiedToTheChildren) {
    const PointCase cases[] = {
        {"offset", nullptr, &NxSprite::offset},
        {"origin", nullptr, &NxSprite::origin},
        {"scale", nullptr, &NxSprite::scale},
        {"scrollFactor", &NxObject::scrollFactor, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = NxSpriteGroup::create(100, 50);
        auto a = group->add(sprite(0, 0));
        auto b = group->add(sprite(5, 5));
        // Returns a reference to the member shared_ptr itself, so the same lambda reads the
        // group's point and each child's point.
        auto pointOf = [&c](NxSprite& s) -> std::shared_ptr<NxPoint>& {
            return c.objectField ? s.*c.objectField : s.*c.spriteField;
        };
        // Each of set_x, set_y and set is checked on its own, because each is a separate write
        // that must reach the children.
        pointOf(*group)->set_x(3);
        EXPECT_EQ(pointOf(*a)->x, 3);
        pointOf(*group)->set_y(4);
        EXPECT_EQ(pointOf(*b)->y, 4);
        pointOf(*group)->set(-1, 7);
        for (const auto& child : {a, b}) {
            EXPECT_EQ(pointOf(*child)->x, -1);
            EXPECT_EQ(pointOf(*child)->y, 7);
        }
        // The children hold copies: changing one leaves the group and the other child alone.
        pointOf(*a)->set(9, 9);
        EXPECT_EQ(pointOf(*group)->x, -1);
        EXPECT_EQ(pointOf(*b)->x, -1);
        group->destroy();
    }
}

TEST_F(SpriteGroupTest, TheHitboxOfAGroupCentresItsChildrenThroughTheOffset) {
    auto group = spriteGroup();
    // Children are at (0, 0) and (30, 6), both 10 x 4, so together they span x 0..40 and y 0..10.
    auto a = group->add(sprite(0, 0, 10, 4));
    auto b = group->add(sprite(30, 6, 10, 4));
    group->updateHitbox();
    // The children's box is 40 x 10 and a group has no frame of its own.
    EXPECT_EQ(a->offset->x, -20);
    EXPECT_EQ(a->offset->y, -5);
    EXPECT_EQ(b->offset->x, -20);
    EXPECT_EQ(a->origin->x, 0);
    EXPECT_EQ(b->origin->y, 0);
}

TEST_F(SpriteGroupTest, MultiTransformWithoutEnoughValuesChangesNothing) {
    auto group = spriteGroup();
    auto a = group->add(sprite(1, 2));
    auto b = group->add(sprite(3, 4));
    // b is marked non-existing so the test can show that the transform skips it.
    b->set_exists(false);
    NxSpriteGroup::FloatFunction moveX = [](const std::shared_ptr<NxSprite>& s, double v) {
        s->set_x(s->x + v);
    };
    NxSpriteGroup::FloatFunction moveY = [](const std::shared_ptr<NxSprite>& s, double v) {
        s->set_y(s->y + v);
    };
    // Two functions but one value: the call is a no-op, as a->x still being 1 shows.
    group->multiTransformChildren({moveX, moveY}, {10});
    EXPECT_EQ(a->x, 1);
    // Each function is paired with the value at its index: a becomes (1 + 10, 2 + 20) = (11, 22).
    group->multiTransformChildren({moveX, moveY}, {10, 20});
    EXPECT_EQ(a->x, 11);
    EXPECT_EQ(a->y, 22);
    EXPECT_EQ(b->x, 3) << "only existing children";
}

// --- size from the children ---

struct SizeCase {
    const char* name;
    // Fills the group standing at (5, 7); every sprite added is placed relative to that point.
    std::function<void(NxSpriteGroup&)> fill;  // the group stands at (5, 7)
    // The expected width, height and extreme coordinates for this fill.
    double width, height, minX, maxX, minY, maxY;
};

// Traced rows: sprites at (-5, -7) and (35, 3) land at (0, 0) and (40, 10). With sizes 10 x 4 and
// 20 x 8 the box is x 0..60 and y 0..18. Invisible or dead children are still counted, giving x
// 5..35 for two 10-wide sprites at 5 and 25. An empty nested group adds only its point, stretching
// maxX to 45.
const SizeCase kSizes[] = {
    {"no children: a point at the group's position", [](NxSpriteGroup&) {}, 0, 0, 5, 5, 7, 7},
    {"two children span their box",
     [](NxSpriteGroup& g) {
         auto a = NxSprite::create(-5, -7);  // placed at (0, 0)
         a->makeGraphic(10, 4);
         auto b = NxSprite::create(35, 3);  // placed at (40, 10)
         b->makeGraphic(20, 8);
         g.add(a);
         g.add(b);
     },
     60, 18, 0, 60, 0, 18},
    {"invisible and dead children still count",
     [](NxSpriteGroup& g) {
         auto a = NxSprite::create(0, 0);
         a->makeGraphic(10, 10);
         auto b = NxSprite::create(20, 0);
         b->makeGraphic(10, 10);
         g.add(a);
         g.add(b);
         a->set_visible(false);
         b->kill();
     },
     30, 10, 5, 35, 7, 17},
    {"an empty nested group counts as a point at its position",
     [](NxSpriteGroup& g) {
         auto a = NxSprite::create(0, 0);
         a->makeGraphic(10, 10);
         g.add(a);
         g.add(NxSpriteGroup::create(40, 0));  // placed at (45, 7)
     },
     40, 10, 5, 45, 7, 17},
    {"a nested group counts by its children's box",
     [](NxSpriteGroup& g) {
         auto inner = NxSpriteGroup::create(100, 100);
         // When inner moves to (105, 107) on being added to g, the leaf moves by the same amount
         // to (5, 7). The box is then x 5..9 and y 7..9.
         auto leaf = NxSprite::create(-100, -100);  // placed at (0, 0), then with inner at (5, 7)
         leaf->makeGraphic(4, 2);
         inner->add(leaf);
         g.add(inner);
     },
     4, 2, 5, 9, 7, 9},
    {"slots that are all empty report like no children",
     [](NxSpriteGroup& g) {
         auto a = NxSprite::create(0, 0);
         a->makeGraphic(10, 10);
         g.add(a);
         // remove without splicing leaves a null slot. The size scan must skip it and, with
         // nothing else held, fall back to the group's own position.
         g.remove(a);
         a->destroy();
     },
     0, 0, 5, 5, 7, 7},
    {"empty slots are skipped",
     [](NxSpriteGroup& g) {
         auto a = NxSprite::create(0, 0);
         a->makeGraphic(10, 10);
         auto b = NxSprite::create(100, 100);
         b->makeGraphic(10, 10);
         g.add(a);
         g.add(b);
         g.remove(b);
         b->destroy();
     },
     10, 10, 5, 15, 7, 17},
};

TEST_F(SpriteGroupTest, ItsSizeIsTheBoxAroundItsChildren) {
    for (const auto& c : kSizes) {
        SCOPED_TRACE(c.name);
        auto group = NxSpriteGroup::create(5, 7);
        c.fill(*group);
        // Width and height are compared against the extremes: a width of 60 matches maxX 60 - minX
        // 0.
        EXPECT_DOUBLE_EQ(group->get_width(), c.width);
        EXPECT_DOUBLE_EQ(group->get_height(), c.height);
        EXPECT_DOUBLE_EQ(group->findMinX(), c.minX);
        EXPECT_DOUBLE_EQ(group->findMaxX(), c.maxX);
        EXPECT_DOUBLE_EQ(group->findMinY(), c.minY);
        EXPECT_DOUBLE_EQ(group->findMaxY(), c.maxY);
        // Storing a size is not possible: it follows the children.
        group->set_width(500);
        group->set_height(500);
        EXPECT_DOUBLE_EQ(group->get_width(), c.width);
        group->destroy();
    }
}

// --- life cycle ---

/// A sprite that counts how often its alive flag is written.
class CountingSprite : public NxSprite {
public:
    static std::shared_ptr<CountingSprite> create(double x, double y) {
        // The sprite is built with new and initialised through initSprite with no graphic, so the
        // override below is in place before anything touches alive.
        std::shared_ptr<CountingSprite> made(new CountingSprite());
        made->initSprite(x, y, std::nullopt);
        return made;
    }
    bool set_alive(bool value) override {
        // Every call is counted, including a write of the value the flag already has.
        ++aliveWrites;
        return NxSprite::set_alive(value);
    }
    int aliveWrites = 0;
};

TEST_F(SpriteGroupTest, KillAndReviveReachEveryChildAndLeavePropagationOn) {
    auto group = spriteGroup();
    auto a = group->add(sprite(0, 0));
    auto b = group->add(sprite(0, 0));
    // Kill sets alive and exists to false on each child, on the group and on its inner group.
    group->kill();
    for (const auto& child : {a, b}) {
        EXPECT_FALSE(child->alive);
        EXPECT_FALSE(child->exists);
    }
    EXPECT_FALSE(group->alive);
    EXPECT_FALSE(group->exists);
    EXPECT_FALSE(group->group->exists);
    // Kill must not leave child propagation switched off; the same flag is checked after revive,
    // and the set_x below proves changes flow again.
    EXPECT_FALSE(group->_skipTransformChildren);

    group->revive();
    for (const auto& child : {a, b}) {
        EXPECT_TRUE(child->alive);
        EXPECT_TRUE(child->exists);
    }
    EXPECT_TRUE(group->exists);
    EXPECT_TRUE(group->group->exists);
    EXPECT_FALSE(group->_skipTransformChildren);
    group->set_x(10);
    EXPECT_EQ(a->x, 10) << "changes reach the children again";
}

TEST_F(SpriteGroupTest, SetPositionMovesOnlyExistingChildren) {
    auto group = spriteGroup(100, 50);
    auto a = group->add(sprite(0, 0));
    auto b = group->add(sprite(10, 0));
    b->set_exists(false);
    // The delta is (30, -10). a goes from (100, 50) to (130, 40); b does not exist, so it stays at
    // (110, 50).
    group->setPosition(130, 40);
    EXPECT_EQ(group->x, 130);
    EXPECT_EQ(group->y, 40);
    EXPECT_EQ(a->x, 130);
    EXPECT_EQ(a->y, 40);
    EXPECT_EQ(b->x, 110);
    EXPECT_EQ(b->y, 50);
    EXPECT_FALSE(group->_skipTransformChildren);
}

TEST_F(SpriteGroupTest, ResetMovesEveryChildAndRevivesTheGroupWithoutPassingItOn) {
    auto group = spriteGroup(100, 50);
    auto a = CountingSprite::create(0, 0);
    auto b = CountingSprite::create(10, 5);
    group->add(a);
    group->add(b);
    group->velocity->set(3, 4);
    // Kill writes alive on each child, which is why the counters are zeroed only after it.
    group->kill();
    b->set_exists(true);  // one child came back on its own
    a->aliveWrites = 0;
    b->aliveWrites = 0;

    // The delta is (-100, -50). a goes from (100, 50) to (0, 0) and b from (110, 55) to (10, 5); b
    // is moved although it was revived on its own after kill.
    group->reset(0, 0);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->y, 0);
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->y, 5);
    EXPECT_TRUE(group->alive);
    EXPECT_TRUE(group->exists);
    EXPECT_EQ(group->velocity->x, 0);
    EXPECT_EQ(group->velocity->y, 0);
    // Each child is revived by its own reset, once; the group's revival adds no write.
    EXPECT_TRUE(a->alive);
    // One write each: each child's own reset revives it, and reviving the group does not write
    // alive on the children a second time.
    EXPECT_EQ(a->aliveWrites, 1);
    EXPECT_EQ(b->aliveWrites, 1);
    EXPECT_FALSE(group->_skipTransformChildren);
    group->set_y(10);
    EXPECT_EQ(a->y, 10);
}

TEST_F(SpriteGroupTest, UpdateStepsTheChildrenThenMovesTheGroupWithThem) {
    auto group = spriteGroup(0, 0);
    auto a = group->add(sprite(0, 0));
    auto b = group->add(sprite(0, 100));
    a->velocity->set(10, 0);
    b->set_active(false);
    group->velocity->set(0, 20);

    // With elapsed 0.5, group velocity 20 gives y 0 + 10. Child a's velocity 10 gives x 5, and the
    // group's move adds 10 to a's y. b is inactive, so it is not stepped, but it still moves with
    // the group from 100 to 110.
    group->update(0.5);
    EXPECT_DOUBLE_EQ(group->y, 10);
    EXPECT_DOUBLE_EQ(a->x, 5) << "stepped by its own velocity";
    EXPECT_DOUBLE_EQ(a->y, 10) << "and taken along by the group";
    EXPECT_DOUBLE_EQ(b->y, 110) << "an inactive child is not stepped but still taken along";

    group->set_moves(false);
    group->velocity->set(0, 20);
    // With moves off, the group's velocity no longer moves it or, through it, its children.
    group->update(0.5);
    EXPECT_DOUBLE_EQ(group->y, 10);
    EXPECT_DOUBLE_EQ(a->y, 10);
}

/// A sprite that destroys its sprite group from its own update or draw, as a close button does.
class ClosingSprite : public NxSprite {
public:
    static std::shared_ptr<ClosingSprite> create() {
        // Built with new and initSprite, then given a 4 x 4 graphic so it can be drawn.
        std::shared_ptr<ClosingSprite> made(new ClosingSprite());
        made->initSprite(0, 0, std::nullopt);
        made->makeGraphic(4, 4);
        return made;
    }
    void update(double elapsed) override {
        // The base update runs first, so the sprite is stepped before it destroys its group.
        NxSprite::update(elapsed);
        if (closeOnUpdate) closeGroup();
    }
    void draw() override {
        // NxSprite::draw is not called, so the only thing this sprite does when drawn is destroy
        // its group.
        if (!closeOnUpdate) closeGroup();
    }
    void closeGroup() {
        // lock yields a strong reference held for the duration of destroy; owner is weak because
        // the group already holds this sprite strongly.
        if (auto held = owner.lock()) held->destroy();
    }
    // Set by the test after creation; it is empty until then and closeGroup does nothing.
    std::weak_ptr<NxSpriteGroup> owner;
    bool closeOnUpdate = true;
};

TEST_F(SpriteGroupTest, AChildMayDestroyItsGroupFromItsUpdateOrDraw) {
    for (const bool onUpdate : {true, false}) {
        SCOPED_TRACE(onUpdate ? "update" : "draw");
        auto group = NxSpriteGroup::create();
        auto closer = ClosingSprite::create();
        closer->owner = group;
        closer->closeOnUpdate = onUpdate;
        group->add(closer);
        // A second child after the closer, so the group's loop still has work to do after it has
        // been destroyed mid-iteration.
        auto after = group->add(sprite(0, 0));
        // The velocity gives the group's update a move of its own to make after the children are
        // stepped.
        group->velocity->set(10, 0);
        if (onUpdate) {
            group->update(0.5);
        } else {
            group->draw();
        }
        EXPECT_EQ(group->group, nullptr);
        EXPECT_EQ(after->scale, nullptr) << "the children went with the group";
    }
}

TEST_F(SpriteGroupTest, AGroupHasNoPictureOfItsOwn) {
    auto group = spriteGroup();
    auto bare = group->add(NxSprite::create(0, 0));
    // loadGraphic and makeGraphic return the group for chaining but give it no graphic.
    EXPECT_EQ(group->loadGraphic(std::string(NxSprite::kDefaultLogo)), group);
    EXPECT_EQ(group->makeGraphic(10, 10), group);
    const auto bitmap = std::make_shared<aster::BitmapData>(4, 4);
    // set_pixels returns its argument, yet get_pixels stays null.
    EXPECT_EQ(group->set_pixels(bitmap), bitmap);
    EXPECT_EQ(group->get_pixels(), nullptr);
    EXPECT_EQ(group->graphic, nullptr);

    group->draw();
    EXPECT_EQ(group->graphic, nullptr) << "never the default logo";
    // The child was created without a graphic and has one after the group's draw, while the group
    // itself gets none.
    EXPECT_NE(bare->graphic, nullptr) << "the children draw themselves";
}

TEST_F(SpriteGroupTest, GroupWalksEnterASpriteGroupThroughItsInnerGroup) {
    auto group = spriteGroup();
    auto a = group->add(sprite(0, 0));
    // resolve maps a sprite group to its inner NxGroup. resolveGroup gives null for a plain
    // sprite.
    EXPECT_EQ(INxGroup::resolve(group), group->group);
    EXPECT_EQ(NxGroup::resolveGroup(a), nullptr);

    auto outer = std::make_shared<NxGroup>();
    outer->add(group);
    std::vector<NxBasic*> seen;
    // A recursive forEach enters the sprite group through its inner group. The child a is visited
    // before the group that holds it.
    outer->forEach([&seen](const std::shared_ptr<NxBasic>& m) { seen.push_back(m.get()); }, true);
    const std::vector<NxBasic*> expected = {a.get(), group.get()};
    EXPECT_EQ(seen, expected);
    // Cleared so the outer NxGroup lets go of the sprite group before the fixture destroys it.
    outer->clear();
}

// --- tests over the children, with a running game and its camera ---

class SceneState : public NxState {};

class SpriteGroupSceneTest : public GameFixture {
protected:
    void SetUp() override {
        // Starts a game on an empty state and runs one frame, so that NxG::camera and the current
        // state exist before any test body runs.
        startGame(nova::stateFactory<SceneState>());
        frame(17);
        // quadXs reads DrawQuads commands, which this expects tile rendering to produce; the test
        // stops if it is off.
        ASSERT_TRUE(NxG::renderTile);
        scene = NxG::get_state();
        camera = NxG::camera;
        ASSERT_NE(camera, nullptr);
    }

    std::shared_ptr<NxSprite> solid(double x, double y, int32_t w = 10, int32_t h = 10) {
        auto made = NxSprite::create(x, y);
        made->makeGraphic(w, h, 0xFFFFFFFF);
        return made;
    }

    /// The x translations of the quads the camera's canvas received this frame.
    std::vector<double> quadXs() const {
        std::vector<double> xs;
        // Only commands from the most recent frame are read, so each check follows its own call to
        // frame.
        for (const auto& command : camera->canvas->graphics.commands()) {
            if (const auto* quads = std::get_if<aster::gfx::DrawQuads>(&command)) {
                // Transforms come in runs of six per quad, with the x translation at index 4; the
                // i + 5 bound skips a trailing run shorter than six.
                for (std::size_t i = 0; i + 5 < quads->transforms.size(); i += 6)
                    xs.push_back(quads->transforms[i + 4]);
            }
        }
        return xs;
    }

    std::shared_ptr<NxState> scene;
    std::shared_ptr<NxCamera> camera;
};

TEST_F(SpriteGroupSceneTest, ChildrenDrawWhereTheGroupTookThem) {
    auto group = NxSpriteGroup::create(100, 50);
    // Children are given relative to (100, 50), so they draw at 100 and 130.
    group->add(solid(0, 0));
    group->add(solid(30, 0));
    scene->add(group);
    frame(17);
    EXPECT_EQ(quadXs(), (std::vector<double>{100, 130}));

    group->set_x(200);
    frame(17);
    // Moving the group by +100 moves both drawn quads by 100.
    EXPECT_EQ(quadXs(), (std::vector<double>{200, 230}));
}

TEST_F(SpriteGroupSceneTest, OnScreenAndOverlapsAskTheExistingVisibleChildren) {
    auto group = NxSpriteGroup::create(0, 0);
    // An empty group has no child to ask, so it reports false.
    EXPECT_FALSE(group->isOnScreen(camera)) << "an empty group is never on screen";
    group->add(solid(-500, -500));
    // One existing, visible child off screen is not enough; one on screen is.
    EXPECT_FALSE(group->isOnScreen(camera));
    auto on = group->add(solid(10, 10));
    EXPECT_TRUE(group->isOnScreen(camera));
    // The child at (10, 10) with size 10 x 10 covers (15, 15) but not (100, 100).
    EXPECT_TRUE(group->overlapsPoint(NxPoint::weak(15, 15)));
    EXPECT_TRUE(group->pixelsOverlapPoint(NxPoint::weak(15, 15), 0xFF, camera));
    EXPECT_FALSE(group->overlapsPoint(NxPoint::weak(100, 100)));

    // Hiding the only on-screen child makes every query false, since only visible children are
    // asked.
    on->set_visible(false);
    EXPECT_FALSE(group->isOnScreen(camera));
    EXPECT_FALSE(group->overlapsPoint(NxPoint::weak(15, 15)));
    EXPECT_FALSE(group->pixelsOverlapPoint(NxPoint::weak(15, 15), 0xFF, camera));
    on->set_visible(true);
    // Visible again but not existing: the point test still says false.
    on->set_exists(false);
    EXPECT_FALSE(group->overlapsPoint(NxPoint::weak(15, 15)));
    // A null point is an error, not a miss.
    EXPECT_THROW(group->overlapsPoint(nullptr), NxError);
    group->destroy();
}

/// A sprite whose test borrows a pooled point for its own work before looking at the point.
class BorrowingSprite : public NxSprite {
public:
    static std::shared_ptr<BorrowingSprite> create(double x, double y) {
        // Built with new and initSprite, then given a 10 x 10 graphic so it covers (15, 15) from
        // (10, 10).
        std::shared_ptr<BorrowingSprite> made(new BorrowingSprite());
        made->initSprite(x, y, std::nullopt);
        made->makeGraphic(10, 10);
        return made;
    }
    bool overlapsPoint(const std::shared_ptr<NxPoint>& point, bool inScreenSpace,
                       const std::shared_ptr<NxCamera>& camera) override {
        // The point is taken from the pool before the base test runs and returned only after it.
        auto scratch = NxPoint::get(-1000, -1000);
        // (-1000, -1000) lies far from this sprite, so if the pooled point it took were the one
        // being tested, this would return false.
        const bool result = NxSprite::overlapsPoint(point, inScreenSpace, camera);
        // Returned to the pool only after the test, so the scratch point cannot be handed out
        // again while the base check is still running.
        scratch->put();
        return result;
    }
};

TEST_F(SpriteGroupSceneTest, AWeakPointIsReadIntactByEveryChild) {
    // The first child uses the weak point up in screen space; the second borrows a pooled
    // point before reading it, which must not be the caller's.
    auto group = NxSpriteGroup::create(0, 0);
    // This first child is far off at (-500, -500), so it misses and the second child must also be
    // asked.
    group->add(solid(-500, -500));
    group->add(BorrowingSprite::create(10, 10));
    // Checked in both screen and world space; both must find the point at (15, 15) intact when the
    // second child reads it.
    EXPECT_TRUE(group->overlapsPoint(NxPoint::weak(15, 15), true, camera));
    EXPECT_TRUE(group->overlapsPoint(NxPoint::weak(15, 15), false, camera));
    group->destroy();
}

}  // namespace
