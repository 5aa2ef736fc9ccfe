/*
 * Tests how DisplayObjectContainer keeps its child list and parent links, and which events it
 * sends. named builds a named sprite, and order joins the children's names, so a whole child list
 * can be checked as one string. The stage tests create a HeadlessBackend, so Lib::current() sits
 * on that backend's stage. Listeners then log their calls in order, pinning down when ADDED,
 * REMOVED, ADDED_TO_STAGE and REMOVED_FROM_STAGE fire and what state each node is in at that
 * moment.
 */
#include "platform/display/DisplayObjectContainer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using aster::DisplayObject;
using aster::Event;
using aster::Shape;
using aster::Sprite;

namespace {
std::shared_ptr<Sprite> named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

std::string order(const aster::DisplayObjectContainer& c) {
    std::string names;
    for (const auto& child : c.children()) names += child->name;
    return names;
}
}  // namespace

TEST(DisplayObjectContainer, ChildOrderFollowsAddAddAtAndSetChildIndex) {
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    root->addChild(a);
    root->addChild(b);
    root->addChildAt(c, 0);
    root->addChildAt(d, 2);
    // Worked: a and b give ab, c at 0 gives cab, and d at 2 gives cadb. Moving c to index 3 then
    // yields adbc, where b sits at index 2.
    EXPECT_EQ(order(*root), "cadb");
    root->setChildIndex(c, 3);
    EXPECT_EQ(order(*root), "adbc");
    EXPECT_EQ(root->getChildIndex(b), 2);
    EXPECT_EQ(root->getChildAt(0), a);
    // removeChildAt returns the removed child and clears its parent.
    EXPECT_EQ(root->removeChildAt(1), d);
    EXPECT_EQ(d->get_parent(), nullptr);
    EXPECT_EQ(order(*root), "abc");
    EXPECT_EQ(root->get_numChildren(), 3);
}

TEST(DisplayObjectContainer, AddingAnExistingChildMovesItToTheTopWithoutEvents) {
    auto root = named("root");
    auto a = named("a"), b = named("b");
    root->addChild(a);
    root->addChild(b);
    int events = 0;
    a->addEventListener(Event::ADDED, [&](Event&) { ++events; });
    a->addEventListener(Event::REMOVED, [&](Event&) { ++events; });
    // a is already a child, so adding it again moves it to the end without sending REMOVED or
    // ADDED.
    root->addChild(a);
    EXPECT_EQ(order(*root), "ba");
    EXPECT_EQ(events, 0);
}

TEST(DisplayObjectContainer, AddingAChildOfAnotherContainerTakesItFromThere) {
    auto first = named("first"), second = named("second"), child = named("x");
    first->addChild(child);
    std::vector<std::string> log;
    // The listeners read get_parent() to prove that REMOVED fires while the child still points at
    // its old parent, and ADDED only after the new parent is set.
    child->addEventListener(Event::REMOVED, [&](Event&) { log.push_back("removed from " + child->get_parent()->name); });
    child->addEventListener(Event::ADDED, [&](Event&) { log.push_back("added to " + child->get_parent()->name); });
    second->addChild(child);
    EXPECT_EQ(first->get_numChildren(), 0);
    EXPECT_EQ(child->get_parent(), second.get());
    EXPECT_EQ(log, (std::vector<std::string>{"removed from first", "added to second"}));
}

TEST(DisplayObjectContainer, ContainsItselfAndEverythingBelow) {
    auto root = named("root"), mid = named("mid"), leaf = named("leaf"), other = named("other");
    root->addChild(mid);
    mid->addChild(leaf);
    // contains counts the container itself and anything at any depth below it, and it is false for
    // null.
    EXPECT_TRUE(root->contains(root));
    EXPECT_TRUE(root->contains(leaf));
    EXPECT_FALSE(mid->contains(root));
    EXPECT_FALSE(root->contains(other));
    EXPECT_FALSE(root->contains(static_cast<DisplayObject*>(nullptr)));
}

TEST(DisplayObjectContainer, BadArgumentsAreErrorsThatChangeNothing) {
    auto root = named("root"), mid = named("mid"), leaf = named("leaf"), stranger = named("s");
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_THROW(root->addChild(nullptr), aster::Error);
    // Adding root under itself, or under its own leaf, would make a cycle, and both throw.
    EXPECT_THROW(root->addChild(root), aster::Error);
    EXPECT_THROW(leaf->addChild(root), aster::Error);
    // addChildAt accepts indices 0..numChildren, so 2 is past the one child and -1 is below the
    // range. Moving mid, which is already the only child, to index 1 is out of range too, as is
    // setChildIndex(mid, 1). leaf is a grandchild, so removeChild refuses it.
    EXPECT_THROW(root->addChildAt(stranger, 2), aster::Error);
    EXPECT_THROW(root->addChildAt(stranger, -1), aster::Error);
    EXPECT_THROW(root->addChildAt(mid, 1), aster::Error);
    EXPECT_THROW(root->removeChild(leaf), aster::Error);
    EXPECT_THROW(root->removeChildAt(1), aster::Error);
    EXPECT_THROW((void)root->getChildAt(-1), aster::Error);
    EXPECT_THROW((void)root->getChildIndex(stranger), aster::Error);
    EXPECT_THROW(root->setChildIndex(mid, 1), aster::Error);
    // After every throw, the tree and the stranger's parent are as they were.
    EXPECT_EQ(order(*root), "mid");
    EXPECT_EQ(order(*mid), "leaf");
    EXPECT_EQ(stranger->get_parent(), nullptr);
}

TEST(DisplayObjectContainer, ChildrenOutliveADestroyedParentDetached) {
    auto child = named("child");
    {
        auto parent = named("parent");
        parent->addChild(child);
    }
    // Destroying the parent clears the child's parent pointer, so the child is left detached.
    EXPECT_EQ(child->get_parent(), nullptr);
}

TEST(DisplayObjectContainer, AddedToStageReachesEveryDescendantOnceParentsFirst) {
    aster::HeadlessBackend backend;
    auto top = named("top"), mid = named("mid"), leaf = named("leaf"), late = named("late");
    top->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> log;
    for (const auto& held : {top, mid, leaf, late}) {
        Sprite* const node = held.get();
        node->addEventListener(Event::ADDED_TO_STAGE, [&log, node](Event& e) {
            EXPECT_EQ(e.target, node);
            EXPECT_NE(node->get_stage(), nullptr);
            log.push_back(node->name);
        });
    }
    // A listener that builds more content while arriving, as a game object does on creation.
    mid->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { mid->addChild(late); });
    // Worked order: top and then mid get the event. mid's second listener adds late, which is
    // already on stage and gets its event at once, before the walk reaches leaf, and late gets no
    // second event later. Each logging listener also checks that the event targets its own node
    // and that the stage is already set.
    aster::Lib::current()->addChild(top);
    EXPECT_EQ(log, (std::vector<std::string>{"top", "mid", "late", "leaf"}));
    EXPECT_EQ(late->get_stage(), &backend.stage());
}

TEST(DisplayObjectContainer, AddedBubblesButAddedToStageDoesNot) {
    aster::HeadlessBackend backend;
    auto parent = named("parent"), child = named("child");
    aster::Lib::current()->addChild(parent);
    int added = 0, addedToStage = 0;
    parent->addEventListener(Event::ADDED, [&](Event& e) {
        EXPECT_EQ(e.target, child.get());
        ++added;
    });
    parent->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++addedToStage; });
    parent->addChild(child);
    // ADDED from the child bubbles to the parent's listener with the child as target, but the
    // child's ADDED_TO_STAGE never reaches the parent.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(addedToStage, 0);
}

TEST(DisplayObjectContainer, RemovedFromStageComesWhileStillAttachedThenDetaches) {
    aster::HeadlessBackend backend;
    auto top = named("top");
    auto leaf = std::make_shared<Shape>();
    top->addChild(leaf);
    aster::Lib::current()->addChild(top);
    std::vector<std::string> log;
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        log.push_back(leaf->get_stage() ? "leaf on stage" : "leaf off stage");
    });
    top->addEventListener(Event::REMOVED, [&](Event&) { log.push_back("top removed"); });
    aster::Lib::current()->removeChild(top);
    // REMOVED on top comes first, then leaf's REMOVED_FROM_STAGE while leaf can still see the
    // stage. Afterwards both are off the stage, but leaf is still a child of top.
    EXPECT_EQ(log, (std::vector<std::string>{"top removed", "leaf on stage"}));
    EXPECT_EQ(leaf->get_stage(), nullptr);
    EXPECT_EQ(top->get_stage(), nullptr);
    EXPECT_EQ(leaf->get_parent(), top.get());
}

TEST(DisplayObjectContainer, NoStageEventsOffTheStage) {
    auto parent = named("parent"), child = named("child");
    int stageEvents = 0;
    child->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++stageEvents; });
    child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++stageEvents; });
    parent->addChild(child);
    parent->removeChild(child);
    // Without a stage, adding and removing send no stage events at all.
    EXPECT_EQ(stageEvents, 0);
}
