#pragma once

#include <cstdint>

#include "platform/events/Event.hpp"

namespace aster {

enum class KeyLocation { STANDARD = 0, LEFT = 1, RIGHT = 2, NUM_PAD = 3 };

/// Key events; they go to the stage's focus (else the stage) and bubble.
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    int keyCode = 0;
    /// The character the key produces, 0 for none.
    uint32_t charCode = 0;
    KeyLocation keyLocation = KeyLocation::STANDARD;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;
};

}  // namespace aster
