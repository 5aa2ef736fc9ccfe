/*
 * Maintains a container's child list and keeps each child's parent and stage pointers in step with
 * it. Adds and removes dispatch events while the list is in a known state, and because listeners
 * may change the tree during those events, each mutation re-checks afterwards: addChildAt clamps
 * the index and checks that the child stayed free, removeChildAt searches for the child again, and
 * stage broadcasts skip objects whose stage has changed.
 */
#include "platform/display/DisplayObjectContainer.hpp"

#include <algorithm>
#include <string>

#include "platform/display/Stage.hpp"

namespace aster {

namespace {
[[noreturn]] void rangeError(const char* operation, int index, int size) {
    throw Error(std::string(operation) + ": index " + std::to_string(index) +
                " is out of range (0.." + std::to_string(size) + ")");
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children that someone else still holds must not point back at a dead container or stage.
    for (const auto& child : childList) {
        child->parent = nullptr;
        setStage(*child, nullptr);
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(
    std::shared_ptr<DisplayObject> child) {
    // A child already here counts in the size, so its top slot is size - 1: with three children it
    // moves to index 2.
    if (child && child->parent == this) return addChildAt(std::move(child), get_numChildren() - 1);
    return addChildAt(std::move(child), get_numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(
    std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw Error("addChildAt: the child is null");
    if (dynamic_cast<Stage*>(child.get())) throw Error("addChildAt: the stage cannot be a child");
    if (child.get() == this) throw Error("addChildAt: an object cannot be its own child");
    // Adding an ancestor of this container would close a cycle in the parent chain; contains walks
    // up from this container to find out.
    if (const auto* asContainer = dynamic_cast<const DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this)) {
        throw Error("addChildAt: an object cannot be added below itself");
    }
    // A move within the list sends no events and keeps the size, so valid indices are 0 to size -
    // 1, unlike an insert, which also allows size.
    if (child->parent == this) {
        if (index < 0 || index >= get_numChildren()) rangeError("addChildAt", index, get_numChildren() - 1);
        childList.erase(childList.begin() + indexOf(child.get()));
        childList.insert(childList.begin() + index, child);
        return child;
    }
    if (index < 0 || index > get_numChildren()) rangeError("addChildAt", index, get_numChildren());
    // Leaving the old parent dispatches its removal events first; a listener there may attach the
    // child somewhere else, which the next line refuses.
    if (child->parent) child->parent->removeChild(child.get());
    if (child->parent) throw Error("addChildAt: the child was attached elsewhere while leaving its parent");

    // Listeners of the old parent may have changed this list meanwhile.
    index = std::min(index, get_numChildren());
    childList.insert(childList.begin() + index, child);
    child->parent = this;
    // Stage pointers are set across the whole subtree before any event, so listeners of added
    // already see the new stage.
    Stage* const newStage = stage;
    if (newStage) setStage(*child, newStage);

    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // Skipped when an added listener moved the child off this stage.
    if (newStage && child->stage == newStage) broadcast(child, Event::ADDED_TO_STAGE, newStage);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    const int index = indexOf(child);
    if (index < 0) throw Error("removeChild: the object is not a child of this container");
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= get_numChildren()) rangeError("removeChildAt", index, get_numChildren() - 1);
    // Held by a local pointer so the child survives if a listener drops every other reference.
    std::shared_ptr<DisplayObject> child = childList[static_cast<size_t>(index)];

    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (stage && child->stage == stage) broadcast(child, Event::REMOVED_FROM_STAGE, stage);

    // A listener may already have moved or removed it.
    const int now = indexOf(child.get());
    if (now < 0) return child;
    childList.erase(childList.begin() + now);
    child->parent = nullptr;
    setStage(*child, nullptr);
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= get_numChildren()) rangeError("getChildAt", index, get_numChildren() - 1);
    return childList[static_cast<size_t>(index)];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    const int index = indexOf(child);
    if (index < 0) throw Error("getChildIndex: the object is not a child of this container");
    return index;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int from = indexOf(child);
    if (from < 0) throw Error("setChildIndex: the object is not a child of this container");
    if (index < 0 || index >= get_numChildren()) rangeError("setChildIndex", index, get_numChildren() - 1);
    // Erasing then inserting at the target index puts the child exactly there: moving index 0 to 2
    // in a b c gives b c a.
    auto held = childList[static_cast<size_t>(from)];
    childList.erase(childList.begin() + from);
    childList.insert(childList.begin() + index, std::move(held));
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Walks parent pointers up from the object, so the cost is its depth, not this container's
    // size; a null object gives false.
    for (const DisplayObject* node = object; node; node = node->parent) {
        if (node == this) return true;
    }
    return false;
}

int DisplayObjectContainer::indexOf(const DisplayObject* child) const {
    if (!child || child->parent != this) return -1;
    const auto found = std::find_if(childList.begin(), childList.end(),
                                    [child](const auto& c) { return c.get() == child; });
    return found == childList.end() ? -1 : static_cast<int>(found - childList.begin());
}

void DisplayObjectContainer::setStage(DisplayObject& root, Stage* newStage) {
    root.stage = newStage;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&root)) {
        for (const auto& child : container->childList) setStage(*child, newStage);
    }
}

void DisplayObjectContainer::collect(const std::shared_ptr<DisplayObject>& root,
                                     std::vector<std::shared_ptr<DisplayObject>>& out) {
    out.push_back(root);
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(root.get())) {
        for (const auto& child : container->childList) collect(child, out);
    }
}

void DisplayObjectContainer::broadcast(const std::shared_ptr<DisplayObject>& root,
                                       const char* type, Stage* expectedStage) {
    std::vector<std::shared_ptr<DisplayObject>> subtree;
    // The subtree is copied first, so listeners that add or remove objects during the loop do not
    // disturb the iteration, and each collected object stays alive until the loop ends.
    collect(root, subtree);
    for (const auto& node : subtree) {
        if (node->stage != expectedStage) continue;
        Event event(type);
        node->dispatchEvent(event);
    }
}

}  // namespace aster
