/*
 * Checks the order in which the tween manager walks its list during update and how the walk copes
 * with callbacks that cancel, add or throw, along with the guards on add and remove. A second
 * fixture runs the global manager inside the game's frame loop, where a state switch clears every
 * tween and tweens advance with the game's steps. Logged tweens record "<name> <value>" from their
 * update function, so the log shows which tweens were updated and in what order.
 */
#include "engine/motion/NxTweenManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "tests/engine/core/GameFixture.hpp"
#include "tests/engine/motion/TweenFixture.hpp"

using namespace nova;
using nova::test::TweenFixture;

namespace {

using Tweens = std::vector<std::shared_ptr<NxTween>>;

class NxTweenManagerTest : public TweenFixture {
protected:
    /// A one-second number tween that logs "<name> <value>" at every update.
    std::shared_ptr<NumTween> logged(const std::string& name, std::shared_ptr<TweenOptions> options = nullptr) {
        return manager->num(0, 1, 1, std::move(options), [this, name](double v) { log.push_back(name + " " + number(v)); });
    }

    std::vector<std::string> log;
};

// Cancelling removes a tween by moving the last tween into the freed slot, and the walk does not
// revisit that slot. So c misses this update, and the order becomes c, b.
TEST_F(NxTweenManagerTest, CancellingInsideOnUpdateMovesTheLastTweenIntoItsSlotUnupdated) {
    auto options = std::make_shared<TweenOptions>();
    options->onUpdate = [](NxTween& self) { self.cancel(); };
    auto a = logged("a", options);
    auto b = logged("b");
    auto c = logged("c");
    manager->update(0.25);
    EXPECT_EQ(manager->_tweens, (Tweens{c, b}));
    EXPECT_EQ(log, (std::vector<std::string>{"b 0.25"})) << "a was destroyed before its value was handed on; c "
                                                            "took a's slot after it was walked";
    log.clear();
    manager->update(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"c 0.25", "b 0.5"}));
}

// A tween added from onStart is appended to the list and reached later in the same walk, which
// gives it its own 0.25 s.
TEST_F(NxTweenManagerTest, ATweenAddedDuringTheWalkIsUpdatedInTheSameWalk) {
    auto options = std::make_shared<TweenOptions>();
    options->onStart = [this](NxTween&) { logged("late"); };
    logged("a", options);
    manager->update(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"a 0.25", "late 0.25"}));
    EXPECT_EQ(manager->_tweens.size(), 2u);
}

// a reaches its end during the walk, but its onComplete waits until b has been updated too.
TEST_F(NxTweenManagerTest, PassesEndAfterEveryTweenWasUpdated) {
    auto options = std::make_shared<TweenOptions>();
    options->onComplete = [this](NxTween&) { log.push_back("a complete"); };
    auto a = manager->num(0, 1, 0.25, options, [this](double v) { log.push_back("a " + number(v)); });
    logged("b");
    manager->update(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"a 1", "b 0.25", "a complete"}));
}

// a and b both end at 0.5 s. a's completion cancels b before b's end is handled, so b's onComplete
// is already gone, b is left inactive and waiting for a restart, and the list ends up empty.
TEST_F(NxTweenManagerTest, ACompletionThatCancelsAnotherFinishedTweenDoesNoHarm) {
    std::shared_ptr<NumTween> b;
    auto options = std::make_shared<TweenOptions>();
    options->onComplete = [&](NxTween&) { b->cancel(); };
    auto a = manager->num(0, 1, 0.5, options);
    auto looping = std::make_shared<TweenOptions>();
    looping->type = NxTween::LOOPING;
    int bCompletions = 0;
    looping->onComplete = [&](NxTween&) { ++bCompletions; };
    b = manager->num(0, 1, 0.5, looping);
    manager->update(0.5);
    EXPECT_TRUE(manager->_tweens.empty());
    EXPECT_EQ(bCompletions, 0) << "cancelled before its finish ran: no callback left";
    EXPECT_FALSE(b->active);
    EXPECT_TRUE(b->_waitingForRestart);
}

// add and remove return null for an empty pointer and leave the list unchanged; otherwise remove
// returns its argument. Passing false as the second argument skips destroying the tween.
TEST_F(NxTweenManagerTest, AddAndRemoveRefuseEmptyTweens) {
    auto a = logged("a");
    EXPECT_EQ(manager->add(std::shared_ptr<NumTween>()), nullptr);
    EXPECT_EQ(manager->remove(nullptr), nullptr);
    EXPECT_EQ(manager->_tweens, (Tweens{a}));

    auto stray = std::make_shared<NumTween>(nullptr, manager);
    stray->tween(0, 1, 1, [](double) {});
    EXPECT_EQ(manager->remove(stray), stray);
    EXPECT_FALSE(stray->active) << "a tween that is not listed is still stopped";
    EXPECT_FALSE(stray->_tweenFunction) << "and destroyed";
    EXPECT_EQ(manager->_tweens, (Tweens{a}));

    EXPECT_EQ(manager->remove(a, false), a);
    EXPECT_TRUE(manager->_tweens.empty());
    EXPECT_TRUE(a->_tweenFunction) << "kept when not destroyed";
}

// The probe has no field named "missing", so the variable tween throws NxError during the walk.
// The exception leaves the walk, so neither the later tween's update nor the finished tween's
// completion runs.
TEST_F(NxTweenManagerTest, AnErrorInAnUpdateLeavesTheWalkAtOnce) {
    auto probe = std::make_shared<test::Probe>();
    auto finishing = std::make_shared<TweenOptions>();
    int completions = 0;
    finishing->onComplete = [&](NxTween&) { ++completions; };
    manager->num(0, 1, 0.25, finishing);
    NxTween::tween(probe, {{"missing", 1}}, 1);
    auto after = logged("after");
    EXPECT_THROW(manager->update(0.25), NxError);
    EXPECT_TRUE(log.empty()) << "the tween after the failing one was not updated";
    EXPECT_EQ(completions, 0) << "nor was the finished one finished";
}

/// The real frame loop: the global manager as a plugin, cleared at every state switch.
class TweenSwitchTest : public test::GameFixture {};

// The completion of a 0.01 s tween starts a new tween and asks for a state switch. The switch
// takes effect one frame later, so for that frame the new tween is the only one listed. It is then
// destroyed, and the sprite's x stays where it was.
TEST_F(TweenSwitchTest, AStateSwitchDestroysEveryTweenIncludingOneJustStarted) {
    startGame(stateFactory<NxState>());
    frame(17);
    auto sprite = NxSprite::create(0, 100);
    auto options = std::make_shared<TweenOptions>();
    std::shared_ptr<VarTween> started;
    options->onComplete = [&](NxTween&) {
        started = NxTween::tween(sprite, {{"x", 50}}, 1);
        NxG::switchState(std::make_shared<NxState>());
    };
    auto first = NxTween::tween(sprite, {{"y", 300}}, 0.01, options);
    frame(17);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(NxTween::globalManager->_tweens, (Tweens{started}));
    frame(17);
    EXPECT_TRUE(NxTween::globalManager->_tweens.empty());
    EXPECT_FALSE(started->active);
    EXPECT_EQ(started->_object, nullptr) << "destroyed";
    const double x = sprite->x;
    frame(17);
    EXPECT_EQ(sprite->x, x);
}

// Each 250 ms frame moves y by a quarter of the 200 from 100 to 300, giving 150, 200, 250 and 300.
TEST_F(TweenSwitchTest, TweensAdvanceWithTheGamesSteps) {
    startGame(stateFactory<NxState>(), 4, 4);
    frame(1);
    auto sprite = NxSprite::create(0, 100);
    NxTween::tween(sprite, {{"y", 300}}, 1);
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        frame(250);
        seen.push_back(sprite->y);
    }
    EXPECT_EQ(seen, (std::vector<double>{150, 200, 250, 300}));
}

}  // namespace
