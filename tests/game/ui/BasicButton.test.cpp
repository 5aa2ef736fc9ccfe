/*
 * Checks the game's buttons. A BasicButton's face is its label's size rounded up and invisible, a
 * framed Button's face is 40 larger with a white border, and a TextButton is a framed button
 * around a text label. The shared fixture makes labels of exact sizes and adds buttons to the
 * running state, so their updates follow the pointer. The tests trace alpha through the status a
 * button takes as the pointer moves, presses and releases, and count the clicks each button fires.
 */
#include "game/ui/BasicButton.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/graphics/NxText.hpp"
#include "game/ui/Button.hpp"
#include "game/ui/TextButton.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/game/ui/GameButtonsFixture.hpp"

namespace game {
namespace {

using test::GameButtonsTest;
using test::Status;

TEST_F(GameButtonsTest, FacesAreTheLabelRoundedUpAndFortyLargerWhenFramed) {
    struct Case {
        double width, height;
        int32_t basic[2];
        int32_t framed[2];
    };
    // 33.2 x 10.5 rounds up to 34 x 11, and framed to 74 x 51. Even a 0.5-wide label gives a face
    // 1 wide.
    const Case cases[] = {
        {33.2, 10.5, {34, 11}, {74, 51}},
        {72, 72, {72, 72}, {112, 112}},
        {0.5, 1, {1, 1}, {41, 41}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto basic = BasicButton::create(label(c.width, c.height), nullptr);
        EXPECT_EQ(basic->frameWidth, c.basic[0]);
        EXPECT_EQ(basic->frameHeight, c.basic[1]);
        auto framed = Button::create(label(c.width, c.height), nullptr);
        EXPECT_EQ(framed->frameWidth, c.framed[0]);
        EXPECT_EQ(framed->frameHeight, c.framed[1]);
        basic->destroy();
        framed->destroy();
    }
}

TEST_F(GameButtonsTest, TheFaceLoadersOfTheSubclassesRunFromConstructionNotTheEngineDefault) {
    auto basic = BasicButton::create(label(30, 12), nullptr);
    ASSERT_NE(basic->graphic, nullptr);
    EXPECT_EQ(basic->numFrames, 1) << "not the engine's three-frame default face";
    // Pixel (15, 6) is the middle of the 30 x 12 face.
    EXPECT_EQ(basic->get_pixels()->getPixel32(15, 6), 0x00000000u) << "an invisible face";

    auto framed = Button::create(label(30, 12), nullptr);
    ASSERT_NE(framed->graphic, nullptr);
    EXPECT_EQ(framed->numFrames, 1);
    // The framed face is 70 x 52, so (69, 51) is its last pixel and still part of the frame; (12,
    // 26) lies past the frame's inner edge at 10.
    const auto pixels = framed->get_pixels();
    EXPECT_EQ(pixels->getPixel32(2, 2), 0xFFFFFFFFu) << "inside the white frame";
    EXPECT_EQ(pixels->getPixel32(69, 51), 0xFFFFFFFFu);
    EXPECT_EQ(pixels->getPixel32(35, 26), 0x00000000u) << "the middle stays clear";
    EXPECT_EQ(pixels->getPixel32(12, 26), 0x00000000u) << "the frame is 10 px wide";
    EXPECT_NE(framed->graphic, basic->graphic);

    auto twin = Button::create(label(30, 12), nullptr);
    EXPECT_NE(twin->graphic, framed->graphic) << "a framed face is the button's own";
    auto basicTwin = BasicButton::create(label(30, 12), nullptr);
    EXPECT_EQ(basicTwin->graphic, basic->graphic) << "invisible faces of one size are shared";
    // These buttons are never added to a state, so each is destroyed here; the framed ones are
    // converted to their BasicButton base to share one list.
    for (const std::shared_ptr<BasicButton>& b : {basic, std::shared_ptr<BasicButton>(framed),
                                                   std::shared_ptr<BasicButton>(twin), basicTwin}) {
        b->destroy();
    }
}

TEST_F(GameButtonsTest, AlphaFollowsTheStatusAndTheLabelTakesTheSame) {
    auto face = label(60, 30);
    auto button = place(BasicButton::create(face, [this] { ++clicks; }), 100, 100);
    struct Stage {
        double x, y;
        const char* script;
        int32_t status;
        double alpha;
    };
    // At rest the alpha is 0.8; when pointed at, pressed, or released under the pointer it is 1,
    // and the label always matches the button.
    const Stage stages[] = {
        {300, 300, "ms", Status::NORMAL, 0.8},   // at rest from the first update on
        {110, 110, "ms", Status::HIGHLIGHT, 1.0}, // pointed at: in the same update
        {110, 110, "ds", Status::PRESSED, 1.0},
        {110, 110, "us", Status::HIGHLIGHT, 1.0},
        {300, 300, "ms", Status::NORMAL, 0.8},    // left
    };
    for (const auto& s : stages) {
        SCOPED_TRACE(s.script);
        at(s.x, s.y, s.script);
        EXPECT_EQ(button->status, s.status);
        EXPECT_DOUBLE_EQ(button->alpha, s.alpha);
        EXPECT_DOUBLE_EQ(face->alpha, s.alpha);
    }
    // The press and release on the button make one click over the whole sequence.
    EXPECT_EQ(clicks, 1);
}

TEST_F(GameButtonsTest, ANormalAlphaChangedAfterConstructionIsUsedAtRest) {
    auto button = place(BasicButton::create(label(20, 20), nullptr), 0, 0);
    // A change made after construction still applies, so the resting alpha is read after
    // construction rather than fixed when the button is built.
    button->normalAlpha = 0.3;
    at(400, 400, "ms");
    EXPECT_DOUBLE_EQ(button->alpha, 0.3);
}

TEST_F(GameButtonsTest, AFramedLabelMovesTwentyInOnlyOnceTheButtonIsPositioned) {
    auto face = label(50, 20);
    auto button = Button::create(face, nullptr);
    EXPECT_DOUBLE_EQ(face->x, 0);
    EXPECT_DOUBLE_EQ(face->y, 0);
    // The label only moves with setPosition: 300 + 20 = 320 and 200 + 20 = 220.
    button->setPosition(300, 200);
    EXPECT_DOUBLE_EQ(face->x, 320);
    EXPECT_DOUBLE_EQ(face->y, 220);
    button->destroy();
}

TEST_F(GameButtonsTest, ATextButtonFiresOncePerClickWithTheMouseAndWithTouches) {
    auto button = place(TextButton::create("Play", 40, [this] { ++clicks; }), 200, 150);
    ASSERT_EQ(button->label, button->txt);
    EXPECT_EQ(button->txt->text, "Play");
    // This is the centre of the face, where the clicks land.
    const double cx = 200 + button->frameWidth / 2.0;
    const double cy = 150 + button->frameHeight / 2.0;

    // One click is counted by the time the script ends with the release, and the steps that follow
    // add none.
    at(cx, cy, "msdsu");
    EXPECT_EQ(clicks, 1);
    at(cx, cy, "ss");
    EXPECT_EQ(clicks, 1) << "the steps after the release fire nothing more";
    at(600, 400, "ms");
    EXPECT_DOUBLE_EQ(button->alpha, 0.8);

    // A touch that begins, lasts a step and ends, with a step after, makes a second click.
    at(cx, cy, "bses");
    EXPECT_EQ(clicks, 2);
    at(cx, cy, "sss");
    EXPECT_EQ(clicks, 2);
}

TEST_F(GameButtonsTest, ATextButtonIsItsTextFramedFortyLarger) {
    auto button = TextButton::create("Back", 30, nullptr);
    // The face is the text's size plus 40, rounded up, and the text keeps the size 30 it was
    // given.
    EXPECT_EQ(button->frameWidth, static_cast<int32_t>(std::ceil(button->txt->get_width() + 40)));
    EXPECT_EQ(button->frameHeight, static_cast<int32_t>(std::ceil(button->txt->get_height() + 40)));
    EXPECT_DOUBLE_EQ(button->txt->get_size(), 30);
    button->destroy();
}

}  // namespace
}  // namespace game
