#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/AbstractGraveyardState.hpp"

namespace nova {
class NxText;
}

namespace game {

/// The screen after a stage. For now it shows the run's score; submission and the way back to
/// the menu come with the end screen itself.
class EndState : public AbstractGraveyardState {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";

    /// board: the finished track's board id; token: the stage's submission token, if any arrived.
    EndState(std::string board, int32_t score, std::optional<std::string> token);

    void create() override;

    std::string board;
    int32_t score = 0;
    std::optional<std::string> token;
    std::shared_ptr<nova::NxText> scoreText;
};

}  // namespace game
