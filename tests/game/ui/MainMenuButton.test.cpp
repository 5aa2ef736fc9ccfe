/*
 * Checks the main menu button: its fast sine approximation, where it places the disk picture,
 * caption and click region around the given point, the picture's bobbing, and the outline and
 * callback driven by the pointer. The fixture creates each button and adds it to the current state
 * so that the fixture's `step`, `at` and `act` calls reach it. The picture goes through
 * `focusEffect`, whose single outline effect is switched on while the pointer is over the region.
 * The region, not the picture, decides hovering and clicks.
 */
#include "game/ui/MainMenuButton.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/motion/NxOutlineEffect.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/game/ui/GameButtonsFixture.hpp"

namespace game {
namespace {

using test::GameButtonsTest;
constexpr double kPi = std::numbers::pi;

// The turning points are checked at multiples of π/2, positive and negative. 201π/2 is 100π + π/2,
// so after whole turns are removed it must land on the peak at 1.
TEST(MainMenuButton, FastSineHitsTheTurningPointsAndWrapsWholeTurns) {
    const std::pair<double, double> cases[] = {
        {0, 0},          {kPi / 2, 1},       {kPi, 0},        {3 * kPi / 2, -1}, {2 * kPi, 0},
        {-kPi / 2, -1},  {5 * kPi / 2, 1},   {-5 * kPi / 2, -1}, {-3 * kPi / 2, 1}, {201 * kPi / 2, 1},
    };
    for (const auto& [angle, expected] : cases) {
        SCOPED_TRACE(angle);
        EXPECT_NEAR(MainMenuButton::fastSin(angle), expected, 1e-6);
    }
}

TEST(MainMenuButton, FastSineStaysCloseToTheSine) {
    // Each 0.01 step from -7 to 7 crosses more than two full turns either way. It samples about
    // 1400 angles, each within 0.01 of the library sine.
    for (double a = -7; a <= 7; a += 0.01) {
        SCOPED_TRACE(a);
        EXPECT_NEAR(MainMenuButton::fastSin(a), std::sin(a), 0.01);
    }
}

// Infinity and NaN have no angle to reduce, so the result must be NaN. Huge finite angles such as
// ±1e300 must still give a finite value.
TEST(MainMenuButton, FastSineOfAnAngleWithoutValueIsNoNumberRatherThanUndefined) {
    EXPECT_TRUE(std::isnan(MainMenuButton::fastSin(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(MainMenuButton::fastSin(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isfinite(MainMenuButton::fastSin(1e300)));
    EXPECT_TRUE(std::isfinite(MainMenuButton::fastSin(-1e300)));
}

class MainMenuButtonTest : public GameButtonsTest {
protected:
    // Defaults to (337, 54). Each click raises the fixture's `clicks` counter through the
    // callback.
    std::shared_ptr<MainMenuButton> make(double x = 337, double y = 54) {
        auto button = MainMenuButton::create(DISK, "Credits", x, y, [this] { ++clicks; });
        nova::NxG::get_state()->add(button);
        return button;
    }
    static constexpr const char* DISK = "assets/images/disk_normal.png";
};

TEST_F(MainMenuButtonTest, PlacesThePictureCaptionAndRegionAroundEachOther) {
    auto button = make();
    ASSERT_EQ(button->sprite->get_width(), 260);
    ASSERT_EQ(button->sprite->get_height(), 260);
    EXPECT_EQ(button->focusEffect->x, 337);
    EXPECT_EQ(button->focusEffect->y, 54);
    EXPECT_EQ(button->spriteY, 54);
    // The region reaches 10 pixels left of the 260-wide picture (327 = 337 - 10) and 50 pixels
    // above it (4 = 54 - 50). It is 280 = 260 + 2·10 wide and 350 high, so it spans y 4 to 354, 40
    // pixels below the picture.
    EXPECT_EQ(button->region->x, 327);
    EXPECT_EQ(button->region->y, 4);
    EXPECT_EQ(button->region->width, 280);
    EXPECT_EQ(button->region->height, 350);
    EXPECT_EQ(button->label->text, "Credits");
    // The caption is centred over the picture, 130 being half of 260, and its bottom sits 10
    // pixels above the picture's top.
    EXPECT_DOUBLE_EQ(button->label->x, 337 + 130 - button->label->get_width() / 2);
    EXPECT_DOUBLE_EQ(button->label->y, 54 - button->label->get_height() - 10);
    EXPECT_EQ(button->label->borderStyle, nova::NxTextBorderStyle::OUTLINE);
    EXPECT_EQ(button->label->borderColor, 0xFFFFFFFFu);
    EXPECT_EQ(button->label->borderSize, 2);
    // Back to front: the picture, the caption, the region; the picture sprite itself is not a member.
    ASSERT_EQ(button->members->size(), 3u);
    EXPECT_EQ((*button->members)[0], button->focusEffect);
    EXPECT_EQ((*button->members)[1], button->label);
    EXPECT_EQ((*button->members)[2], button->region);
    ASSERT_EQ(button->focusEffect->effects.size(), 1u);
    const auto outline = std::dynamic_pointer_cast<nova::NxOutlineEffect>(button->focusEffect->effects[0]);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->mode, nova::NxOutlineMode::NORMAL);
    EXPECT_EQ(outline->color, 0xFFFFFFFFu);
    EXPECT_EQ(outline->thickness, 5);
    EXPECT_EQ(outline->threshold, 0);
    EXPECT_EQ(outline->quality, 1.0);
}

TEST_F(MainMenuButtonTest, OnlyThePictureBobsWithinTenPixelsAtItsOwnPhase) {
    auto first = make();
    auto second = make(600, 54);
    // Two buttons must start at different phases, each within [0, π].
    EXPECT_NE(first->wobblePhase, second->wobblePhase);
    EXPECT_GE(first->wobblePhase, 0);
    EXPECT_LE(first->wobblePhase, kPi);
    const double start = first->wobblePhase;
    const double labelY = first->label->y;
    for (int i = 1; i <= 150; ++i) {
        step();
        // Each step adds 2.5/60 to the phase. After 150 steps the phase has grown by 6.25, about
        // one full turn.
        EXPECT_NEAR(first->wobblePhase, start + i * 2.5 / 60, 1e-9);
        // The picture's y is its rest position plus 10 times the fast sine of the phase, so it
        // never moves more than 10 pixels.
        EXPECT_DOUBLE_EQ(first->focusEffect->y, 54 + 10 * MainMenuButton::fastSin(first->wobblePhase));
        EXPECT_LE(std::abs(first->focusEffect->y - 54), 10 + 1e-9);
    }
    // Only the picture moves: the caption, the region and the picture's x keep the values they had
    // before stepping.
    EXPECT_EQ(first->label->y, labelY);
    EXPECT_EQ(first->region->y, 4);
    EXPECT_EQ(first->focusEffect->x, 337);
}

TEST_F(MainMenuButtonTest, TheOutlineFollowsThePointerOverTheRegionAndAClickCallsBack) {
    auto button = make();
    step();
    EXPECT_FALSE(button->focusEffect->effectsEnabled);
    // Over the caption's space, above the picture: still the region.
    at(330, 10, "ms");
    EXPECT_TRUE(button->focusEffect->effectsEnabled);
    button->focusEffect->draw();
    // With the outline on, the drawn pixels are 270 wide: the 5-pixel outline adds 5 on each side
    // of the 260-wide picture.
    EXPECT_EQ(button->focusEffect->get_pixels()->width(), 270);
    at(330, 10, "ds");
    EXPECT_TRUE(button->focusEffect->effectsEnabled);
    act("u");
    EXPECT_EQ(clicks, 1);
    // (10, 400) is outside the region, so the outline switches off and the drawn width falls back
    // to the picture's 260.
    at(10, 400, "ms");
    EXPECT_FALSE(button->focusEffect->effectsEnabled);
    button->focusEffect->draw();
    EXPECT_EQ(button->focusEffect->get_pixels()->width(), 260);
}

}  // namespace
}  // namespace game
