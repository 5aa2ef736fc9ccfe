#pragma once

#include "engine/input/INxInputManager.hpp"

namespace nova {

/// The keyboard manager: key states by code and name.
class NxKeyboard : public INxInputManager {
public:
    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};

}  // namespace nova
