/*
 * Checks EventDispatcher: listener order by priority and then by registration, listeners added or
 * removed during a dispatch, listener ids tied to one dispatcher and one type, an object released
 * by its own listener, preventDefault, and the checked downcast Event::as. The Chain fixture links
 * three sprites and logs each listener call with its phase, so capture, target and bubble order
 * can be compared as strings. It also shows how stopPropagation, stopImmediatePropagation and a
 * route changed mid-dispatch change that log.
 */
#include "platform/events/EventDispatcher.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/events/MouseEvent.hpp"

using aster::Event;
using aster::EventDispatcher;
using aster::EventPhase;
using aster::ListenerId;
using aster::Sprite;

TEST(EventDispatcher, HigherPriorityFirstThenOrderOfRegistration) {
    EventDispatcher d;
    std::string calls;
    d.addEventListener("tick", [&](Event&) { calls += "a"; });
    // The third argument is the capture flag and the fourth the priority. Trace: B and D share
    // priority 5 and keep their registration order, then the default-priority a and c run, then -
    // at -1, giving BDac-.
    d.addEventListener("tick", [&](Event&) { calls += "B"; }, false, 5);
    d.addEventListener("tick", [&](Event&) { calls += "c"; });
    d.addEventListener("tick", [&](Event&) { calls += "D"; }, false, 5);
    d.addEventListener("tick", [&](Event&) { calls += "-"; }, false, -1);
    Event e("tick");
    d.dispatchEvent(e);
    EXPECT_EQ(calls, "BDac-");
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsNotCalledAfterwards) {
    EventDispatcher d;
    std::string calls;
    ListenerId second = 0;
    d.addEventListener("tick", [&](Event&) {
        calls += "1";
        // second already holds the real id when this runs, since it is assigned before the first
        // dispatch.
        d.removeEventListener("tick", second);
    });
    second = d.addEventListener("tick", [&](Event&) { calls += "2"; });
    Event e("tick");
    d.dispatchEvent(e);
    d.dispatchEvent(e);
    // The second listener is removed before its turn in the first dispatch and is gone in the
    // second, so only 1 appears, twice. The first listener still keeps the type registered.
    EXPECT_EQ(calls, "11");
    EXPECT_TRUE(d.hasEventListener("tick"));
}

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    EventDispatcher d;
    std::string calls;
    bool added = false;
    d.addEventListener("tick", [&](Event&) {
        calls += "1";
        if (!added) {
            added = true;
            // Priority 100 would rank it first, yet the dispatch that added it does not call it.
            // The next dispatch calls it first, giving 1N1.
            d.addEventListener("tick", [&](Event&) { calls += "N"; }, false, 100);
        }
    });
    Event e("tick");
    d.dispatchEvent(e);
    EXPECT_EQ(calls, "1");
    d.dispatchEvent(e);
    EXPECT_EQ(calls, "1N1");
}

TEST(EventDispatcher, RemovingByAStaleOrForeignIdDoesNothing) {
    EventDispatcher a;
    EventDispatcher b;
    int calls = 0;
    const ListenerId onA = a.addEventListener("tick", [&](Event&) { ++calls; });
    const ListenerId onB = b.addEventListener("tick", [&](Event&) { ++calls; });
    // Ids differ across dispatchers, so one dispatcher's id cannot remove another's listener.
    EXPECT_NE(onA, onB);
    EXPECT_FALSE(a.removeEventListener("tick", onB));
    // Removal needs both the type the listener was added under and its id. A second removal of the
    // same id reports false.
    EXPECT_FALSE(a.removeEventListener("other", onA));
    EXPECT_TRUE(a.removeEventListener("tick", onA));
    EXPECT_FALSE(a.removeEventListener("tick", onA));
    EXPECT_FALSE(a.hasEventListener("tick"));
    Event e("tick");
    b.dispatchEvent(e);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, AnObjectReleasedByItsOwnListenerFinishesTheDispatchSafely) {
    auto sprite = std::make_shared<Sprite>();
    std::string calls;
    sprite->addEventListener("tick", [&](Event&) {
        calls += "1";
        // This drops the only owning pointer while the dispatch still runs on the sprite. The
        // second listener must still be called.
        sprite.reset();
    });
    sprite->addEventListener("tick", [&](Event&) { calls += "2"; });
    Event e("tick");
    sprite->dispatchEvent(e);
    EXPECT_EQ(calls, "12");
    EXPECT_EQ(sprite, nullptr);
}

TEST(EventDispatcher, PreventDefaultOnlyOnCancelableEvents) {
    EventDispatcher d;
    d.addEventListener("go", [](Event& e) { e.preventDefault(); });
    Event plain("go");
    EXPECT_TRUE(d.dispatchEvent(plain));
    // The second argument is bubbles and the third cancelable. dispatchEvent returns false only
    // when a cancelable event had its default prevented; the plain event ignores preventDefault.
    Event cancelable("go", false, true);
    EXPECT_FALSE(d.dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
}

TEST(EventDispatcher, TypedAccessToTheWrongClassIsAnError) {
    Event plain("mouseDown");
    // as<> checks the event's actual class and throws Error on a mismatch. A MouseEvent seen
    // through an Event reference converts back with its fields intact.
    EXPECT_THROW((void)plain.as<aster::MouseEvent>(), aster::Error);
    aster::MouseEvent mouse("mouseDown");
    mouse.stageX = 4;
    Event& base = mouse;
    EXPECT_EQ(base.as<aster::MouseEvent>().stageX, 4);
}

namespace {
// grand > parent > child, each recording its listeners' calls with phase and current target.
struct Chain : ::testing::Test {
    std::shared_ptr<Sprite> grand = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> child = std::make_shared<Sprite>();
    std::vector<std::string> log;

    // Events are always dispatched on child, which is what the target check in record relies on.
    Chain() {
        grand->name = "grand";
        parent->name = "parent";
        child->name = "child";
        grand->addChild(parent);
        parent->addChild(child);
    }

    void record(const std::shared_ptr<Sprite>& on, bool capture, const std::string& type = "poke") {
        // A raw pointer: an object's listener holding the object itself would never be freed.
        Sprite* const self = on.get();
        on->addEventListener(
            type,
            [this, self, capture](Event& e) {
                EXPECT_EQ(e.currentTarget, self);
                EXPECT_EQ(e.target, child.get());
                // Any phase that is neither capturing nor at target is logged as bubble.
                const char* phase = e.eventPhase == EventPhase::CAPTURING_PHASE ? "capture"
                                    : e.eventPhase == EventPhase::AT_TARGET    ? "target"
                                                                               : "bubble";
                log.push_back(self->name + (capture ? "/c " : " ") + phase);
            },
            capture);
    }
};
}  // namespace

// The target's own capture listener is not called: at the target only its non-capture listener
// runs, so child appears once. currentTarget is cleared after the dispatch.
TEST_F(Chain, CaptureGoesDownThenTargetThenBubblesUp) {
    for (const auto& node : {grand, parent, child}) {
        record(node, true);
        record(node, false);
    }
    Event e("poke", true);
    child->dispatchEvent(e);
    const std::vector<std::string> expected = {"grand/c capture", "parent/c capture", "child target",
                                               "parent bubble", "grand bubble"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(e.currentTarget, nullptr);
}

// bubbles false removes only the upward pass. The ancestors' capture listeners still hear the
// event.
TEST_F(Chain, AnEventThatDoesNotBubbleStillPassesTheCapturePhase) {
    for (const auto& node : {grand, parent, child}) {
        record(node, true);
        record(node, false);
    }
    Event e("poke", false);
    child->dispatchEvent(e);
    const std::vector<std::string> expected = {"grand/c capture", "parent/c capture", "child target"};
    EXPECT_EQ(log, expected);
}

TEST_F(Chain, StopPropagationFinishesTheCurrentObjectButGoesNoFurther) {
    // It is registered before record, so it runs first. The child's later listener still runs, but
    // parent is never reached.
    child->addEventListener("poke", [](Event& e) { e.stopPropagation(); });
    record(child, false);
    record(parent, false);
    Event e("poke", true);
    child->dispatchEvent(e);
    EXPECT_EQ(log, std::vector<std::string>{"child target"});
}

TEST_F(Chain, StopImmediatePropagationAlsoSkipsTheRemainingListenersHere) {
    // The order is the same as above, but the child's later listener is skipped too, so nothing is
    // logged.
    child->addEventListener("poke", [](Event& e) { e.stopImmediatePropagation(); });
    record(child, false);
    record(parent, false);
    Event e("poke", true);
    child->dispatchEvent(e);
    EXPECT_TRUE(log.empty());
}

TEST_F(Chain, StoppingInTheCapturePhaseKeepsTheTargetFromHearingIt) {
    // Stopping at the top of the capture phase cuts off parent's capture listener and the target
    // as well.
    grand->addEventListener("poke", [](Event& e) { e.stopPropagation(); }, true);
    record(parent, true);
    record(child, false);
    Event e("poke", true);
    child->dispatchEvent(e);
    EXPECT_TRUE(log.empty());
}

TEST_F(Chain, ARouteChangedByAListenerDoesNotChangeTheCurrentDispatch) {
    // The route is fixed when the dispatch starts: parent still hears the bubble, although child
    // left it during the target phase.
    child->addEventListener("poke", [this](Event&) { parent->removeChild(child); });
    record(parent, false);
    Event e("poke", true);
    child->dispatchEvent(e);
    EXPECT_EQ(log, std::vector<std::string>{"parent bubble"});
    EXPECT_EQ(child->get_parent(), nullptr);
}
