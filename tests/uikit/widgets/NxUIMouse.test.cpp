/*
 * Tests NxUIMouse, whose global screen position follows the pointer only while
 * updateGlobalScreenPosition is on. While it is off, the stored _globalScreenX/_globalScreenY pair
 * feeds the derived x/y and the world position. SetUp starts the input fixture, builds the mouse
 * on the game's input container and installs it as NxG's mouse before any step. where() reads all
 * three positions, calling put() on the world point once it has been read.
 */
#include "uikit/widgets/NxUIMouse.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/NxGame.hpp"
#include "tests/engine/input/InputFixture.hpp"

namespace nova {
namespace {

class NxUIMouseTest : public test::InputFixture {
protected:
    void SetUp() override {
        start();
        mouse = std::make_shared<NxUIMouse>(game->_inputContainer);
        // Installing the mouse before any step makes it the one the stage's events update.
        NxG::set_mouse(mouse);
        ASSERT_EQ(NxG::mouse, mouse);
    }

    struct Where {
        int32_t globalX, globalY, x, y, worldX, worldY;
    };
    Where where() const {
        const auto world = mouse->getWorldPosition();
        Where seen{mouse->_globalScreenX, mouse->_globalScreenY, mouse->x, mouse->y,
                   static_cast<int32_t>(world->x), static_cast<int32_t>(world->y)};
        world->put();
        return seen;
    }

    std::shared_ptr<NxUIMouse> mouse;
};

TEST_F(NxUIMouseTest, FollowsThePointerLikeTheEngineMouseWhileTheSwitchIsOn) {
    backend.mouseMove(120, 45);
    step();
    const auto seen = where();
    EXPECT_EQ(seen.globalX, 120);
    EXPECT_EQ(seen.globalY, 45);
    EXPECT_EQ(seen.x, 120);
    EXPECT_EQ(seen.worldX, 120);
}

TEST_F(NxUIMouseTest, ParkedItKeepsItsGlobalPositionUntilTheSwitchIsOnAgain) {
    backend.mouseMove(120, 45);
    step();
    mouse->updateGlobalScreenPosition = false;
    // Parks the mouse at (10, 20) by hand. With updates off, the later move to (300, 200) must not
    // replace it.
    mouse->_globalScreenX = 10;
    mouse->_globalScreenY = 20;
    backend.mouseMove(300, 200);
    step();
    auto seen = where();
    EXPECT_EQ(seen.globalX, 10);
    EXPECT_EQ(seen.globalY, 20);
    EXPECT_EQ(seen.worldX, 10) << "the world position comes from the parked pair";
    EXPECT_EQ(seen.worldY, 20);
    EXPECT_EQ(seen.x, 10) << "the derived position is the parked one too";
    EXPECT_EQ(seen.y, 20);

    // Turning the switch back on picks up the pointer's current (300, 200) at the next step.
    mouse->updateGlobalScreenPosition = true;
    step();
    seen = where();
    EXPECT_EQ(seen.globalX, 300);
    EXPECT_EQ(seen.worldY, 200);
    EXPECT_EQ(seen.x, 300);
}

TEST_F(NxUIMouseTest, ItsButtonsStillTakeTheStagesEvents) {
    mouse->updateGlobalScreenPosition = false;
    NxInputState seen = NxInputState::RELEASED;
    // The state is read inside the step, where a press shows as JUST_PRESSED even with position
    // updates off.
    onStep = [&] { seen = mouse->_leftButton->current; };
    backend.mouseDown(50, 50);
    step();
    EXPECT_EQ(seen, NxInputState::JUST_PRESSED);
}

}  // namespace
}  // namespace nova
