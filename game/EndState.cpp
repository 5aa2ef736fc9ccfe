/*
 * Runs the end-of-run screen. `create` lays out the score, a prompt, a name field filled from the
 * save slot and, only when a token exists, a Submit button beside Return. Submitting saves the
 * shortened name, flushes the slot and sends the score through ScoreClient. The reply goes back to
 * the menu on acceptance or enables submitting again on refusal, but only while this screen is
 * still the current state. Button actions and the reply hold weak references, so neither keeps the
 * screen alive.
 */
#include "game/EndState.hpp"

#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/motion/NxSound.hpp"
#include "engine/ui/NxInputText.hpp"
#include "game/Main.hpp"
#include "game/score/ScoreClient.hpp"
#include "game/ui/TextButton.hpp"
#include "platform/text/TextField.hpp"
#include "platform/text/Utf8.hpp"

namespace game {

namespace {
constexpr double kCentreX = 960;
constexpr double kMargin = 20;
constexpr int32_t kLargeText = 144;

// The first `count` characters (code points) of `text`, never cut inside one.
std::string firstCharacters(const std::string& text, std::size_t count) {
    // Works on decoded code points, so a multibyte character is never split; 17 code points with a
    // count of 15 keep the first 15, which are then re-encoded.
    const auto points = aster::Utf8::decode(text);
    if (points.size() <= count) return text;
    return aster::Utf8::encode(std::u32string_view(points).substr(0, count));
}
}  // namespace

EndState::EndState(std::string board, int32_t score, std::optional<std::string> token)
    : board(std::move(board)), score(score), token(std::move(token)) {}

void EndState::create() {
    AbstractGraveyardState::create();
    const std::string font(FONT);
    const double height = Main::HEIGHT;

    scoreText = nova::NxText::create(636, 25, 700, "Score: " + std::to_string(score));
    scoreText->setFormat(font, 50, 0xFF000000);
    scoreText->set_angle(-1.45);
    scoreText->set_antialiasing(true);
    add(scoreText);

    promptText = nova::NxText::create(0, 0, 0, "Submit Score?", kLargeText);
    promptText->setFormat(font, kLargeText, 0xFFFFFFFF);
    // Centred on x 960 only after the format is set, because the text's width depends on the font
    // and size.
    promptText->set_x(kCentreX - promptText->get_width() / 2);
    promptText->set_y(270 - promptText->get_height() / 2);
    add(promptText);

    nameInput = nova::NxInputText::create(0, 0, 1440, std::string(), kLargeText, 0xFFFFFF, 0);
    nameInput->setFormat(font, kLargeText, 0xFFFFFFFF);
    const auto saved = Main::saveData()->get("name");
    // A missing name falls back to DEFAULT_NAME; a stored value of any other kind is read through
    // `asString`.
    nameInput->set_text(saved.isNull() ? std::string(DEFAULT_NAME) : saved.asString());
    nameInput->set_caretWidth(10);
    nameInput->set_maxLength(Main::NAME_MAX_LENGTH);
    nameInput->set_x(240);
    nameInput->set_y(540 - nameInput->get_height() / 2);
    nameInput->textField->needsSoftKeyboard = true;
    nameInput->set_hasFocus(true);
    add(nameInput);

    // Weak: the state owns its buttons, whose actions would otherwise own the state.
    const std::weak_ptr<nova::NxBasic> self = weak_from_this();
    // Wraps a member handler in a closure that calls it only while the state is alive; the cast
    // holds because `self` came from this EndState.
    const auto action = [self](void (EndState::*handler)()) {
        return [self, handler] {
            if (const auto state = self.lock()) (static_cast<EndState*>(state.get())->*handler)();
        };
    };
    // Without a token no Submit button is made, so only Return is offered.
    if (token) {
        submitButton = TextButton::create("Submit", kLargeText, action(&EndState::onSubmitClicked));
        submitButton->setPosition(980, height - submitButton->get_height() - kMargin);
        add(submitButton);
    }
    returnButton = TextButton::create("Return", kLargeText, action(&EndState::onCancelClicked));
    // Return's right edge sits 20 pixels left of x 960, and its bottom sits 20 pixels above the
    // screen's lower edge.
    returnButton->setPosition(kCentreX - (returnButton->get_width() + kMargin),
                              height - returnButton->get_height() - kMargin);
    add(returnButton);
}

void EndState::onSubmitClicked() {
    // Without a token there is no Submit button; a call from elsewhere has nothing to send.
    if (submitClicked || !token) return;
    // Without a name field, the default name is sent.
    std::string name = nameInput ? nameInput->text : std::string(DEFAULT_NAME);
    // Set before the request goes out, so clicks made while it runs are ignored.
    submitClicked = true;
    name = firstCharacters(name, Main::NAME_MAX_LENGTH);

    // Saved before the reply arrives, so the name is kept even when the submission is refused.
    Main::saveData()->set("name", name);
    Main::SAVE->flush();

    const std::weak_ptr<nova::NxBasic> self = weak_from_this();
    ScoreClient::submit(
        board, *token, name, score,
        [self](bool accepted) {
            const auto state = self.lock();
            // A reply to a screen that was already left must not switch away from a later one.
            if (!state || state != nova::NxG::get_state()) return;
            auto* end = static_cast<EndState*>(state.get());
            if (accepted) {
                end->returnToMenu();
            } else {
                // A refusal makes Submit usable again for another try.
                end->submitClicked = false;
            }
        },
        Main::ITCH_USER_ID);
}

void EndState::onCancelClicked() { returnToMenu(); }

void EndState::returnToMenu() {
    const auto& music = nova::NxG::sound->music;
    // Fades only music that is playing. The state switch is requested at once and does not wait
    // for the fade.
    if (music && music->get_playing()) music->fadeOut(1, 0);
    nova::NxG::switchState(Main::menuState());
}

}  // namespace game
