/*
 * Runs the engine's volume tray inside a real game on the headless back-end and checks what it
 * shows and what it saves. The fixture gives each test its own storage folder and clears cached
 * shared objects before and after, so saved preferences never leak between tests. `start` sizes
 * the window, starts a plain state and runs one zero-length frame before it returns the tray the
 * game built. The tests then change `NxG::sound`, call `show` and `update` directly or drive whole
 * game frames, and read the result back through a fresh `NxSave` from `reread`.
 */
#include "engine/ui/NxSoundTray.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/NxAssets.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "engine/input/NxKey.hpp"
#include "engine/motion/NxSound.hpp"
#include "platform/app/Application.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/text/TextField.hpp"
#include "tests/engine/core/GameFixture.hpp"

using namespace nova;

namespace {

/// The real game on the headless back-end, its default save slot in a folder of its own.
class NxSoundTrayTest : public test::GameFixture {
protected:
    void SetUp() override {
        // The process id plus a per-process counter give every test a folder name of its own, so
        // runs side by side in other processes or earlier tests in this one never share a save.
        static int counter = 0;
        base = std::filesystem::temp_directory_path() /
               ("nova-tray-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears anything left at that path by an earlier run, so each test begins with no saved
        // volume or mute.
        std::filesystem::remove_all(base);
        // Drops cached shared objects before storage moves, so no slot bound under an earlier
        // folder is reused.
        NxSharedObject::forgetAll();
        aster::Application::reset();
        aster::Application::meta().company = "Vaskor";
        aster::Application::meta().file = "TrayTest";
        // The engine's default slot is written under this folder, which `reread` later reads back.
        aster::Application::setStorageBase(base);
    }
    void TearDown() override {
        // Puts back the global `NxG` settings the game changed, before the caches and folder go.
        NxG::restoreProgramStart();
        NxSharedObject::forgetAll();
        aster::Application::reset();
        // The `error_code` overload keeps a failing removal from throwing inside teardown.
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }

    std::shared_ptr<NxSoundTray> start(int32_t width = 853, int32_t height = 480) {
        backend.resize(width, height);
        startGame(stateFactory<NxState>());
        // A zero-length frame lets the game finish starting, so the tray exists and is at its
        // resting place before any check.
        frame(0);
        return game->soundTray;
    }

    /// What a fresh process would read from the engine's default slot.
    std::shared_ptr<NxSaveObject> reread() {
        // Without this, `bind` could hand back the cached object instead of what was written to
        // disk.
        NxSharedObject::forgetAll();
        NxSave fresh;
        EXPECT_TRUE(fresh.bind(NxG::save->status.name));
        return fresh.data;
    }

    /// Sounds of the front-end's list that hold a sound and play it.
    static int playingSounds() {
        int count = 0;
        // Empty slots and sounds that no longer exist are skipped, so only sounds that are really
        // playing count.
        for (const auto& sound : *NxG::sound->list->members)
            if (sound && sound->exists && sound->get_playing()) ++count;
        return count;
    }

    std::filesystem::path base;
};

TEST_F(NxSoundTrayTest, IsMadeHiddenAboveTheTopWithTenBarsRisingOnOneBottomLine) {
    const auto tray = start();
    ASSERT_TRUE(tray);
    EXPECT_FALSE(tray->visible);
    EXPECT_FALSE(tray->active);
    EXPECT_EQ(tray->scaleX, 2);
    EXPECT_EQ(tray->scaleY, 2);
    EXPECT_GT(tray->get_height(), 0);
    // The tray starts exactly its own height above the top edge, so none of it shows.
    EXPECT_EQ(tray->y, -tray->get_height());

    ASSERT_EQ(tray->_bars.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        const auto& bar = *tray->_bars[i];
        // Bars are 4 wide with 2 between, from x 10: bar 9 sits at x 64, is 10 high and so starts
        // at y 5, ending on the shared bottom line at 15.
        EXPECT_EQ(bar.x, 10 + 6 * i);
        EXPECT_EQ(bar.get_width(), 4);
        EXPECT_EQ(bar.get_height(), i + 1);
        EXPECT_EQ(bar.y + bar.get_height(), 15);
        EXPECT_EQ(bar.bitmapData->getPixel32(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(bar.get_parent(), tray.get());
    }

    // Back to front: the box, the caption, then the bars.
    ASSERT_EQ(tray->get_numChildren(), 12);
    const auto box = std::dynamic_pointer_cast<aster::Bitmap>(tray->getChildAt(0));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->bitmapData->rect(), aster::Rectangle(0, 0, 80, 30));
    EXPECT_EQ(box->bitmapData->getPixel32(40, 15), 0x7F000000u);
    const auto caption = std::dynamic_pointer_cast<aster::TextField>(tray->getChildAt(1));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->get_text(), "VOLUME");
    EXPECT_EQ(caption->y, 16);
    EXPECT_EQ(caption->get_width(), 80);
    EXPECT_EQ(caption->get_height(), 30);
    EXPECT_FALSE(caption->selectable);
    const auto format = caption->get_defaultTextFormat();
    EXPECT_EQ(format.font, NxAssets::FONT_DEFAULT);
    EXPECT_EQ(format.size, 10);
    EXPECT_EQ(format.color, 0xFFFFFFu);
    EXPECT_EQ(format.align, aster::TextFormatAlign::CENTER);
}

TEST_F(NxSoundTrayTest, LightsOneBarForEveryTenthOfTheVolumeRoundedAndNoneWhileMuted) {
    struct Case {
        double volume;
        bool muted;
        int lit;
    };
    const Case cases[] = {
        {0.3, false, 3}, {1, false, 10}, {0.04, false, 0}, {0.05, false, 1}, {0, false, 0},
        {0.25, false, 3}, {0.94, false, 9}, {0.95, false, 10}, {1, true, 0}, {0.5, true, 0},
    };
    const auto tray = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + (c.muted ? " muted" : ""));
        NxG::sound->volume = c.volume;
        NxG::sound->muted = c.muted;
        tray->show();
        // Lit bars are the volume times ten, rounded half up: 0.25 gives 2.5 and lights 3, 0.94
        // gives 9.4 and lights 9, 0.95 gives 9.5 and lights all 10. A muted front-end lights none
        // whatever its volume.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(tray->_bars[i]->alpha, i < c.lit ? 1.0 : 0.5) << "bar " << i;
    }
}

TEST_F(NxSoundTrayTest, IsCentredOnTheStageWhateverTheGamesOffset) {
    const auto tray = start(853, 480);
    EXPECT_EQ(game->x, 0);
    // The 80-unit tray drawn at scale 2 is 160 wide, so (853 - 160) / 2 puts its left edge at
    // 346.5.
    EXPECT_EQ(tray->x, (853 - 160) * 0.5);  // 346.5

    // A wide window: the game sits at an offset, the tray stays in the stage's middle.
    backend.resize(1600, 480);
    ASSERT_NE(game->x, 0);
    // The tray's x is local to the game, so the game's offset is taken away to keep the stage
    // position at (1600 - 160) / 2 = 720.
    EXPECT_EQ(tray->x, (1600 - 160) * 0.5 - game->x);
    EXPECT_EQ(tray->localToGlobal({0, 0}).x, 720);
    // Local x 80 at scale 2 is 160 stage pixels on from 720.
    EXPECT_EQ(tray->localToGlobal({80, 0}).x, 880);
}

TEST_F(NxSoundTrayTest, StaysASecondThenSlidesUpByTwiceTheGameHeightPerSecond) {
    const auto tray = start();
    NxG::sound->volume = 0.5;
    tray->show();
    EXPECT_TRUE(tray->visible);
    EXPECT_TRUE(tray->active);
    EXPECT_EQ(tray->y, 0);
    // `show` resets the timer to one second, and the tray waits at y 0 until that runs out.
    EXPECT_EQ(tray->_timer, 1);
    const double height = tray->get_height();
    ASSERT_EQ(height, 92);  // (16 + 30) tray units, twice

    for (int i = 0; i < 4; ++i) {
        tray->update(250);
        EXPECT_EQ(tray->y, 0) << "update " << i;
    }
    EXPECT_EQ(tray->_timer, 0);

    // 16 ms of a 1080-high game: 34.56 units a frame, so the third frame takes it past 92.
    tray->update(16);
    EXPECT_DOUBLE_EQ(tray->y, -34.56);
    tray->update(16);
    EXPECT_DOUBLE_EQ(tray->y, -69.12);
    EXPECT_TRUE(tray->visible);
    EXPECT_TRUE(tray->active);
    // Nothing is saved while the tray is still sliding.
    EXPECT_TRUE(NxG::save->data->get("volume").isNull());
    // At 2160 units a second, three 16 ms frames move it 103.68, which is past its height of 92,
    // so it is hidden and stopped.
    tray->update(16);
    EXPECT_FALSE(tray->visible);
    EXPECT_FALSE(tray->active);
    EXPECT_LE(tray->y, -height);
}

TEST_F(NxSoundTrayTest, AShowWhileSlidingPutsItBackForAnotherSecond) {
    const auto tray = start();
    tray->show();
    tray->update(1000);
    tray->update(16);
    ASSERT_LT(tray->y, 0);
    // The timer is reset and the tray goes back to y 0 even though it had started to slide.
    tray->show(true);
    EXPECT_EQ(tray->y, 0);
    EXPECT_EQ(tray->_timer, 1);
    EXPECT_TRUE(tray->visible);
    tray->update(500);
    EXPECT_EQ(tray->y, 0);
}

TEST_F(NxSoundTrayTest, TheGameMovesItAndItWritesMuteAndVolumeToTheEnginesSlotWhenGone) {
    const auto tray = start();
    ASSERT_TRUE(NxG::save->checkStatus());
    NxG::sound->volume = 0.7;
    NxG::sound->muted = true;
    tray->show();
    // The game's frames: 1.25 s of them hide it (a second, then 250 ms of slide).
    for (int i = 0; i < 4; ++i) frame(250);
    EXPECT_TRUE(tray->active);
    EXPECT_TRUE(NxG::save->data->get("mute").isNull());
    frame(250);
    EXPECT_FALSE(tray->active);
    EXPECT_FALSE(tray->visible);

    const auto saved = reread();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->get("mute").kind(), NxSaveValue::Kind::Bool);
    EXPECT_TRUE(saved->get("mute").asBool());
    EXPECT_EQ(saved->get("volume").kind(), NxSaveValue::Kind::Float);
    EXPECT_DOUBLE_EQ(saved->get("volume").asFloat(), 0.7);

    // A new front-end, as at the next start, reads the same two keys back.
    NxG::sound->volume = 1;
    NxG::sound->muted = false;
    // `loadSavedPrefs` reads the saved `mute` and `volume` keys, overwriting the values set just
    // above.
    NxG::sound->loadSavedPrefs();
    EXPECT_DOUBLE_EQ(NxG::sound->volume, 0.7);
    EXPECT_TRUE(NxG::sound->muted);
}

TEST_F(NxSoundTrayTest, AnUnboundSaveIsLeftAlone) {
    const auto tray = start();
    // With an empty status the tray hides as usual but writes neither key.
    NxG::save->status = NxSaveStatus::EMPTY();
    tray->show();
    tray->update(1000);
    tray->update(1000);
    EXPECT_FALSE(tray->active);
    EXPECT_TRUE(NxG::save->data->get("volume").isNull());
    EXPECT_TRUE(NxG::save->data->get("mute").isNull());
}

TEST_F(NxSoundTrayTest, BeepsUnlessSilentAndShowsEvenWithoutASound) {
    const auto tray = start();
    ASSERT_EQ(playingSounds(), 0);
    tray->show(true);
    EXPECT_EQ(playingSounds(), 1);

    tray->silent = true;
    // `show(false)` plays `volumeDownSound` and `show(true)` plays `volumeUpSound`. With `silent`
    // set, neither plays.
    tray->show(false);
    EXPECT_EQ(playingSounds(), 1);

    tray->silent = false;
    tray->volumeDownSound = "nova/sounds/nowhere";
    tray->volumeUpSound = "nova/sounds/beep";
    // This down sound path plays nothing, yet the tray still turns active.
    tray->show(false);
    EXPECT_EQ(playingSounds(), 1);
    EXPECT_TRUE(tray->active);
    tray->show(true);
    EXPECT_EQ(playingSounds(), 2);
}

TEST_F(NxSoundTrayTest, AVolumeKeyShowsTheTrayWithTheNewVolume) {
    const auto tray = start();
    NxG::sound->volume = 0.5;
    backend.keyDown(NxKey::MINUS);
    frame(17);
    // A key press and release over two frames lowers the volume from 0.5 to 0.4, so the tray shows
    // with 4 bars lit.
    backend.keyUp(NxKey::MINUS);
    frame(17);
    EXPECT_TRUE(tray->active);
    EXPECT_TRUE(tray->visible);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tray->_bars[i]->alpha, i < 4 ? 1.0 : 0.5) << "bar " << i;
}

}  // namespace
