#pragma once

#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxCallback.hpp"

namespace nova {

/// Sends over, out, down, up, click and wheel callbacks to registered objects; a global plugin.
class NxMouseEventManager : public NxBasic {
public:
    NxMouseEventManager();

    void destroy() override;
    /// Drops everything it holds; runs before every state switch.
    void removeAll() {}

private:
    NxCallback<> stateSwitchListener;
};

}  // namespace nova
