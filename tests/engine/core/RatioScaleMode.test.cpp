/*
 * Tests how the ratio scale mode measures a window for a 1920 x 1080 game. It either fits the
 * whole game at its aspect ratio or, when filling the screen, covers the window and overhangs it.
 * It then places the game area by its alignment, and a window resize moves the game object and its
 * camera. Each `Fit` row holds a window size, the game area it should get and that area's offset.
 * `expectFit` zeroes the logical size and checks that `onMeasure` restores it and computes device
 * size, game size, scale and offset.
 */
#include "engine/core/scaleModes/RatioScaleMode.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {

// One expected measurement: the window in pixels, the game area fitted into it, and the offset of
// that area's top-left corner.
struct Fit {
    int32_t windowWidth, windowHeight;
    double gameWidth, gameHeight;
    double offsetX, offsetY;
};

// The window size, used only to label each case in failure output.
std::string describe(const Fit& fit) {
    return std::to_string(fit.windowWidth) + "x" + std::to_string(fit.windowHeight);
}

/// Measures a window for a 1920 x 1080 game before any game object exists.
void expectFit(BaseScaleMode& mode, const Fit& fit) {
    // The initial size is the logical game size being fitted.
    NxG::initialWidth = 1920;
    NxG::initialHeight = 1080;
    // The measurement restores the logical size itself.
    NxG::width = 0;
    NxG::height = 0;
    mode.onMeasure(fit.windowWidth, fit.windowHeight);
    EXPECT_EQ(NxG::width, 1920);
    EXPECT_EQ(NxG::height, 1080);
    // The device size is the window size, passed through unchanged.
    EXPECT_EQ(mode.deviceSize->x, fit.windowWidth);
    EXPECT_EQ(mode.deviceSize->y, fit.windowHeight);
    EXPECT_EQ(mode.gameSize->x, fit.gameWidth);
    EXPECT_EQ(mode.gameSize->y, fit.gameHeight);
    // Scale is the fitted area over the logical size on each axis, so rounding can make x and y
    // differ.
    EXPECT_DOUBLE_EQ(mode.scale->x, fit.gameWidth / 1920);
    EXPECT_DOUBLE_EQ(mode.scale->y, fit.gameHeight / 1080);
    EXPECT_EQ(mode.offset->x, fit.offsetX);
    EXPECT_EQ(mode.offset->y, fit.offsetY);
}

class RatioScaleModeTest : public GameFixture {};

}  // namespace

TEST_F(RatioScaleModeTest, ShowsTheWholeGameAtItsAspectRatioCentredInTheWindow) {
    // Fitting: 1000x1000 is width-bound, height 1000*1080/1920 = 562.5 rounded down to 562, offset
    // (1000-562)/2 = 219. In 853x480, 479.81 becomes 479 and the half-pixel offset rounds up to 1.
    // In 1281x720, the height bounds the width to 1280. In a zero-sized window, the offset is
    // still half the window, with 426.5 rounded up to 427.
    const Fit fits[] = {
        // The derived side is rounded down, so the two scales can differ slightly.
        {853, 480, 853, 479, 0, 1},
        {1920, 1080, 1920, 1080, 0, 0},
        {1280, 720, 1280, 720, 0, 0},
        {1000, 1000, 1000, 562, 0, 219},
        {480, 853, 480, 270, 0, 292},
        {2560, 1080, 1920, 1080, 320, 0},
        {1281, 720, 1280, 720, 1, 0},
        {0, 480, 0, 0, 0, 240},
        {853, 0, 0, 0, 427, 0},
        {0, 0, 0, 0, 0, 0},
    };
    // One mode is reused across cases, so each measurement must not depend on the one before.
    RatioScaleMode mode;
    for (const auto& fit : fits) {
        SCOPED_TRACE(describe(fit));
        expectFit(mode, fit);
    }
}

TEST_F(RatioScaleModeTest, FillingTheScreenCoversTheWindowAndOverhangsTwoEdges) {
    // Covering: 1000x1000 is height-bound, width 1000*1920/1080 = 1777.7 rounded down to 1777,
    // offset (1000-1777)/2 = -388.5 rounded up to -388. 2560x1080 gets height 1440 and offset
    // -180.
    const Fit fits[] = {
        {853, 480, 853, 480, 0, 0},
        {1920, 1080, 1920, 1080, 0, 0},
        {1000, 1000, 1777, 1000, -388, 0},
        {2560, 1080, 2560, 1440, 0, -180},
        {480, 853, 1516, 853, -518, 0},
    };
    // The true argument turns on filling the screen.
    RatioScaleMode mode(true);
    for (const auto& fit : fits) {
        SCOPED_TRACE(describe(fit));
        expectFit(mode, fit);
    }
}

TEST_F(RatioScaleModeTest, AlignmentPlacesTheGameInTheFreeSpace) {
    // LEFT and TOP put the area at 0, CENTER at half the free space and RIGHT or BOTTOM at all of
    // it. 2560-1920 = 640 across, and 1281-1080 = 201 down, with half of that rounded up to 101.
    const struct Case {
        NxHorizontalAlign horizontal;
        NxVerticalAlign vertical;
        bool fillScreen;
        int32_t windowWidth, windowHeight;
        double offsetX, offsetY;
    } cases[] = {
        {NxHorizontalAlign::LEFT, NxVerticalAlign::TOP, false, 2560, 1080, 0, 0},
        {NxHorizontalAlign::CENTER, NxVerticalAlign::CENTER, false, 2560, 1080, 320, 0},
        {NxHorizontalAlign::RIGHT, NxVerticalAlign::BOTTOM, false, 2560, 1080, 640, 0},
        {NxHorizontalAlign::RIGHT, NxVerticalAlign::TOP, false, 1920, 1281, 0, 0},
        {NxHorizontalAlign::LEFT, NxVerticalAlign::CENTER, false, 1920, 1281, 0, 101},
        {NxHorizontalAlign::LEFT, NxVerticalAlign::BOTTOM, false, 1920, 1281, 0, 201},
        // Overhanging: half of a negative difference is still rounded up.
        {NxHorizontalAlign::CENTER, NxVerticalAlign::TOP, true, 1000, 1000, -388, 0},
        {NxHorizontalAlign::RIGHT, NxVerticalAlign::TOP, true, 1000, 1000, -777, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight) + " " +
                     toString(c.horizontal) + " " + toString(c.vertical));
        // A fresh mode per case, since the fill setting is chosen when it is made.
        RatioScaleMode mode(c.fillScreen);
        mode.horizontalAlign = c.horizontal;
        mode.verticalAlign = c.vertical;
        NxG::initialWidth = 1920;
        NxG::initialHeight = 1080;
        mode.onMeasure(c.windowWidth, c.windowHeight);
        EXPECT_EQ(mode.offset->x, c.offsetX);
        EXPECT_EQ(mode.offset->y, c.offsetY);
    }
}

TEST_F(RatioScaleModeTest, WindowResizeMovesTheGameAndItsCamera) {
    startGame(stateFactory<NxState>());
    // The start-up window already leaves a one-pixel vertical offset.
    EXPECT_EQ(game->x, 0);
    EXPECT_EQ(game->y, 1);

    const struct Case {
        int32_t width, height;
        double gameX, gameY;
        // The x scale of the fitted area, e.g. 1000/1920 for a 1000-pixel-wide window.
        double scale;
    } cases[] = {
        {2560, 1080, 320, 0, 1},
        {1000, 1000, 0, 219, 1000.0 / 1920},
        {1280, 720, 0, 0, 2.0 / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        backend.resize(c.width, c.height);
        // One frame after the resize before the game's position is read.
        frame(16);
        EXPECT_EQ(game->x, c.gameX);
        EXPECT_EQ(game->y, c.gameY);
        // The camera's far corner lands on the far corner of the fitted game area.
        const aster::Point corner = NxG::camera->canvas->localToGlobal(aster::Point(1920, 1080));
        EXPECT_NEAR(corner.x, c.gameX + 1920 * c.scale, 1e-9);
        // Height comes from gameSize rather than the scale, because the derived side is rounded
        // down: 219 + 562 for 1000x1000.
        EXPECT_NEAR(corner.y, c.gameY + NxG::scaleMode->gameSize->y, 1e-9);
    }
}

TEST_F(RatioScaleModeTest, ChangedAlignmentWaitsForTheNextMeasurement) {
    startGame(stateFactory<NxState>());
    backend.resize(2560, 1080);
    // A resize measures at once, without waiting for a frame.
    ASSERT_EQ(game->x, 320);
    NxG::scaleMode->horizontalAlign = NxHorizontalAlign::RIGHT;
    // Setting the alignment alone neither moves the game nor changes the stored offset.
    EXPECT_EQ(game->x, 320);
    EXPECT_EQ(NxG::scaleMode->offset->x, 320);
    backend.resize(2000, 1080);
    // The next resize applies RIGHT: 2000-1920 = 80.
    EXPECT_EQ(game->x, 80);
}
