#pragma once

#include <string>
#include <utility>

#include "platform/events/Event.hpp"

namespace aster {

/// How far a load has come, in bytes. Loading screens also dispatch a plain "unload" (`UNLOAD`)
/// when they are done and may be taken away.
class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* UNLOAD = "unload";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
                           double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    double bytesLoaded = 0;
    double bytesTotal = 0;
};

}  // namespace aster
