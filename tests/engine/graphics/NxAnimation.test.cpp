/*
 * Tests NxAnimation through its sprite's controller. AnimationTest builds a sprite with a given
 * number of 16 by 16 frames and logs the frame and finish callbacks as strings. At frame rate 10
 * each position lasts 0.1 s, and the timer must exceed that, so an update of 0.101 moves one
 * position. The tests set play's arguments (force, reversed, starting frame) and check position,
 * shown frame, timer, finished and paused. Looping, loop points, per-frame durations, a zero frame
 * rate and destruction from a callback are covered. The last tests check the prerotated variant,
 * which maps an angle to a frame.
 */
#include "engine/graphics/NxAnimation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxFramesCollection.hpp"
#include "engine/graphics/NxPrerotatedAnimation.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

namespace nova {
namespace {

/// A sprite cut into `frames` frames of 16 x 16, with its controller's callbacks logged.
class AnimationTest : public test::GraphicsFixture {
protected:
    std::shared_ptr<NxSprite> spriteWith(int frames) {
        auto sprite = NxSprite::create();
        // The graphic is 16 × frames wide and 16 high, cut into 16 by 16 tiles, so the sprite has
        // exactly frames frames.
        sprite->loadGraphic(NxGraphic::fromRectangle(16 * frames, 16, 0xFFFFFFFF, true), true, 16, 16);
        // Logs "frame <name> <number> <index>", with "-" when no name is given.
        sprite->animation->callback = [this](const std::optional<std::string>& name, int32_t number, int32_t index) {
            log.push_back("frame " + name.value_or("-") + " " + std::to_string(number) + " " + std::to_string(index));
        };
        sprite->animation->finishCallback = [this](const std::string& name) { log.push_back("finish " + name); };
        // log belongs to the fixture and several cases share it, so each new sprite starts it
        // empty.
        log.clear();
        return sprite;
    }

    std::vector<std::string> log;
};

TEST_F(AnimationTest, SequencesStepThroughTheirPositions) {
    struct Case {
        const char* name;
        std::vector<int32_t> frames;
        bool looped;
        int32_t loopPoint;
        bool reversed;
        std::vector<int32_t> positions;  // after play, then after each step of one frame and a bit
        int finishes;
    };
    const Case cases[] = {
        {"looping", {0, 1, 2}, true, 0, false, {0, 1, 2, 0, 1, 2, 0}, 0},
        {"loop point", {0, 1, 2}, true, 1, false, {0, 1, 2, 1, 2, 1, 2}, 0},
        {"once", {0, 1, 2}, false, 0, false, {0, 1, 2, 2, 2}, 1},
        {"reversed looping", {0, 1, 2}, true, 0, true, {2, 1, 0, 2, 1, 0}, 0},
        {"reversed once", {0, 1, 2}, false, 0, true, {2, 1, 0, 0, 0}, 1},
        {"entries are sprite frames", {3, 1}, true, 0, false, {0, 1, 0, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = spriteWith(4);
        auto& controller = *sprite->animation;
        // The arguments are name, frame list, frame rate and looped.
        controller.add("run", c.frames, 10, c.looped);
        const auto anim = controller._animations.at("run");
        // Set before play so the first wrap already returns to the loop point: with loop point 1,
        // the sequence 0, 1, 2 continues 1, 2, 1, 2.
        anim->loopPoint = c.loopPoint;
        // The second argument is force and the third is reversed; a reversed animation starts on
        // its last position.
        controller.play("run", false, c.reversed);
        std::vector<int32_t> positions{anim->curFrame};
        // curFrame is a position in the animation's list, and the shown frame is the entry there.
        // For {3, 1} at position 0 the sprite shows frame 3.
        EXPECT_EQ(shown(*sprite), c.frames[static_cast<size_t>(anim->curFrame)]);
        for (size_t step = 1; step < c.positions.size(); ++step) {
            controller.update(0.101);
            positions.push_back(anim->curFrame);
            EXPECT_EQ(shown(*sprite), c.frames[static_cast<size_t>(anim->curFrame)]);
        }
        EXPECT_EQ(positions, c.positions);
        int finishes = 0;
        // rfind at position 0 tests whether the line starts with "finish".
        for (const auto& line : log) finishes += line.rfind("finish", 0) == 0;
        EXPECT_EQ(finishes, c.finishes);
        EXPECT_EQ(anim->finished, c.finishes > 0);
        // Each case builds its own sprite, so each is destroyed before the next.
        sprite->destroy();
    }
}

TEST_F(AnimationTest, PositionsOutsideTheListReadAsFrameZero) {
    struct Case {
        bool looped;
        bool reversed;
        int32_t set;
        int32_t curFrame;
        int32_t index;
        bool finished;
    };
    // Entries 1, 2, 3: a looping animation keeps a position past its end and shows frame 0;
    // one that plays once finishes on its last position (its first when reversed).
    const Case cases[] = {{true, false, 7, 7, 0, false},  {false, false, 7, 2, 3, true},
                          {false, true, -5, 0, 1, true},  {true, false, 1, 1, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.set << (c.looped ? " looped" : "") << (c.reversed ? " reversed" : ""));
        auto sprite = spriteWith(4);
        // Entries 1, 2, 3 differ from their positions, so index and position can be told apart.
        sprite->animation->add("a", {1, 2, 3}, 10, c.looped);
        // Forced play starts the animation from scratch before the position is set.
        sprite->animation->play("a", true, c.reversed);
        const auto anim = sprite->animation->_animations.at("a");
        // Worked cases: looping at 7 keeps 7 and shows frame 0. Once at 7 clamps to position 2,
        // shows 3 and finishes. Once reversed at -5 clamps to 0, shows 1 and finishes.
        anim->set_curFrame(c.set);
        EXPECT_EQ(anim->curFrame, c.curFrame);
        EXPECT_EQ(anim->curIndex, c.index);
        EXPECT_EQ(shown(*sprite), c.index);
        EXPECT_EQ(anim->finished, c.finished);
        sprite->destroy();
    }
}

TEST_F(AnimationTest, TheTimerMustExceedTheFrameDuration) {
    auto sprite = spriteWith(4);
    sprite->animation->add("run", {0, 1, 2}, 10);
    const auto anim = sprite->animation->_animations.at("run");
    sprite->animation->play("run");
    // 0.1 equals the frame duration and does not exceed it.
    sprite->animation->update(0.1);
    EXPECT_EQ(anim->curFrame, 0) << "exactly one frame's time moves nothing";
    EXPECT_DOUBLE_EQ(anim->_frameTimer, 0.1);

    // Forcing a replay restarts from position 0 with the timer at 0.
    sprite->animation->play("run", true);
    // 0.25 covers two durations of 0.1, leaving 0.05.
    sprite->animation->update(0.25);
    EXPECT_EQ(anim->curFrame, 2);
    EXPECT_NEAR(anim->_frameTimer, 0.05, 1e-12) << "the remainder stays";
    sprite->destroy();
}

TEST_F(AnimationTest, CallbacksComeInOrderWithTheirArguments) {
    auto sprite = spriteWith(4);
    sprite->animation->add("hit", {2, 3}, 10, false);
    sprite->animation->play("hit");
    // 0.15 makes one step and leaves 0.05 on the timer; the next 0.1 brings it to 0.15, which
    // steps past the end.
    sprite->animation->update(0.15);
    sprite->animation->update(0.1);
    // A finished animation logs nothing more.
    sprite->animation->update(0.5);
    const std::vector<std::string> expected = {
        "frame hit 0 2",  // play shows the first position
        "frame hit 1 3",  // one step
        "frame hit 1 3",  // stepping past the end shows the last position again...
        "finish hit",     // ...and then finishes, once
    };
    EXPECT_EQ(log, expected);
    sprite->destroy();
}

TEST_F(AnimationTest, AFrameRateOfZeroFinishesAtOnceAndReportsItTwice) {
    auto sprite = spriteWith(4);
    // A frame rate of 0 gives the frames no duration of their own.
    sprite->animation->add("still", {1, 2}, 0);
    const auto anim = sprite->animation->_animations.at("still");
    sprite->animation->play("still");
    EXPECT_TRUE(anim->finished);
    // play shows position 0, which is frame 1, and the finish is reported twice.
    EXPECT_EQ(log, (std::vector<std::string>{"frame still 0 1", "finish still", "finish still"}));
    sprite->animation->update(10);
    EXPECT_EQ(anim->curFrame, 0);
    sprite->destroy();
}

TEST_F(AnimationTest, PlayChoosesItsStartingPosition) {
    struct Case {
        int32_t frame;
        bool reversed;
        int32_t position;
    };
    // Reversed play counts the starting frame from the end after clamping: 0 gives 2, 1 gives 1
    // and 99 clamps to 2, giving 0. Forward play clamps 99 to the last position.
    const Case cases[] = {{0, false, 0}, {1, false, 1}, {99, false, 2}, {0, true, 2}, {99, true, 0}, {1, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame << (c.reversed ? " reversed" : ""));
        auto sprite = spriteWith(4);
        sprite->animation->add("run", {0, 1, 2}, 10);
        sprite->animation->play("run", true, c.reversed, c.frame);
        EXPECT_EQ(sprite->animation->_animations.at("run")->curFrame, c.position);
        sprite->destroy();
    }
    auto sprite = spriteWith(4);
    sprite->animation->add("run", {0, 1, 2}, 10);
    std::vector<bool> seen(3, false);
    // A start of -1 picks a random position; 60 tries make missing any of the 3 positions very
    // unlikely.
    for (int i = 0; i < 60; ++i) {
        sprite->animation->play("run", true, false, -1);
        const int32_t position = sprite->animation->_animations.at("run")->curFrame;
        ASSERT_GE(position, 0);
        ASSERT_LE(position, 2);
        seen[static_cast<size_t>(position)] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true)) << "a negative frame starts anywhere";
    sprite->destroy();
}

TEST_F(AnimationTest, PlayWithoutForceGoesOnUnlessTheDirectionChanges) {
    auto sprite = spriteWith(4);
    sprite->animation->add("run", {0, 1, 2}, 10);
    const auto anim = sprite->animation->_animations.at("run");
    sprite->animation->play("run");
    // One step, to position 1, with 0.05 left on the timer.
    sprite->animation->update(0.15);
    anim->paused = true;
    // Play without force on the running animation in the same direction only unpauses it.
    sprite->animation->play("run");
    EXPECT_FALSE(anim->paused);
    EXPECT_EQ(anim->curFrame, 1) << "still running the same way: it goes on";
    EXPECT_DOUBLE_EQ(anim->_frameTimer, 0.15 - 0.1);
    // Reversing the direction restarts from the last position with a cleared timer.
    sprite->animation->play("run", false, true);
    EXPECT_EQ(anim->curFrame, 2) << "the other way round: it starts again";
    EXPECT_EQ(anim->_frameTimer, 0);
    anim->stop();
    EXPECT_TRUE(anim->finished);
    EXPECT_TRUE(anim->paused);
    EXPECT_EQ(anim->curFrame, 2) << "stop keeps the position";
    // After stop, play restarts even without force, because the animation has finished.
    sprite->animation->play("run", false, true);
    EXPECT_FALSE(anim->finished) << "a stopped animation starts again";
    sprite->destroy();
}

TEST_F(AnimationTest, AFrameWithItsOwnDurationHoldsThatLong) {
    auto sprite = spriteWith(4);
    // A duration on the sprite's frame replaces the 0.1 s that the frame rate gives.
    sprite->frames->frames[1]->duration = 0.5;
    sprite->animation->add("run", {0, 1, 2}, 10);
    const auto anim = sprite->animation->_animations.at("run");
    sprite->animation->play("run");
    // After one step the animation holds on position 1, which shows frame 1.
    sprite->animation->update(0.15);
    EXPECT_EQ(anim->curFrame, 1);
    EXPECT_DOUBLE_EQ(anim->getCurrentFrameDuration(), 0.5);
    // The timer stands at 0.05 + 0.4 = 0.45, not yet past 0.5.
    sprite->animation->update(0.4);
    EXPECT_EQ(anim->curFrame, 1);
    // 0.55 exceeds 0.5, so the animation moves on.
    sprite->animation->update(0.1);
    EXPECT_EQ(anim->curFrame, 2);
    sprite->destroy();
}

TEST_F(AnimationTest, ATimedFrameBeforeAnUntimedOneDoesNotHangTheStep) {
    auto sprite = spriteWith(4);
    sprite->frames->frames[0]->duration = 0.1;
    // Frame rate 0, so only frame 0 has a duration.
    sprite->animation->add("odd", {0, 1}, 0);
    const auto anim = sprite->animation->_animations.at("odd");
    sprite->animation->play("odd");
    anim->finished = false;  // as if it had had a frame rate when it started
    // Half a second would cover five steps of 0.1, yet the step stops on untimed position 1 rather
    // than spinning there.
    sprite->animation->update(0.5);
    EXPECT_EQ(anim->curFrame, 1) << "it moves off the timed frame and then waits";
    sprite->destroy();
}

TEST_F(AnimationTest, AFinishCallbackMayDestroyTheSprite) {
    auto sprite = spriteWith(4);
    sprite->animation->add("once", {0, 1}, 10, false);
    // A raw pointer keeps the callback, which the sprite's controller owns, from holding a shared
    // pointer back to the sprite.
    NxSprite* raw = sprite.get();
    sprite->animation->finishCallback = [raw](const std::string&) { raw->destroy(); };
    sprite->animation->play("once");
    // This copy keeps the controller alive after the sprite drops it inside the callback.
    const auto controller = sprite->animation;
    controller->update(1);
    // destroy clears the sprite's controller and the controller's sprite link, even when called
    // from inside update.
    EXPECT_EQ(sprite->animation, nullptr);
    EXPECT_EQ(controller->_sprite, nullptr);
}

TEST_F(AnimationTest, APrerotatedAnimationPicksTheFrameNearestTheAngle) {
    struct Case {
        double angle;
        int32_t index;
    };
    // With 10° per frame, the index is the angle divided by 10, rounded with halves going up,
    // taken modulo 36. Worked values: -5 → -0.5 → 0; 5 → 0.5 → 1; 370 → 37 → 1; 355 → 35.5 → 0;
    // -10 → -1 → 35; 719 → 71.9 → 0.
    const Case cases[] = {{0, 0}, {-5, 0}, {4, 0}, {5, 1}, {14, 1}, {370, 1}, {355, 0}, {-10, 35}, {719, 0}};
    auto sprite = spriteWith(36);
    auto& controller = *sprite->animation;
    // A prerotated animation built directly with 10° per frame gives 360 / 10 = 36 rotations.
    controller._prerotated = std::make_shared<NxPrerotatedAnimation>(&controller, 10);
    EXPECT_EQ(controller._prerotated->rotations, 36);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        // Setting the sprite's angle reaches the prerotated animation, which sets the controller's
        // frame index and the frame the sprite shows.
        sprite->set_angle(c.angle);
        EXPECT_EQ(controller._prerotated->curIndex, c.index);
        EXPECT_EQ(controller.frameIndex, c.index);
        EXPECT_EQ(shown(*sprite), c.index);
    }
    EXPECT_THROW(controller._prerotated->set_angle(std::nan("")), NxError);
    // Catches the exception again to check its message.
    try {
        controller._prerotated->set_angle(std::nan(""));
    } catch (const NxError& e) {
        EXPECT_STREQ(e.what(), "angle must not be NaN");
    }
    sprite->destroy();
}

TEST_F(AnimationTest, APrerotatedAnimationNeedsAtLeastOneRotation) {
    auto sprite = spriteWith(4);
    // 1e-300 would count more rotations than an integer holds.
    for (double baked : {0.0, -10.0, 721.0, std::nan(""), double(INFINITY), 1e-300}) {
        SCOPED_TRACE(baked);
        EXPECT_THROW(NxPrerotatedAnimation(sprite->animation.get(), baked), NxError);
    }
    // 720 is accepted and gives a single rotation.
    EXPECT_EQ(NxPrerotatedAnimation(sprite->animation.get(), 720).rotations, 1);
    sprite->destroy();
}

}  // namespace
}  // namespace nova
