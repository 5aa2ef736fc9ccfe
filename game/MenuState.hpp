#pragma once

#include <memory>

#include "game/AbstractGraveyardState.hpp"

namespace game {

struct TrackRecord;

/// The main menu, the first state: the menu picture, the credits button and one record disk per
/// track with the player's progress; a disk opens the track panel, the button the credits; on
/// the title character's birthday the banner is in front. Each return to the menu builds a new
/// one, so the disks read the progress saved so far and the boards are fetched afresh.
class MenuState : public AbstractGraveyardState {
public:
    static constexpr const char* MENU_PICTURE = "assets/images/bg_menu.jpg";
    static constexpr const char* CREDITS_PICTURE = "assets/images/btn_credits.png";

    /// Empties the track panel's cache of boards.
    MenuState();

    void create() override;
    /// Opens the credits panel over the menu (at the next update).
    void onCreditsClicked();
    /// Opens the track panel for `track` over the menu (at the next update).
    void onTrackSelected(const std::shared_ptr<TrackRecord>& track);
};

}  // namespace game
