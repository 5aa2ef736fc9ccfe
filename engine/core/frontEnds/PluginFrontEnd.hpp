#pragma once

#include <memory>
#include <vector>

#include "engine/core/NxBasic.hpp"
#include "engine/core/frontEnds/addOncePerClass.hpp"

namespace nova {

/// The global plugins, updated and drawn by the game object outside every state.
class PluginFrontEnd {
public:
    /// Makes the timer, tween and mouse-event managers, in this order.
    PluginFrontEnd();

    /// Appends `plugin` unless one of the same class (short name) is listed; returns `plugin`.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& plugin) {
        return addOncePerClass(list, plugin);
    }

    std::vector<std::shared_ptr<NxBasic>> list;
};

}  // namespace nova
