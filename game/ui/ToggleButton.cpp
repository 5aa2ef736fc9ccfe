#include "game/ui/ToggleButton.hpp"

#include <utility>

namespace game {

std::shared_ptr<ToggleButton> ToggleButton::create(const std::shared_ptr<nova::NxSprite>& on,
                                                   const std::shared_ptr<nova::NxSprite>& off,
                                                   std::function<void(bool)> toggleCallback) {
    std::shared_ptr<ToggleButton> button(new ToggleButton());
    button->checked = true;
    // Weak: the button holds its click event, which holds this.
    const std::weak_ptr<ToggleButton> self = button;
    button->initButton(on, [self] {
        if (const auto owner = self.lock()) owner->toggle();
    });
    button->toggleCallback = std::move(toggleCallback);
    button->on = on;
    button->off = off;
    return button;
}

void ToggleButton::toggle() {
    set_label(checked ? off : on);
    checked = !checked;
    // A copy runs: the callback may replace or drop `toggleCallback`.
    if (const auto report = toggleCallback) report(checked);
}

bool ToggleButton::set_checked(bool value) {
    set_label(value ? on : off);
    checked = value;
    return value;
}

void ToggleButton::destroy() {
    // The button destroys only the face it shows; the other would keep its picture in use.
    for (auto* face : {&on, &off}) {
        if (*face && *face != label) (*face)->destroy();
        *face = nullptr;
    }
    Button::destroy();
}

}  // namespace game
