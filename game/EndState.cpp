#include "game/EndState.hpp"

#include <utility>

#include "engine/graphics/NxText.hpp"

namespace game {

EndState::EndState(std::string board, int32_t score, std::optional<std::string> token)
    : board(std::move(board)), score(score), token(std::move(token)) {}

void EndState::create() {
    AbstractGraveyardState::create();
    scoreText = nova::NxText::create(636, 25, 700, "Score: " + std::to_string(score));
    scoreText->setFormat(std::string(FONT), 50, 0xFF000000);
    scoreText->set_angle(-1.45);
    scoreText->set_antialiasing(true);
    add(scoreText);
}

}  // namespace game
