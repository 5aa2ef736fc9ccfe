#pragma once

#include "platform/events/Event.hpp"

namespace aster {

/// Touch events; they bubble. localX/localY are in the target's own coordinates.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    int touchPointID = 0;
    bool isPrimaryTouchPoint = false;
    double localX = 0;
    double localY = 0;
    double stageX = 0;
    double stageY = 0;
    double pressure = 1;
};

}  // namespace aster
