#pragma once

#include <memory>

#include "engine/input/NxMouseEventManager.hpp"

namespace nova {

/// Mouse callbacks of one registered object.
class NxMouseEvent {
public:
    /// The manager made by the plugin front-end.
    inline static std::shared_ptr<NxMouseEventManager> globalManager;
};

}  // namespace nova
