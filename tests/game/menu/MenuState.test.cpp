/*
 * Checks the menu state that the game starts with. The fixture replaces the birthday date hook and
 * clears the save slot before each test, then restores both afterwards. `startMenu` launches a
 * 1920 x 1080 game and hands back the running `MenuState`. The tests check the build order of the
 * menu's members and each disk's track details, and when the birthday banner appears. They also
 * check that a disk or the credits button opens its substate one update later, and that a new menu
 * clears the score boards but shows saved stage progress on each disk.
 */
#include "game/MenuState.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "game/Main.hpp"
#include "game/MenuSelectionSubState.hpp"
#include "game/birthday/BirthdayOverlay.hpp"
#include "game/birthday/BirthdayUtils.hpp"
#include "game/credits/CreditsSubState.hpp"
#include "game/stage/Stages.hpp"
#include "game/ui/MainMenuButton.hpp"
#include "game/ui/ToggleButton.hpp"
#include "game/ui/TrackButton.hpp"
#include "game/ui/TrackRecord.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

/// The menu running as the first state of a 1920 x 1080 game (window pixels are game pixels),
/// with an in-memory save slot and a date the test chooses.
class MenuTest : public test::GameScreenFixture {
protected:
    // The hook is replaced by a lambda that reads the fixture's `date` field on every call, so a
    // test can change `date` at any point before the menu is built.
    void SetUp() override {
        Main::SAVE = nullptr;
        BirthdayUtils::today = [this] { return date; };
        backend.resize(1920, 1080);
    }
    // `RESET_SCORES` keeps the static boards from carrying over into the next test, because a
    // fresh menu is not the only thing that clears them.
    void TearDown() override {
        BirthdayUtils::today = savedToday;
        MenuSelectionSubState::RESET_SCORES();
        Main::SAVE = nullptr;
    }

    // Starts the game on a `MenuState` factory and runs one `act` step. It then takes the engine's
    // current state, which is null if the game did not stay on the menu; the `EXPECT_NE` reports
    // that case.
    std::shared_ptr<MenuState> startMenu() {
        startGame(nova::stateFactory<MenuState>(), 60, 60, 1920, 1080);
        act("s");
        auto menu = std::dynamic_pointer_cast<MenuState>(nova::NxG::get_state());
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    // Keeps the `TrackButton` members in their member order, so index 0 is the first disk built.
    static std::vector<std::shared_ptr<TrackButton>> disks(const MenuState& menu) {
        std::vector<std::shared_ptr<TrackButton>> found;
        for (const auto& member : *menu.members) {
            if (auto disk = std::dynamic_pointer_cast<TrackButton>(member)) found.push_back(disk);
        }
        return found;
    }

    aster::LocalDate date{2026, 4, 2};
    // Member initialisers run when the fixture is constructed, before `SetUp` swaps the hook, so
    // this still holds the original function for `TearDown` to put back.
    std::function<aster::LocalDate()> savedToday = BirthdayUtils::today;
};

// Returns the sprite's graphic key, or "(none)" when there is no graphic or no key, so the `find`
// calls below fail instead of dereferencing null.
std::string pictureOf(const nova::NxSprite& sprite) {
    return sprite.graphic && sprite.graphic->key ? *sprite.graphic->key : "(none)";
}

TEST_F(MenuTest, BuildsItsPartsBackToFrontWithTheFourTracks) {
    const auto menu = startMenu();
    const auto& members = *menu->members;
    ASSERT_EQ(members.size(), 8u) << "background, toggle, picture, credits, four disks";

    const auto background = std::dynamic_pointer_cast<nova::NxSprite>(members[0]);
    ASSERT_NE(background, nullptr);
    EXPECT_NE(pictureOf(*background).find("assets/images/bg.jpg"), std::string::npos);
    EXPECT_NE(std::dynamic_pointer_cast<ToggleButton>(members[1]), nullptr);
    const auto picture = std::dynamic_pointer_cast<nova::NxSprite>(members[2]);
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(pictureOf(*picture).find("assets/images/bg_menu.jpg"), std::string::npos);
    EXPECT_EQ(picture->x, 611);
    EXPECT_EQ(picture->y, 20);
    const auto credits = std::dynamic_pointer_cast<MainMenuButton>(members[3]);
    ASSERT_NE(credits, nullptr);
    // The credits button must be a `MainMenuButton` that is not also a disk, so a misplaced
    // `TrackButton` in slot 3 fails here.
    EXPECT_EQ(std::dynamic_pointer_cast<TrackButton>(members[3]), nullptr);
    EXPECT_EQ(credits->label->text, "Credits");

    struct Track {
        const char* disk;
        double x, y;
        const char* title;
        const char* library;
        const char* score;
        const std::type_info& stage;
    };
    const Track tracks[] = {
        {"assets/images/disk_normal.png", 337, 54, "Vuzer Evori", "music_ss", "tibbo", typeid(VuzerEvoriZov)},
        {"assets/images/disk_hard.png", 337, 510, "Vuzer Evori (hard)", "music_ss", "tibbo_hard", typeid(VuzerEvoriZovHard)},
        {"assets/images/disk_edm.png", 890, 280, "Vuzer Evori (EDM Remix)", "music_edm", "tibbo_edm", typeid(VuzerEvoriEdm)},
        {"assets/images/disk_metal.png", 877, 730, "Mabbet Mabbet Metal Cover", "music_metal", "tibbo_metal",
         typeid(MabbetMabbetMetal)},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(tracks[i].title);
        // The disks sit at members 4 to 7 in table order: normal, hard, EDM and metal.
        const auto disk = std::dynamic_pointer_cast<TrackButton>(members[4 + static_cast<std::size_t>(i)]);
        ASSERT_NE(disk, nullptr);
        EXPECT_NE(pictureOf(*disk->sprite).find(tracks[i].disk), std::string::npos);
        EXPECT_EQ(disk->sprite->x, tracks[i].x);
        ASSERT_NE(disk->details, nullptr);
        EXPECT_EQ(disk->details->title, tracks[i].title);
        EXPECT_EQ(disk->details->library, tracks[i].library);
        EXPECT_EQ(disk->details->score, tracks[i].score);
        EXPECT_FALSE(disk->details->artist.empty());
        ASSERT_TRUE(disk->details->state);
        // Each disk carries a factory for its stage. Calling it and comparing the dynamic type
        // shows that each disk launches its own stage class.
        const auto stage = disk->details->state();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(typeid(*stage), tracks[i].stage);
    }
    const auto made = disks(*menu);
    // Disks 0 and 1 play the same library, `music_ss`, so they must credit the same artist.
    EXPECT_EQ(made[0]->details->artist, made[1]->details->artist) << "one recording, two charts";
}

TEST_F(MenuTest, TheBirthdayBannerIsInFrontOnlyOnThirteenthOctober) {
    const std::pair<aster::LocalDate, bool> days[] = {
        {{2026, 9, 13}, true}, {{1999, 9, 13}, true}, {{2026, 9, 12}, false}, {{2026, 9, 14}, false}, {{2026, 10, 13}, false},
    };
    for (const auto& [day, banner] : days) {
        SCOPED_TRACE(std::to_string(day.month) + "/" + std::to_string(day.date));
        // `date` is read through the hook installed in `SetUp`, so it must be set before this pass
        // builds its menu. The cases show the banner on month 9, day 13, in both years tried, and
        // not on the day before, the day after, or month 10, day 13.
        date = day;
        nova::NxG::restoreProgramStart();
        const auto menu = startMenu();
        std::shared_ptr<BirthdayOverlay> overlay;
        std::size_t at = 0;
        // If more than one overlay were present, `at` would end on the last one.
        for (std::size_t i = 0; i < menu->members->size(); ++i) {
            if (auto found = std::dynamic_pointer_cast<BirthdayOverlay>((*menu->members)[i])) {
                overlay = found;
                at = i;
            }
        }
        EXPECT_EQ(overlay != nullptr, banner);
        if (overlay) {
            std::size_t lastDisk = 0;
            // `lastDisk` ends on the highest disk index. Members are drawn back to front, so a
            // banner placed after it is drawn over every disk.
            for (std::size_t i = 0; i < menu->members->size(); ++i) {
                if (std::dynamic_pointer_cast<TrackButton>((*menu->members)[i])) lastDisk = i;
            }
            EXPECT_GT(at, lastDisk) << "the banner is in front of the disks";
        }
    }
}

TEST_F(MenuTest, ADiskOpensItsTrackPanelAndTheCreditsButtonTheCreditsAtTheNextUpdate) {
    const auto menu = startMenu();
    const auto chosen = disks(*menu)[2];
    // Selecting a track only queues the panel. `subState` stays null until the following `act`
    // step.
    menu->onTrackSelected(chosen->details);
    EXPECT_EQ(menu->subState, nullptr) << "opened at the next update";
    act("s");
    const auto panel = std::dynamic_pointer_cast<MenuSelectionSubState>(menu->subState);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->details, chosen->details);

    // The panel is closed and one update is run first, so the credits substate is opened from a
    // menu with no substate.
    menu->closeSubState();
    act("s");
    menu->onCreditsClicked();
    act("s");
    EXPECT_NE(std::dynamic_pointer_cast<CreditsSubState>(menu->subState), nullptr);
}

TEST_F(MenuTest, AClickOnADiskReachesTheMenu) {
    const auto menu = startMenu();
    const auto disk = disks(*menu)[0];
    // Aims at the centre of the first disk's sprite: its left edge plus half its width, and its
    // top plus half its height.
    const double x = disk->sprite->x + disk->sprite->get_width() / 2;
    const double y = disk->sprite->y + disk->sprite->get_height() / 2;
    at(x, y, "msdsus");
    act("s");
    const auto panel = std::dynamic_pointer_cast<MenuSelectionSubState>(menu->subState);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->details->score, "tibbo");
}

TEST_F(MenuTest, ANewMenuForgetsTheBoardsAndShowsTheProgressSavedSoFar) {
    // A leftover board is put in place first, so the empty check after `startMenu` shows that
    // building the menu clears the boards.
    MenuSelectionSubState::SCORES["tibbo"] = {};
    Main::updateStageData("tibbo_edm", true, 900);
    Main::updateStageData("tibbo_hard", false, 300);
    const auto menu = startMenu();
    EXPECT_TRUE(MenuSelectionSubState::SCORES.empty());
    const auto made = disks(*menu);
    ASSERT_EQ(made.size(), 4u);
    // Expected star frames from the saved data: the unplayed stages show 0, `tibbo_hard` saved
    // with false and 300 shows 1, and `tibbo_edm` saved with true and 900 shows 2.
    EXPECT_EQ(made[0]->stars->animation->frameIndex, 0);
    EXPECT_EQ(made[1]->stars->animation->frameIndex, 1);
    EXPECT_EQ(made[2]->stars->animation->frameIndex, 2);
    EXPECT_EQ(made[3]->stars->animation->frameIndex, 0);
}

}  // namespace
}  // namespace game
