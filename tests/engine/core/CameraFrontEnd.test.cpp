/*
 * Tests the camera list at NxG::cameras inside a running game. The fixture starts a game with a
 * plain state and keeps its first camera. The tests add, remove and reset cameras, then check IDs,
 * default draw targets, the added and removed signals, and each camera's sprite position among the
 * game's children. Frame-driven tests cover the background colour carried across a state switch
 * and how visibility and activity gate painting and updating. A last test checks that a window
 * resize rescales every camera.
 */
#include "engine/core/frontEnds/CameraFrontEnd.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {

class CameraFrontEndTest : public GameFixture {
protected:
    void SetUp() override {
        startGame(stateFactory<NxState>());
        first = NxG::camera;
        ASSERT_TRUE(first);
    }

    // With asDefault the camera also joins the defaults list, the cameras drawn to by default.
    std::shared_ptr<NxCamera> addCamera(bool asDefault, int32_t size = 100) {
        return NxG::cameras->add(NxCamera::create(0, 0, size, size), asDefault);
    }

    [[nodiscard]] std::vector<int32_t> ids() const {
        std::vector<int32_t> numbers;
        for (const auto& camera : NxG::cameras->list) numbers.push_back(camera->ID);
        return numbers;
    }

    [[nodiscard]] int displayIndex(const std::shared_ptr<NxCamera>& camera) const {
        // A camera sprite's index among the game's children is its draw order.
        return game->getChildIndex(camera->flashSprite);
    }

    std::shared_ptr<NxCamera> first;
};

}  // namespace

TEST_F(CameraFrontEndTest, ResetLeavesOneFullGameCameraAsTheOnlyDefaultTarget) {
    const auto second = addCamera(true);
    const auto oldDisplay = second->flashSprite;
    NxG::cameras->reset();

    ASSERT_EQ(NxG::cameras->list.size(), 1u);
    const auto camera = NxG::cameras->list.front();
    // Reset destroys every camera, including the first, and builds a new one with ID 0 at the
    // game's size with zoom 1.
    EXPECT_NE(camera, first);
    EXPECT_EQ(NxG::camera, camera);
    EXPECT_EQ(camera->ID, 0);
    EXPECT_EQ(camera->x, 0);
    EXPECT_EQ(camera->y, 0);
    EXPECT_EQ(camera->width, NxG::width);
    EXPECT_EQ(camera->height, NxG::height);
    EXPECT_EQ(camera->zoom, 1);
    EXPECT_EQ(*NxG::cameras->defaults, NxCameraList{camera});
    // NxCamera's static default list is the same object as the front end's, so a change made
    // through either is seen by both.
    EXPECT_EQ(NxCamera::_defaultCameras, NxG::cameras->defaults);
    EXPECT_FALSE(first->exists);
    EXPECT_FALSE(second->exists);
    EXPECT_FALSE(game->contains(oldDisplay));
    EXPECT_TRUE(game->contains(camera->flashSprite));
}

TEST_F(CameraFrontEndTest, AddedCamerasStackBelowTheInputContainerInTheOrderAdded) {
    std::vector<std::shared_ptr<NxCamera>> announced;
    NxG::cameras->cameraAdded->add([&](std::shared_ptr<NxCamera> c) { announced.push_back(c); });

    const auto second = addCamera(false);
    EXPECT_EQ(second->ID, 1);
    EXPECT_EQ(*NxG::cameras->defaults, NxCameraList{first}) << "not a default draw target";
    const auto third = addCamera(true);
    EXPECT_EQ(third->ID, 2);
    EXPECT_EQ(*NxG::cameras->defaults, (NxCameraList{first, third}));

    EXPECT_EQ(announced, (std::vector<std::shared_ptr<NxCamera>>{second, third}));
    EXPECT_LT(displayIndex(first), displayIndex(second));
    EXPECT_LT(displayIndex(second), displayIndex(third));
    EXPECT_EQ(displayIndex(third) + 1, game->getChildIndex(game->_inputContainer));
}

TEST_F(CameraFrontEndTest, RemovingRenumbersTheRestInTileModeOnly) {
    const struct Case {
        const char* mode;
        bool tile;
        std::vector<int32_t> idsAfter;
    } cases[] = {{"tile", true, {0, 1}}, {"blit", false, {1, 2}}};
    std::vector<std::shared_ptr<NxCamera>> announced;
    bool existedWhenAnnounced = true;
    NxG::cameras->cameraRemoved->add([&](std::shared_ptr<NxCamera> camera) {
        announced.push_back(camera);
        existedWhenAnnounced = camera->exists;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        NxG::cameras->reset();
        const auto removed = NxG::camera;
        addCamera(true);
        addCamera(false);
        announced.clear();
        const auto display = removed->flashSprite;

        NxG::renderTile = c.tile;
        NxG::renderBlit = !c.tile;
        NxG::cameras->remove(removed);
        // The render flags are restored straight after removal so later cases and tests start in
        // tile mode.
        NxG::renderTile = true;
        NxG::renderBlit = false;

        EXPECT_EQ(ids(), c.idsAfter);
        EXPECT_EQ(announced, std::vector<std::shared_ptr<NxCamera>>{removed});
        EXPECT_FALSE(existedWhenAnnounced) << "destroyed before the removal is announced";
        EXPECT_FALSE(game->contains(display));
        // Only the camera added with asDefault remains a default once the first is removed.
        EXPECT_EQ(NxG::cameras->defaults->size(), 1u);
    }
}

TEST_F(CameraFrontEndTest, RemovingWithoutDestroyingLeavesTheCameraUsable) {
    const auto second = addCamera(true);
    // Passing false skips destroying: the camera leaves the list and the display tree but stays
    // alive, and adding it again gives it ID 1.
    NxG::cameras->remove(second, false);
    EXPECT_TRUE(second->exists);
    ASSERT_TRUE(second->flashSprite);
    EXPECT_EQ(second->flashSprite->get_parent(), nullptr);
    EXPECT_EQ(NxG::cameras->list, NxCameraList{first});
    NxG::cameras->add(second);
    EXPECT_EQ(second->ID, 1);
}

TEST_F(CameraFrontEndTest, RemovingACameraThatWasNeverAddedChangesNothing) {
    int announced = 0;
    NxG::cameras->cameraRemoved->add([&](std::shared_ptr<NxCamera>) { ++announced; });
    const auto stranger = NxCamera::create(0, 0, 50, 50);
    NxG::cameras->remove(stranger);
    NxG::cameras->remove(nullptr);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(stranger->exists);
    EXPECT_EQ(NxG::cameras->list, NxCameraList{first});
    EXPECT_EQ(first->ID, 0);
    // Destroyed by hand, since no list holds it.
    stranger->destroy();
}

TEST_F(CameraFrontEndTest, AddRefusesAMissingOrDestroyedCamera) {
    EXPECT_THROW(NxG::cameras->add(nullptr), NxError);
    const auto gone = NxCamera::create(0, 0, 50, 50);
    gone->destroy();
    EXPECT_THROW(NxG::cameras->add(gone), NxError);
    EXPECT_EQ(NxG::cameras->list, NxCameraList{first});
}

TEST_F(CameraFrontEndTest, ResetStepsOverAbsentEntriesInsteadOfLoopingOnThem) {
    // Null entries at both ends must be stepped over while reset still leaves exactly one camera.
    NxG::cameras->list.insert(NxG::cameras->list.begin(), nullptr);
    NxG::cameras->list.push_back(nullptr);
    NxG::cameras->reset();
    ASSERT_EQ(NxG::cameras->list.size(), 1u);
    EXPECT_TRUE(NxG::cameras->list.front());
    EXPECT_FALSE(first->exists);
}

TEST_F(CameraFrontEndTest, AStateSwitchCarriesTheBackgroundColourToTheNewCamera) {
    NxG::cameras->set_bgColor(0xFF336699);
    NxG::switchState(std::make_shared<NxState>());
    frame(16);
    ASSERT_NE(NxG::camera, first);
    ASSERT_EQ(NxG::cameras->list.size(), 1u);
    EXPECT_EQ(NxG::camera->bgColor, 0xFF336699u);
    EXPECT_EQ(NxG::cameras->get_bgColor(), 0xFF336699u);
}

TEST_F(CameraFrontEndTest, InvisibleCamerasAreUpdatedButNeverPaintedAndInactiveOnesAreNotUpdated) {
    const auto hidden = addCamera(true);
    hidden->set_visible(false);
    const auto idle = addCamera(true);
    idle->active = false;
    for (const auto& camera : {hidden, idle}) {
        // A flash at full alpha is a value that only an update lowers, so it shows which cameras
        // were updated.
        camera->_fxFlashColor = 0xFFFFFFFFu;
        camera->_fxFlashDuration = 1;
        camera->_fxFlashAlpha = 1;
    }
    frame(16);
    EXPECT_LT(hidden->_fxFlashAlpha, 1) << "still updated";
    EXPECT_TRUE(hidden->canvas->graphics.commands().empty()) << "no background, batch or flash";
    EXPECT_EQ(idle->_fxFlashAlpha, 1) << "not updated";
    EXPECT_FALSE(idle->canvas->graphics.commands().empty()) << "still painted";
    EXPECT_FALSE(first->canvas->graphics.commands().empty());
}

TEST_F(CameraFrontEndTest, AWindowResizeReachesEveryCamera) {
    const auto second = addCamera(false);
    second->set_zoom(2);
    backend.resize(1280, 720);
    // The resize gives the unzoomed camera a scale of 2/3, and zoom 2 doubles it to 4/3 on both
    // axes.
    EXPECT_NEAR(first->totalScaleX, 2.0 / 3, 1e-12);
    EXPECT_NEAR(second->totalScaleX, 4.0 / 3, 1e-12);
    EXPECT_NEAR(second->totalScaleY, 4.0 / 3, 1e-12);
}

TEST(CameraFrontEnd, WithoutCamerasTheBackgroundIsOpaqueBlackAndSettingItChangesNothing) {
    NxG::restoreProgramStart();
    CameraFrontEnd cameras;
    // With no cameras, the getter reports opaque black. The setter returns its argument, but the
    // getter still reports black afterwards.
    EXPECT_EQ(cameras.get_bgColor(), 0xFF000000u);
    EXPECT_EQ(cameras.set_bgColor(0xFF112233u), 0xFF112233u);
    EXPECT_TRUE(cameras.list.empty());
    EXPECT_EQ(cameras.get_bgColor(), 0xFF000000u);
    NxG::restoreProgramStart();
}
