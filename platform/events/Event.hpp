#pragma once

#include <string>
#include <utility>
#include <typeinfo>

#include "platform/Error.hpp"

namespace aster {

class EventDispatcher;

enum class EventPhase { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

class Event {
public:
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* FULL_SCREEN = "fullScreen";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    /// Listeners of every phase after the current object's are skipped.
    void stopPropagation() { propagationStopped = true; }
    /// Also skips the remaining listeners of the current object.
    void stopImmediatePropagation() {
        propagationStopped = true;
        immediatePropagationStopped = true;
    }
    /// Has an effect only on a cancelable event.
    void preventDefault() {
        if (cancelable) defaultPrevented = true;
    }
    [[nodiscard]] bool isDefaultPrevented() const { return defaultPrevented; }
    [[nodiscard]] bool isPropagationStopped() const { return propagationStopped; }
    [[nodiscard]] bool isImmediatePropagationStopped() const { return immediatePropagationStopped; }

    /// The event as its concrete class; a wrong class is an aster::Error, not undefined behaviour.
    template <class T>
    [[nodiscard]] T& as() {
        if (auto* typed = dynamic_cast<T*>(this)) return *typed;
        throw Error("Event \"" + type + "\" is not a " + typeid(T).name());
    }
    template <class T>
    [[nodiscard]] const T& as() const {
        return const_cast<Event*>(this)->as<T>();
    }

    std::string type;
    bool bubbles = false;
    bool cancelable = false;
    /// Set by the dispatch: the object the event was sent to, and the one whose listeners run.
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;
    EventPhase eventPhase = EventPhase::NONE;

private:
    friend class EventDispatcher;
    void resetPropagation() {
        propagationStopped = false;
        immediatePropagationStopped = false;
    }

    bool propagationStopped = false;
    bool immediatePropagationStopped = false;
    bool defaultPrevented = false;
};

}  // namespace aster
