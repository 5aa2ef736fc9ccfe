#pragma once

#include "engine/input/INxInputManager.hpp"

namespace nova {

/// The touch manager: fingers as recycled touch objects.
class NxTouchManager : public INxInputManager {
public:
    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};

}  // namespace nova
