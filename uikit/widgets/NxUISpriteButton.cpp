/*
 * Makes a typed button that shows a sprite as its label and sets all six up, over and down
 * colours, toggled and untoggled, to white. After the typed resize, `resize` calls
 * `autoCenterLabel`. When the label is a sprite group, `autoCenterLabel` first centres each member
 * inside that group, then lets the base class centre the label on the button.
 */
#include "uikit/widgets/NxUISpriteButton.hpp"

#include <utility>

#include "engine/core/NxTypedSpriteGroup.hpp"

namespace nova {

std::shared_ptr<NxUISpriteButton> NxUISpriteButton::create(double X, double Y, const std::shared_ptr<NxSprite>& Sprite,
                                                           std::function<void()> OnClick) {
    std::shared_ptr<NxUISpriteButton> button(new NxUISpriteButton());
    button->initUITypedButton(X, Y, std::move(OnClick));
    constexpr NxColor kWhite = 0xFFFFFFFF;
    button->up_color = button->over_color = button->down_color = kWhite;
    button->up_toggle_color = button->over_toggle_color = button->down_toggle_color = kWhite;
    if (Sprite) button->set_label(Sprite);
    return button;
}

void NxUISpriteButton::resize(double W, double H) {
    NxUITypedButton::resize(W, H);
    autoCenterLabel();
}

void NxUISpriteButton::autoCenterLabel() {
    if (!label) return;
    if (const auto group = std::dynamic_pointer_cast<NxSpriteGroup>(label); group && group->group) {
        // Written straight into the members: the group's own position takes no part.
        const auto members = group->group->members;
        if (members) {
            for (const auto& member : *members) {
                if (!member) continue;
                member->x = -member->get_width() * 0.5;
                member->y = -member->get_height() * 0.5;
            }
            // The first pass centres each member on the group's origin, so the size measured here
            // comes from the members alone. The second pass centres each member in that box: a
            // 10-wide member in a 30-wide group ends at x 10.
            const double w = group->get_width();
            const double h = group->get_height();
            for (const auto& member : *members) {
                if (!member) continue;
                member->x = (w - member->get_width()) * 0.5;
                member->y = (h - member->get_height()) * 0.5;
            }
        }
    }
    NxUITypedButton::autoCenterLabel();
}

}  // namespace nova
