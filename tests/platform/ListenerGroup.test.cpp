/*
 * Tests ListenerGroup, which adds listeners to one EventDispatcher and takes just those off again
 * on clear, on destruction or when its target changes, leaving listeners added to the target
 * directly in place.
 */
#include "platform/events/ListenerGroup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using aster::Event;
using aster::EventDispatcher;
using aster::ListenerGroup;

namespace {
struct Heard {
    int own = 0;
    int other = 0;
};

void send(EventDispatcher& target, const char* type) {
    Event event(type);
    target.dispatchEvent(event);
}
}  // namespace

TEST(ListenerGroup, ClearTakesOffItsOwnListenersAndLeavesOthersThere) {
    auto target = std::make_shared<EventDispatcher>();
    Heard heard;
    // Added outside the group, so clear must keep it; it counts one per "tick" sent, two in all.
    target->addEventListener("tick", [&](Event&) { ++heard.other; });
    ListenerGroup group(target);
    group.add("tick", [&](Event&) { ++heard.own; });
    group.add("tock", [&](Event&) { ++heard.own; });
    send(*target, "tick");
    send(*target, "tock");
    EXPECT_EQ(heard.own, 2);

    group.clear();
    EXPECT_TRUE(group.empty());
    send(*target, "tick");
    send(*target, "tock");
    EXPECT_EQ(heard.own, 2);
    EXPECT_EQ(heard.other, 2);
    // Only the group listened for "tock", so no such listener remains on the target.
    EXPECT_FALSE(target->hasEventListener("tock"));
    group.clear();  // again: nothing left to take off
}

TEST(ListenerGroup, GoingAwayTakesItsListenersWithIt) {
    auto target = std::make_shared<EventDispatcher>();
    {
        ListenerGroup group(target);
        // If this listener outlived the group, the send below would run it and fail the test.
        group.add("tick", [](Event&) { FAIL() << "a listener outlived its group"; });
    }
    EXPECT_FALSE(target->hasEventListener("tick"));
    send(*target, "tick");
}

TEST(ListenerGroup, ANewTargetTakesTheListenersOffTheOldOne) {
    auto first = std::make_shared<EventDispatcher>();
    auto second = std::make_shared<EventDispatcher>();
    Heard heard;
    ListenerGroup group(first);
    group.add("tick", [&](Event&) { ++heard.own; });
    // setTarget first removes the listener from the old target, and later adds go to the new one,
    // so only the one count is heard.
    group.setTarget(second);
    EXPECT_FALSE(first->hasEventListener("tick"));
    group.add("tick", [&](Event&) { ++heard.own; });
    send(*first, "tick");
    send(*second, "tick");
    EXPECT_EQ(heard.own, 1);
}

TEST(ListenerGroup, ATargetThatIsGoneIsLeftAlone) {
    auto target = std::make_shared<EventDispatcher>();
    ListenerGroup group(target);
    group.add("tick", [](Event&) {});
    target.reset();
    // After the test drops its only pointer to the target, add records nothing and clear still
    // leaves the group empty.
    group.add("tock", [](Event&) {});  // nowhere to listen: nothing happens
    group.clear();
    EXPECT_TRUE(group.empty());

    ListenerGroup none;
    // A group made with no target records nothing on add either.
    none.add("tick", [](Event&) {});
    EXPECT_TRUE(none.empty());
}
