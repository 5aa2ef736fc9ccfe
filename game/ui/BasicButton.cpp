/*
 * Builds the plain button in two phases: `create` owns the object first, then `initBasicButton`
 * sets the rest alpha, callback and label, and sizes a transparent face to the label; `update`
 * re-applies alpha from the status each frame.
 */
#include "game/ui/BasicButton.hpp"

#include <cmath>
#include <utility>

namespace game {

std::shared_ptr<BasicButton> BasicButton::create(const std::shared_ptr<nova::NxSprite>& label,
                                                 std::function<void()> callback) {
    std::shared_ptr<BasicButton> button(new BasicButton());
    button->initBasicButton(label, std::move(callback));
    return button;
}

void BasicButton::initBasicButton(const std::shared_ptr<nova::NxSprite>& label, std::function<void()> callback) {
    normalAlpha = 0.8;
    initTypedButton(0, 0, std::move(callback));
    set_label(label);
    labelAlphas = {1.0, 1.0, 1.0};
    // Runs after `set_label` because the face is measured from the label; being virtual, a
    // subclass's face is made here instead.
    makeButtonGraphic();
}

void BasicButton::makeButtonGraphic() {
    if (!label) return;
    // Sizes round up, so a 30.2 by 12 label gives a 31 by 12 face; with no label no face is made.
    makeGraphic(static_cast<int32_t>(std::ceil(label->get_width())), static_cast<int32_t>(std::ceil(label->get_height())),
                0x00000000);
}

void BasicButton::update(double elapsed) {
    NxTypedButton::update(elapsed);
    set_alpha(status != NORMAL ? 1.0 : normalAlpha);
}

}  // namespace game
