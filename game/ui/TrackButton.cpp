/*
 * Extends the main menu button with a track record. `create` builds the base with the record's
 * title as caption and a click that forwards the record through `callback`. It then attaches the
 * saved progress for the record's board id and adds a star strip whose frame reflects that
 * progress.
 */
#include "game/ui/TrackButton.hpp"

#include <utility>

#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "game/Main.hpp"

namespace game {

std::shared_ptr<TrackButton> TrackButton::create(const std::string& graphic, double x, double y, Callback callback,
                                                 std::shared_ptr<TrackRecord> details) {
    std::shared_ptr<TrackButton> button(new TrackButton());
    // Weak: the region belongs to the button and must not keep it alive.
    const std::weak_ptr<TrackButton> self = button;
    // Without a record the caption is an empty string.
    button->initMainMenuButton(graphic, details ? details->title : std::string(), x, y, [self] {
        if (const auto owner = self.lock()) owner->onClick();
    });
    button->callback = std::move(callback);
    button->details = std::move(details);
    // Overwrites any `save` already on the shared record, so the panel sharing it sees the value
    // read here.
    if (button->details) button->details->save = Main::getStageData(button->details->score);

    auto& stars = button->stars;
    stars = nova::NxSprite::create();
    stars->loadGraphic(std::string(STARS), true, STARS_WIDTH, STARS_HEIGHT);
    // Measured after loading: a 200 px picture at x 100 with a 127 px strip gives 100 + 100 - 63.5
    // = 136.5.
    stars->set_x(x + button->sprite->get_width() / 2 - stars->get_width() / 2);
    // 30 px below the picture's bottom edge at rest.
    stars->set_y(y + button->sprite->get_height() + 30);
    stars->animation->set_frameIndex(0);
    if (const auto save = button->details ? button->details->save : nullptr) {
        // "perfect" is checked first, so a track marked both perfect and complete shows frame 2.
        if (Main::storedFlag(save->get("perfect"))) {
            stars->animation->set_frameIndex(2);
        } else if (Main::storedFlag(save->get("complete"))) {
            stars->animation->set_frameIndex(1);
        }
    }
    button->add(stars);
    return button;
}

void TrackButton::onClick() {
    // Copies: the menu's handler may open a panel that outlives this button's state.
    const auto handler = callback;
    const auto track = details;
    // An empty callback makes the click do nothing.
    if (handler) handler(track);
}

}  // namespace game
