#include <gtest/gtest.h>

#include <exception>
#include <memory>

#include "engine/addons/NxTransitionableState.hpp"
#include "engine/core/NxG.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "tests/engine/core/GameFixture.hpp"

namespace nova {
namespace {

/// The game at the stage's size, white transitions over a black stage, drawn offscreen.
class TransitionRenderTest : public test::GameFixture {
protected:
    static constexpr int kWidth = aster::HeadlessBackend::kDefaultWidth;
    static constexpr int kHeight = aster::HeadlessBackend::kDefaultHeight;

    /// The data is made once the game exists: its default region is the game's size.
    bool start(std::string_view kind, double dx, double dy) {
        try {
            backend.enableRendering();
        } catch (const std::exception&) {
            return false;
        }
        backend.stage().color = 0xFF000000;
        startGame(nullptr, 60, 60, kWidth, kHeight);
        frame(17);
        auto in = std::make_shared<TransitionData>(kind, 0xFFFFFFFF, 1.0, std::make_shared<NxPoint>(dx, dy));
        NxG::switchState(std::make_shared<NxTransitionableState>(std::move(in), nullptr));
        return true;
    }
    /// Runs frames for about `seconds` and reads the last one's red channel at each point.
    std::shared_ptr<aster::BitmapData> after(double seconds) {
        for (int ms = 0; ms < seconds * 1000; ms += 17) frame(17);
        return backend.readPixels();
    }
    static int red(const std::shared_ptr<aster::BitmapData>& pixels, int x, int y) {
        return static_cast<int>((pixels->getPixel32(x, y) >> 16) & 0xFF);
    }
};

TEST_F(TransitionRenderTest, TheTileWipeClearsFromTheLeftColumnToTheRight) {
    if (!start(TransitionKind::TILES, 1, 0)) GTEST_SKIP() << "no offscreen rendering here";
    auto pixels = after(0.05);
    // (Points away from the top left corner, where the mouse cursor is drawn.)
    EXPECT_GT(red(pixels, 16, 240), 0x80) << "the first column has only begun";
    EXPECT_GT(red(pixels, 26 * 32 + 16, 240), 0xF0) << "the last waits full";
    // The first columns have played out; the last still waits for its delay.
    pixels = after(0.5);
    EXPECT_LT(red(pixels, 16, 240), 0x10);
    EXPECT_LT(red(pixels, 48, 400), 0x10);
    EXPECT_GT(red(pixels, 26 * 32 + 16, 240), 0xF0);
    pixels = after(2.0);
    EXPECT_LT(red(pixels, 26 * 32 + 16, 240), 0x10);
    EXPECT_LT(red(pixels, 400, 240), 0x10);
}

TEST_F(TransitionRenderTest, TheBandFadeSlidesItsSolidHalfOffTheScreen) {
    if (!start(TransitionKind::FADE, 1, 0)) GTEST_SKIP() << "no offscreen rendering here";
    auto pixels = after(0.05);
    EXPECT_GT(red(pixels, 10, 240), 0xF0);
    EXPECT_GT(red(pixels, kWidth - 10, 240), 0x80);
    // A quarter in, the solid half covers the left and the soft edge the right.
    pixels = after(0.2);
    EXPECT_GT(red(pixels, 100, 240), 0xF0);
    EXPECT_LT(red(pixels, kWidth - 10, 240), red(pixels, kWidth / 2 + 50, 240));
    pixels = after(1.5);
    EXPECT_LT(red(pixels, 10, 240), 0x10);
    EXPECT_LT(red(pixels, kWidth - 10, 240), 0x10);
}

TEST_F(TransitionRenderTest, ThePlainFadeThinsOutEverywhereAtOnce) {
    if (!start(TransitionKind::FADE, 0, 0)) GTEST_SKIP() << "no offscreen rendering here";
    auto pixels = after(0.05);
    EXPECT_GT(red(pixels, 400, 240), 0xC0);
    pixels = after(0.45);
    const int half = red(pixels, 400, 240);
    EXPECT_GT(half, 0x40);
    EXPECT_LT(half, 0xC0);
    EXPECT_NEAR(red(pixels, kWidth - 10, kHeight - 10), half, 2);
    pixels = after(1.0);
    EXPECT_LT(red(pixels, 400, 240), 0x10);
}

}  // namespace
}  // namespace nova
