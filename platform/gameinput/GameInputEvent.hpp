#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/events/Event.hpp"

namespace aster {

class GameInputDevice;

/// A device was connected or disconnected; it does not bubble.
class GameInputEvent : public Event {
public:
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    GameInputEvent(std::string type, std::shared_ptr<GameInputDevice> device)
        : Event(std::move(type)), device(std::move(device)) {}

    std::shared_ptr<GameInputDevice> device;
};

}  // namespace aster
