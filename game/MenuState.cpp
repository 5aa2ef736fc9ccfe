#include "game/MenuState.hpp"

#include <string>

#include "engine/core/NxSprite.hpp"

namespace game {

MenuState::MenuState() = default;

void MenuState::create() {
    AbstractGraveyardState::create();
    add(nova::NxSprite::create(611, 20, std::string(MENU_PICTURE)));
}

void MenuState::onCreditsClicked() {}

void MenuState::onTrackSelected(const std::shared_ptr<TrackRecord>&) {}

}  // namespace game
