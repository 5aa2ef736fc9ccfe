#pragma once

namespace nova {

/// What the frame loop and the input front-end ask of every input manager.
class INxInputManager {
public:
    virtual ~INxInputManager() = default;
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
    virtual void destroy() = 0;
};

}  // namespace nova
