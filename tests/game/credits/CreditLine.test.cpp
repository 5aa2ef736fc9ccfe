/*
 * Checks how CreditLine lays out its text and link icons, using CreditsFixture for the pointer and
 * the opened pages. The text is the group's first member and sits at the line's position. Each
 * icon is a BasicButton 48 high, 12 below the top and 50 past whatever came before it. A click on
 * an icon opens only that icon's page.
 */
#include "game/credits/CreditLine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/NxText.hpp"
#include "game/ui/BasicButton.hpp"
#include "tests/game/credits/CreditsFixture.hpp"

namespace game {
namespace {

using CreditLineTest = test::CreditsFixture;

// Collects the buttons in group order and leaves out the text member.
[[nodiscard]] std::vector<std::shared_ptr<BasicButton>> icons(const CreditLine& line) {
    std::vector<std::shared_ptr<BasicButton>> found;
    for (const auto& member : *line.group->members) {
        if (auto button = std::dynamic_pointer_cast<BasicButton>(member)) found.push_back(button);
    }
    return found;
}

TEST_F(CreditLineTest, IconsStand48High50PixelsApartAnd12BelowTheTop) {
    const auto line = CreditLine::create("Game by the Plim Workshop");
    // Both shipped pictures are 96 x 96.
    line->addLink("https://tibbo.invalid/a", "assets/images/yt_icon.png");
    line->addLink("https://tibbo.invalid/b", "assets/images/tw_icon.png");
    line->setPosition(40, 300);

    ASSERT_EQ((*line->group->members)[0], line->text) << "the text comes first";
    EXPECT_EQ(line->text->text, "Game by the Plim Workshop");
    EXPECT_DOUBLE_EQ(line->text->x, 40);
    EXPECT_DOUBLE_EQ(line->text->y, 300);
    const double textWidth = line->text->get_width();
    ASSERT_GT(textWidth, 0);

    const auto found = icons(*line);
    ASSERT_EQ(found.size(), 2u);
    // The first icon starts 50 past the text's right edge: text 400 wide at x 40 puts it at 490,
    // and the next at 588.
    double left = 40 + textWidth + 50;
    for (const auto& icon : found) {
        EXPECT_DOUBLE_EQ(icon->x, left);
        EXPECT_DOUBLE_EQ(icon->y, 312);
        EXPECT_DOUBLE_EQ(icon->get_width(), 48);
        EXPECT_DOUBLE_EQ(icon->get_height(), 48);
        ASSERT_TRUE(icon->label);
        // The 96-pixel pictures are shown at half scale, giving the 48 measured above.
        EXPECT_DOUBLE_EQ(icon->label->scale->x, 0.5);
        EXPECT_DOUBLE_EQ(icon->label->scale->y, 0.5);
        left += 48 + 50;
    }
    // xAcc counts from the line's own start, so the x of 40 is not included.
    EXPECT_DOUBLE_EQ(line->xAcc, textWidth + 50 + 2 * (48 + 50));
}

TEST_F(CreditLineTest, AClickOnAnIconOpensItsPageAndNothingElse) {
    const auto line = CreditLine::create("Metal Disk Art by the Cover Painter");
    line->addLink("https://tibbo.invalid/first", "assets/images/kofi_icon.png");
    line->addLink("https://tibbo.invalid/second", "assets/images/pixiv_icon.png");
    nova::NxG::get_state()->add(line);
    line->setPosition(40, 200);
    step();

    const auto found = icons(*line);
    ASSERT_EQ(found.size(), 2u);
    hover(*found[1]);
    EXPECT_TRUE(opened().empty()) << "pointing opens nothing";
    click(*found[1]);
    // The click on the text opens nothing, so only the second icon's page is recorded.
    click(*line->text);
    EXPECT_EQ(opened(), std::vector<std::string>{"https://tibbo.invalid/second"});
}

}  // namespace
}  // namespace game
