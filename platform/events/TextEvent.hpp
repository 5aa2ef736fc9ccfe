#pragma once

#include "platform/events/Event.hpp"

namespace aster {

/// Text typed by the user, already composed (UTF-8).
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";

    explicit TextEvent(std::string type, bool bubbles = true, bool cancelable = false,
                       std::string text = "")
        : Event(std::move(type), bubbles, cancelable), text(std::move(text)) {}

    std::string text;
};

}  // namespace aster
