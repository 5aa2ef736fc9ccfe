/*
 * Drives an NxGame through GameFixture and checks its frame loop: how many fixed or variable
 * update steps a frame of a given gap runs, which signals and state callbacks fire and in what
 * order, and how state switches, resets, focus changes, resizes, the recorder pause and the splash
 * change that loop. Each test starts the game with startRecording or startGame, advances it with
 * frame(gap) in milliseconds, and reads the state's counters and the shared log. A switch request,
 * whether made through NxG::switchState or by writing _requestedState, only takes effect at the
 * next step, so most tests assert both before and after a frame.
 */
#include "engine/core/NxGame.hpp"

#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/ui/NxSplash.hpp"
#include "platform/display/Stage.hpp"

using namespace nova;
using nova::test::GameFixture;
using nova::test::RecordingState;

namespace {

using Strings = std::vector<std::string>;

class NxGameTest : public GameFixture {
protected:
    // Starts the game with a factory that builds a RecordingState logging into the shared log
    // under the name first. It keeps that state in `first` so tests can compare states later, and
    // returns it; both rates pass straight to startGame.
    std::shared_ptr<RecordingState> startRecording(int32_t updateRate = 60, int32_t drawRate = 60) {
        startGame([this] { return first = std::make_shared<RecordingState>(&log, "first"); }, updateRate,
                  drawRate);
        return first;
    }

    // The state the factory built last; a game reset calls the factory again and replaces it,
    // which AResetRequestRestartsTheGameAtTheNextStep relies on.
    std::shared_ptr<RecordingState> first;
};

}  // namespace

TEST_F(NxGameTest, StepsPerFrameFollowTheCappedAccumulator) {
    auto state = startRecording();
    // The accumulator starts one step full, so the first frame always steps; the cap keeps a
    // long frame to one step at 60/60.
    const struct {
        int gap;
        int steps;
    } frames[] = {{0, 1}, {1, 0}, {16, 1}, {500, 1}, {0, 0}, {2, 1}};
    // At 60/60 a step is 1000/60 ≈ 16.67 ms and the cap is 2000/60 − 1 ≈ 32.33 ms. Gap 0 steps
    // from the full accumulator; gap 1 leaves about 1 ms; gap 16 brings it to about 17 and steps.
    // Gap 500 is cut to 32.33 and steps once, leaving 15.67. Gap 0 then stays short, and gap 2
    // reaches 17.67 and steps.
    for (const auto& f : frames) {
        SCOPED_TRACE(f.gap);
        const int before = state->updates;
        const int drawsBefore = state->draws;
        frame(f.gap);
        EXPECT_EQ(state->updates - before, f.steps);
        // Every frame draws once, whether or not it stepped.
        EXPECT_EQ(state->draws - drawsBefore, 1);
    }
}

TEST_F(NxGameTest, FastUpdatesCatchUpToThreeStepsInASlowFrame) {
    auto state = startRecording(120, 60);
    // One update step lasts 1000/120 ≈ 8.33 ms, while the cap comes from the draw rate: 2000/60 −
    // 1 ≈ 32.33 ms.
    EXPECT_NEAR(game->_stepMS, 1000.0 / 120, 1e-12);
    EXPECT_NEAR(game->_maxAccumulation, 2000.0 / 60 - 1, 1e-12);
    frame(100);
    // The one-step-full start plus the 100 ms gap is capped at 32.33 ms, which holds three whole
    // 8.33 ms steps (25 ms) but not four (33.33 ms).
    EXPECT_EQ(state->updates, 3);
}

TEST_F(NxGameTest, VariableStepsFollowTheFrameLengthUpToTheCap) {
    auto state = startRecording();
    // With the fixed timestep off, each frame runs exactly one update whose elapsed time comes
    // from the frame's gap.
    NxG::fixedTimestep = false;
    const struct {
        int gap;
        double timeScale;
        double elapsed;
    } cases[] = {{20, 1, 0.02}, {50, 2, 0.1}, {250, 1, 0.1}, {250, 0.5, 0.05}, {0, 1, 0}};
    // The gap becomes seconds, is held to 0.1 s, then is multiplied by timeScale. So 50 ms × 2
    // gives 0.1, 250 ms is held to 0.1, and 250 ms at 0.5 gives 0.05, which shows the hold comes
    // before the scale. A gap of 0 still runs one update, with 0 elapsed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        NxG::timeScale = c.timeScale;
        const int before = state->updates;
        frame(c.gap);
        EXPECT_EQ(state->updates - before, 1);
        EXPECT_DOUBLE_EQ(NxG::elapsed, c.elapsed);
        // The state records the same elapsed value that NxG::elapsed holds.
        EXPECT_DOUBLE_EQ(state->lastElapsed, c.elapsed);
    }
}

TEST_F(NxGameTest, CreationOnTheStageDispatchesTheStartSignalsInOrder) {
    // Signals are recorded before the game exists, so the creation sequence itself lands in the
    // log.
    recordSignals();
    startRecording();
    // Creation runs a full reset and start: the initial state is created inside both the
    // game-start signals and the state switch. The first resize, to the stage size, reaches the
    // state before the gameResized signal.
    EXPECT_EQ(log, (Strings{"preGameReset", "postGameReset", "preStateSwitch", "preGameStart", "preStateCreate",
                            "first.create", "postGameStart", "postStateSwitch", "first.resize 853x480",
                            "gameResized 853x480"}));
}

TEST_F(NxGameTest, FramesDispatchUpdateSignalsOnlyWhenTheyStep) {
    startRecording();
    // Recording starts after creation, so only the frames' own signals are logged.
    recordSignals();
    frame(0);
    frame(1);
    // frame(0) steps from the full accumulator and draws; frame(1) is too short to step, so it
    // logs only the draw signals.
    EXPECT_EQ(log, (Strings{"preUpdate", "postUpdate", "preDraw", "postDraw", "preDraw", "postDraw"}));
}

TEST_F(NxGameTest, ALaterSwitchHappensAtTheNextStepWithoutGameStartSignals) {
    startRecording();
    frame(0);
    recordSignals();
    auto second = std::make_shared<RecordingState>(&log, "second");
    NxG::switchState(second);
    // The request is only stored: the current state is unchanged until the next step.
    EXPECT_EQ(NxG::get_state(), first);
    // 17 ms is more than the 16.67 ms step, so this frame steps; the switch runs first and the new
    // state then gets the update.
    frame(17);
    EXPECT_EQ(NxG::get_state(), second);
    // A later switch destroys the old state before creating the new one and fires no game-reset or
    // game-start signals.
    EXPECT_EQ(log, (Strings{"preStateSwitch", "first.destroy", "preStateCreate", "second.create", "postStateSwitch",
                            "preUpdate", "postUpdate", "preDraw", "postDraw"}));
    EXPECT_EQ(second->updates, 1);
}

TEST_F(NxGameTest, TheLastRequestBeforeAStepWins) {
    startRecording();
    auto second = std::make_shared<RecordingState>(&log, "second");
    auto third = std::make_shared<RecordingState>(&log, "third");
    NxG::switchState(second);
    // The second request replaces the first before any step, so second is never created.
    NxG::switchState(third);
    frame(0);
    EXPECT_EQ(NxG::get_state(), third);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second.create"), 0);
}

TEST_F(NxGameTest, AnInactiveStateBlocksStepsAndThePendingSwitch) {
    auto state = startRecording();
    recordSignals();
    auto second = std::make_shared<RecordingState>(&log, "second");
    NxG::switchState(second);
    // An inactive current state stops both its own update and the switch waiting behind it.
    state->active = false;
    frame(0);
    frame(17);
    EXPECT_EQ(NxG::get_state(), state);
    EXPECT_EQ(state->updates, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "preUpdate"), 0);
    // Once the state is active again, the next stepping frame carries out the pending switch.
    state->active = true;
    frame(17);
    EXPECT_EQ(NxG::get_state(), second);
}

TEST_F(NxGameTest, AnInvisibleStateSkipsTheDrawAndItsSignals) {
    auto state = startRecording();
    recordSignals();
    // The update still runs; only the draw and its pre/post signals are dropped.
    state->visible = false;
    frame(0);
    EXPECT_EQ(log, (Strings{"preUpdate", "postUpdate"}));
    EXPECT_EQ(state->draws, 0);
}

TEST_F(NxGameTest, FocusLossFreezesTheGameOnlyWithAutoPause) {
    auto state = startRecording();
    ASSERT_TRUE(NxG::autoPause);  // the reset turned it on
    frame(0);
    // Losing focus with autoPause on marks the game as unfocused and lowers the stage frame rate
    // to 10.
    backend.focus(false);
    EXPECT_TRUE(game->_lostFocus);
    EXPECT_EQ(backend.stage().get_frameRate(), 10);
    // Neither unfocused frame updates or draws.
    frame(17);
    frame(17);
    EXPECT_EQ(state->updates, 1);
    EXPECT_EQ(state->draws, 1);
    // The pause never reaches the accumulator: the first frame back counts only its own gap.
    backend.focus(true);
    // A 5000 ms gap still makes only one step, and getting focus back restores the frame rate to
    // 60.
    frame(5000);
    EXPECT_EQ(state->updates, 2);
    EXPECT_EQ(backend.stage().get_frameRate(), 60);

    // Signals are not being recorded in this test, so the log shows only the state's own callback.
    // With autoPause off, focus loss does nothing more: the frame rate stays 60 and the next frame
    // still updates.
    NxG::autoPause = false;
    log.clear();
    backend.focus(false);
    EXPECT_EQ(log, (Strings{"first.onFocusLost"}));
    EXPECT_EQ(backend.stage().get_frameRate(), 60);
    frame(17);
    EXPECT_EQ(state->updates, 3);
}

TEST_F(NxGameTest, FocusSignalsFireWhateverAutoPauseSays) {
    startRecording();
    NxG::autoPause = false;
    recordSignals();
    backend.focus(false);
    backend.focus(true);
    // Each focus change fires its signal before calling the state, whatever autoPause says.
    EXPECT_EQ(log, (Strings{"focusLost", "first.onFocusLost", "focusGained", "first.onFocus"}));
}

TEST_F(NxGameTest, AResizeReachesTheStateAndTheSignal) {
    startRecording();
    recordSignals();
    backend.resize(1280, 720);
    // The state's resize runs before the gameResized signal.
    EXPECT_EQ(log, (Strings{"first.resize 1280x720", "gameResized 1280x720"}));
}

namespace {
/// A state whose outro finishes only when the test says so.
class SlowOutroState : public RecordingState {
public:
    using RecordingState::RecordingState;
    // Keeps the completion callback instead of calling it, so the outro stays unfinished until the
    // test invokes pending.
    void startOutro(const std::function<void()>& done) override { pending = done; }
    std::function<void()> pending;
};
}  // namespace

TEST_F(NxGameTest, AnOutroThatFinishesAfterAnotherSwitchIsIgnored) {
    std::shared_ptr<SlowOutroState> slow;
    // The factory stores the created state in slow so the test can reach its pending callback.
    startGame([&] { return slow = std::make_shared<SlowOutroState>(&log, "slow"); });
    auto second = std::make_shared<RecordingState>(&log, "second");
    auto third = std::make_shared<RecordingState>(&log, "third");
    NxG::switchState(second);
    // This step starts slow's outro toward second, and the switch waits for it.
    frame(0);
    EXPECT_EQ(NxG::get_state(), slow);  // the outro has not finished
    // Writing the requested state directly takes the game to third at the next step without
    // waiting for the outro, as the assertion below shows.
    game->_requestedState = third;
    frame(17);
    ASSERT_EQ(NxG::get_state(), third);
    // Finishing the stale outro late must neither bring second in nor replace third.
    slow->pending();
    frame(17);
    EXPECT_EQ(NxG::get_state(), third);
}

TEST_F(NxGameTest, AZeroSizeTakesTheStageSizeAndANegativeOneItsAbsoluteValue) {
    // Width 0 falls back to the stage width (853 here) and height −600 is taken as 600; the final
    // true skips the splash.
    game = std::make_shared<NxGame>(0, -600, nullptr, 60, 60, true);
    EXPECT_EQ(NxG::width, 853);
    EXPECT_EQ(NxG::height, 600);
    EXPECT_EQ(NxG::initialWidth, 853);
    EXPECT_EQ(NxG::initialHeight, 600);
}

TEST_F(NxGameTest, ARateOfZeroIsRefused) {
    // An update rate or a draw rate of 0 makes the constructor throw NxError.
    EXPECT_THROW(NxGame(1920, 1080, nullptr, 0, 60), NxError);
    EXPECT_THROW(NxGame(1920, 1080, nullptr, 60, 0), NxError);
}

TEST_F(NxGameTest, NoInitialStateMeansAPlainState) {
    startGame(nullptr);
    ASSERT_NE(NxG::get_state(), nullptr);
    // typeid compares the dynamic type, so a subclass of NxState would fail here.
    EXPECT_EQ(typeid(*NxG::get_state()), typeid(NxState));
}

TEST_F(NxGameTest, AStateThatDoesNotExistBlocksStepsDrawsAndThePendingSwitch) {
    auto state = startRecording();
    recordSignals();
    auto second = std::make_shared<RecordingState>(&log, "second");
    NxG::switchState(second);
    // A state that no longer exists blocks update, draw and the pending switch, and no signal
    // fires at all.
    state->exists = false;
    frame(0);
    frame(17);
    EXPECT_EQ(NxG::get_state(), state);
    EXPECT_EQ(state->updates, 0);
    EXPECT_EQ(state->draws, 0);
    EXPECT_EQ(log, Strings{});
    state->exists = true;
    frame(17);
    EXPECT_EQ(NxG::get_state(), second);
}

TEST_F(NxGameTest, AMissingStateIsAClearErrorThatLeavesTheCurrentOneInPlace) {
    auto state = startRecording();
    frame(0);
    struct Case {
        // Each case names how the null request reaches the game and then makes it.
        const char* name;
        void (*request)(NxGame& game);
    };
    const Case cases[] = {
        {"asked through the access point", [](NxGame&) { NxG::switchState(nullptr); }},
        {"stored as the requested state", [](NxGame& game) {
             // Bypasses switchState and hands the null request straight to step.
             game._requestedState = nullptr;
             game.step();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        try {
            // Both routes must throw NxError before destroying or creating anything.
            c.request(*game);
            ADD_FAILURE() << "no error";
        } catch (const NxError& e) {
            EXPECT_STREQ(e.what(), "Cannot switch to a missing state.");
        }
        EXPECT_EQ(NxG::get_state(), state);
        EXPECT_EQ(log, Strings{});  // nothing destroyed, nothing created
        // Points the request back at the current state, so the next case and the closing frame
        // start from a non-null request.
        game->_requestedState = state;
    }
    frame(17);
    // One update comes from frame(0) and one from this frame; the throwing step in the second case
    // added none.
    EXPECT_EQ(state->updates, 2);
}

TEST_F(NxGameTest, AnInitialStateClassThatMakesNoStateIsAClearError) {
    try {
        // A factory returning an empty pointer makes the start throw with this message, and no
        // state is set.
        startGame([] { return std::shared_ptr<NxState>(); });
        ADD_FAILURE() << "no error";
    } catch (const NxError& e) {
        EXPECT_STREQ(e.what(), "The initial state class made no state.");
    }
    EXPECT_EQ(NxG::get_state(), nullptr);
}

TEST_F(NxGameTest, WhileTheRecorderPausesAFrameRunsOnlyForARequestedStepOrAPendingSwitch) {
    auto state = startRecording();
    frame(0);
    // With the recorder paused, a frame runs only when one step is requested or a switch is
    // pending.
    NxG::vcr->paused = true;
    const struct {
        const char* name;
        bool stepRequested;
        bool switchPending;
        int updates;
        int draws;
    } cases[] = {
        {"paused", false, false, 0, 0},
        {"one step requested", true, false, 1, 1},
        {"paused again", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NxG::vcr->stepRequested = c.stepRequested;
        const int updates = state->updates, draws = state->draws;
        frame(17);
        EXPECT_EQ(state->updates - updates, c.updates);
        EXPECT_EQ(state->draws - draws, c.draws);
        // The frame consumes the step request, so the flag is false afterwards whether or not it
        // was set.
        EXPECT_FALSE(NxG::vcr->stepRequested);
    }
    auto second = std::make_shared<RecordingState>(&log, "second");
    NxG::switchState(second);
    // A pending switch makes this paused frame run: the new state is created and drawn.
    frame(17);
    EXPECT_EQ(NxG::get_state(), second);
    EXPECT_EQ(second->draws, 1);
    // After the switch the pause applies again, so second->updates stays at the 1 it got in the
    // switching frame.
    frame(17);
    EXPECT_EQ(second->updates, 1);  // paused again once the switch is done
}

TEST_F(NxGameTest, AResetRequestRestartsTheGameAtTheNextStep) {
    startRecording();
    frame(0);
    auto old = first;
    recordSignals();
    NxG::timeScale = 3;
    // Setting the flag directly requests a reset, which is carried out at the next step.
    game->_resetGame = true;
    frame(17);
    EXPECT_FALSE(game->_resetGame);
    // The reset calls the factory again, so `first` now points at a new state.
    EXPECT_NE(first, old);
    EXPECT_EQ(NxG::get_state(), first);
    // A reset puts timeScale back to 1.
    EXPECT_EQ(NxG::timeScale, 1);
    // Unlike the first start, a reset destroys the old state between preStateSwitch and
    // preGameStart.
    EXPECT_EQ(log, (Strings{"preGameReset", "postGameReset", "preStateSwitch", "first.destroy", "preGameStart",
                            "preStateCreate", "first.create", "postGameStart", "postStateSwitch", "preUpdate",
                            "postUpdate", "preDraw", "postDraw"}));
}

TEST_F(NxGameTest, WithoutSkippingTheSplashComesFirstAndHoldsBackTheInitialState) {
    recordSignals();
    // The final false keeps the splash, so the factory is not called yet.
    game = std::make_shared<NxGame>(
        1920, 1080, [this] { return first = std::make_shared<RecordingState>(&log, "first"); }, 60, 60, false);
    aster::Lib::current()->addChild(game);
    // The splash becomes the current state and is handed the next state through
    // NxSplash::nextState.
    EXPECT_NE(dynamic_cast<NxSplash*>(NxG::get_state().get()), nullptr);
    EXPECT_TRUE(NxSplash::nextState);
    EXPECT_TRUE(game->_skipSplash);
    EXPECT_EQ(first, nullptr);
    // There are no game-start signals and no first.* entries: the initial state is held back
    // behind the splash.
    EXPECT_EQ(log, (Strings{"preGameReset", "postGameReset", "preStateSwitch", "preStateCreate", "postStateSwitch",
                            "gameResized 853x480"}));
    // Restoring the program start clears the splash's stored next state.
    NxG::restoreProgramStart();
    EXPECT_FALSE(NxSplash::nextState);
}

TEST_F(NxGameTest, AGameLetGoOfLeavesNoListenerOnTheStageForTheNextGame) {
    // Records which of the four event types already have stage listeners, so the check after
    // removal compares with this baseline rather than with none.
    aster::Stage& stage = aster::Lib::stage();
    const std::string types[] = {aster::Event::ENTER_FRAME, aster::Event::RESIZE, aster::Event::ACTIVATE,
                                 aster::Event::DEACTIVATE};
    std::vector<bool> before;
    for (const auto& type : types) before.push_back(stage.hasEventListener(type));

    startRecording();
    frame(16);
    // A weak pointer shows whether anything still owns the game once the test drops its own
    // references.
    const std::weak_ptr<NxGame> gone = game;
    aster::Lib::current()->removeChild(game);
    game = nullptr;
    first = nullptr;
    // Nothing else keeps the game alive after it is removed and the test lets go of it and of its
    // state.
    ASSERT_TRUE(gone.expired());
    // Each listener type is back to its baseline.
    for (std::size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(stage.hasEventListener(types[i]), before[i]) << types[i];

    // The stage's next frames reach only the game that is on it now.
    NxG::restoreProgramStart();
    // The new game on the same stage must get exactly its own frames. The first 16 ms frame steps
    // from the full accumulator and leaves 16 ms; the second brings that to 32 ms and steps again.
    auto state = startRecording();
    frame(16);
    frame(16);
    EXPECT_EQ(state->updates, 2);
    EXPECT_EQ(state->draws, 2);
}
