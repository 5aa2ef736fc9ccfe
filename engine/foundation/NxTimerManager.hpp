#pragma once

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxCallback.hpp"

namespace nova {

/// Steps every running timer; a global plugin.
class NxTimerManager : public NxBasic {
public:
    NxTimerManager();

    void destroy() override;
    /// Drops everything it holds; runs before every state switch.
    void clear() {}

private:
    NxCallback<> stateSwitchListener;
};

}  // namespace nova
