/*
 * Tests NxSignal dispatch: how listeners are identified, how once registrations behave, and what
 * happens when listeners add, remove or destroy during a pass. A callback bound to the same object
 * and method, or the same function pointer, counts as the same listener. Removals made while
 * processingListeners is set wait in pendingRemove until the pass ends. Further tests check that
 * an exception thrown by a listener still winds up the pass and applies the queued removals.
 */
#include "engine/foundation/NxSignal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nova;

namespace {

// Exact message expected when one listener is registered both as once and as ordinary, in either
// order.
const char* const kConflict =
    "You cannot addOnce() then add() the same listener without removing the relationship first.";

struct Recorder {
    std::vector<std::string> calls;
    void a() { calls.push_back("a"); }
    void b() { calls.push_back("b"); }
};

// plainFunction writes through gCalls, so a test must point it at a live vector before
// dispatching.
std::vector<std::string>* gCalls = nullptr;
void plainFunction() { gCalls->push_back("plain"); }

}  // namespace

// With no listeners, dispatch must not leave the signal marked as processing or queue any removal.
TEST(NxSignal, DispatchWithoutListenersLeavesTheQueueUntouched) {
    auto signal = std::make_shared<NxSignal0>();
    signal->dispatch();
    EXPECT_FALSE(signal->processingListeners);
    EXPECT_TRUE(signal->pendingRemove.empty());
}

// Binding the same object and method again, or passing the same function again, gives an equal
// listener. The second add is therefore ignored, each listener runs once, and remove works with a
// fresh binding.
TEST(NxSignal, BoundMethodsAndPlainFunctionsAreTheSameListenerWhenBoundAgain) {
    Recorder r;
    std::vector<std::string> calls;
    gCalls = &calls;
    auto signal = std::make_shared<NxSignal0>();
    signal->add(NxCallback<>::bind(&r, &Recorder::a));
    signal->add(NxCallback<>::bind(&r, &Recorder::a));
    signal->add(NxCallback<>::bind(&r, &Recorder::b));
    signal->add(&plainFunction);
    signal->add(&plainFunction);
    signal->dispatch();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));

    signal->remove(NxCallback<>::bind(&r, &Recorder::a));
    signal->remove(&plainFunction);
    signal->dispatch();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(calls.size(), 1u);
}

// Identity includes the bound object, so two objects give two listeners.
TEST(NxSignal, TheSameMethodOnAnotherObjectIsAnotherListener) {
    Recorder r1, r2;
    auto signal = std::make_shared<NxSignal0>();
    signal->add(NxCallback<>::bind(&r1, &Recorder::a));
    signal->add(NxCallback<>::bind(&r2, &Recorder::a));
    EXPECT_EQ(signal->numListeners(), 2u);
}

// Passing true to registerListener is the once form; after its single call the handler is gone.
TEST(NxSignal, OnceRegistrationRunsOnceAndIsGoneAfterwards) {
    int count = 0;
    NxCallback<> listener = [&] { ++count; };
    auto signal = std::make_shared<NxSignal0>();
    signal->registerListener(listener, true);
    signal->dispatch();
    signal->dispatch();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(signal->getHandler(listener), nullptr);
}

// A second registration in the other mode throws kConflict and leaves the first handler as the
// only one.
TEST(NxSignal, OnceAndOrdinaryRegistrationsOfOneListenerConflictBothWays) {
    for (bool firstOnce : {true, false}) {
        SCOPED_TRACE(firstOnce);
        NxCallback<> listener = [] {};
        auto signal = std::make_shared<NxSignal0>();
        auto first = signal->registerListener(listener, firstOnce);
        try {
            signal->registerListener(listener, !firstOnce);
            FAIL() << "no failure";
        } catch (const NxError& e) {
            EXPECT_STREQ(e.what(), kConflict);
        }
        EXPECT_EQ(signal->getHandler(listener), first);
        EXPECT_EQ(signal->numListeners(), 1u);
    }
}

// Removing b during a pass only queues the removal, so b still runs later in that pass and is gone
// by the next dispatch.
TEST(NxSignal, ListenerRemovedByAnEarlierOneStillRunsInThatPassOnly) {
    std::vector<std::string> calls;
    auto signal = std::make_shared<NxSignal0>();
    NxCallback<> b = [&] { calls.push_back("b"); };
    signal->add([&] {
        calls.push_back("a");
        signal->remove(b);
    });
    signal->add(b);
    signal->dispatch();
    signal->dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
}

// A listener that removes itself runs to its end, and the listeners after it still run.
TEST(NxSignal, SelfRemovalFinishesAndThePassGoesOn) {
    std::vector<std::string> calls;
    auto signal = std::make_shared<NxSignal0>();
    NxCallback<> self;
    self = [&] {
        calls.push_back("self");
        signal->remove(self);
        calls.push_back("after");
    };
    signal->add(self);
    signal->add([&] { calls.push_back("next"); });
    signal->dispatch();
    signal->dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after", "next", "next"}));
}

// A listener added during a pass joins the end of the list, so the running pass reaches it.
TEST(NxSignal, ListenerAddedDuringAPassRunsLastInThatPass) {
    std::vector<std::string> calls;
    auto signal = std::make_shared<NxSignal0>();
    NxCallback<> late = [&] { calls.push_back("late"); };
    signal->add([&] {
        calls.push_back("first");
        signal->add(late);
    });
    signal->add([&] { calls.push_back("second"); });
    signal->dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));
}

TEST(NxSignal, NestedDispatchCarriesOutTheOuterPassRemovals) {
    std::vector<std::string> calls;
    auto signal = std::make_shared<NxSignal1<int>>();
    NxCallback<int> b = [&](int depth) { calls.push_back("b" + std::to_string(depth)); };
    signal->add([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth == 0) {
            signal->remove(b);
            signal->dispatch(1);
        }
    });
    signal->add(b);
    signal->dispatch(0);
    // The nested pass still sees b (queued), ends, and removes it; the outer pass then stops
    // short of b because it is gone from the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1"}));
    EXPECT_FALSE(signal->processingListeners);
    EXPECT_EQ(signal->numListeners(), 1u);
}

TEST(NxSignal, TwoValuesArePassedInOrder) {
    std::vector<int> seen;
    auto signal = std::make_shared<NxSignal2<int, int>>();
    signal->add([&](int w, int h) { seen = {w, h}; });
    signal->dispatch(1920, 1080);
    EXPECT_EQ(seen, (std::vector<int>{1920, 1080}));
}

// destroy clears the listener held in every handler, once or not, and empties the list, so handles
// kept by callers end up empty.
TEST(NxSignal, DestroyEmptiesEveryRegistration) {
    auto signal = std::make_shared<NxSignal0>();
    NxCallback<> a = [] {}, b = [] {};
    auto ha = signal->registerListener(a, false);
    auto hb = signal->registerListener(b, true);
    signal->destroy();
    EXPECT_FALSE(ha->listener);
    EXPECT_FALSE(hb->listener);
    EXPECT_EQ(signal->numListeners(), 0u);
}

// keep holds a second reference, so the signal survives the pass after the listener resets signal.
// destroy inside a listener stops the pass, so b never runs.
TEST(NxSignal, DestroyFromInsideAListenerEndsThePassQuietly) {
    std::vector<std::string> calls;
    auto signal = std::make_shared<NxSignal0>();
    signal->add([&] {
        calls.push_back("a");
        signal->destroy();
        signal.reset();  // the owner lets go too
    });
    signal->add([&] { calls.push_back("b"); });
    auto keep = signal;
    keep->dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

// The exception propagates out of dispatch, but the pass is still wound up. processingListeners is
// cleared and the queued removal of b is carried out, so b is not called on the next dispatch.
TEST(NxSignal, AFailingListenerDoesNotLeaveRemovalsQueued) {
    int bCalls = 0;
    auto signal = std::make_shared<NxSignal0>();
    NxCallback<> b = [&] { ++bCalls; };
    bool fail = true;
    signal->add([&] {
        if (!fail) return;
        signal->remove(b);
        throw std::runtime_error("listener failed");
    });
    signal->add(b);
    EXPECT_THROW(signal->dispatch(), std::runtime_error);
    EXPECT_FALSE(signal->processingListeners);
    EXPECT_TRUE(signal->pendingRemove.empty());
    fail = false;
    signal->dispatch();
    EXPECT_EQ(bCalls, 0);
}

// A once listener is removed even when it throws, so the second dispatch does not call it.
TEST(NxSignal, AOnceListenerThatFailsIsNotCalledAgain) {
    int calls = 0;
    auto signal = std::make_shared<NxSignal0>();
    NxCallback<> once = [&] {
        ++calls;
        throw std::runtime_error("listener failed");
    };
    signal->registerListener(once, true);
    EXPECT_THROW(signal->dispatch(), std::runtime_error);
    EXPECT_EQ(signal->getHandler(once), nullptr);
    signal->dispatch();
    EXPECT_EQ(calls, 1);
}
