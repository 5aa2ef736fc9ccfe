/*
 * Records the ids of listeners it adds through a weak pointer, so it can take them off the
 * dispatcher later without keeping that dispatcher alive.
 */
#include "platform/events/ListenerGroup.hpp"

namespace aster {

void ListenerGroup::setTarget(const std::shared_ptr<EventDispatcher>& next) {
    clear();
    target = next;
}

void ListenerGroup::add(const std::string& type, Listener listener) {
    if (auto locked = target.lock())
        ids.emplace_back(type, locked->addEventListener(type, std::move(listener)));
}

void ListenerGroup::clear() {
    if (auto locked = target.lock()) {
        for (const auto& [type, id] : ids) locked->removeEventListener(type, id);
    }
    // Ids are dropped even when the target is gone, since nothing is left to remove them from.
    ids.clear();
}

}  // namespace aster
