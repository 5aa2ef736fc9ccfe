/*
 * Checks the track button, a main menu disk that also shows stars for the saved progress of its
 * board and hands its track record to the menu on a click. Progress is read through `Main` from
 * the save slot. The path is a "progress" object holding a "stage" map from board name to an entry
 * with "best", "perfect" and "complete". The fixture clears `Main::SAVE` around each test so that
 * every button reads a slot written only by that test.
 */
#include "game/ui/TrackButton.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "game/Main.hpp"
#include "tests/game/ui/GameButtonsFixture.hpp"

namespace game {
namespace {

/// A game whose save slot lives in memory only, empty at the start of each test.
class TrackButtonTest : public test::GameButtonsTest {
protected:
    void SetUp() override {
        // Clears the slot before the base fixture sets up, so nothing the fixture creates can see
        // progress from an earlier test.
        Main::SAVE = nullptr;
        GameButtonsTest::SetUp();
    }
    void TearDown() override { Main::SAVE = nullptr; }

    std::shared_ptr<TrackButton> make(const std::shared_ptr<TrackRecord>& record) {
        auto button = TrackButton::create("assets/images/disk_normal.png", 337, 54,
                                          [this](const std::shared_ptr<TrackRecord>& track) { chosen = track; }, record);
        nova::NxG::get_state()->add(button);
        return button;
    }

    static std::shared_ptr<TrackRecord> record(const std::string& board) {
        auto track = std::make_shared<TrackRecord>();
        track->title = "Vuzer Evori";
        track->score = board;
        return track;
    }

    /// Stores a progress record for the board as the slot may hold it.
    static void store(const std::string& board, nova::NxSaveValue perfect, nova::NxSaveValue complete) {
        // Each call replaces the whole "progress" object. Only the board stored last has an entry.
        auto stages = nova::NxSaveValue::stringMap();
        auto progress = nova::NxSaveObject::create();
        progress->set("stage", stages);
        Main::saveData()->set("progress", progress);
        auto entry = nova::NxSaveObject::create();
        entry->set("best", 10);
        entry->set("perfect", std::move(perfect));
        entry->set("complete", std::move(complete));
        (*stages.asStringMap())[board] = entry;
    }

    std::shared_ptr<TrackRecord> chosen;
};

TEST_F(TrackButtonTest, TheStarsShowTheBoardsProgress) {
    struct Case {
        const char* what;
        std::function<void()> save;
        int32_t frame;
    };
    // Frame 0 means no stars, 1 means completed and 2 means perfect. Perfect wins even when
    // "complete" is false. Numbers count as flags: any non-zero value is true, as with 3 and 1
    // here.
    const Case cases[] = {
        {"no progress at all", [] {}, 0},
        {"progress of another board only", [] { store("tibbo_hard", true, true); }, 0},
        {"completed", [] { store("tibbo", false, true); }, 1},
        {"perfect", [] { store("tibbo", true, true); }, 2},
        {"neither", [] { store("tibbo", false, false); }, 0},
        {"flags stored as numbers", [] { store("tibbo", int32_t{0}, int32_t{3}); }, 1},
        {"perfect stored as a number", [] { store("tibbo", int32_t{1}, int32_t{0}); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the slot on every case drops the entry the previous case stored.
        Main::SAVE = nullptr;
        c.save();
        auto track = record("tibbo");
        auto button = make(track);
        EXPECT_EQ(button->stars->animation->frameIndex, c.frame);
        // The button also fills the record's `save` with the same stage data that
        // `Main::getStageData` returns for the board.
        EXPECT_EQ(track->save, Main::getStageData("tibbo"));
        // The button is removed from the state and destroyed, so each case starts with no earlier
        // disk in the state.
        nova::NxG::get_state()->remove(button, true);
        button->destroy();
    }
}

TEST_F(TrackButtonTest, AFinishedRunShowsOnTheNextDisksMadeForTheTrack) {
    // Progress written through `Main::updateStageData` is read by buttons made afterwards. A run
    // that is not perfect gives frame 1; a later perfect run gives frame 2.
    Main::updateStageData("tibbo", false, 1200);
    EXPECT_EQ(make(record("tibbo"))->stars->animation->frameIndex, 1);
    Main::updateStageData("tibbo", true, 800);
    EXPECT_EQ(make(record("tibbo"))->stars->animation->frameIndex, 2);
}

TEST_F(TrackButtonTest, TheStarsSitCentredUnderTheDiskAndTheCaptionIsTheTitle) {
    auto button = make(record("tibbo"));
    EXPECT_EQ(button->stars->get_width(), TrackButton::STARS_WIDTH);
    EXPECT_EQ(button->stars->get_height(), TrackButton::STARS_HEIGHT);
    // The stars are centred under the 260-wide disk (130 is half of it and 63.5 half the stars'
    // width) and sit 30 pixels below its bottom edge.
    EXPECT_DOUBLE_EQ(button->stars->x, 337 + 130 - 63.5);
    EXPECT_EQ(button->stars->y, 54 + 260 + 30);
    EXPECT_EQ(button->label->text, "Vuzer Evori");
    // The stars are added as a fourth member, after the three a main menu button has.
    ASSERT_EQ(button->members->size(), 4u);
    EXPECT_EQ((*button->members)[3], button->stars);
}

TEST_F(TrackButtonTest, AClickHandsTheTrackRecordToTheMenu) {
    auto track = record("tibbo_edm");
    make(track);
    // (400, 200) lies on the disk, inside the button's region. The callback gets the very record
    // the button was made with.
    at(400, 200, "msdsu");
    EXPECT_EQ(chosen, track);
}

}  // namespace
}  // namespace game
