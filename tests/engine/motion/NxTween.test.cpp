/*
 * Checks NxTween timing through a manager: when onStart, onUpdate and onComplete fire relative to
 * the start and loop delays, how the type flags decide what happens at the end of a pass, and how
 * restarts, loop-delay changes, cancellation and chains move tweens in and out of the manager's
 * list. The recording helper appends each callback's name and the tween's scale to one entry per
 * manager update. Each expected row therefore lists exactly what one update produced, and an empty
 * entry means that update fired nothing. The last test pins the ease curves at 0, 0.5 and 1.
 */
#include "engine/motion/NxTween.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/motion/NxEase.hpp"
#include "tests/engine/motion/TweenFixture.hpp"

using namespace nova;
using nova::test::TweenFixture;

namespace {

using Steps = std::vector<std::vector<std::string>>;

class NxTweenTest : public TweenFixture {
protected:
    /// A number tween from 0 to 1 whose callbacks write "start", "update" and "complete" with the
    /// tween's scale into the current step's entry of `steps`.
    std::shared_ptr<NumTween> recorded(double duration, std::shared_ptr<TweenOptions> options) {
        // The callbacks write into steps.back(), so step must push an entry before each update;
        // back() on an empty steps is undefined.
        options->onStart = [this](NxTween& t) { steps.back().push_back("start " + number(t.scale)); };
        options->onUpdate = [this](NxTween& t) { steps.back().push_back("update " + number(t.scale)); };
        options->onComplete = [this](NxTween& t) { steps.back().push_back("complete " + number(t.scale)); };
        return manager->num(0, 1, duration, std::move(options));
    }
    void step(double elapsed) {
        steps.emplace_back();
        manager->update(elapsed);
    }

    Steps steps;
};

// One timing row: type flags, ease, both delays, duration and the manager step. The number of
// expected entries sets how many steps run.
struct PassCase {
    const char* name;
    int32_t type;
    NxEaseFunction ease;
    double startDelay;
    double loopDelay;
    double duration;
    double step;
    Steps expected;
};

TEST_F(NxTweenTest, PassTimingOverSteps) {
    // With a 0.5 s start delay and 0.25 s steps, the first step is still waiting, and the second
    // lands exactly on the delay and gives update 0 with no onStart. A loop delay of 0.25 does the
    // same between passes. With quadOut, ping-pong goes out at quadOut(0.5) = 0.75, comes back at
    // 1 − 0.75 = 0.25 and completes at 0. A 2 s step on a 0.5 s tween hands onStart the unclamped
    // scale 4, yet onComplete sees exactly 1, and only once.
    const PassCase cases[] = {
        {"one second in quarters", NxTween::ONESHOT, nullptr, 0, 0, 1, 0.25,
         {{"start 0.25", "update 0.25"}, {"update 0.5"}, {"update 0.75"}, {"complete 1"}, {}}},
        {"start delay: the update landing on it gives 0 without onStart", NxTween::ONESHOT, nullptr, 0.5, 0, 1, 0.25,
         {{}, {"update 0"}, {"start 0.25", "update 0.25"}, {"update 0.5"}, {"update 0.75"}, {"complete 1"}}},
        {"looping: the start delay only before the first pass", NxTween::LOOPING, nullptr, 0.5, 0, 0.5, 0.25,
         {{}, {"update 0"}, {"start 0.5", "update 0.5"}, {"complete 1"}, {"start 0.5", "update 0.5"}, {"complete 1"}}},
        {"looping with a loop delay", NxTween::LOOPING, nullptr, 0, 0.25, 0.5, 0.25,
         {{"start 0.5", "update 0.5"}, {"complete 1"}, {"update 0"}, {"start 0.5", "update 0.5"}, {"complete 1"}}},
        {"ping-pong returns along the mirrored curve", NxTween::PINGPONG, NxEase::quadOut, 0, 0, 1, 0.5,
         {{"start 0.75", "update 0.75"}, {"complete 1"}, {"start 0.25", "update 0.25"}, {"complete 0"},
          {"start 0.75", "update 0.75"}}},
        {"backward runs from 1 to 0", NxTween::ONESHOT | NxTween::BACKWARD, nullptr, 0, 0, 1, 0.5,
         {{"start 0.5", "update 0.5"}, {"complete 0"}}},
        {"an ease short of 1 still ends at exactly 1", NxTween::ONESHOT, NxEase::expoOut, 0, 0, 1, 0.5,
         {{"start 0.96875", "update 0.96875"}, {"complete 1"}}},
        {"negative delays count as their size", NxTween::ONESHOT, nullptr, -0.5, 0, 0.5, 0.5,
         {{"update 0"}, {"start 1", "complete 1"}}},
        {"a step past the end still ends the pass once", NxTween::ONESHOT, nullptr, 0, 0, 0.5, 2,
         {{"start 4", "complete 1"}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        auto options = std::make_shared<TweenOptions>();
        options->type = c.type;
        options->ease = c.ease;
        options->startDelay = c.startDelay;
        options->loopDelay = c.loopDelay;
        recorded(c.duration, options);
        for (std::size_t i = 0; i < c.expected.size(); ++i) step(c.step);
        EXPECT_EQ(steps, c.expected);
        // Clearing between rows stops a looping or persistent tween from an earlier row from
        // logging into a later row.
        manager->clear();
    }
}

// Both the options and set_type store 0 as ONESHOT and BACKWARD alone as PERSIST with BACKWARD,
// and BACKWARD also sets the backward flag. A value with no known type, such as 6, is kept as
// given. The setter returns the stored value, not its argument.
TEST_F(NxTweenTest, TheTypeSetterMapsZeroAndBackwardAlone) {
    struct Case {
        int32_t given, stored;
        bool backward;
    };
    const Case cases[] = {
        {0, NxTween::ONESHOT, false},
        {NxTween::BACKWARD, NxTween::PERSIST | NxTween::BACKWARD, true},
        {NxTween::PINGPONG | NxTween::BACKWARD, 20, true},
        {NxTween::LOOPING, NxTween::LOOPING, false},
        {6, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        auto options = std::make_shared<TweenOptions>();
        options->type = c.given;
        auto tween = manager->num(0, 1, 1, options);
        EXPECT_EQ(tween->type, c.stored);
        EXPECT_EQ(tween->backward, c.backward);
        EXPECT_EQ(tween->set_type(c.given), c.stored);
    }
}

// num writes the default ONESHOT into the caller's own options object, so an options record that
// several tweens share is changed by the first one to use it.
TEST_F(NxTweenTest, OptionsWithoutATypeAreMadeOneShotInTheCallersRecord) {
    auto options = std::make_shared<TweenOptions>();
    auto tween = manager->num(0, 1, 1, options);
    ASSERT_TRUE(options->type.has_value());
    EXPECT_EQ(*options->type, NxTween::ONESHOT);
    EXPECT_EQ(manager->num(0, 1, 1)->type, NxTween::ONESHOT) << "no options at all";
}

// After one 0.5 s pass, each type leaves a different state: whether the tween is listed, active or
// finished, whether onComplete was cleared (destroyed), and its direction. A further 0.25 s update
// shows whether the tween runs again; only type 6, which stays active and finished, reaches a
// second execution.
TEST_F(NxTweenTest, TheEndOfAPassFollowsTheType) {
    struct Case {
        const char* name;
        int32_t type;
        bool listed, active, finished, destroyed, backward;
        int32_t executionsAfterAnotherUpdate;
    };
    const Case cases[] = {
        {"persist stops and stays", NxTween::PERSIST, true, false, true, false, false, 1},
        {"one-shot leaves and is destroyed", NxTween::ONESHOT, false, false, true, true, false, 1},
        {"looping goes on", NxTween::LOOPING, true, true, false, false, false, 1},
        {"ping-pong turns round", NxTween::PINGPONG, true, true, false, false, true, 1},
        {"backward alone persists", NxTween::BACKWARD, true, false, true, false, true, 1},
        {"no known type completes at every update", 6, true, true, true, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->clear();
        auto options = std::make_shared<TweenOptions>();
        options->type = c.type;
        options->onComplete = [](NxTween&) {};
        auto tween = manager->num(0, 1, 0.5, options);
        manager->update(0.5);
        EXPECT_EQ(tween->executions, 1);
        // _tweens is the manager's live list, so "listed" means the manager still updates the
        // tween.
        const bool listed = std::find(manager->_tweens.begin(), manager->_tweens.end(), tween) != manager->_tweens.end();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(tween->active, c.active);
        EXPECT_EQ(tween->finished, c.finished);
        EXPECT_EQ(tween->onComplete == nullptr, c.destroyed);
        EXPECT_EQ(tween->backward, c.backward);
        manager->update(0.25);
        EXPECT_EQ(tween->executions, c.executionsAfterAnotherUpdate);
    }
}

// start() on a finished persistent tween waits out the 0.25 s loop delay, not the 1 s start delay.
// After 0.25 s the value is still 0, and after another 0.25 s of the 0.5 s run it is 5 of 10.
TEST_F(NxTweenTest, APersistentTweenRunsAgainWithItsLoopDelay) {
    auto options = std::make_shared<TweenOptions>();
    options->type = NxTween::PERSIST;
    options->startDelay = 1;
    options->loopDelay = 0.25;
    auto tween = manager->num(0, 10, 0.5, options);
    manager->update(1.5);
    ASSERT_FALSE(tween->active);
    EXPECT_EQ(tween->value, 10);

    tween->start();
    manager->update(0.25);
    EXPECT_EQ(tween->value, 0) << "waiting out the loop delay, not the start delay";
    manager->update(0.25);
    EXPECT_EQ(tween->value, 5);
}

// restart on an inactive tween only sets _waitingForRestart. The restart runs inside
// set_active(true), so the next 0.25 s of a 1 s tween from 0 to 10 gives 2.5 rather than
// continuing from 5.
TEST_F(NxTweenTest, ARestartAskedWhileInactiveWaitsForActivation) {
    auto options = std::make_shared<TweenOptions>();
    options->type = NxTween::PERSIST;
    auto tween = manager->num(0, 10, 1, options);
    manager->update(0.5);
    tween->set_active(false);
    tween->restart();
    EXPECT_TRUE(tween->_waitingForRestart);
    manager->update(0.25);
    EXPECT_EQ(tween->value, 5) << "an inactive tween is not updated";
    tween->set_active(true);
    EXPECT_FALSE(tween->_waitingForRestart);
    manager->update(0.25);
    EXPECT_EQ(tween->value, 2.5) << "started again from the beginning";
}

// Changing the loop delay in the middle of a pass takes effect at once through _delayToUse,
// without waiting for the next pass.
TEST_F(NxTweenTest, ALongerLoopDelayDuringALaterPassAddsItsIncrease) {
    auto options = std::make_shared<TweenOptions>();
    options->type = NxTween::LOOPING;
    options->loopDelay = 0.5;
    auto tween = manager->num(0, 1, 1, options);
    manager->update(1);    // first pass ends; the second waits 0.5 s
    manager->update(0.75); // 0.25 s into the second pass
    ASSERT_EQ(tween->scale, 0.25);
    tween->set_loopDelay(1);
    EXPECT_EQ(tween->_delayToUse, 1);
    EXPECT_EQ(tween->_secondsSinceStart, 0.75) << "0.25 s run plus the 0.5 s increase";
}

// A zero duration makes no pass: neither the update function nor onComplete runs, and the tween
// stays listed though inactive.
TEST_F(NxTweenTest, ADurationOfZeroNeverStarts) {
    int calls = 0;
    auto options = std::make_shared<TweenOptions>();
    options->onComplete = [&](NxTween&) { ++calls; };
    auto tween = manager->num(0, 1, 0, options, [&](double) { ++calls; });
    manager->update(1);
    EXPECT_FALSE(tween->active);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager->_tweens.size(), 1u) << "it waits for the next state switch";
}

// cancel removes the tween from the list and marks it finished and inactive, but never runs
// onComplete; later updates run nothing.
TEST_F(NxTweenTest, CancelEndsWithoutCompleting) {
    int completions = 0;
    auto options = std::make_shared<TweenOptions>();
    options->onComplete = [&](NxTween&) { ++completions; };
    auto tween = manager->num(0, 1, 1, options);
    manager->update(0.5);
    tween->cancel();
    EXPECT_TRUE(manager->_tweens.empty());
    EXPECT_FALSE(tween->active);
    EXPECT_TRUE(tween->finished);
    manager->update(1);
    EXPECT_EQ(completions, 0);
    tween->cancel();  // a second cancel of a destroyed tween does nothing
    EXPECT_TRUE(manager->_tweens.empty());
}

// The chain members are built directly and deactivated, so only first is listed. When a tween
// ends, the next chain member takes its place in the list and becomes active, and the remaining
// members follow in turn.
TEST_F(NxTweenTest, AChainStartsEachTweenWhenThePreviousEnds) {
    auto first = manager->num(0, 1, 0.5);
    const auto unstarted = [&] {
        auto tween = std::make_shared<NumTween>(nullptr, manager);
        tween->tween(0, 1, 0.5);
        tween->set_active(false);
        return tween;
    };
    auto second = unstarted();
    auto third = unstarted();
    first->setChain(std::make_shared<NxTween::Chain>(NxTween::Chain{second, third}));

    manager->update(0.5);
    EXPECT_EQ(manager->_tweens, (std::vector<std::shared_ptr<NxTween>>{second}));
    EXPECT_TRUE(second->active);
    EXPECT_FALSE(third->active);
    manager->update(0.25);
    EXPECT_EQ(second->value, 0.5);
    manager->update(0.25);
    EXPECT_EQ(manager->_tweens, (std::vector<std::shared_ptr<NxTween>>{third}));
    EXPECT_TRUE(third->active);
}

// cancel skips first's completion but still activates the next chain member.
TEST_F(NxTweenTest, CancellingPassesTheChainOnToo) {
    auto first = manager->num(0, 1, 1);
    auto next = std::make_shared<NumTween>(nullptr, manager);
    next->tween(0, 1, 1);
    next->set_active(false);
    first->setChain(std::make_shared<NxTween::Chain>(NxTween::Chain{next}));
    first->cancel();
    EXPECT_EQ(manager->_tweens, (std::vector<std::shared_ptr<NxTween>>{next}));
    EXPECT_TRUE(next->active);
}

// expoOut gives 0.9990234375 = 1 − 2^-10 at 1 and 0.96875 = 1 − 2^-5 at 0.5, which is why a pass
// that ends must force the scale to exactly 1. sineIn lands one rounding step below 1 at 1, and
// exact equality pins that value.
TEST(NxEase, ValuesAtTheEndsAndTheMiddle) {
    struct Case {
        const char* name;
        double (*ease)(double);
        double atHalf, atOne;
    };
    const Case cases[] = {
        {"quadOut", NxEase::quadOut, 0.75, 1},
        {"sineIn", NxEase::sineIn, 0.2928932188134524, 0.9999999999999999},
        {"sineOut", NxEase::sineOut, 0.7071067811865476, 1},
        {"expoOut", NxEase::expoOut, 0.96875, 0.9990234375},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ease(0), 0);
        EXPECT_NEAR(c.ease(0.5), c.atHalf, 1e-15);
        EXPECT_EQ(c.ease(1), c.atOne);
    }
}

}  // namespace
