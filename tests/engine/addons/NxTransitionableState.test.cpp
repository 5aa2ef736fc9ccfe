/*
 * Tests how NxTransitionableState picks its entry and exit transition data, and how it opens,
 * closes and skips them. The fixture resets the class-wide defaults and skip flags before and
 * after each test, because they are static and would otherwise leak between tests. It starts a
 * game with RecordingState and destroys every state it made. The tests step each state with
 * tryUpdate(0), read the requested sub-state through opened(), and call the transition's finish
 * callback by hand to stand for the effect ending.
 */
#include "engine/addons/NxTransitionableState.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/NxG.hpp"
#include "tests/engine/core/GameFixture.hpp"

namespace nova {
namespace {

/// Class-wide defaults and skip flags put back around every test; a game for the effects' tweens.
class NxTransitionableStateTest : public test::GameFixture {
protected:
    // Resets before the game starts so that no earlier test's static values reach this one.
    NxTransitionableStateTest() {
        reset();
        startGame(stateFactory<test::RecordingState>());
    }
    ~NxTransitionableStateTest() override {
        // Each state made here is destroyed before the statics are reset, so no effect is still
        // holding the shared data.
        for (const auto& state : made) state->destroy();
        reset();
    }
    static void reset() {
        NxTransitionableState::defaultTransIn = nullptr;
        NxTransitionableState::defaultTransOut = nullptr;
        NxTransitionableState::skipNextTransIn = false;
        NxTransitionableState::skipNextTransOut = false;
    }
    std::shared_ptr<NxTransitionableState> make(std::shared_ptr<TransitionData> in = nullptr,
                                                std::shared_ptr<TransitionData> out = nullptr) {
        // Holding the shared pointer in made keeps the state alive until the fixture's destructor
        // destroys it.
        made.push_back(std::make_shared<NxTransitionableState>(std::move(in), std::move(out)));
        // Stepped without a game: updating under the sub-state leaves the game's inputs alone.
        made.back()->persistentUpdate = true;
        return made.back();
    }
    // Yields null both when nothing was requested and when the request is not a Transition.
    static std::shared_ptr<Transition> opened(const NxTransitionableState& state) {
        return std::dynamic_pointer_cast<Transition>(state._requestedSubState);
    }
    std::vector<std::shared_ptr<NxTransitionableState>> made;
};

// Each direction falls back to its default only when its own argument is null: make(tiles,
// nullptr) gives tiles in and fade out.
TEST_F(NxTransitionableStateTest, ArgumentsWinOverTheClassWideDefaults) {
    const auto fade = std::make_shared<TransitionData>();
    const auto tiles = std::make_shared<TransitionData>(TransitionKind::TILES);
    // With no default set and no argument, the data stays null.
    EXPECT_EQ(make()->transIn, nullptr);
    NxTransitionableState::defaultTransIn = fade;
    NxTransitionableState::defaultTransOut = fade;
    const auto plain = make();
    EXPECT_EQ(plain->transIn, fade);
    EXPECT_EQ(plain->transOut, fade);
    const auto given = make(tiles, nullptr);
    EXPECT_EQ(given->transIn, tiles);
    EXPECT_EQ(given->transOut, fade);
}

TEST_F(NxTransitionableStateTest, WithoutDataOrWithKindNoneItBehavesAsAPlainState) {
    const auto none = std::make_shared<TransitionData>(TransitionKind::NONE);
    // Both a null pointer and data of kind NONE must count as having no transition.
    for (const auto& data : {std::shared_ptr<TransitionData>(), none}) {
        const auto state = make(data, data);
        EXPECT_FALSE(state->get_hasTransIn());
        EXPECT_FALSE(state->get_hasTransOut());
        state->create();
        // No close is requested on create, and startOutro runs its action before returning, with
        // no exit flag and no sub-state.
        EXPECT_FALSE(state->_requestSubStateReset);
        int ran = 0;
        state->startOutro([&] { ++ran; });
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(state->_exiting);
        EXPECT_EQ(state->_requestedSubState, nullptr);
    }
}

TEST_F(NxTransitionableStateTest, EntryAndExitOpenATransitionWithTheirStatusesAndCallbacks) {
    const auto data = std::make_shared<TransitionData>();
    const auto state = make(data, data);
    state->create();
    auto entry = opened(*state);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->_effect);
    EXPECT_EQ(entry->_effect->_data, data);
    EXPECT_TRUE(entry->_effect->_started);
    EXPECT_EQ(entry->_effect->_endStatus, EffectStatus::EMPTY);
    // tryUpdate applies the requested sub-state. Once the finish callback has asked for a reset,
    // the next tryUpdate empties subState.
    state->tryUpdate(0);
    entry->get_finishCallback()();
    EXPECT_TRUE(state->_requestSubStateReset);
    state->tryUpdate(0);
    EXPECT_EQ(state->subState, nullptr);

    int ran = 0;
    state->startOutro([&] { ++ran; });
    const auto exit = opened(*state);
    ASSERT_TRUE(exit);
    // The exit effect ends FULL, so the screen stays covered, while the entry effect ended EMPTY.
    EXPECT_EQ(exit->_effect->_endStatus, EffectStatus::FULL);
    // The action waits for the exit effect to finish.
    EXPECT_EQ(ran, 0);
    // This consumes the exit request, so a null _requestedSubState below shows the second call
    // asked for nothing.
    state->tryUpdate(0);
    // A second request while the exit runs neither restarts it nor runs its own action.
    int second = 0;
    state->startOutro([&] { ++second; });
    EXPECT_EQ(state->_requestedSubState, nullptr);
    exit->get_finishCallback()();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(state->transOutFinished);
    // The exit effect keeps covering the screen until the state is replaced.
    EXPECT_FALSE(state->_requestSubStateReset);
}

// Unlike startOutro, transitionOut asks for its sub-state to close once the effect reports.
TEST_F(NxTransitionableStateTest, ADirectTransitionOutClosesItsSubStateWhenDone) {
    const auto state = make(nullptr, std::make_shared<TransitionData>());
    int ran = 0;
    state->transitionOut([&] { ++ran; });
    const auto exit = opened(*state);
    ASSERT_TRUE(exit);
    state->tryUpdate(0);
    exit->get_finishCallback()();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(state->_requestSubStateReset);
    // Without an exit transition the action runs at once; without one nothing happens.
    const auto plain = make();
    plain->transitionOut([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    plain->transitionOut();
}

// A state lacking a direction's transition leaves that direction's skip flag set for a later
// state.
TEST_F(NxTransitionableStateTest, SkipFlagsAreUsedUpOnlyByStatesWithThatTransition) {
    const auto data = std::make_shared<TransitionData>();
    NxTransitionableState::skipNextTransIn = true;
    NxTransitionableState::skipNextTransOut = true;
    const auto without = make();
    without->create();
    without->startOutro([] {});
    EXPECT_TRUE(NxTransitionableState::skipNextTransIn);
    EXPECT_TRUE(NxTransitionableState::skipNextTransOut);

    const auto skipped = make(data, data);
    skipped->create();
    EXPECT_FALSE(NxTransitionableState::skipNextTransIn);
    EXPECT_EQ(skipped->_requestedSubState, nullptr);
    // The skipped entry still requests a reset, although it opened no sub-state.
    EXPECT_TRUE(skipped->_requestSubStateReset);  // a close is requested although nothing opened
    int ran = 0;
    skipped->startOutro([&] { ++ran; });
    // Opened and started, then finished at once: the action has run before startOutro returns.
    EXPECT_TRUE(opened(*skipped));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(skipped->transOutFinished);
    EXPECT_FALSE(NxTransitionableState::skipNextTransOut);

    // Both flags are now used up, so the next state opens its entry normally.
    const auto next = make(data, data);
    next->create();
    EXPECT_TRUE(opened(*next));
}

TEST_F(NxTransitionableStateTest, DestroyLeavesTheSharedDataUsable) {
    // destroy drops the state's own pointers but leaves the fields of the data it shared
    // untouched.
    const auto data = std::make_shared<TransitionData>(TransitionKind::TILES, 0xFF00FF00, 2.5);
    const auto state = make(data, data);
    state->destroy();
    EXPECT_EQ(state->transIn, nullptr);
    EXPECT_EQ(state->transOut, nullptr);
    EXPECT_EQ(data->type, "tiles");
    EXPECT_TRUE(data->region);
    // The same data still works as another state's entry.
    EXPECT_TRUE(make(data)->get_hasTransIn());
}

}  // namespace
}  // namespace nova
