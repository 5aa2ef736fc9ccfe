#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/EventDispatcher.hpp"

namespace aster {

/// Listeners that an object puts on a dispatcher which may outlive it (the stage, mostly):
/// `clear()`, and the destructor, take them off again if the dispatcher is still there.
class ListenerGroup {
public:
    ListenerGroup() = default;
    explicit ListenerGroup(const std::shared_ptr<EventDispatcher>& target) : target(target) {}
    ~ListenerGroup() { clear(); }
    ListenerGroup(const ListenerGroup&) = delete;
    ListenerGroup& operator=(const ListenerGroup&) = delete;

    /// Takes the listeners off the present target and listens on `next` from now on.
    void setTarget(const std::shared_ptr<EventDispatcher>& next);
    /// Nothing happens once the target is gone.
    void add(const std::string& type, Listener listener);
    void clear();
    [[nodiscard]] bool empty() const { return ids.empty(); }

private:
    std::weak_ptr<EventDispatcher> target;
    std::vector<std::pair<std::string, ListenerId>> ids;
};

}  // namespace aster
