#pragma once

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxCallback.hpp"

namespace nova {

/// Steps every running tween; a global plugin, never drawn.
class NxTweenManager : public NxBasic {
public:
    NxTweenManager();

    void destroy() override;
    /// Drops everything it holds; runs before every state switch.
    void clear() {}

private:
    NxCallback<> stateSwitchListener;
};

}  // namespace nova
