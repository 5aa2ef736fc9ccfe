#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/AbstractGraveyardState.hpp"

namespace nova {
class NxInputText;
class NxText;
}  // namespace nova

namespace game {

class TextButton;

/// The screen after a stage: the run's score, an offer to submit it under a name (only when the
/// stage got a token), and the way back to a new main menu.
class EndState : public AbstractGraveyardState {
public:
    static constexpr const char* FONT = "assets/fonts/PermanentMarker.ttf";
    /// The name field's text when no name is saved.
    static constexpr const char* DEFAULT_NAME = "anonymous";

    /// board: the finished track's board id; token: the stage's submission token, if any arrived
    /// (an empty text is a token).
    EndState(std::string board, int32_t score, std::optional<std::string> token);

    void create() override;
    /// Saves the name (cut to `Main::NAME_MAX_LENGTH` characters) and submits the score once;
    /// further clicks do nothing until a refusal clears `submitClicked`.
    void onSubmitClicked();
    void onCancelClicked();
    /// Fades the music out over a second and asks at once for a new main menu (`Main::menuState`).
    void returnToMenu();

    std::string board;
    int32_t score = 0;
    std::optional<std::string> token;
    std::shared_ptr<nova::NxInputText> nameInput;
    /// A submission is in flight or has been accepted.
    bool submitClicked = false;

    std::shared_ptr<nova::NxText> scoreText;
    std::shared_ptr<nova::NxText> promptText;
    /// None without a token.
    std::shared_ptr<TextButton> submitButton;
    std::shared_ptr<TextButton> returnButton;
};

}  // namespace game
