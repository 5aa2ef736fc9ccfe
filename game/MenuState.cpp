/*
 * Builds the main menu: the menu picture, the credits button, then one disk per track table row,
 * each holding a fresh TrackRecord copied from its row, and on the birthday the overlay last.
 * Every button callback holds only a weak pointer to the menu and forwards to onCreditsClicked or
 * onTrackSelected, which open the credits or the track panel as a sub-state. The constructor
 * empties the panel's board cache, so boards are fetched again for each new menu.
 */
#include "game/MenuState.hpp"

#include <string>

#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "game/MenuSelectionSubState.hpp"
#include "game/birthday/BirthdayOverlay.hpp"
#include "game/birthday/BirthdayUtils.hpp"
#include "game/credits/CreditsSubState.hpp"
#include "game/stage/Stages.hpp"
#include "game/ui/MainMenuButton.hpp"
#include "game/ui/TrackButton.hpp"
#include "game/ui/TrackRecord.hpp"

namespace game {

namespace {
// One row of the track table: the disk picture and its position, the texts and ids copied into a
// TrackRecord, and the factory of the track's stage.
struct Track {
    const char* disk;
    double x, y;
    const char* artist;
    const char* title;
    const char* library;
    const char* score;
    nova::NxStateFactory state;
};

// Tracks 1 and 2 are the same recording.
constexpr const char* kOriginalArtist = "The Lantern Choir";

// A function-local static, built on the first call; callers get a pointer to its first row and
// index it below kTracks.
const Track* tracks() {
    static const Track table[] = {
        {"assets/images/disk_normal.png", 337, 54, kOriginalArtist, "Vuzer Evori", "music_ss", "tibbo",
         nova::stateFactory<VuzerEvoriZov>()},
        {"assets/images/disk_hard.png", 337, 510, kOriginalArtist, "Vuzer Evori (hard)", "music_ss", "tibbo_hard",
         nova::stateFactory<VuzerEvoriZovHard>()},
        {"assets/images/disk_edm.png", 890, 280, "Nightshift Pulse", "Vuzer Evori (EDM Remix)", "music_edm",
         "tibbo_edm", nova::stateFactory<VuzerEvoriEdm>()},
        {"assets/images/disk_metal.png", 877, 730, "Ironmoss", "Mabbet Mabbet Metal Cover", "music_metal",
         "tibbo_metal", nova::stateFactory<MabbetMabbetMetal>()},
    };
    return table;
}
// Must equal the table's row count: the loop indexes the table with it and nothing checks the
// bound.
constexpr int kTracks = 4;
}  // namespace

MenuState::MenuState() { MenuSelectionSubState::RESET_SCORES(); }

void MenuState::create() {
    // The base state's members come first, so the picture and buttons added after them are drawn
    // above them.
    AbstractGraveyardState::create();
    add(nova::NxSprite::create(611, 20, std::string(MENU_PICTURE)));
    // Weak: the buttons are the menu's members and must not keep it.
    const std::weak_ptr<MenuState> self = std::static_pointer_cast<MenuState>(shared_from_this());
    add(MainMenuButton::create(CREDITS_PICTURE, "Credits", 1450, 510, [self] {
        if (const auto menu = self.lock()) menu->onCreditsClicked();
    }));
    for (int i = 0; i < kTracks; ++i) {
        const Track& track = tracks()[i];
        auto record = std::make_shared<TrackRecord>();
        record->state = track.state;
        record->artist = track.artist;
        record->title = track.title;
        record->library = track.library;
        record->score = track.score;
        // The disk hands its own record back, and onTrackSelected passes that same shared record
        // on to the panel.
        add(TrackButton::create(track.disk, track.x, track.y,
                                [self](const std::shared_ptr<TrackRecord>& selected) {
                                    if (const auto menu = self.lock()) menu->onTrackSelected(selected);
                                },
                                record));
    }
    // Added last, so the banner sits above every disk; the overlay's confetti lands in the menu
    // just before it, above the disks but below the banner.
    if (BirthdayUtils::isBirthday()) add(BirthdayOverlay::create(*this));
}

void MenuState::onCreditsClicked() { openSubState(std::make_shared<CreditsSubState>()); }

void MenuState::onTrackSelected(const std::shared_ptr<TrackRecord>& track) {
    openSubState(std::make_shared<MenuSelectionSubState>(track));
}

}  // namespace game
