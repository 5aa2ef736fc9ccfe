/*
 * Constructs an Event, moving the type string in.
 */
#include "platform/events/Event.hpp"

#include <utility>

namespace aster {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

}  // namespace aster
