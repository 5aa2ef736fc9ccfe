/*
 * Checks what NxFocusLostScreen draws: a black veil over the stage, a white triangle centred on
 * it, and a small faint logo. The drawing() helper turns the recorded graphics commands into text
 * lines, so a mismatch shows the whole picture. The first two tests build the screen against a
 * headless backend of a chosen size and compare it against expected lines. The in-game test checks
 * that the screen follows a stage resize and moves by the negative of the scale mode's offset, so
 * that it covers the stage from its corner.
 */
#include "engine/ui/NxFocusLostScreen.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/display/Graphics.hpp"
#include "tests/engine/core/GameFixture.hpp"

using namespace nova;

namespace {

/// The screen's own drawing, one line a command, so a failure shows the whole picture.
std::vector<std::string> drawing(const aster::Graphics& graphics) {
    // Each command becomes one line. Colours are printed as six hex digits and coordinates are cut
    // to whole numbers. Any command of another kind shows up as "other", so it breaks the
    // comparison instead of going unseen.
    std::vector<std::string> lines;
    for (const auto& command : graphics.commands()) {
        if (const auto* fill = std::get_if<aster::gfx::BeginFill>(&command)) {
            char text[64];
            std::snprintf(text, sizeof text, "fill %06X %g", fill->color, fill->alpha);
            lines.emplace_back(text);
        } else if (const auto* rect = std::get_if<aster::gfx::DrawRect>(&command)) {
            lines.push_back("rect " + std::to_string(int(rect->x)) + " " + std::to_string(int(rect->y)) + " " +
                            std::to_string(int(rect->width)) + " " + std::to_string(int(rect->height)));
        } else if (const auto* move = std::get_if<aster::gfx::MoveTo>(&command)) {
            lines.push_back("move " + std::to_string(int(move->x)) + " " + std::to_string(int(move->y)));
        } else if (const auto* line = std::get_if<aster::gfx::LineTo>(&command)) {
            lines.push_back("line " + std::to_string(int(line->x)) + " " + std::to_string(int(line->y)));
        } else if (std::holds_alternative<aster::gfx::EndFill>(command)) {
            lines.emplace_back("end");
        } else {
            lines.emplace_back("other");
        }
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(NxFocusLostScreen, VeilsTheWholeStageAndCentresATriangleAThirdOfTheShorterHalfSideInSize) {
    struct Case {
        int width, height;
        Lines expected;
    };
    // The triangle points right from the centre. For 853 x 480 with size 80, its points are 346 =
    // 426 - 80 and 506 = 426 + 80 on x, and 160 = 240 - 80 and 320 = 240 + 80 on y. For 101 x 57
    // the same rule gives 41 and 59 on x, and 19, 28 and 37 on y.
    const Case cases[] = {
        // size = min(426, 240) / 3 = 80
        {853, 480, {"move 0 0", "fill 000000 0.5", "rect 0 0 853 480", "end", "move 346 160", "fill FFFFFF 0.65",
                    "line 506 240", "line 346 320", "line 346 160", "end"}},
        // size = min(50, 28) / 3 = 9: both halves and the third are whole numbers
        {101, 57, {"move 0 0", "fill 000000 0.5", "rect 0 0 101 57", "end", "move 41 19", "fill FFFFFF 0.65",
                   "line 59 28", "line 41 37", "line 41 19", "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Global state is reset and a new backend is created for each size before the screen is
        // built. The picture is already right before draw() is called, so the screen measures the
        // stage when it is constructed.
        NxG::restoreProgramStart();
        aster::HeadlessBackend backend(c.width, c.height);
        auto screen = std::make_shared<NxFocusLostScreen>();
        EXPECT_EQ(drawing(screen->graphics), c.expected);
        EXPECT_FALSE(screen->visible);
        // Drawn twice, the picture is not drawn over the old one.
        screen->draw();
        EXPECT_EQ(drawing(screen->graphics), c.expected);
    }
}

TEST(NxFocusLostScreen, CarriesAFaintSmallLogoInTheTopLeftCorner) {
    NxG::restoreProgramStart();
    aster::HeadlessBackend backend;
    NxFocusLostScreen screen;
    ASSERT_EQ(screen.get_numChildren(), 1);
    const auto& logo = *screen.getChildAt(0);
    EXPECT_EQ(logo.x, 5);
    EXPECT_EQ(logo.y, 5);
    EXPECT_EQ(logo.scaleX, 0.2);
    EXPECT_EQ(logo.scaleY, 0.2);
    EXPECT_EQ(logo.alpha, 0.35);
    // At a scale of 0.2, bounds of 20 x 20 starting at (5, 5) place the logo just inside the top
    // left corner.
    EXPECT_EQ(logo.getBounds(&screen), aster::Rectangle(5, 5, 20, 20));
}

class FocusLostScreenInGame : public nova::test::GameFixture {};

TEST_F(FocusLostScreenInGame, FollowsTheStageSizeAndCancelsTheGamesOffset) {
    startGame(nullptr);
    frame(0);
    // The game has created its focus-lost screen by the end of the first frame.
    auto screen = game->_focusLostScreen;
    ASSERT_TRUE(screen);
    const auto check = [&](int width, int height) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const auto lines = drawing(screen->graphics);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], "rect 0 0 " + std::to_string(width) + " " + std::to_string(height));
        // The screen sits at the negative of the scale mode's offset, which undoes the offset of
        // the game that contains it.
        EXPECT_EQ(screen->x, -NxG::scaleMode->offset->x);
        EXPECT_EQ(screen->y, -NxG::scaleMode->offset->y);
        // Together with the game's own position the veil starts at the stage's corner.
        EXPECT_EQ(screen->localToGlobal({0, 0}), aster::Point(0, 0));
    };
    check(853, 480);
    backend.resize(1000, 300);  // a wide window: the game is centred with an offset on x
    ASSERT_NE(NxG::scaleMode->offset->x, 0);
    check(1000, 300);
}

}  // namespace
