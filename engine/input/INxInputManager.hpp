#pragma once

#include "engine/foundation/INxDestroyable.hpp"

namespace nova {

/// What the frame loop and the input front-end ask of every input manager; `destroy` comes from
/// INxDestroyable, so a replaced manager can be released like any other object.
class INxInputManager : public INxDestroyable {
public:
    ~INxInputManager() override = default;
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
};

}  // namespace nova
