/*
 * Checks the base tilemap's defaults and its point-overlap test. The base has no tile-index
 * lookup, so every point test throws an NxError carrying the lookup message. ProbeMap answers the
 * lookup and records the point it was handed, which lets the tests see that a screen-space point
 * is shifted by the camera scroll on a pooled copy while the caller's point is left unchanged.
 * Each test gets a fresh camera scrolled to (30, -12), and teardown clears the global camera
 * before destroying it.
 */
#include "engine/graphics/NxBaseTilemap.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "GraphicsFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/foundation/NxError.hpp"

using namespace nova;
using nova::test::GraphicsFixture;

namespace {

// Compared character for character with the text of each caught error, so the message must match
// exactly.
constexpr const char* kLookupError = "getTileIndexByCoords must be implemented";

/// A map that answers the lookup and remembers what it was asked.
class ProbeMap : public NxBaseTilemap {
public:
    // initTilemap runs on the finished object before it is handed out, so the map is set up before
    // any test uses it.
    static std::shared_ptr<ProbeMap> make() {
        std::shared_ptr<ProbeMap> map(new ProbeMap());
        map->initTilemap();
        return map;
    }
    // The coordinates are copied at call time because the point object can go back to the pool and
    // be reused later. Returning a fixed index still gives no overlap, because the base knows no
    // tile's flags.
    int32_t getTileIndexByCoords(const std::shared_ptr<NxPoint>& coord) override {
        asked = coord;
        askedX = coord->x;
        askedY = coord->y;
        return 5;
    }

    // Holds the point object itself, so a test can check afterwards whether that object was put
    // back in the pool.
    std::shared_ptr<NxPoint> asked;
    double askedX = 0;
    double askedY = 0;
};

class NxBaseTilemapTest : public GraphicsFixture {
protected:
    void SetUp() override {
        camera = NxCamera::create(0, 0, 100, 80);
        camera->scroll->set(30, -12);
    }
    void TearDown() override {
        // The global camera is cleared before this camera is destroyed, so no later test can reach
        // a destroyed camera through NxG.
        NxG::camera = nullptr;
        camera->destroy();
    }

    /// The message the point test raised; empty when it raised nothing.
    static std::string errorOf(NxBaseTilemap& map, const std::shared_ptr<NxPoint>& point, bool screen,
                               const std::shared_ptr<NxCamera>& camera) {
        // Returns an empty string when the call does not throw, so a comparison with kLookupError
        // fails instead of passing silently.
        try {
            map.overlapsPoint(point, screen, camera);
        } catch (const NxError& error) {
            return error.what();
        }
        return {};
    }

    std::shared_ptr<NxCamera> camera;
};

TEST_F(NxBaseTilemapTest, IsAnImmovableStillObjectOfTheTilemapKindAtTheOrigin) {
    auto map = NxBaseTilemap::create();
    EXPECT_EQ(map->novaType, 3);
    EXPECT_TRUE(map->immovable);
    EXPECT_FALSE(map->moves);
    EXPECT_EQ(map->x, 0);
    EXPECT_EQ(map->y, 0);
    EXPECT_EQ(map->width, 0);
    EXPECT_EQ(map->height, 0);
    EXPECT_TRUE(map->_tileObjects.empty());
    EXPECT_TRUE(map->_data.empty());
    // The data is filled just before destroy, so its emptiness afterwards shows that destroy
    // clears it.
    map->_data = {1, 2, 3};
    map->destroy();
    EXPECT_TRUE(map->_data.empty());
}

TEST_F(NxBaseTilemapTest, EveryPointTestRaisesTheMissingLookupError) {
    struct Case {
        const char* name;
        bool screen;
        bool givenCamera;
        bool weak;
    };
    const Case cases[] = {
        {"world", false, false, false},
        {"world, weak point", false, false, true},
        {"screen, given camera", true, true, false},
        {"screen, main camera", true, false, false},
        {"screen, weak point", true, true, true},
    };
    // With the main camera set, the screen case that passes no camera still has a camera to fall
    // back on and reaches the lookup.
    NxG::camera = camera;
    auto map = NxBaseTilemap::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A weak point must be back in the pool after the call even though it threw. A point from
        // get stays out until the test puts it back.
        auto point = c.weak ? NxPoint::weak(4, 5) : NxPoint::get(4, 5);
        EXPECT_EQ(errorOf(*map, point, c.screen, c.givenCamera ? camera : nullptr), kLookupError);
        EXPECT_EQ(point->_inPool, c.weak) << "a weak point goes back even though the lookup threw";
        if (!c.weak) point->put();
    }
    try {
        map->tileAtPointAllowsCollisions(NxPoint::get(0, 0));
        ADD_FAILURE() << "the collision test did not raise";
    } catch (const NxError& error) {
        EXPECT_STREQ(error.what(), kLookupError);
    }
    map->destroy();
}

TEST_F(NxBaseTilemapTest, ScreenSpaceLooksUpThePointLessTheScrollAndLeavesTheCallersPointAsItWas) {
    struct Case {
        const char* name;
        bool screen;
        double x, y;
    };
    // Scroll is (30, -12).
    const Case cases[] = {{"screen", true, 70, 62}, {"world", false, 100, 50}};
    // Worked example: the screen point (100, 50) less the scroll (30, -12) gives (70, 62). In
    // world space the point is looked up as given.
    auto map = ProbeMap::make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto point = NxPoint::get(100, 50);
        EXPECT_FALSE(map->overlapsPoint(point, c.screen, camera)) << "the base knows no tile's flags";
        EXPECT_EQ(map->askedX, c.x);
        EXPECT_EQ(map->askedY, c.y);
        // Asked twice with the same point: a point moved by the first call would drift.
        map->overlapsPoint(point, c.screen, camera);
        EXPECT_EQ(map->askedX, c.x);
        EXPECT_EQ(map->askedY, c.y);
        EXPECT_EQ(point->x, 100);
        EXPECT_EQ(point->y, 50);
        EXPECT_FALSE(point->_inPool);
        point->put();
    }
    // The screen lookup worked on a pooled copy, and gave it back.
    map->overlapsPoint(NxPoint::get(1, 1), true, camera);
    // Only the object last handed to the lookup is checked, and it is already back in the pool.
    EXPECT_TRUE(map->asked->_inPool);
    map->destroy();
}

TEST_F(NxBaseTilemapTest, ScreenSpaceWithoutAnyCameraIsAnErrorThatStillReturnsAWeakPoint) {
    auto map = ProbeMap::make();
    auto point = NxPoint::weak(1, 2);
    // No camera is passed and NxG::camera is null in this test, so there is no camera for screen
    // space. The weak point is still returned.
    EXPECT_THROW(map->overlapsPoint(point, true), NxError);
    EXPECT_TRUE(point->_inPool);
    // A null point is refused with the same kind of error.
    EXPECT_THROW(map->overlapsPoint(nullptr), NxError);
    map->destroy();
}

}  // namespace
