#pragma once

#include "platform/events/Event.hpp"

namespace aster {

class InteractiveObject;

/// Pointer events; they bubble. localX/localY are in the target's own coordinates.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* CLICK = "click";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    double localX = 0;
    double localY = 0;
    double stageX = 0;
    double stageY = 0;
    /// Wheel lines; positive away from the user.
    int delta = 0;
    bool buttonDown = false;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
    /// The other object of the event, when it has one (not owned).
    InteractiveObject* relatedObject = nullptr;
};

}  // namespace aster
