#include "engine/input/NxMouse.hpp"

#include "engine/core/NxG.hpp"

namespace nova {

NxMouse::NxMouse(std::shared_ptr<aster::Sprite> cursorContainer)
    : cursorContainer(std::move(cursorContainer)), gameStartListener(NxCallback<>::bind(this, &NxMouse::onGameStart)) {
    NxG::signals->postGameStart->add(gameStartListener);
}

void NxMouse::destroy() {
    NxG::signals->postGameStart->remove(gameStartListener);
    cursorContainer = nullptr;
}

}  // namespace nova
