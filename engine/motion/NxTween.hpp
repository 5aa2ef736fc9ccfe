#pragma once

#include <memory>

#include "engine/motion/NxTweenManager.hpp"

namespace nova {

/// A tween of named properties or a number, stepped by the tween manager.
class NxTween {
public:
    /// The manager made by the plugin front-end.
    inline static std::shared_ptr<NxTweenManager> globalManager;
};

}  // namespace nova
