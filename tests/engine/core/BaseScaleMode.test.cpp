/*
 * Tests the stretching scale mode. onMeasure takes the window size as the game size and scales
 * each axis separately by window size over the game's initial size, with no offset. An initial
 * size of zero yields a zero scale, and a mode installed in a running game stretches the camera
 * when the window resizes.
 */
#include "engine/core/scaleModes/BaseScaleMode.hpp"

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.hpp"
#include "engine/core/NxG.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {
class BaseScaleModeTest : public GameFixture {};
}  // namespace

TEST_F(BaseScaleModeTest, StretchesTheGameOverTheWholeWindowWithAScalePerAxis) {
    // For example, a 3840 x 1080 window over 1920 x 1080 gives scale 2 on x and 1 on y, and a 0 x
    // 0 window gives zero on both axes.
    const struct Case {
        int32_t width, height;
        double scaleX, scaleY;
    } cases[] = {
        {1000, 1000, 1000.0 / 1920, 1000.0 / 1080},
        {853, 480, 853.0 / 1920, 480.0 / 1080},
        {3840, 1080, 2, 1},
        {0, 0, 0, 0},
    };
    BaseScaleMode mode;
    NxG::initialWidth = 1920;
    NxG::initialHeight = 1080;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        mode.onMeasure(c.width, c.height);
        EXPECT_EQ(mode.gameSize->x, c.width);
        EXPECT_EQ(mode.gameSize->y, c.height);
        EXPECT_DOUBLE_EQ(mode.scale->x, c.scaleX);
        EXPECT_DOUBLE_EQ(mode.scale->y, c.scaleY);
        EXPECT_EQ(mode.offset->x, 0);
        EXPECT_EQ(mode.offset->y, 0);
    }
}

TEST_F(BaseScaleModeTest, AGameWithoutSizeGetsNoScaleInsteadOfAnInfiniteOne) {
    BaseScaleMode mode;
    NxG::initialWidth = 0;
    NxG::initialHeight = 0;
    // With an initial size of 0 the division would be by zero, so the mode reports 0 instead.
    mode.onMeasure(853, 480);
    EXPECT_EQ(mode.scale->x, 0);
    EXPECT_EQ(mode.scale->y, 0);
}

TEST_F(BaseScaleModeTest, AnInstalledStretchingModeDrivesTheGameOnResize) {
    startGame(stateFactory<NxState>());
    NxG::scaleMode = std::make_shared<BaseScaleMode>();
    backend.resize(1000, 1000);
    frame(16);
    // Stretching fills the window, so the game stays at the origin while the camera scales by
    // 1000/1080 vertically and 1000/1920 horizontally.
    EXPECT_EQ(game->x, 0);
    EXPECT_EQ(game->y, 0);
    EXPECT_DOUBLE_EQ(NxG::camera->totalScaleY, 1000.0 / 1080);
    EXPECT_DOUBLE_EQ(NxG::camera->canvas->scaleX, 1000.0 / 1920);
}
