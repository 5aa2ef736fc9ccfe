#pragma once

#include <memory>

#include "engine/foundation/NxTimerManager.hpp"

namespace nova {

/// A countdown with loops, stepped by the timer manager.
class NxTimer {
public:
    /// The manager made by the plugin front-end.
    inline static std::shared_ptr<NxTimerManager> globalManager;
};

}  // namespace nova
