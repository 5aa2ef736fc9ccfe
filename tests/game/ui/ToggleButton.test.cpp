/*
 * Checks the toggle button, which shows one of two sprites as its face and flips between them on
 * each click. The fixture builds an "on" face of 72 by 72 and a smaller "off" face, places the
 * toggle at (20, 20) and records each state the callback reports. Clicks flip `checked` and swap
 * `label` before reporting. `set_checked` swaps the face without reporting.
 */
#include "game/ui/ToggleButton.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "tests/game/ui/GameButtonsFixture.hpp"

namespace game {
namespace {

using test::GameButtonsTest;

class ToggleTest : public GameButtonsTest {
protected:
    void SetUp() override {
        GameButtonsTest::SetUp();
        on = label(72, 72);
        off = label(30, 20);
        // The callback receives the state after the flip; each one is appended to `reports` in
        // order.
        toggle = place(ToggleButton::create(on, off, [this](bool checked) { reports.push_back(checked); }), 20, 20);
    }

    // (60, 60) lies within the face, which spans x and y 20 to 132.
    void click() { at(60, 60, "msdsus"); }

    std::shared_ptr<nova::NxSprite> on;
    std::shared_ptr<nova::NxSprite> off;
    std::shared_ptr<ToggleButton> toggle;
    std::vector<bool> reports;
};

TEST_F(ToggleTest, ClicksFlipTheFaceAndReportTheNewState) {
    // A new toggle starts checked with the "on" face shown.
    EXPECT_TRUE(toggle->checked);
    EXPECT_EQ(toggle->label, on);
    click();
    EXPECT_EQ(toggle->label, off);
    EXPECT_FALSE(toggle->checked);
    click();
    EXPECT_EQ(toggle->label, on);
    EXPECT_TRUE(toggle->checked);
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, SettingCheckedShowsTheFaceWithoutReporting) {
    toggle->set_checked(false);
    EXPECT_EQ(toggle->label, off);
    EXPECT_TRUE(reports.empty());
    click();
    EXPECT_EQ(toggle->label, on);
    EXPECT_EQ(reports, (std::vector<bool>{true}));
}

TEST_F(ToggleTest, TheFaceKeepsTheSizeOfOnAndEitherLabelSitsTwentyIn) {
    toggle->set_checked(false);
    // The frame keeps the "on" face's size even while "off" is shown: 112 = 72 plus 20 on each
    // side.
    EXPECT_EQ(toggle->frameWidth, 112);
    EXPECT_EQ(toggle->frameHeight, 112);
    // The face is placed 20 in from the toggle's corner: 40 = 20 + 20.
    EXPECT_DOUBLE_EQ(off->x, 40);
    EXPECT_DOUBLE_EQ(off->y, 40);
    EXPECT_EQ(off->scrollFactor, toggle->scrollFactor);
    // With the pointer well away from the toggle, the shown face takes the toggle's alpha of 0.8.
    at(400, 400, "ms");
    EXPECT_DOUBLE_EQ(off->alpha, 0.8) << "the face shown takes the button's alpha";
}

}  // namespace
}  // namespace game
