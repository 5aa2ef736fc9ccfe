/*
 * Checks NxCamera inside a running headless game: the display chain of flashSprite, _scrollRect
 * and canvas, the scale from 1920 x 1080 game pixels to the 853 x 480 window, the background fill,
 * scroll bounds, size and colour setters, the flash, fade and shake effects, destruction, and blit
 * mode with its bitmap buffer and screen sprite. fillsOn reads the canvas drawing back as
 * begin/rect/end triples and onWindow maps a canvas point to window pixels, so each check is a
 * number worked out from kSx, kSy and kOffsetY. Tests that set engine statics rely on GameFixture
 * resetting them for the next test.
 */
#include "engine/core/NxCamera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "GameFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"

using namespace nova;
using nova::test::GameFixture;

namespace {

// The headless window is 853 x 480; a 1920 x 1080 game fits it at 853 x 479, one pixel down.
constexpr double kSx = 853.0 / 1920;
// The two factors differ slightly, 853/1920 ≈ 0.44427 against 479/1080 ≈ 0.44352, so each axis is
// checked with its own.
constexpr double kSy = 479.0 / 1080;
// The fitted game area starts one window pixel down, so every expected window y adds this.
constexpr double kOffsetY = 1;
constexpr double kEps = 1e-9;

// color holds the RGB part without the alpha byte, and alpha is the fill's opacity from 0 to 1, so
// a 0x80 alpha byte appears as 128/255.
struct Fill {
    uint32_t color;
    double alpha;
    aster::gfx::DrawRect rect;
};

/// The canvas commands read as fills; anything else in between fails the test.
std::vector<Fill> fillsOn(const aster::Graphics& graphics) {
    // Walks the commands in steps of three and expects each triple to be BeginFill, DrawRect,
    // EndFill; at the first triple that is not, it records a failure and returns the fills read so
    // far. An empty canvas gives an empty list.
    std::vector<Fill> fills;
    const auto& commands = graphics.commands();
    for (std::size_t i = 0; i < commands.size(); i += 3) {
        const auto* begin = std::get_if<aster::gfx::BeginFill>(&commands[i]);
        const auto* rect = i + 1 < commands.size() ? std::get_if<aster::gfx::DrawRect>(&commands[i + 1]) : nullptr;
        const bool ended = i + 2 < commands.size() && std::holds_alternative<aster::gfx::EndFill>(commands[i + 2]);
        if (!begin || !rect || !ended) {
            ADD_FAILURE() << "command " << i << " does not start a begin/rect/end fill";
            return fills;
        }
        fills.push_back({begin->color, begin->alpha, *rect});
    }
    return fills;
}

void expectRect(const aster::gfx::DrawRect& rect, double x, double y, double width, double height) {
    EXPECT_NEAR(rect.x, x, kEps);
    EXPECT_NEAR(rect.y, y, kEps);
    EXPECT_NEAR(rect.width, width, kEps);
    EXPECT_NEAR(rect.height, height, kEps);
}

class NxCameraTest : public GameFixture {
protected:
    // The game is put on the stage but not framed; the default camera already exists at that
    // point.
    void SetUp() override {
        startGame(stateFactory<NxState>());
        camera = NxG::camera;
        ASSERT_TRUE(camera);
    }

    /// A camera of the running game that nothing draws on by default.
    std::shared_ptr<NxCamera> addCamera(double x, double y, int32_t width, int32_t height, double zoom) {
        // Returns the camera the list hands back, so the test keeps a reference to the added one.
        return NxG::cameras->add(NxCamera::create(x, y, width, height, zoom), false);
    }

    /// Where a canvas point ends up in the window.
    static aster::Point onWindow(const NxCamera& cam, double u, double v) {
        return cam.canvas->localToGlobal(aster::Point(u, v));
    }

    std::shared_ptr<NxCamera> camera;
};

}  // namespace

// The default camera is the first one made, so its ID is 0, and its flashSprite sits right below
// the game's input container.
TEST_F(NxCameraTest, DefaultCameraCoversTheGameAreaDirectlyBelowTheInputContainer) {
    EXPECT_EQ(camera->ID, 0);
    EXPECT_EQ(camera->width, 1920);
    EXPECT_EQ(camera->height, 1080);
    EXPECT_EQ(camera->zoom, 1);
    EXPECT_EQ(camera->bgColor, 0xFF000000u);
    EXPECT_FALSE(camera->pixelPerfectRender);
    EXPECT_EQ(game->getChildIndex(camera->flashSprite) + 1, game->getChildIndex(game->_inputContainer));
    ASSERT_EQ(camera->flashSprite->get_numChildren(), 1);
    EXPECT_EQ(camera->flashSprite->getChildAt(0), camera->_scrollRect);
    ASSERT_EQ(camera->_scrollRect->get_numChildren(), 1);
    EXPECT_EQ(camera->_scrollRect->getChildAt(0), camera->canvas);

    // The view's centre in window pixels, clipped to the fitted game area around it.
    EXPECT_NEAR(camera->flashSprite->x, 426.5, kEps);
    EXPECT_NEAR(camera->flashSprite->y, 239.5, kEps);
    ASSERT_TRUE(camera->_scrollRect->scrollRect);
    EXPECT_EQ(*camera->_scrollRect->scrollRect, aster::Rectangle(0, 0, 853, 479));
    EXPECT_NEAR(camera->_scrollRect->x, -426.5, kEps);
    EXPECT_NEAR(camera->_scrollRect->y, -239.5, kEps);

    // Canvas (0, 0) lands on window (0, 1) and canvas (1920, 1080) on (853, 480), that is 479 + 1.
    const aster::Point topLeft = onWindow(*camera, 0, 0);
    const aster::Point bottomRight = onWindow(*camera, 1920, 1080);
    EXPECT_NEAR(topLeft.x, 0, kEps);
    EXPECT_NEAR(topLeft.y, kOffsetY, kEps);
    EXPECT_NEAR(bottomRight.x, 853, kEps);
    EXPECT_NEAR(bottomRight.y, 480, kEps);
}

// The window rectangle is width x height scaled by the creation zoom; a later zoom only changes
// how much canvas shows inside it. Example: 800 wide created at zoom 2 spans 1600 game pixels,
// from 200 to 1800; at zoom 4 that shows 1600/4 = 400 canvas pixels, leaving margins of (800 -
// 400)/2 = 200. The last case shows zero size and zoom falling back to the full game at zoom 1.
TEST_F(NxCameraTest, VisiblePartOfTheCanvasFillsTheCameraRectangleAtEveryZoom) {
    // Window rectangles and margins in game pixels; the zoom scales about the view's centre.
    const struct Case {
        double x, y;
        int32_t width, height;
        double createZoom;
        std::optional<double> laterZoom;
        double left, top, right, bottom;
        double marginX, marginY;
    } cases[] = {
        {0, 0, 1920, 1080, 1, std::nullopt, 0, 0, 1920, 1080, 0, 0},
        {0, 0, 1920, 1080, 1, 2, 0, 0, 1920, 1080, 480, 270},
        {100, 50, 400, 300, 2, std::nullopt, 100, 50, 900, 650, 0, 0},
        {100, 50, 400, 300, 1, 0.5, 100, 50, 500, 350, -200, -150},
        {200, 100, 800, 600, 2, 4, 200, 100, 1800, 1300, 200, 150},
        {0, 0, 0, 0, 0, std::nullopt, 0, 0, 1920, 1080, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " zoom " + std::to_string(c.createZoom) + " then " +
                     std::to_string(c.laterZoom.value_or(0)));
        auto cam = addCamera(c.x, c.y, c.width, c.height, c.createZoom);
        if (c.laterZoom) cam->set_zoom(*c.laterZoom);
        // A creation zoom of 0 behaves as 1, so the expected scale uses 1 in that case.
        const double zoom = c.laterZoom.value_or(c.createZoom == 0 ? 1 : c.createZoom);

        EXPECT_NEAR(cam->viewMarginX, c.marginX, kEps);
        EXPECT_NEAR(cam->viewMarginY, c.marginY, kEps);
        EXPECT_NEAR(cam->canvas->scaleX, zoom * kSx, kEps);
        EXPECT_NEAR(cam->canvas->scaleY, zoom * kSy, kEps);
        ASSERT_TRUE(cam->_scrollRect->scrollRect);
        // The clip rectangle covers the camera's window rectangle, converted to window pixels.
        EXPECT_NEAR(cam->_scrollRect->scrollRect->width, (c.right - c.left) * kSx, kEps);
        EXPECT_NEAR(cam->_scrollRect->scrollRect->height, (c.bottom - c.top) * kSy, kEps);

        const double w = cam->width;
        const double h = cam->height;
        // The margins are the canvas points that land on the rectangle's corners, and the view's
        // centre lands on the rectangle's centre.
        const aster::Point topLeft = onWindow(*cam, c.marginX, c.marginY);
        const aster::Point centre = onWindow(*cam, w / 2, h / 2);
        const aster::Point bottomRight = onWindow(*cam, w - c.marginX, h - c.marginY);
        EXPECT_NEAR(topLeft.x, c.left * kSx, kEps);
        EXPECT_NEAR(topLeft.y, c.top * kSy + kOffsetY, kEps);
        EXPECT_NEAR(centre.x, (c.left + c.right) / 2 * kSx, kEps);
        EXPECT_NEAR(centre.y, (c.top + c.bottom) / 2 * kSy + kOffsetY, kEps);
        EXPECT_NEAR(bottomRight.x, c.right * kSx, kEps);
        EXPECT_NEAR(bottomRight.y, c.bottom * kSy + kOffsetY, kEps);
    }
}

// The background is one fill reaching a pixel past each visible edge: at zoom 2 the margins 480 x
// 270 give (479, 269) and a size of 960 + 2 by 540 + 2. Only the RGB part is the fill colour, a
// 0x80 alpha byte becomes 128/255, and a zero alpha byte draws nothing.
TEST_F(NxCameraTest, EachFramePaintsTheBackgroundOnceOverTheVisiblePart) {
    const struct Case {
        uint32_t bgColor;
        double zoom;
        std::vector<Fill> expected;
    } cases[] = {
        {0xFF000000u, 1, {{0x000000u, 1.0, {-1, -1, 1922, 1082}}}},
        {0x80FF8000u, 2, {{0xFF8000u, 128.0 / 255, {479, 269, 962, 542}}}},
        {0x00FFFFFFu, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bgColor);
        NxG::cameras->set_bgColor(c.bgColor);
        camera->set_zoom(c.zoom);
        // The second frame must show the same single fill, so the canvas is cleared before each
        // repaint rather than added to.
        for (int i = 0; i < 2; ++i) {
            frame(16);
            const auto fills = fillsOn(camera->canvas->graphics);
            ASSERT_EQ(fills.size(), c.expected.size());
            for (std::size_t f = 0; f < fills.size(); ++f) {
                EXPECT_EQ(fills[f].color, c.expected[f].color);
                EXPECT_NEAR(fills[f].alpha, c.expected[f].alpha, kEps);
                const auto& r = c.expected[f].rect;
                expectRect(fills[f].rect, r.x, r.y, r.width, r.height);
            }
        }
    }
}

// Each bound keeps the view inside it, widened by the zoom margin. With a 400 view and bounds
// 0..1000, scroll stays in 0..600; at zoom 2 the margin of 100 widens that to -100..700. With
// crossed bounds 500..600 the result is 600 - 400 = 200, below the lower bound.
TEST_F(NxCameraTest, ScrollStaysWithinItsBoundsWidenedByTheZoom) {
    const struct Case {
        const char* name;
        std::optional<double> min, max;
        double zoom;
        double start;
        double expected;
    } cases[] = {
        {"below the lower bound", 0, 1000, 1, -50, 0},
        {"past the upper bound", 0, 1000, 1, 700, 600},
        {"inside", 0, 1000, 1, 300, 300},
        {"zoomed in, below", 0, 1000, 2, -150, -100},
        {"zoomed in, past", 0, 1000, 2, 750, 700},
        {"upper bound only, far below", std::nullopt, 1000, 1, -5000, -5000},
        {"upper bound only, past", std::nullopt, 1000, 1, 900, 600},
        {"lower bound only, far past", 0, std::nullopt, 1, 5000, 5000},
        {"crossed bounds: the upper one wins", 500, 600, 1, 0, 200},
        {"unbounded", std::nullopt, std::nullopt, 1, -12345, -12345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bounds on both axes: a 400 x 400 view.
        auto cam = addCamera(0, 0, 400, 400, 1);
        cam->set_zoom(c.zoom);
        // An empty bound leaves that side unlimited.
        cam->minScrollX = cam->minScrollY = c.min;
        cam->maxScrollX = cam->maxScrollY = c.max;
        cam->scroll->set(c.start, c.start);
        // Clamping happens in update, so a scroll set out of range stays there until then.
        cam->update(1.0 / 60);
        EXPECT_DOUBLE_EQ(cam->scroll->x, c.expected);
        EXPECT_DOUBLE_EQ(cam->scroll->y, c.expected);
    }
}

TEST_F(NxCameraTest, SizeChangesOnlyForANewPositiveValueAndAreAnnounced) {
    std::vector<std::shared_ptr<NxCamera>> resized;
    NxG::cameras->cameraResized->add([&](std::shared_ptr<NxCamera> c) { resized.push_back(c); });
    // At zoom 2 a width change moves the margin; anything the zoom change itself announced is
    // cleared before counting.
    camera->set_zoom(2);
    resized.clear();

    // Zero, negative and the current width are all ignored and announce nothing; the same holds
    // for height below.
    for (int32_t ignored : {0, -5, 1920}) {
        SCOPED_TRACE(ignored);
        camera->set_width(ignored);
        EXPECT_EQ(camera->width, 1920);
        EXPECT_TRUE(resized.empty());
    }
    for (int32_t ignored : {0, -1, 1080}) {
        SCOPED_TRACE(ignored);
        camera->set_height(ignored);
        EXPECT_EQ(camera->height, 1080);
        EXPECT_TRUE(resized.empty());
    }

    const double flashX = camera->flashSprite->x;
    camera->set_width(960);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0], camera);
    EXPECT_EQ(camera->width, 960);
    // At zoom 2 on a camera created at zoom 1, 960 wide leaves 480 visible, so each margin is (960
    // - 480)/2 = 240.
    EXPECT_NEAR(camera->viewMarginX, 240, kEps);
    EXPECT_NEAR(camera->_scrollRect->scrollRect->width, 960 * kSx, kEps);
    // The display object moves with the next update, not with the setter.
    EXPECT_EQ(camera->flashSprite->x, flashX);
    camera->update(0);
    // After the update flashSprite sits at the new view's centre, 960/2 = 480 game pixels in from
    // the left.
    EXPECT_NEAR(camera->flashSprite->x, 480 * kSx, kEps);
}

TEST_F(NxCameraTest, ACameraHasNoCameraListOfItsOwn) {
    // Passes only when use throws NxError with this exact message; returning without a throw is a
    // failure.
    const auto expectRefused = [](const std::function<void()>& use) {
        try {
            use();
            ADD_FAILURE() << "no failure raised";
        } catch (const NxError& error) {
            EXPECT_STREQ(error.what(), "don't reference camera.cameras");
        }
    };
    expectRefused([&] { (void)camera->get_cameras(); });
    expectRefused([&] { camera->set_cameras(std::make_shared<NxCameraList>()); });
}

// 1280/1920 and 720/1080 are both exactly 2/3, so the scale is equal on both axes and the game
// fills the window with no offset. The resize is announced once and rescales at once, while
// flashSprite keeps its old 426.5, 239.5 until the next frame's update centres it at 640, 360.
TEST_F(NxCameraTest, WindowResizeRescalesAtOnceAndMovesTheViewAtTheNextUpdate) {
    int announced = 0;
    NxG::cameras->cameraResized->add([&](std::shared_ptr<NxCamera>) { ++announced; });
    backend.resize(1280, 720);

    EXPECT_EQ(announced, 1);
    EXPECT_NEAR(camera->totalScaleX, 2.0 / 3, kEps);
    EXPECT_NEAR(camera->totalScaleY, 2.0 / 3, kEps);
    EXPECT_NEAR(camera->canvas->scaleX, 2.0 / 3, kEps);
    EXPECT_EQ(*camera->_scrollRect->scrollRect, aster::Rectangle(0, 0, 1280, 720));
    EXPECT_NEAR(camera->flashSprite->x, 426.5, kEps);
    EXPECT_NEAR(camera->flashSprite->y, 239.5, kEps);

    frame(16);
    EXPECT_NEAR(camera->flashSprite->x, 640, kEps);
    EXPECT_NEAR(camera->flashSprite->y, 360, kEps);
    const aster::Point bottomRight = onWindow(*camera, 1920, 1080);
    EXPECT_NEAR(bottomRight.x, 1280, kEps);
    EXPECT_NEAR(bottomRight.y, 720, kEps);
}

TEST_F(NxCameraTest, ColourTintsTheCanvasAndVisibilityHidesTheView) {
    // The alpha multiplier is set beforehand to show that set_color leaves it alone.
    camera->canvas->transform.colorTransform.alphaMultiplier = 0.5;
    EXPECT_EQ(camera->set_color(0x00804020u), 0x00804020u);
    const auto& tint = camera->canvas->transform.colorTransform;
    // Each RGB byte becomes a multiplier of byte/255: 0x80, 0x40 and 0x20 give 128, 64 and 32 over
    // 255; the colour's zero alpha byte does not reach alphaMultiplier.
    EXPECT_NEAR(tint.redMultiplier, 128.0 / 255, kEps);
    EXPECT_NEAR(tint.greenMultiplier, 64.0 / 255, kEps);
    EXPECT_NEAR(tint.blueMultiplier, 32.0 / 255, kEps);
    EXPECT_EQ(tint.alphaMultiplier, 0.5);

    // A hidden camera's frame leaves the canvas with no commands at all.
    camera->set_visible(false);
    EXPECT_FALSE(camera->flashSprite->visible);
    frame(16);
    EXPECT_TRUE(camera->canvas->graphics.commands().empty());
}

TEST_F(NxCameraTest, FlashFadesOutOverItsDurationAndPaintsOverTheFrame) {
    int completed = 0;
    camera->_fxFlashColor = 0x80FF0000u;
    camera->_fxFlashDuration = 1;
    camera->_fxFlashAlpha = 1;
    camera->_fxFlashComplete = [&] { ++completed; };

    // The frame's background first, then the flash at its strength after this frame's update.
    frame(16);
    // At 60 updates per second the frame's one update has 1/60 s, and a 1 s flash loses
    // elapsed/duration of its alpha, so 1 becomes 1 - 1/60.
    const double afterOneStep = 1 - 1.0 / 60;
    EXPECT_NEAR(camera->_fxFlashAlpha, afterOneStep, 1e-12);
    auto fills = fillsOn(camera->canvas->graphics);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].color, 0x000000u);
    EXPECT_EQ(fills[1].color, 0xFF0000u);
    // The fill's opacity is the colour's alpha byte times the flash's alpha: 128/255 × (1 - 1/60),
    // over the same area as the background.
    EXPECT_NEAR(fills[1].alpha, 128 * afterOneStep / 255, kEps);
    expectRect(fills[1].rect, -1, -1, 1922, 1082);

    // Once spent, the flash stays spent and completes only once.
    const double expected[] = {0.75, 0.5, 0.25, 0, 0};
    // Each 0.25 s step takes a quarter off; the fourth reaches 0 and completes, and the fifth
    // stays at 0 without completing again.
    camera->_fxFlashAlpha = 1;
    for (int i = 0; i < 5; ++i) {
        camera->update(0.25);
        EXPECT_DOUBLE_EQ(camera->_fxFlashAlpha, expected[i]) << i;
        EXPECT_EQ(completed, i >= 3 ? 1 : 0) << i;
    }
    // Cleared first so only drawFX's output is read; a spent flash adds nothing.
    camera->canvas->graphics.clear();
    camera->drawFX();
    EXPECT_TRUE(camera->canvas->graphics.commands().empty());
}

TEST_F(NxCameraTest, FlashColourWithoutAlphaFlashesFullyOpaque) {
    // With a zero alpha byte the colour counts as opaque, so the fill's opacity is just the
    // flash's 0.5.
    camera->_fxFlashColor = 0x00FFFFFFu;
    camera->_fxFlashAlpha = 0.5;
    camera->canvas->graphics.clear();
    camera->drawFX();
    const auto fills = fillsOn(camera->canvas->graphics);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, 0xFFFFFFu);
    EXPECT_NEAR(fills[0].alpha, 0.5, kEps);
}

// A fade out (_fxFadeIn false) climbs from 0 to 1 and a fade in falls from 1 to 0, a quarter per
// 0.25 s step; each completes once and clears its duration, and afterwards only the fade out still
// draws, as one fully opaque blue fill.
TEST_F(NxCameraTest, FadeRunsToItsEndOnceAndAFadeOutKeepsCovering) {
    const struct Case {
        const char* name;
        bool fadeIn;
        double start;
        double alphas[5];
        std::size_t fillsAfter;
    } cases[] = {
        {"to the colour", false, 0, {0.25, 0.5, 0.75, 1, 1}, 1},
        {"back to clear", true, 1, {0.75, 0.5, 0.25, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int completed = 0;
        camera->_fxFadeColor = 0xFF0000FFu;
        camera->_fxFadeIn = c.fadeIn;
        camera->_fxFadeAlpha = c.start;
        camera->_fxFadeDuration = 1;
        camera->_fxFadeComplete = [&] { ++completed; };
        for (int i = 0; i < 5; ++i) {
            camera->update(0.25);
            EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, c.alphas[i]) << i;
            EXPECT_EQ(completed, i >= 3 ? 1 : 0) << i;
        }
        EXPECT_EQ(camera->_fxFadeDuration, 0);
        camera->canvas->graphics.clear();
        camera->drawFX();
        const auto fills = fillsOn(camera->canvas->graphics);
        ASSERT_EQ(fills.size(), c.fillsAfter);
        if (!fills.empty()) {
            EXPECT_EQ(fills[0].color, 0x0000FFu);
            EXPECT_NEAR(fills[0].alpha, 1, kEps);
        }
    }
}

// A zero or negative duration ends the effect at its first update: each completion runs once over
// two updates, the flash alpha stays a finite number, and the fade alpha ends at 1.
TEST_F(NxCameraTest, EffectsWithoutADurationEndAtTheirFirstUpdate) {
    int flashes = 0;
    int fades = 0;
    camera->_fxFlashAlpha = 1;
    camera->_fxFlashDuration = 0;
    camera->_fxFlashComplete = [&] { ++flashes; };
    camera->_fxFadeDuration = -1;
    camera->_fxFadeComplete = [&] { ++fades; };
    camera->update(1.0 / 60);
    camera->update(1.0 / 60);
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(fades, 1);
    EXPECT_TRUE(std::isfinite(camera->_fxFlashAlpha));
    EXPECT_EQ(camera->_fxFadeAlpha, 1);
}

TEST_F(NxCameraTest, ShakeMovesOnlyItsAxesWithinItsAmplitudeAndNeverDrifts) {
    const struct Case {
        int32_t axes;
        bool movesX, movesY;
    } cases[] = {{NxCamera::kShakeX, true, false}, {NxCamera::kShakeY, false, true}, {NxCamera::kShakeXY, true, true}};
    // The rest position is taken after an update at zoom 2, so the shake is measured from the
    // view's settled place.
    camera->set_zoom(2);
    camera->update(0);
    const double restX = camera->flashSprite->x;
    const double restY = camera->flashSprite->y;
    // Amplitude: 5% of the view, at zoom 2, in window pixels.
    const double reachX = 0.05 * 1920 * 2 * kSx;
    const double reachY = 0.05 * 1080 * 2 * kSy;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axes);
        int completed = 0;
        camera->_fxShakeAxes = c.axes;
        camera->_fxShakeIntensity = 0.05;
        camera->_fxShakeDuration = 1;
        camera->_fxShakeComplete = [&] { ++completed; };
        bool movedX = false;
        bool movedY = false;
        // 59 updates stay short of the full second, so the shake is still running and has not
        // completed.
        for (int i = 0; i < 59; ++i) {
            camera->update(1.0 / 64);
            const double dx = camera->flashSprite->x - restX;
            const double dy = camera->flashSprite->y - restY;
            ASSERT_LE(std::abs(dx), reachX) << i;
            ASSERT_LE(std::abs(dy), reachY) << i;
            movedX = movedX || dx != 0;
            movedY = movedY || dy != 0;
        }
        EXPECT_EQ(movedX, c.movesX);
        EXPECT_EQ(movedY, c.movesY);
        EXPECT_EQ(completed, 0);
        // 64 updates of 1/64 s use the second up exactly; the last one ends the shake at rest.
        for (int i = 59; i < 64; ++i) camera->update(1.0 / 64);
        EXPECT_EQ(completed, 1);
        // Exact equality: the ending update puts the view back at its rest position, not near it.
        EXPECT_EQ(camera->flashSprite->x, restX);
        EXPECT_EQ(camera->flashSprite->y, restY);
        // A further update after the end calls no completion.
        camera->update(1.0 / 64);
        EXPECT_EQ(completed, 1);
    }
}

// The first completion restarts the flash and replaces _fxFlashComplete from inside itself; the
// test passes only if that callback finishes with its captures intact and the replacement runs on
// the next update, in that order.
TEST_F(NxCameraTest, ACompletionMayStartTheNextEffectFromInsideItself) {
    std::vector<std::string> seen;
    // Captures big enough to live on the heap, so replacing the running callback would free them.
    const std::string first(64, 'a');
    const std::string second(64, 'b');
    camera->_fxFlashDuration = 1;
    camera->_fxFlashAlpha = 1;
    camera->_fxFlashComplete = [this, &seen, first, second] {
        camera->_fxFlashAlpha = 1;
        camera->_fxFlashComplete = [&seen, second] { seen.push_back(second); };
        seen.push_back(first);
    };
    // The first 1 s update uses the whole duration and calls the first callback, which restarts
    // the flash; the second update ends that flash and calls its replacement.
    camera->update(1);
    camera->update(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], first);
    EXPECT_EQ(seen[1], second);
}

// Removing the camera from the list destroys it: its display objects and scroll are let go, the
// clip sprite is detached and emptied, and the scroll point goes back to its pool. The later
// setters, update, resize, fill, drawFX and a second destroy must all run without failing and
// leave it destroyed.
TEST_F(NxCameraTest, DestroyedCameraLetsGoOfItsDisplayAndToleratesLateCalls) {
    auto old = addCamera(0, 0, 400, 300, 1);
    auto scroll = old->scroll;
    auto scrollRect = old->_scrollRect;
    NxG::cameras->remove(old);

    EXPECT_FALSE(old->exists);
    EXPECT_EQ(old->flashSprite, nullptr);
    EXPECT_EQ(old->canvas, nullptr);
    EXPECT_EQ(old->scroll, nullptr);
    EXPECT_EQ(scrollRect->get_parent(), nullptr);
    EXPECT_EQ(scrollRect->get_numChildren(), 0);
    EXPECT_TRUE(scroll->_inPool);

    old->set_x(10);
    old->set_width(100);
    old->set_zoom(2);
    old->set_color(0xFF00FF00u);
    old->set_visible(false);
    old->_fxFlashAlpha = 1;
    old->update(1.0 / 60);
    old->onResize();
    old->fill(0xFFFFFFFFu);
    old->drawFX();
    old->destroy();
    EXPECT_FALSE(old->exists);
}

TEST_F(NxCameraTest, BlitModeCameraOwnsABufferThatTheBackgroundFills) {
    // Blit mode is chosen through engine statics, which GameFixture resets for the next test.
    NxG::renderBlit = true;
    NxG::renderTile = false;
    auto cam = NxCamera::create(0, 0, 100, 50, 1);
    // In blit mode the camera draws into a bitmap buffer the size of the camera, starting
    // transparent at 0, shown through _flashBitmap instead of a canvas.
    EXPECT_TRUE(cam->pixelPerfectRender);
    EXPECT_EQ(cam->canvas, nullptr);
    ASSERT_TRUE(cam->buffer);
    EXPECT_EQ(cam->buffer->width(), 100);
    EXPECT_EQ(cam->buffer->height(), 50);
    EXPECT_EQ(cam->buffer->getPixel32(0, 0), 0u);
    ASSERT_EQ(cam->_scrollRect->get_numChildren(), 1);
    EXPECT_EQ(cam->_scrollRect->getChildAt(0), cam->_flashBitmap);

    // The alpha argument plays no part; without merging the colour replaces the pixels.
    cam->fill(0xFFFF0000u, false, 0);
    EXPECT_EQ(cam->buffer->getPixel32(99, 49), 0xFFFF0000u);
    // Merging half-transparent blue over opaque red keeps full alpha and leaves both red and blue
    // above 0x70, a mix of the two; without merging the pixel becomes exactly 0x800000FF.
    cam->fill(0x800000FFu, true);
    const uint32_t blended = cam->buffer->getPixel32(0, 0);
    EXPECT_EQ(blended >> 24, 0xFFu);
    EXPECT_GT(blended & 0xFF, 0x70u);
    EXPECT_GT((blended >> 16) & 0xFF, 0x70u);
    cam->fill(0x800000FFu, false);
    EXPECT_EQ(cam->buffer->getPixel32(0, 0), 0x800000FFu);

    // The buffer keeps its old width until checkResize makes a new one, which _flashBitmap then
    // shows.
    cam->set_width(60);
    EXPECT_EQ(cam->buffer->width(), 100);
    cam->checkResize();
    EXPECT_EQ(cam->buffer->width(), 60);
    EXPECT_EQ(cam->_flashBitmap->bitmapData, cam->buffer);
    // Destroying lets go of the buffer.
    cam->destroy();
    EXPECT_EQ(cam->buffer, nullptr);
}

TEST_F(NxCameraTest, BlitModeScreenSpriteShowsTheCurrentBufferAndLetsGoOfTheOldOne) {
    NxG::renderBlit = true;
    NxG::renderTile = false;
    auto cam = NxCamera::create(0, 0, 100, 50, 1);
    // The screen shows the buffer with its origin at 0, 0 and a frame as wide as the camera; its
    // graphic is cached under a key and used once.
    ASSERT_TRUE(cam->screen);
    EXPECT_EQ(cam->screen->get_pixels(), cam->buffer);
    EXPECT_EQ(cam->screen->origin->x, 0);
    EXPECT_EQ(cam->screen->origin->y, 0);
    EXPECT_EQ(cam->screen->frameWidth, 100);
    const auto first = cam->screen->graphic;
    ASSERT_TRUE(first && first->key);
    const std::string firstKey = *first->key;
    EXPECT_EQ(first->get_useCount(), 1);

    // markScreenDirty sets the flag again after it was cleared.
    cam->screen->dirty = false;
    cam->markScreenDirty();
    EXPECT_TRUE(cam->screen->dirty);

    // A new height makes checkResize build a new buffer; the screen switches to it and the old
    // buffer's graphic leaves the bitmap cache.
    cam->set_height(20);
    cam->checkResize();
    EXPECT_EQ(cam->screen->get_pixels(), cam->buffer);
    EXPECT_EQ(cam->screen->frameHeight, 20);
    EXPECT_EQ(cam->screen->origin->x, 0);
    EXPECT_FALSE(NxG::bitmap->_cache.contains(firstKey)) << "the old buffer's graphic left the cache";

    const auto second = cam->screen->graphic;
    ASSERT_TRUE(second && second->key);
    const std::string secondKey = *second->key;
    const auto secondBuffer = cam->buffer;
    // Destroying removes the screen, drops the current graphic from the cache and disposes the
    // buffer it showed.
    cam->destroy();
    EXPECT_EQ(cam->screen, nullptr);
    EXPECT_FALSE(NxG::bitmap->_cache.contains(secondKey));
    EXPECT_TRUE(secondBuffer->disposed());
}
