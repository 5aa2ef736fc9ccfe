/*
 * Tests the sound front-end through the real game loop on the headless back-end. The volume and
 * mute keys are checked along with the tray shows they cause, and the volume handler along with
 * how a state switch treats music and effects. Reuse of ended or destroyed sound objects, music
 * volume and timing, loading edge cases and damaged files are covered too. `start` runs one frame
 * and then swaps in a tray that records each show. A separate fixture binds a save so a front-end
 * built afterwards reads saved volume and mute.
 */
#include "engine/core/frontEnds/SoundFrontEnd.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxTypedGroup.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/input/NxKey.hpp"
#include "engine/motion/NxSoundGroup.hpp"
#include "engine/ui/NxSoundTray.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/sound/SoundChannel.hpp"
#include "tests/engine/core/GameFixture.hpp"

using namespace nova;

namespace {

/// Records every `show` the front-end asks of it.
class RecordingTray : public NxSoundTray {
public:
    // Records only the direction asked for: "up" or "down".
    void show(bool up = false) override { shown.push_back(up ? "up" : "down"); }
    std::vector<std::string> shown;
};

// Loads a sound by file name from the test data's sounds folder.
std::shared_ptr<aster::Sound> fixture(const std::string& name) {
    return aster::Sound::fromFile(std::string(NOVA_TEST_DATA) + "/sounds/" + name);
}

/// The real game loop on the headless back-end, with a tray that records.
class SoundFrontEndTest : public test::GameFixture {
protected:
    void start() {
        startGame(stateFactory<NxState>());
        frame(17);
        tray = std::make_shared<RecordingTray>();
        // The recording tray is installed after the first frame, replacing the game's own.
        game->soundTray = tray;
    }
    /// Presses and releases a key; the release is seen by the step of the second frame.
    void tap(int32_t key) {
        backend.keyDown(key);
        frame(17);
        backend.keyUp(key);
        frame(17);
    }

    std::shared_ptr<RecordingTray> tray;
};

TEST_F(SoundFrontEndTest, VolumeKeys) {
    struct Case {
        const char* name;
        double volume;
        bool muted;
        std::vector<int32_t> keys;  // released in the same step
        double expectedVolume;
        bool expectedMuted;
        std::vector<std::string> shown;
    };
    // Zero toggles mute without touching the volume. Plus from 0.95 clamps to 1 and unmutes, and
    // minus from 0.05 clamps to 0. Numpad minus goes 0.5 to 0.4. With plus and zero released
    // together, only the mute applies and the tray is shown once.
    const Case cases[] = {
        {"zero mutes and keeps the volume", 0.5, false, {NxKey::ZERO}, 0.5, true, {"up"}},
        {"the numpad zero unmutes", 0.5, true, {NxKey::NUMPADZERO}, 0.5, false, {"up"}},
        {"plus unmutes and stops at 1", 0.95, true, {NxKey::PLUS}, 1, false, {"up"}},
        {"minus stops at 0", 0.05, false, {NxKey::MINUS}, 0, false, {"down"}},
        {"the numpad minus lowers by a tenth", 0.5, false, {NxKey::NUMPADMINUS}, 0.4, false, {"down"}},
        {"mute wins over a volume key in the same step", 0.5, false, {NxKey::PLUS, NxKey::ZERO}, 0.5, true, {"up"}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Volume and mute are reset through the fields before each case, so cases do not carry
        // over.
        NxG::sound->volume = c.volume;
        NxG::sound->muted = c.muted;
        tray->shown.clear();
        for (const int32_t key : c.keys) backend.keyDown(key);
        frame(17);
        for (const int32_t key : c.keys) backend.keyUp(key);
        frame(17);
        // The tolerance absorbs floating-point error from tenth steps.
        EXPECT_NEAR(NxG::sound->volume, c.expectedVolume, 1e-12);
        EXPECT_EQ(NxG::sound->muted, c.expectedMuted);
        EXPECT_EQ(tray->shown, c.shown);
    }
}

TEST_F(SoundFrontEndTest, WithoutTheTrayTheKeysStillWorkSilently) {
    start();
    NxG::sound->soundTrayEnabled = false;
    NxG::sound->volume = 0.5;
    tap(NxKey::PLUS);
    // 0.5 plus one tenth: the key works with the tray off.
    EXPECT_NEAR(NxG::sound->volume, 0.6, 1e-12);
    EXPECT_TRUE(tray->shown.empty());
    // Clearing the mute keys leaves the zero key without effect.
    NxG::sound->muteKeys.reset();
    tap(NxKey::ZERO);
    EXPECT_FALSE(NxG::sound->muted) << "no mute keys: the function is off";
}

TEST_F(SoundFrontEndTest, TheVolumeHandlerHearsTheEffectiveVolume) {
    start();
    std::vector<double> heard;
    NxG::sound->volumeHandler = [&](double v) { heard.push_back(v); };
    EXPECT_EQ(NxG::sound->set_volume(1.7), 1);
    NxG::sound->toggleMuted();
    NxG::sound->set_volume(0.3);
    NxG::sound->toggleMuted();
    // The handler hears 1 for the clamped 1.7, 0 when muted, 0 again for a 0.3 set while muted,
    // and 0.3 once unmuted.
    EXPECT_EQ(heard, (std::vector<double>{1, 0, 0, 0.3}));
}

TEST_F(SoundFrontEndTest, AStateSwitchKeepsTheMusicAndRecyclesTheEffects) {
    start();
    NxG::sound->playMusic(fixture("ten-seconds.ogg"), 0.5);
    auto first = NxG::sound->play(fixture("ten-seconds.ogg"));
    auto second = NxG::sound->play(fixture("tone-22050-mono-8bit.wav"));
    // The list counts only the two effects: the music is held apart from it.
    ASSERT_EQ(NxG::sound->list->length, 2);
    EXPECT_TRUE(first->get_playing());
    EXPECT_EQ(first->get_group(), NxG::sound->defaultSoundGroup);
    EXPECT_EQ(NxG::sound->music->get_group(), NxG::sound->defaultMusicGroup);

    NxG::switchState(std::make_shared<NxState>());
    // The switch takes effect during the next frame.
    frame(17);
    EXPECT_TRUE(NxG::sound->music->get_playing()) << "the music persists";
    EXPECT_FALSE(first->exists);
    EXPECT_FALSE(second->exists);
    EXPECT_FALSE(first->get_playing());
    // Destroyed effects are also removed from their group.
    EXPECT_TRUE(NxG::sound->defaultSoundGroup->sounds.empty());

    auto third = NxG::sound->play(fixture("tone-22050-mono-8bit.wav"));
    // The list length stays at 2, so the new play took one of the destroyed slots.
    EXPECT_EQ(NxG::sound->list->length, 2) << "a destroyed sound was reused";
    EXPECT_TRUE(third == first || third == second);
    EXPECT_TRUE(third->get_playing());
}

TEST_F(SoundFrontEndTest, AnEffectEndsAndIsFreeForTheNextPlay) {
    start();
    int completions = 0;
    // The final callback counts completions. Forty 17 ms frames make 680 ms, longer than the 500
    // ms tone.
    auto effect = NxG::sound->play(fixture("tone-22050-mono-8bit.wav"), 1, false, nullptr, true, [&] { ++completions; });
    for (int i = 0; i < 40; ++i) frame(17);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(effect->exists) << "auto-destroyed at its end";
    // The ended effect is the very object the next play hands back.
    EXPECT_EQ(NxG::sound->play(fixture("tone-22050-mono-8bit.wav")), effect);
}

TEST_F(SoundFrontEndTest, PlayingMusicAgainReusesTheOneMusicObject) {
    start();
    NxG::sound->playMusic(fixture("ten-seconds.ogg"));
    auto music = NxG::sound->music;
    for (int i = 0; i < 10; ++i) frame(17);
    NxG::sound->playMusic(fixture("tone-22050-mono-8bit.wav"), 0.7);
    // Playing music again reuses the one music object, resetting its looping, persistence, length
    // and volume.
    EXPECT_EQ(NxG::sound->music, music);
    EXPECT_TRUE(music->looped);
    EXPECT_TRUE(music->persist);
    EXPECT_EQ(music->get_length(), 500);
    EXPECT_EQ(music->get_volume(), 0.7);
    for (int i = 0; i < 40; ++i) frame(17);
    EXPECT_TRUE(music->get_playing()) << "looping past its end";

    // A forced destroy drops the music object, so the next playMusic builds a new one.
    NxG::sound->destroy(true);
    EXPECT_EQ(NxG::sound->music, nullptr);
    EXPECT_FALSE(music->exists);
    NxG::sound->playMusic(fixture("ten-seconds.ogg"));
    EXPECT_NE(NxG::sound->music, music) << "a fresh object after a forced destroy";
}

TEST_F(SoundFrontEndTest, MusicFollowsTheGlobalVolumeMuteAndItsGroup) {
    start();
    NxG::sound->playMusic(fixture("ten-seconds.ogg"), 0.5);
    auto music = NxG::sound->music;
    NxG::sound->set_volume(0.5);
    NxG::sound->defaultMusicGroup->set_volume(0.5);
    frame(17);
    // 0.5 music volume times 0.5 global times 0.5 group gives 0.125 on the channel.
    EXPECT_DOUBLE_EQ(music->_channel->get_soundTransform().volume, 0.125);
    NxG::sound->toggleMuted();
    frame(17);
    // Muting sets the channel volume to 0 on the next frame.
    EXPECT_EQ(music->_channel->get_soundTransform().volume, 0);
}

TEST_F(SoundFrontEndTest, MusicPositionFollowsGameTime) {
    start();
    NxG::sound->playMusic(fixture("ten-seconds.ogg"));
    for (int i = 0; i < 3; ++i) {
        frame(500);
    }
    // Three 500 ms frames put the music at 1500, so its time follows game frames in milliseconds.
    EXPECT_DOUBLE_EQ(NxG::sound->music->get_time(), 1500);
}

TEST_F(SoundFrontEndTest, LoadWithNothingGivesNothing) {
    start();
    // Nothing to load yields null and takes no slot in the list.
    EXPECT_EQ(NxG::sound->load(), nullptr);
    EXPECT_EQ(NxG::sound->list->length, 0);
    auto loaded = NxG::sound->load(fixture("ten-seconds.ogg"), 0.5);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->get_playing()) << "no auto-play";
    EXPECT_EQ(loaded->get_volume(), 0.5);
    EXPECT_EQ(loaded->get_group(), NxG::sound->defaultSoundGroup);
}

TEST_F(SoundFrontEndTest, AnIdTheAssetsLackPlaysSilently) {
    start();
    // An unknown asset id still yields an object, but it has no platform sound and does not play.
    auto sound = NxG::sound->play(std::string("no/such/sound.ogg"));
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->get_playing());
    // The platform sound stays null, which is what keeps it silent.
    EXPECT_EQ(sound->_sound, nullptr);
}

TEST_F(SoundFrontEndTest, DamagedSoundFilesGiveSilentSoundsAndATracedMessage) {
    start();
    const std::string folder = std::string(NOVA_TEST_DATA) + "/sounds/";
    struct Case {
        const char* file;
        aster::AssetType type;
    };
    const Case cases[] = {
        {"garbage.ogg", aster::AssetType::SOUND},
        {"truncated.ogg", aster::AssetType::MUSIC},
        {"truncated.wav", aster::AssetType::SOUND},
    };
    auto library = std::make_shared<aster::AssetLibrary>();
    for (const auto& c : cases) library->add(c.file, {c.type, folder + c.file, false});
    aster::Assets::registerLibrary("damaged", library);
    const auto previous = aster::Trace::current();
    std::vector<std::string> traces;
    // Trace output is captured so each attempt can be checked for exactly one message naming the
    // file.
    aster::Trace::set([&](const std::string& line) { traces.push_back(line); });

    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string id = std::string("damaged:") + c.file;
        struct Way {
            const char* name;
            std::function<std::shared_ptr<NxSound>()> start;
            bool exists;  // `play` finds no sound to load, so its object stays free for the next one
        };
        const Way ways[] = {
            {"play", [&] { return NxG::sound->play(id); }, false},
            {"load", [&] { return NxG::sound->load(id, 1, false, nullptr, false, true); }, true},
            {"playMusic",
             [&] {
                 NxG::sound->playMusic(id);
                 return NxG::sound->music;
             },
             true},
            {"stream", [&] { return NxG::sound->load({}, 1, false, nullptr, false, true, folder + c.file); }, true},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            traces.clear();
            const auto sound = way.start();
            frame(17);
            ASSERT_NE(sound, nullptr);
            // Only play's object is left not existing, as the field comment on `exists` states.
            EXPECT_EQ(sound->exists, way.exists);
            EXPECT_FALSE(sound->get_playing());
            EXPECT_EQ(sound->get_length(), 0);
            ASSERT_EQ(traces.size(), 1u);
            EXPECT_NE(traces[0].find(c.file), std::string::npos) << traces[0];
        }
    }
    // The previous trace sink and the asset registry are restored, so later tests see neither the
    // capture nor the "damaged" library.
    aster::Trace::set(previous);
    aster::Assets::reset();
}

/// The saved preferences, read when the front-end is made.
class SavedPrefsTest : public ::testing::Test {
protected:
    SavedPrefsTest() {
        NxG::restoreProgramStart();
        // A save bound with fresh data, so a front-end made afterwards reads its "volume" and
        // "mute" keys.
        NxG::save->status = NxSaveStatus::BOUND("prefs", "");
        NxG::save->data = NxSaveObject::create();
    }
    // Globals are restored after each test, as they were before it.
    ~SavedPrefsTest() override { NxG::restoreProgramStart(); }
};

TEST_F(SavedPrefsTest, VolumeAndMuteAreRestored) {
    struct Case {
        const char* name;
        NxSaveValue volume;
        NxSaveValue mute;
        double expectedVolume;
        bool expectedMuted;
    };
    // Out-of-range volumes clamp (1.7 to 1), a boolean volume counts as 1 or 0, and NaN, infinity
    // or text fall back to 1. A numeric mute counts by its whole part: 2.5 mutes, 0.5 does not.
    const Case cases[] = {
        {"nothing saved", NxSaveValue(), NxSaveValue(), 1, false},
        {"a volume above 1 is clamped", 1.7, NxSaveValue(), 1, false},
        {"a plain volume", 0.3, true, 0.3, true},
        {"a boolean volume counts as 1 or 0", false, NxSaveValue(), 0, false},
        {"a volume that is not a number is ignored", std::nan(""), NxSaveValue(), 1, false},
        {"an infinite volume is ignored", HUGE_VAL, NxSaveValue(), 1, false},
        {"a text volume is ignored", "loud", NxSaveValue(), 1, false},
        {"a number mute counts by its whole part", NxSaveValue(), 2.5, 1, true},
        {"a mute below 1 is off", NxSaveValue(), 0.5, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NxG::save->data->clear();
        // Only non-null values are written, so "nothing saved" leaves both keys absent.
        if (!c.volume.isNull()) NxG::save->data->set("volume", c.volume);
        if (!c.mute.isNull()) NxG::save->data->set("mute", c.mute);
        // The front-end reads the save when it is constructed, after the data is set.
        SoundFrontEnd frontEnd;
        EXPECT_EQ(frontEnd.volume, c.expectedVolume);
        EXPECT_EQ(frontEnd.muted, c.expectedMuted);
    }
}

TEST_F(SavedPrefsTest, AnUnboundSaveLeavesTheDefaults) {
    NxG::save->data->set("volume", 0.2);
    NxG::save->status = NxSaveStatus::EMPTY();
    SoundFrontEnd frontEnd;
    // With the save unbound, the saved 0.2 is not read and the default 1 stays.
    EXPECT_EQ(frontEnd.volume, 1);
}

}  // namespace
