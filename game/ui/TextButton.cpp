/*
 * Creates the text in the game font at the requested size, then hands it to `initButton`.
 * Formatting happens first because the framed face is measured from the label's size during that
 * call.
 */
#include "game/ui/TextButton.hpp"

#include <utility>

namespace game {

std::shared_ptr<TextButton> TextButton::create(const std::string& text, int32_t size, std::function<void()> callback) {
    std::shared_ptr<TextButton> button(new TextButton());
    button->txt = nova::NxText::create(0, 0, 0, text, size);
    button->txt->setFormat(std::string(FONT), size);
    button->initButton(button->txt, std::move(callback));
    return button;
}

}  // namespace game
