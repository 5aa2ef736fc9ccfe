#pragma once

#include <memory>

#include "engine/foundation/NxCallback.hpp"
#include "engine/input/INxInputManager.hpp"

namespace aster {
class Sprite;
}

namespace nova {

/// The mouse manager; follows the mouse events of the game's input container.
class NxMouse : public INxInputManager {
public:
    explicit NxMouse(std::shared_ptr<aster::Sprite> cursorContainer);

    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override;
    /// Re-applies the cursor's visibility once the first state exists.
    void onGameStart() {}

    std::shared_ptr<aster::Sprite> cursorContainer;

private:
    NxCallback<> gameStartListener;
};

}  // namespace nova
