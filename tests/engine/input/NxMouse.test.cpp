/*
 * Tests NxMouse inside a started game: button edges step by step, swipes made on release, the
 * wheel, and how window pixels become game and world positions. It also covers the enabled flag,
 * focus loss, reset, button lookup by ID, the cursor and teardown. Events are injected through the
 * backend, and step() and frame() advance the game. The onStep hook set by startRecording copies
 * what game code can read into one Seen per step. Cursor visibility combinations run as a
 * parameterized table.
 */
#include "engine/input/NxMouse.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "InputFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/input/GraphicCursor.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/input/NxSwipe.hpp"
#include "platform/app/Application.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"

using namespace nova;
using aster::MouseButton;

namespace {

/// What game code saw in one step.
struct Seen {
    NxInputState left, middle, right;
    int32_t wheel;
    int32_t x, y, screenX, screenY;
    int32_t ticks;
    // Copies of the shared pointers, so each swipe outlives the game's emptying of NxG::swipes.
    std::vector<std::shared_ptr<NxSwipe>> swipes;
};

class NxMouseTest : public nova::test::InputFixture {
protected:
    // Left empty, so no game runs until a test calls startRecording with the size and update rate
    // it needs.
    void SetUp() override {}

    // Defaults to an 853 x 480 game at update rate 60; the hook pushes one Seen after each step.
    void startRecording(int32_t width = 853, int32_t height = 480, int32_t updateRate = 60) {
        start(width, height, updateRate);
        onStep = [this] {
            const auto& m = *NxG::mouse;
            seen.push_back({m._leftButton->current, m._middleButton->current, m._rightButton->current,
                            m.wheel, m.x, m.y, m.screenX, m.screenY, NxG::game->ticks, NxG::swipes});
        };
    }

    NxMouse& mouse() { return *NxG::mouse; }
    aster::Sprite& container() { return *game->_inputContainer; }

    std::vector<Seen> seen;
};

// The press lands before step 1 and the release before step 4, so step 4 is just released and the
// only step with a swipe. The swipe starts at the press position, the same object as the button's
// justPressedPosition, and ends at the release position. Its times are the ticks of steps 1 and 4;
// each step adds 17 ticks here, so three steps give 51.
TEST_F(NxMouseTest, AClickGivesOneJustPressedStepThenPressedThenOneJustReleasedStepWithItsSwipe) {
    startRecording();
    backend.mouseMove(100, 50);
    step();
    backend.mouseDown(100, 50);
    step();
    step();
    backend.mouseMove(300, 200);
    step();
    backend.mouseUp(300, 200);
    step();
    step();

    const NxInputState expected[] = {NxInputState::RELEASED,      NxInputState::JUST_PRESSED,
                                     NxInputState::PRESSED,       NxInputState::PRESSED,
                                     NxInputState::JUST_RELEASED, NxInputState::RELEASED};
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].left, expected[i]);
        EXPECT_EQ(seen[i].swipes.size(), i == 4 ? 1u : 0u);
    }
    const auto& swipe = *seen[4].swipes[0];
    EXPECT_EQ(swipe.ID, -1);
    EXPECT_EQ(swipe.startPosition, mouse()._leftButton->justPressedPosition);
    EXPECT_DOUBLE_EQ(swipe.startPosition->x, 100);
    EXPECT_DOUBLE_EQ(swipe.startPosition->y, 50);
    EXPECT_DOUBLE_EQ(swipe.endPosition->x, 300);
    EXPECT_DOUBLE_EQ(swipe.endPosition->y, 200);
    EXPECT_EQ(swipe._startTimeInTicks, seen[1].ticks);
    EXPECT_EQ(swipe._endTimeInTicks, seen[4].ticks);
    EXPECT_EQ(swipe._endTimeInTicks - swipe._startTimeInTicks, 3 * 17);
    EXPECT_EQ(mouse()._leftButton->justPressedTimeInTicks, seen[1].ticks);
    // The game empties the list after each step; the swipe itself lives on where it is kept.
    EXPECT_TRUE(NxG::swipes.empty());
}

// A touchpad tap or a synthetic click: down and up arrive between the same two steps.
TEST_F(NxMouseTest, AQuickClickOfEachButtonIsJustPressedForOneStepThenJustReleasedWithItsSwipe) {
    struct Case {
        MouseButton button;
        int32_t id;
        // Selects the Seen column for the button under test.
        NxInputState Seen::*state;
    };
    const Case cases[] = {{MouseButton::LEFT, NxMouseButton::kLeft, &Seen::left},
                          {MouseButton::MIDDLE, NxMouseButton::kMiddle, &Seen::middle},
                          {MouseButton::RIGHT, NxMouseButton::kRight, &Seen::right}};
    startRecording();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        seen.clear();
        // An earlier, ordinary click elsewhere leaves its press record behind.
        backend.mouseMove(10, 20);
        backend.mouseDown(10, 20, c.button);
        step();
        backend.mouseUp(10, 20, c.button);
        step();
        step();
        // Move, press and release all fall before step 3. Step 3 is just pressed, and step 4 is
        // just released with the swipe. The swipe starts at the press (120, 60) but ends at (130,
        // 70), where the mouse was when step 4 ran, and takes its start ticks from step 3.
        backend.mouseMove(120, 60);
        backend.mouseDown(120, 60, c.button);
        backend.mouseUp(120, 60, c.button);
        step();
        backend.mouseMove(130, 70);
        step();
        step();

        ASSERT_EQ(seen.size(), 6u);
        const NxInputState expected[] = {NxInputState::JUST_PRESSED, NxInputState::JUST_RELEASED,
                                         NxInputState::RELEASED,     NxInputState::JUST_PRESSED,
                                         NxInputState::JUST_RELEASED, NxInputState::RELEASED};
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].*c.state, expected[i]);
            EXPECT_EQ(seen[i].swipes.size(), (i == 1 || i == 4) ? 1u : 0u);
        }
        const auto& swipe = *seen[4].swipes[0];
        EXPECT_EQ(swipe.ID, c.id);
        EXPECT_DOUBLE_EQ(swipe.startPosition->x, 120);
        EXPECT_DOUBLE_EQ(swipe.startPosition->y, 60);
        EXPECT_DOUBLE_EQ(swipe.endPosition->x, 130);
        EXPECT_DOUBLE_EQ(swipe.endPosition->y, 70);
        EXPECT_EQ(swipe._startTimeInTicks, seen[3].ticks);
        EXPECT_EQ(swipe._endTimeInTicks, seen[4].ticks);
    }
}

// Both buttons are pressed and released across one step, so both swipes come from step 1, middle
// (-2) before right (-3).
TEST_F(NxMouseTest, EveryButtonMakesOneSwipeWithItsOwnId) {
    startRecording();
    backend.mouseDown(10, 10, MouseButton::RIGHT);
    backend.mouseDown(10, 10, MouseButton::MIDDLE);
    step();
    backend.mouseUp(20, 20, MouseButton::RIGHT);
    backend.mouseUp(20, 20, MouseButton::MIDDLE);
    step();
    ASSERT_EQ(seen[1].swipes.size(), 2u);
    // Buttons update left, middle, right.
    EXPECT_EQ(seen[1].swipes[0]->ID, -2);
    EXPECT_EQ(seen[1].swipes[1]->ID, -3);
    EXPECT_EQ(seen[1].swipes[1]->startPosition, mouse()._rightButton->justPressedPosition);
}

// At update rate 120, frame(17) runs two or more steps; the first frame is dropped from the
// record. After a press and a wheel event, only the next frame's first step sees just pressed and
// wheel -2.
TEST_F(NxMouseTest, SeveralStepsInOneFrameSeeJustPressedAndTheWheelOnlyInTheFirst) {
    startRecording(853, 480, 120);
    frame(17);
    seen.clear();
    backend.mouseDown(5, 5);
    backend.mouseWheel(5, 5, -2);
    frame(17);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].left, NxInputState::JUST_PRESSED);
    EXPECT_EQ(seen[0].wheel, -2);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].left, NxInputState::PRESSED);
        EXPECT_EQ(seen[i].wheel, 0);
    }
}

// Two wheel events before one step leave only the last delta, -1, not their sum of 4; steps with
// no event read 0.
TEST_F(NxMouseTest, TheWheelValueLastsOneStepAndKeepsTheLastDelta) {
    startRecording();
    step();
    backend.mouseWheel(1, 1, 3);
    step();
    step();
    backend.mouseWheel(1, 1, 5);
    backend.mouseWheel(1, 1, -1);
    step();
    step();
    std::vector<int32_t> wheels;
    for (const auto& s : seen) wheels.push_back(s.wheel);
    EXPECT_EQ(wheels, (std::vector<int32_t>{0, 3, 0, -1, 0}));
}

TEST_F(NxMouseTest, PositionsAreDividedByTheScaleWhileTheCursorFollowsInWindowPixels) {
    // A 426 x 240 game fills the 853 x 480 window at scale 2, one pixel in from the left.
    startRecording(426, 240);
    ASSERT_DOUBLE_EQ(NxG::scaleMode->scale->x, 2);
    ASSERT_DOUBLE_EQ(game->x, 1);
    // (302 - 1) / 2 = 150.5 and 99 / 2 = 49.5, truncated to (150, 49). The unscaled cursor
    // container sits at the window point less the game offset, (301, 99).
    backend.mouseMove(302, 99);
    step();
    EXPECT_EQ(mouse()._globalScreenX, 150);
    EXPECT_EQ(mouse()._globalScreenY, 49);
    EXPECT_EQ(seen.back().screenX, 150);
    EXPECT_EQ(seen.back().y, 49);
    EXPECT_DOUBLE_EQ(container().x, 301);
    EXPECT_DOUBLE_EQ(container().y, 99);
    EXPECT_DOUBLE_EQ(container().scaleX, 1);
}

TEST_F(NxMouseTest, AFractionalScaleTruncatesTheGlobalPosition) {
    // 1920 x 1080 in 853 x 480 gives 853 x 479 at (0, 1).
    startRecording(1920, 1080);
    // 426.5 is half the 853-pixel width, giving exactly 960 of 1920.
    backend.mouseMove(426.5, 240);
    step();
    EXPECT_EQ(mouse()._globalScreenX, 960);
    EXPECT_EQ(mouse()._globalScreenY, 538);  // 239 * 1080 / 479 = 538.87
}

// With the pointer still, scrolling the camera by 25 moves world x from 40 to 65. _prevX keeps 40,
// so the step counts a move, while screen x stays put.
TEST_F(NxMouseTest, MovementIsMeasuredInWorldCoordinatesSoAScrollingCameraCountsAsAMove) {
    startRecording();
    backend.mouseMove(40, 40);
    step();
    step();
    EXPECT_EQ(mouse().x, mouse()._prevX);
    NxG::camera->scroll->set_x(25);
    step();
    EXPECT_EQ(mouse()._prevX, 40);
    EXPECT_EQ(mouse().x, 65);
    EXPECT_EQ(mouse().screenX, mouse()._prevScreenX);
}

// Leaving the window gives middle and right a release edge and a swipe each on the next step; left
// stays pressed until its own release.
TEST_F(NxMouseTest, LeavingTheWindowReleasesTheMiddleAndRightButtonsOnly) {
    startRecording();
    backend.mouseDown(10, 10, MouseButton::LEFT);
    backend.mouseDown(10, 10, MouseButton::MIDDLE);
    backend.mouseDown(10, 10, MouseButton::RIGHT);
    step();
    backend.mouseLeave();
    step();
    EXPECT_EQ(seen[1].left, NxInputState::PRESSED);
    EXPECT_EQ(seen[1].middle, NxInputState::JUST_RELEASED);
    EXPECT_EQ(seen[1].right, NxInputState::JUST_RELEASED);
    ASSERT_EQ(seen[1].swipes.size(), 2u);
    backend.mouseUp(10, 10, MouseButton::LEFT);
    step();
    EXPECT_EQ(seen[2].left, NxInputState::JUST_RELEASED);
}

// While disabled, the release, right press and wheel are dropped. The left button still moves from
// just pressed to pressed, and the move still updates x and the cursor container. Once enabled
// again, the release at (70, 80) applies.
TEST_F(NxMouseTest, WhileDisabledNewEventsAreIgnoredButStatesAndPositionsGoOn) {
    startRecording();
    backend.mouseDown(10, 10);
    step();
    mouse().enabled = false;
    backend.mouseUp(10, 10);
    backend.mouseDown(10, 10, MouseButton::RIGHT);
    backend.mouseWheel(10, 10, 4);
    backend.mouseMove(70, 80);
    step();
    step();
    EXPECT_EQ(seen[1].left, NxInputState::PRESSED);  // the just-pressed edge still advanced
    EXPECT_EQ(seen[2].left, NxInputState::PRESSED);  // the release was ignored
    EXPECT_EQ(seen[2].right, NxInputState::RELEASED);
    EXPECT_EQ(seen[1].wheel, 0);
    EXPECT_EQ(seen[2].x, 70);
    EXPECT_DOUBLE_EQ(container().x, 70);
    mouse().enabled = true;
    backend.mouseUp(70, 80);
    step();
    EXPECT_EQ(seen[3].left, NxInputState::JUST_RELEASED);
}

// Relies on autoPause. During focus loss the platform cursor shows and the software cursor hides,
// and the release arrives unfocused. On regaining focus the left button is at rest with last too.
// Neither following step makes a swipe, and both cursors return to their started state.
TEST_F(NxMouseTest, AButtonHeldAcrossAFocusLossIsResetWithoutASwipe) {
    startRecording();
    ASSERT_TRUE(NxG::autoPause);
    backend.mouseDown(10, 10);
    step();
    step();
    backend.focus(false);
    EXPECT_TRUE(aster::Application::isCursorVisible());
    EXPECT_FALSE(container().visible);
    backend.mouseUp(10, 10);
    backend.focus(true);
    step();
    step();
    EXPECT_EQ(seen[2].left, NxInputState::RELEASED);
    EXPECT_EQ(mouse()._leftButton->last, NxInputState::RELEASED);
    EXPECT_TRUE(seen[2].swipes.empty());
    EXPECT_TRUE(seen[3].swipes.empty());
    EXPECT_FALSE(aster::Application::isCursorVisible());
    EXPECT_TRUE(container().visible);
    EXPECT_TRUE(mouse().visible);
}

// reset returns current and last of both buttons to RELEASED but leaves the wheel value and
// position as they were.
TEST_F(NxMouseTest, ResetRestsTheButtonsAndKeepsWheelAndPosition) {
    startRecording();
    backend.mouseMove(33, 44);
    backend.mouseDown(33, 44);
    backend.mouseDown(33, 44, MouseButton::RIGHT);
    step();
    mouse().wheel = 6;
    mouse().reset();
    for (auto* button : {&mouse()._leftButton, &mouse()._rightButton}) {
        EXPECT_EQ((*button)->current, NxInputState::RELEASED);
        EXPECT_EQ((*button)->last, NxInputState::RELEASED);
    }
    EXPECT_EQ(mouse().wheel, 6);
    EXPECT_EQ(mouse().x, 33);
}

// Left, middle and right are -1, -2 and -3; other IDs, 0 and positives included, find nothing.
TEST_F(NxMouseTest, GetByIdFindsTheGlobalMouseButtons) {
    startRecording();
    struct Case {
        int32_t id;
        std::shared_ptr<NxMouseButton> expected;
    };
    const Case cases[] = {
        {-1, mouse()._leftButton},
        {-2, mouse()._middleButton},
        {-3, mouse()._rightButton},
        {-4, nullptr},
        {0, nullptr},
        {1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(NxMouseButton::getByID(c.id), c.expected);
    }
}

// -1 marks a button never pressed; a step alone leaves it.
TEST_F(NxMouseTest, JustPressedTimeIsMinusOneUntilTheFirstPress) {
    startRecording();
    step();
    EXPECT_EQ(mouse()._leftButton->justPressedTimeInTicks, -1);
}

// ---- end to end ----

TEST_F(NxMouseTest, AClickInTheWindowLandsOnASpriteThroughAZoomedScrolledCamera) {
    // 1920 x 1080 in the 853 x 480 window: scale 853/1920 by 479/1080, the game one pixel down.
    startRecording(1920, 1080);
    auto& camera = *NxG::camera;
    camera.set_zoom(2);
    ASSERT_DOUBLE_EQ(camera.initialZoom, 1);
    camera.scroll->set(500, 300);
    auto sprite = NxSprite::create(1280, 880);
    sprite->makeGraphic(40, 40, 0xFFFF0000);
    NxG::get_state()->add(sprite);
    step();
    // The expected window point below assumes the step left the scroll where it was set.
    ASSERT_DOUBLE_EQ(camera.scroll->x, 500);

    // The sprite's centre (1300, 900) is (800, 600) on screen; zoom 2 about the centre puts
    // that at game pixel (800 * 2 - 960, 600 * 2 - 540) = (640, 660).
    const double windowX = 640 * NxG::scaleMode->scale->x + game->x;
    const double windowY = 660 * NxG::scaleMode->scale->y + game->y;
    std::vector<bool> hits;
    // Records overlap only in the step where the left button is just pressed.
    onStep = [&] {
        if (mouse()._leftButton->get_justPressed()) hits.push_back(mouse().overlaps(sprite));
    };
    backend.mouseDown(windowX, windowY);
    step();
    backend.mouseUp(windowX, windowY);
    step();
    ASSERT_EQ(hits, std::vector<bool>{true});
    // One pixel of tolerance for the fractional scales.
    EXPECT_NEAR(mouse().x, 1300, 1);
    EXPECT_NEAR(mouse().y, 900, 1);
    EXPECT_NEAR(mouse().screenX, 800, 1);

    // The same click without the camera's zoom and scroll taken into account would miss it.
    hits.clear();
    // Treats world coordinates as game pixels, ignoring zoom and scroll.
    const double naiveX = 1300 * NxG::scaleMode->scale->x + game->x;
    const double naiveY = 900 * NxG::scaleMode->scale->y + game->y;
    backend.mouseDown(naiveX, naiveY);
    step();
    EXPECT_EQ(hits, std::vector<bool>{false});
}

// ---- the cursor ----

TEST_F(NxMouseTest, TheGameStartLoadsTheDefaultArrowAndHidesThePlatformCursor) {
    // The arrow is a 24 x 32 GraphicCursor and the only child of the input container, shown while
    // the platform cursor is hidden. The container has mouseEnabled and mouseChildren off.
    startRecording();
    ASSERT_TRUE(mouse()._cursor);
    EXPECT_TRUE(container().contains(mouse()._cursor.get()));
    EXPECT_EQ(container().get_numChildren(), 1);
    auto arrow = std::dynamic_pointer_cast<GraphicCursor>(mouse()._cursor->bitmapData);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->width(), 24);
    EXPECT_EQ(arrow->height(), 32);
    EXPECT_TRUE(container().visible);
    EXPECT_FALSE(backend.isCursorVisible());
    EXPECT_FALSE(container().mouseEnabled);
    EXPECT_FALSE(container().mouseChildren);
}

// Reads the top byte of each pixel. The top-left pixel is non-zero; the top row from x = 2 and the
// bottom-right corner are 0, and (0, 20) is 255.
TEST(GraphicCursor, IsAnArrowWhoseTipIsTheTopLeftPixel) {
    GraphicCursor cursor;
    ASSERT_EQ(cursor.width(), 24);
    ASSERT_EQ(cursor.height(), 32);
    EXPECT_NE(cursor.getPixel32(0, 0) >> 24, 0u);
    for (int x = 2; x < 24; ++x) EXPECT_EQ(cursor.getPixel32(x, 0) >> 24, 0u) << x;
    EXPECT_EQ(cursor.getPixel32(23, 31) >> 24, 0u);
    EXPECT_EQ(cursor.getPixel32(0, 20) >> 24, 255u);
}

enum class Op { SHOW, HIDE, SYSTEM_ON, SYSTEM_OFF, FOCUS_LOST, FOCUS };

// Ops run in order on a freshly started game, then the four flags are compared.
struct CursorCase {
    const char* name;
    std::vector<Op> ops;
    bool containerVisible, platformVisible, visible, useSystemCursor;
};

// With the system cursor on, the container stays hidden. Switching it on shows the platform cursor
// even when visible is false, and later show or hide sets the platform cursor. Switching it off
// hides the platform cursor and shows the container only if visible. Focus loss shows the platform
// cursor and clears visible; regaining focus restores the state from before.
const CursorCase kCursorCases[] = {
    {"as started", {}, true, false, true, false},
    {"hidden", {Op::HIDE}, false, false, false, false},
    {"hidden then shown", {Op::HIDE, Op::SHOW}, true, false, true, false},
    {"system cursor", {Op::SYSTEM_ON}, false, true, true, true},
    {"system cursor shows even while hidden", {Op::HIDE, Op::SYSTEM_ON}, false, true, false, true},
    {"hiding after the system cursor hides it", {Op::SYSTEM_ON, Op::HIDE}, false, false, false, true},
    {"showing with the system cursor shows the platform's",
     {Op::SYSTEM_ON, Op::HIDE, Op::SHOW},
     false,
     true,
     true,
     true},
    {"back to the software cursor", {Op::SYSTEM_ON, Op::SYSTEM_OFF}, true, false, true, false},
    {"software cursor stays hidden when not visible",
     {Op::HIDE, Op::SYSTEM_ON, Op::SYSTEM_OFF},
     false,
     false,
     false,
     false},
    {"focus lost shows the platform cursor", {Op::FOCUS_LOST}, false, true, false, false},
    {"focus regained restores", {Op::FOCUS_LOST, Op::FOCUS}, true, false, true, false},
    {"focus regained keeps a hidden cursor hidden",
     {Op::HIDE, Op::FOCUS_LOST, Op::FOCUS},
     false,
     false,
     false,
     false},
    {"focus regained restores the system cursor",
     {Op::SYSTEM_ON, Op::FOCUS_LOST, Op::FOCUS},
     false,
     true,
     true,
     true},
};

// Runs each kCursorCases row as its own test on the NxMouseTest fixture.
class NxMouseCursorTest : public NxMouseTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(NxMouseCursorTest, OperationsApplyInOrder) {
    const CursorCase& c = GetParam();
    startRecording();
    for (Op op : c.ops) {
        switch (op) {
            case Op::SHOW:
                mouse().set_visible(true);
                break;
            case Op::HIDE:
                mouse().set_visible(false);
                break;
            case Op::SYSTEM_ON:
                mouse().set_useSystemCursor(true);
                break;
            case Op::SYSTEM_OFF:
                mouse().set_useSystemCursor(false);
                break;
            case Op::FOCUS_LOST:
                mouse().onFocusLost();
                break;
            case Op::FOCUS:
                mouse().onFocus();
                break;
        }
    }
    EXPECT_EQ(container().visible, c.containerVisible);
    EXPECT_EQ(backend.isCursorVisible(), c.platformVisible);
    EXPECT_EQ(mouse().visible, c.visible);
    EXPECT_EQ(mouse().useSystemCursor, c.useSystemCursor);
}

// Test names keep only the letters and digits of each row name, since gtest names allow
// alphanumerics and underscores. The unsigned char cast keeps std::isalnum defined for bytes above
// 127.
INSTANTIATE_TEST_SUITE_P(Sequences, NxMouseCursorTest, ::testing::ValuesIn(kCursorCases),
                         [](const ::testing::TestParamInfo<CursorCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// Each load replaces the one cursor child. Bitmap data is placed at (-3, -2) with scale 1.5. A
// path that loads nothing leaves a cursor without bitmap data, and a factory's bitmap becomes the
// cursor itself. The engine arrow can be loaded by resource name, and load() with no argument
// restores the default arrow. A factory returning no bitmap throws NxError.
TEST_F(NxMouseTest, LoadPlacesAndScalesTheCursorAndReplacesTheOldOne) {
    startRecording();
    auto pixels = std::make_shared<aster::BitmapData>(8, 6, true, 0xFF00FF00);
    mouse().load(pixels, 1.5, -3, -2);
    ASSERT_EQ(container().get_numChildren(), 1);
    EXPECT_EQ(mouse()._cursor->bitmapData, pixels);
    EXPECT_DOUBLE_EQ(mouse()._cursor->x, -3);
    EXPECT_DOUBLE_EQ(mouse()._cursor->y, -2);
    EXPECT_DOUBLE_EQ(mouse()._cursor->scaleX, 1.5);
    EXPECT_DOUBLE_EQ(mouse()._cursor->scaleY, 1.5);

    mouse().load(std::string("no/such/cursor.png"));
    ASSERT_EQ(container().get_numChildren(), 1);
    EXPECT_FALSE(mouse()._cursor->bitmapData);

    auto made = std::make_shared<aster::Bitmap>();
    mouse().load(NxCursorClass([made] { return made; }));
    EXPECT_EQ(mouse()._cursor, made);
    ASSERT_EQ(container().get_numChildren(), 1);

    // An engine asset key is looked up without the cache: a fresh bitmap each time.
    mouse().load(std::string(GraphicCursor::resourceName));
    ASSERT_TRUE(mouse()._cursor->bitmapData);
    EXPECT_EQ(mouse()._cursor->bitmapData->width(), 24);

    mouse().load();
    EXPECT_TRUE(std::dynamic_pointer_cast<GraphicCursor>(mouse()._cursor->bitmapData));
    EXPECT_THROW(mouse().load(NxCursorClass([] { return std::shared_ptr<aster::Bitmap>(); })), NxError);
}

// Loading the default arrow keeps the hidden state set before it.
TEST_F(NxMouseTest, LoadLeavesTheVisibilityAlone) {
    startRecording();
    mouse().set_visible(false);
    mouse().load();
    EXPECT_FALSE(container().visible);
    EXPECT_FALSE(backend.isCursorVisible());
}

// ---- destroy and replacement ----

TEST_F(NxMouseTest, ADestroyedMouseLeavesTheStageTheSignalAndTheSharedContainer) {
    // The middle-down listener is checked first, so its later absence comes from destroy. destroy
    // removes the cursor, the listeners for all eight event types and the buttons. Later events
    // and a fresh game-start signal add no cursor and leave the wheel at 0.
    startRecording();
    auto old = NxG::mouse;
    auto& stage = backend.stage();
    ASSERT_TRUE(stage.hasEventListener(aster::MouseEvent::MIDDLE_MOUSE_DOWN));
    old->destroy();
    EXPECT_EQ(container().get_numChildren(), 0);
    for (const char* type : {aster::MouseEvent::MOUSE_DOWN, aster::MouseEvent::MOUSE_UP,
                             aster::MouseEvent::MIDDLE_MOUSE_DOWN, aster::MouseEvent::MIDDLE_MOUSE_UP,
                             aster::MouseEvent::RIGHT_MOUSE_DOWN, aster::MouseEvent::RIGHT_MOUSE_UP,
                             aster::MouseEvent::MOUSE_LEAVE, aster::MouseEvent::MOUSE_WHEEL}) {
        EXPECT_FALSE(stage.hasEventListener(type)) << type;
    }
    EXPECT_FALSE(old->_leftButton);
    // Neither events nor the start signal reach it any more.
    backend.mouseDown(5, 5, MouseButton::RIGHT);
    backend.mouseWheel(5, 5, 1);
    backend.mouseLeave();
    NxG::signals->postGameStart->dispatch();
    EXPECT_EQ(container().get_numChildren(), 0);
    EXPECT_EQ(old->wheel, 0);
}

// set_mouse destroys the old mouse: its container link and buttons are cleared and its cursor
// leaves the shared container. The replacement, built on the same container, gets the next press.
TEST_F(NxMouseTest, ReplacingTheMouseDestroysTheOldOneAndItsCursor) {
    startRecording();
    auto old = NxG::mouse;
    auto oldCursor = old->_cursor;
    auto replacement = std::make_shared<NxMouse>(game->_inputContainer);
    NxG::set_mouse(replacement);
    EXPECT_EQ(NxG::mouse, replacement);
    EXPECT_FALSE(old->cursorContainer);
    EXPECT_FALSE(container().contains(oldCursor.get()));
    backend.mouseDown(10, 10);
    step();
    EXPECT_EQ(seen.back().left, NxInputState::JUST_PRESSED);
    EXPECT_EQ(old->_leftButton, nullptr);
}

TEST(NxMouseLifetime, AMouseDroppedWithoutDestroyStopsListening) {
    // Resets NxG so no game runs; the mouse gets its own container. Dropping the last pointer
    // without destroy must still remove its wheel listener.
    NxG::restoreProgramStart();
    aster::HeadlessBackend backend;
    auto container = std::make_shared<aster::Sprite>();
    auto mouse = std::make_shared<NxMouse>(container);
    mouse = nullptr;
    // Would reach freed memory if the listeners stayed.
    backend.mouseDown(1, 1);
    backend.mouseWheel(1, 1, 2);
    NxG::signals->postGameStart->dispatch();
    EXPECT_FALSE(backend.stage().hasEventListener(aster::MouseEvent::MOUSE_WHEEL));
}

}  // namespace
