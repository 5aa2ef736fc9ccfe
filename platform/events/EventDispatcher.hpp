#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/events/Event.hpp"

namespace aster {

/// A listener's handle; unique in the process, so a stale id never removes someone else's listener.
using ListenerId = uint64_t;
using Listener = std::function<void(Event&)>;

class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Higher priority runs first; equal priorities run in the order they were added. A capture
    /// listener runs only while the event travels down to its target.
    ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                                int priority = 0);
    /// Returns whether the listener was there. Removed during a dispatch, it is not called later
    /// in that dispatch.
    bool removeEventListener(const std::string& type, ListenerId id);
    [[nodiscard]] bool hasEventListener(const std::string& type) const;
    /// Sends the event to this object; false when a listener prevented its default action.
    virtual bool dispatchEvent(Event& event);

protected:
    /// Clears the per-dispatch state of an event before it sets out.
    static void startDispatch(Event& event, EventDispatcher* target);
    /// Runs this object's listeners for one phase, as they were when the call began.
    void invokeListeners(Event& event, EventPhase phase);

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool useCapture;
        int priority;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    std::unordered_map<std::string, EntryList> listeners;
};

}  // namespace aster
