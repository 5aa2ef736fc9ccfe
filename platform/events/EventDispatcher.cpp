/*
 * Keeps per-type listener lists sorted by priority and hands out ids unique in the process. Each
 * phase runs over a copy of the list, so listeners may add or remove listeners in the middle of a
 * dispatch. dispatchEvent here runs only the target phase; startDispatch and invokeListeners are
 * the pieces a subclass can combine for other phases.
 */
#include "platform/events/EventDispatcher.hpp"

#include <algorithm>
#include <atomic>

namespace aster {

namespace {
ListenerId nextListenerId() {
    static std::atomic<ListenerId> counter{0};
    // Pre-increment, so the first id is 1.
    return ++counter;
}
}  // namespace

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                             bool useCapture, int priority) {
    if (!listener) throw Error("addEventListener(\"" + type + "\"): the listener is empty");
    auto entry = std::make_shared<Entry>(Entry{nextListenerId(), std::move(listener), useCapture,
                                               priority});
    auto& list = listeners[type];
    // Inserting before the first lower priority keeps equal priorities in add order: with [5, 0,
    // 0], a new 0 goes last and a new 3 goes before the first 0.
    const auto position = std::find_if(list.begin(), list.end(), [priority](const auto& e) {
        return e->priority < priority;
    });
    list.insert(position, entry);
    return entry->id;
}

bool EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    const auto found = listeners.find(type);
    if (found == listeners.end()) return false;
    auto& list = found->second;
    const auto position =
        std::find_if(list.begin(), list.end(), [id](const auto& e) { return e->id == id; });
    if (position == list.end()) return false;
    // A dispatch in progress holds its own copy of the list; the flag tells it to skip the entry.
    (*position)->removed = true;
    list.erase(position);
    // An emptied type is dropped, and hasEventListener relies on that to report false.
    if (list.empty()) listeners.erase(found);
    return true;
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return listeners.contains(type);
}

bool EventDispatcher::dispatchEvent(Event& event) {
    startDispatch(event, this);
    // Only the target phase runs, so listeners added with useCapture are not called by this
    // method.
    invokeListeners(event, EventPhase::AT_TARGET);
    event.currentTarget = nullptr;
    event.eventPhase = EventPhase::NONE;
    return !event.isDefaultPrevented();
}

void EventDispatcher::startDispatch(Event& event, EventDispatcher* target) {
    event.target = target;
    event.currentTarget = nullptr;
    event.resetPropagation();
    // Cleared so that an event object sent again does not start out already prevented.
    event.defaultPrevented = false;
}

void EventDispatcher::invokeListeners(Event& event, EventPhase phase) {
    const auto found = listeners.find(event.type);
    if (found == listeners.end()) return;
    // The snapshot keeps every listener alive even if one of them destroys this object.
    const EntryList snapshot = found->second;
    const bool capture = phase == EventPhase::CAPTURING_PHASE;
    event.currentTarget = this;
    event.eventPhase = phase;
    for (const auto& entry : snapshot) {
        // Only an immediate stop ends this loop; a plain stopPropagation lets this object's
        // remaining listeners run.
        if (entry->removed || entry->useCapture != capture) continue;
        entry->listener(event);
        if (event.isImmediatePropagationStopped()) break;
    }
}

}  // namespace aster
