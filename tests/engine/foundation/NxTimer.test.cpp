/*
 * Tests NxTimer and NxTimerManager, first by driving a manager directly with update(step), then
 * through the real game loop. A timer counts elapsed time in _timeCounter and completed loops in
 * _loopsCounter. While it runs it sits in the manager's _timers with _inManager set, and it leaves
 * the list when its last loop completes. The tests pin down step order, swap-with-last removal,
 * restarting or replacing a callback from inside it, dropping timers by clear, remove or the
 * pre-state-switch signal, and how a manager subscribes to and leaves that signal. The fixture
 * clears NxTimer::globalManager when it goes, so a manager set by one test is not left for the
 * next.
 */
#include "engine/foundation/NxTimer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../core/GameFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxTimerManager.hpp"

using namespace nova;
using nova::test::GameFixture;
using nova::test::RecordingState;

namespace {

using TimerPtr = std::shared_ptr<NxTimer>;
using TimerList = std::vector<TimerPtr>;

class NxTimerTest : public ::testing::Test {
protected:
    // A fresh signal hub first: the manager listens to the one of its construction.
    NxTimerTest() {
        NxG::restoreProgramStart();
        manager = std::make_shared<NxTimerManager>();
    }
    // TakesTheGlobalManagerOfItsConstructionWhenGivenNone sets the global manager; clearing it
    // here stops that manager outliving its test.
    ~NxTimerTest() override { NxTimer::globalManager = nullptr; }

    // Binds each new timer to this fixture's manager rather than the global one.
    TimerPtr make() { return std::make_shared<NxTimer>(manager); }

    // Counts how often the timer appears in _timers. A count above one fails the test, since a
    // timer may be listed at most once.
    bool listed(const TimerPtr& timer) const {
        int count = 0;
        for (const auto& t : manager->_timers) count += t == timer;
        EXPECT_LE(count, 1) << "a timer is listed at most once";
        return count == 1;
    }

    std::shared_ptr<NxTimerManager> manager;
};

const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// The callback runs once per step however many loops the step completes. A 3.5 s step on an
// endless 1 s timer counts 3 loops and leaves 0.5 s. A 5 s step on a 2-loop timer stops at 2 loops
// with 3 s left. Negative time or loops count by their size. A time of 1e-300 cannot lower a 2 s
// counter, so exactly one loop is counted per step.
TEST_F(NxTimerTest, StepsCountLoopsAndCallBackOncePerStep) {
    struct Case {
        const char* name;
        double time;
        int32_t loops;
        std::vector<double> steps;
        int calls;
        int32_t loopsCounted;
        double timeLeft;
        bool finished;
    };
    const Case cases[] = {
        {"one second once, in halves", 1, 1, {0.5, 0.5}, 1, 1, 0, true},
        {"short of the time", 1, 1, {0.25, 0.5}, 0, 0, 0.75, false},
        {"3.5 s step on an endless 1 s timer", 1, 0, {3.5}, 1, 3, 0.5, false},
        {"two loops in one 5 s step", 1, 2, {5}, 1, 2, 3, true},
        {"endless 2 s timer over four seconds", 2, 0, {1, 1, 1, 1}, 2, 2, 0, false},
        {"negative time counts its size", -0.5, 1, {0.5}, 1, 1, 0, true},
        {"negative loops count their size", 1, -3, {1, 1, 1, 1}, 3, 3, 0, true},
        {"a finished timer is no longer stepped", 1, 1, {1, 1, 1}, 1, 1, 0, true},
        {"zero time with limited loops ends them together", 0, 3, {0.1}, 1, 3, 0.1, true},
        {"zero time without end: one loop per step", 0, 0, {0.1, 0.1, 0}, 3, 3, 0.2, false},
        {"a time too small to count down: one loop per step", 1e-300, 0, {1, 1}, 2, 2, 2, false},
        {"an infinite step: one loop", 1, 0, {kInf}, 1, 1, kInf, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // start returns the timer itself, so the chained call leaves `timer` pointing at the
        // started object.
        auto timer = make()->start(c.time, [&](NxTimer&) { ++calls; }, c.loops);
        for (double step : c.steps) manager->update(step);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(timer->_loopsCounter, c.loopsCounted);
        EXPECT_DOUBLE_EQ(timer->_timeCounter, c.timeLeft);
        EXPECT_EQ(timer->finished, c.finished);
        EXPECT_EQ(timer->active, !c.finished);
        EXPECT_EQ(listed(timer), !c.finished);
        EXPECT_EQ(timer->_inManager, !c.finished);
        // Cancelling empties the manager again before the next case.
        timer->cancel();
    }
}

// With no arguments a timer runs one loop of 1 s, finishing only once the steps add up to that
// second.
TEST_F(NxTimerTest, StartWithoutArgumentsRunsOnceForOneSecond) {
    auto timer = make()->start();
    EXPECT_EQ(timer->time, 1);
    EXPECT_EQ(timer->loops, 1);
    manager->update(0.999);
    EXPECT_FALSE(timer->finished);
    manager->update(0.001);
    EXPECT_TRUE(timer->finished);
    EXPECT_FALSE(listed(timer));
}

// Each callback sees the other timer's counter already at 1, so all timers advance in one pass
// before any callback runs.
TEST_F(NxTimerTest, EveryTimerAdvancesBeforeAnyCallbackRuns) {
    auto first = make();
    auto second = make();
    std::vector<int32_t> seen;
    first->start(1, [&](NxTimer&) { seen.push_back(second->_loopsCounter); });
    second->start(1, [&](NxTimer&) { seen.push_back(first->_loopsCounter); });
    manager->update(1);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1}));
}

TEST_F(NxTimerTest, LastLoopLeavesTheManagerBeforeItsCallback) {
    bool listedInCallback = true;
    auto timer = make();
    // shared_from_this works because the timer was created by make_shared; the callback checks
    // both the list and the flag.
    timer->start(1, [&](NxTimer& t) { listedInCallback = listed(t.shared_from_this()) || t._inManager; });
    manager->update(1);
    EXPECT_FALSE(listedInCallback);
}

// Restarting from inside the last loop's callback lists the timer again exactly once. After the
// third call, which does not restart, the list is empty.
TEST_F(NxTimerTest, RestartInsideTheCallbackKeepsItListedOnce) {
    int calls = 0;
    auto timer = make();
    NxTimer::Callback again = [&](NxTimer& t) {
        ++calls;
        if (calls < 3) t.start(1, again, 1);
    };
    timer->start(1, again, 1);
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        manager->update(1);
        EXPECT_EQ(calls, std::min(step, 3));
        EXPECT_EQ(manager->_timers.size(), step < 3 ? 1u : 0u);
    }
}

// Starting a running timer again sets both counters back to 0 without adding a second entry.
TEST_F(NxTimerTest, RestartingARunningTimerResetsItsCounters) {
    auto timer = make()->start(1, nullptr, 0);
    manager->update(2.5);
    timer->start(2, nullptr, 0);
    EXPECT_EQ(timer->_timeCounter, 0);
    EXPECT_EQ(timer->_loopsCounter, 0);
    EXPECT_EQ(manager->_timers.size(), 1u);
}

TEST_F(NxTimerTest, CallbackCanReplaceItselfWhileRunning) {
    // The first callback's captured text must still be there after it installed another one.
    std::vector<std::string> log;
    auto timer = make();
    std::string name = "first callback with a capture long enough to live on the heap";
    timer->start(1, [&log, name](NxTimer& t) {
        // Replacing the callback while it runs must not destroy the running one's captures, so
        // `name` is still logged after the replacement.
        t.start(1, [&log](NxTimer&) { log.push_back("second"); }, 1);
        log.push_back(name);
    });
    manager->update(1);
    manager->update(1);
    EXPECT_EQ(log, (std::vector<std::string>{name, "second"}));
}

// A timer started from a callback is not stepped in that same update, even with time 0; the next
// update(0) fires it.
TEST_F(NxTimerTest, TimersStartedByACallbackFirstRunInTheNextStep) {
    auto late = make();
    int lateCalls = 0;
    make()->start(1, [&](NxTimer&) { late->start(0, [&](NxTimer&) { ++lateCalls; }, 1); });
    manager->update(1);
    EXPECT_EQ(lateCalls, 0);
    manager->update(0);
    EXPECT_EQ(lateCalls, 1);
}

// Removal moves the last timer into the gap. Cancelling index 0 of [0,1,2,3] gives [3,1,2], index
// 1 gives [0,3,2], and index 3, already last, gives [0,1,2]. A cancelled timer is also marked
// finished.
TEST_F(NxTimerTest, RemovalMovesTheLastTimerIntoTheGap) {
    struct Case {
        int cancelled;
        std::vector<int> order;
    };
    const Case cases[] = {{0, {3, 1, 2}}, {1, {0, 3, 2}}, {3, {0, 1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cancelled);
        TimerList timers;
        for (int i = 0; i < 4; ++i) timers.push_back(make()->start(1, nullptr, 0));
        timers[c.cancelled]->cancel();
        TimerList expected;
        for (int i : c.order) expected.push_back(timers[i]);
        EXPECT_EQ(manager->_timers, expected);
        EXPECT_FALSE(timers[c.cancelled]->_inManager);
        EXPECT_TRUE(timers[c.cancelled]->finished);
        manager->clear();
    }
}

TEST_F(NxTimerTest, CancelStopsAnEndlessTimer) {
    int calls = 0;
    auto timer = make()->start(2, [&](NxTimer&) { ++calls; }, 0);
    manager->update(2);
    timer->cancel();
    manager->update(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(manager->_timers.empty());
}

TEST_F(NxTimerTest, DroppedTimersRunAgainWhenStarted) {
    struct Case {
        const char* name;
        void (*drop)(NxTimerManager&, const TimerPtr&);
    };
    const Case cases[] = {
        {"clear", [](NxTimerManager& m, const TimerPtr&) { m.clear(); }},
        {"remove", [](NxTimerManager& m, const TimerPtr& t) { m.remove(t); }},
        {"state-switch signal", [](NxTimerManager&, const TimerPtr&) { NxG::signals->preStateSwitch->dispatch(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        auto timer = make()->start(1, [&](NxTimer&) { ++calls; }, 0);
        c.drop(*manager, timer);
        EXPECT_TRUE(manager->_timers.empty());
        EXPECT_FALSE(timer->_inManager);
        manager->update(1);
        EXPECT_EQ(calls, 0);
        // Starting again lists the dropped timer anew, and it then fires as usual.
        timer->start(1, [&](NxTimer&) { ++calls; }, 0);
        manager->update(1);
        EXPECT_EQ(calls, 1);
        timer->cancel();
    }
}

TEST_F(NxTimerTest, AddingAListedTimerAgainDoesNotStepItTwice) {
    auto timer = make()->start(1, nullptr, 0);
    // Adding a listed timer again does not duplicate it, so one 1 s step counts one loop and a
    // single cancel empties the list.
    manager->add(timer);
    manager->update(1);
    EXPECT_EQ(timer->_loopsCounter, 1);
    timer->cancel();
    EXPECT_TRUE(manager->_timers.empty());
}

// Inactive or finished timers, and those with a negative or NaN time set after start, are skipped:
// their counter stays 0 but they stay listed.
TEST_F(NxTimerTest, OnlyRunningTimersWithATimeAreStepped) {
    struct Case {
        const char* name;
        void (*change)(NxTimer&);
    };
    const Case cases[] = {
        {"inactive", [](NxTimer& t) { t.active = false; }},
        {"finished", [](NxTimer& t) { t.finished = true; }},
        {"negative time", [](NxTimer& t) { t.time = -1; }},
        {"time not a number", [](NxTimer& t) { t.time = std::numeric_limits<double>::quiet_NaN(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto timer = make()->start(1, nullptr, 0);
        c.change(*timer);
        manager->update(5);
        EXPECT_EQ(timer->_timeCounter, 0);
        EXPECT_TRUE(listed(timer));
        manager->clear();
    }
}

// destroy removes only the callback. The timer keeps counting loops and stays listed.
TEST_F(NxTimerTest, DestroyDropsOnlyTheCallback) {
    int calls = 0;
    auto timer = make()->start(1, [&](NxTimer&) { ++calls; }, 0);
    timer->destroy();
    manager->update(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(timer->_loopsCounter, 1);
    EXPECT_TRUE(listed(timer));
}

// The exception leaves update before `later`'s callback runs, though `later` was already advanced
// to one loop. The next update works normally.
TEST_F(NxTimerTest, AFailingCallbackEndsTheStepButNotTheManager) {
    int laterCalls = 0;
    make()->start(1, [](NxTimer&) { throw std::runtime_error("callback failed"); }, 1);
    auto later = make()->start(1, [&](NxTimer&) { ++laterCalls; }, 0);
    EXPECT_THROW(manager->update(1), std::runtime_error);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(later->_loopsCounter, 1);
    manager->update(1);
    EXPECT_EQ(laterCalls, 1);
}

TEST_F(NxTimerTest, TakesTheGlobalManagerOfItsConstructionWhenGivenNone) {
    auto other = std::make_shared<NxTimerManager>();
    NxTimer::globalManager = manager;
    // The global manager is read at construction, so changing it before start has no effect on
    // this timer.
    auto timer = std::make_shared<NxTimer>();
    NxTimer::globalManager = other;
    timer->start();
    EXPECT_TRUE(listed(timer));
    EXPECT_TRUE(other->_timers.empty());
    // Destroyed so the extra manager stops listening to the signal hub.
    other->destroy();
}

TEST_F(NxTimerTest, BadStartsAreRefusedWithAMessage) {
    // start throws on a timer not owned by a shared_ptr. It also throws on INT32_MIN loops, the
    // one value whose size an int32_t cannot hold. Neither refused start lists or activates the
    // timer.
    NxTimer unshared(manager);
    EXPECT_THROW(unshared.start(), NxError);
    auto timer = make();
    EXPECT_THROW(timer->start(1, nullptr, std::numeric_limits<int32_t>::min()), NxError);
    EXPECT_TRUE(manager->_timers.empty());
    EXPECT_FALSE(timer->active);
}

// Each new manager adds one listener to preStateSwitch. The manager removes it both through
// destroy and when simply released.
TEST_F(NxTimerTest, ManagerIsInvisibleAndLeavesTheSignalWhenItGoes) {
    const auto& signal = NxG::signals->preStateSwitch;
    const std::size_t before = signal->numListeners();
    EXPECT_FALSE(manager->visible);
    auto destroyed = std::make_shared<NxTimerManager>();
    auto dropped = std::make_shared<NxTimerManager>();
    EXPECT_EQ(signal->numListeners(), before + 2);
    destroyed->destroy();
    EXPECT_FALSE(destroyed->exists);
    // Released without destroy: the hub must not keep calling into freed memory.
    dropped = nullptr;
    EXPECT_EQ(signal->numListeners(), before);
    // Dispatching after both are gone must reach neither of them.
    signal->dispatch();
}

// Destroying a manager empties its list and clears each timer's _inManager flag.
TEST_F(NxTimerTest, DestroyedManagerLetsItsTimersGo) {
    auto timer = make()->start(1, nullptr, 0);
    manager->destroy();
    EXPECT_TRUE(manager->_timers.empty());
    EXPECT_FALSE(timer->_inManager);
}

// Through the real frame loop: 64 updates per second make each step exactly 1/64 s.
class NxTimerGameTest : public GameFixture {
protected:
    // Starts the game at 64 updates per second and keeps the RecordingState so steps can be
    // counted through its `updates`.
    std::shared_ptr<RecordingState> start() {
        startGame([this] { return state = std::make_shared<RecordingState>(); }, 64, 64);
        return state;
    }

    /// Runs frames until `steps` more steps have run.
    void runSteps(int steps) {
        // Counts steps, not frames, so the loop does not depend on how many steps one 16 ms frame
        // runs.
        const int target = state->updates + steps;
        while (state->updates < target) frame(16);
    }

    std::shared_ptr<RecordingState> state;
};

// Each step advances timers by 1/64 s times NxG::timeScale, so a 1 s timer fires after 64 steps at
// scale 1, after 32 at scale 2 and after 128 at scale 0.5.
TEST_F(NxTimerGameTest, TimersCountGameTimeScaledPerStep) {
    struct Case {
        double timeScale;
        int steps;
    };
    const Case cases[] = {{1, 64}, {2, 32}, {0.5, 128}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        NxG::timeScale = c.timeScale;
        int firedAtStep = -1;
        const int startedAt = state->updates;
        // Plugins run before the state in a step, so the state has not yet counted this step.
        std::make_shared<NxTimer>()->start(1, [&](NxTimer&) { firedAtStep = state->updates + 1 - startedAt; });
        // Two extra steps give margin, so a timer that fires late is still seen at its wrong step.
        runSteps(c.steps + 2);
        EXPECT_EQ(firedAtStep, c.steps);
    }
}

// A state switch empties the global manager, and the endless timer stays silent for 128 steps (two
// seconds). Starting it again lists it anew, and it fires once in the next 64 steps.
TEST_F(NxTimerGameTest, TimersVanishAtAStateSwitchAndCanStartAgain) {
    start();
    int calls = 0;
    auto timer = std::make_shared<NxTimer>()->start(1, [&](NxTimer&) { ++calls; }, 0);
    runSteps(32);
    NxG::switchState(std::make_shared<RecordingState>());
    frame(16);
    // The switch gives the game a new state, so the fixture's pointer is updated before runSteps
    // reads its step count.
    state = std::static_pointer_cast<RecordingState>(NxG::get_state());
    EXPECT_TRUE(NxTimer::globalManager->_timers.empty());
    runSteps(128);
    EXPECT_EQ(calls, 0);

    timer->start(1, [&](NxTimer&) { ++calls; }, 0);
    runSteps(64);
    EXPECT_EQ(calls, 1);
}
