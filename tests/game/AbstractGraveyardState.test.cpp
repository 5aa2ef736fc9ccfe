/*
 * Runs the graveyard screen through the game fixture over a save slot in a temporary folder of
 * each test's own. The tests check the screen's layout and that the stored "mute" field, the sound
 * toggle, the engine's volume keys and the file on disk stay in step. SetUp resets shared objects,
 * the application and Main::SAVE, and TearDown undoes them and deletes the folder, so no slot
 * passes from one test to the next. launch binds the slot and may write "mute" into it before the
 * first screen. restart forgets open shared objects and binds again, so it sees what a new run
 * would read.
 */
#include "game/AbstractGraveyardState.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "game/Main.hpp"
#include "game/ui/ToggleButton.hpp"
#include "platform/app/Application.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

using nova::NxSaveValue;

/// A graveyard screen as the game runs it, over a save slot in a folder of the test's own.
class GraveyardTest : public test::GameScreenFixture {
protected:
    void SetUp() override {
        // The counter and the process id give each test its own folder: the third test of process
        // 4242 gets tibbo-graveyard-4242-3.
        static int counter = 0;
        base = std::filesystem::temp_directory_path() /
               ("tibbo-graveyard-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears anything left from an earlier run under the same name, so the slot starts empty.
        std::filesystem::remove_all(base);
        // Forgetting shared objects and resetting the application before the storage base is set
        // makes the slot bind afresh under this folder. It does not reuse a handle from the last
        // test.
        nova::NxSharedObject::forgetAll();
        aster::Application::reset();
        aster::Application::meta().company = "Vaskor";
        aster::Application::meta().file = "TibboPlim";
        aster::Application::setStorageBase(base);
        // Main::bindSave in launch fills this again; clearing it keeps a slot from an earlier test
        // out of use.
        Main::SAVE = nullptr;
    }
    void TearDown() override {
        Main::SAVE = nullptr;
        nova::NxSharedObject::forgetAll();
        aster::Application::reset();
        // Errors from the removal are ignored, so TearDown cannot fail the test when the folder is
        // already gone.
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }

    /// Binds the slot as a new run of the program does, after writing `mute` into it (none
    /// leaves the field out), then shows a graveyard screen.
    void launch(const std::optional<NxSaveValue>& mute = std::nullopt) {
        Main::bindSave();
        if (mute) {
            // The value is written and flushed before the screen starts, so it lies in the file as
            // a previous run would have left it.
            Main::SAVE->data->set("mute", *mute);
            Main::SAVE->flush();
        }
        startGame([] { return std::make_shared<AbstractGraveyardState>(); }, 60, 60, 853, 480);
        frame(17);
    }

    /// Closes the save file and binds it again, then shows a new graveyard screen: a restart
    /// as far as the slot and the screen are concerned.
    void restart() {
        // Forgetting the open shared objects first makes bindSave read the slot from the file
        // again.
        nova::NxSharedObject::forgetAll();
        Main::bindSave();
        nova::NxG::switchState(std::make_shared<AbstractGraveyardState>());
        frame(17);
    }

    [[nodiscard]] static std::shared_ptr<ToggleButton> toggle() {
        // Returns the first ToggleButton among the current state's members, or null when the
        // screen has none.
        for (const auto& member : *nova::NxG::get_state()->members) {
            if (auto found = std::dynamic_pointer_cast<ToggleButton>(member)) return found;
        }
        return nullptr;
    }

    /// The asset id of the picture the toggle shows.
    [[nodiscard]] static std::string face() {
        const auto button = toggle();
        // An empty string stands for a missing button, label, graphic or key, so comparisons with
        // the asset ids simply fail.
        if (!button || !button->label || !button->label->graphic) return "";
        return button->label->graphic->key.value_or("");
    }

    /// A click on the toggle with the mouse.
    void clickToggle() { at(60, 60, "mdsus"); }

    std::filesystem::path base;
};

TEST_F(GraveyardTest, ShowsTheBackgroundThenTheToggleAtItsCorner) {
    launch();
    const auto& members = *nova::NxG::get_state()->members;
    // There are exactly two members, in order: the background at the origin, then the toggle,
    // whose label sits 20 pixels further in than the button.
    ASSERT_EQ(members.size(), 2u);
    const auto background = std::dynamic_pointer_cast<nova::NxSprite>(members[0]);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->graphic, nullptr);
    EXPECT_EQ(background->graphic->key.value_or(""), AbstractGraveyardState::BACKGROUND);
    EXPECT_DOUBLE_EQ(background->x, 0);
    EXPECT_DOUBLE_EQ(background->y, 0);
    const auto button = toggle();
    ASSERT_EQ(members[1], button);
    EXPECT_DOUBLE_EQ(button->x, 20);
    EXPECT_DOUBLE_EQ(button->y, 20);
    EXPECT_DOUBLE_EQ(button->label->x, 40);
    EXPECT_DOUBLE_EQ(button->label->y, 40);
}

TEST_F(GraveyardTest, TheStoredMuteDecidesTheSoundAndTheFace) {
    struct Case {
        const char* what;
        std::optional<NxSaveValue> mute;
        bool muted;
    };
    // The cases expect a number to mute when it is nonzero once its fraction is cut: 0.75 becomes
    // 0 and plays, while -3 and 2.5 mute. Text, null and an absent field play.
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"true", NxSaveValue(true), true},
        {"false", NxSaveValue(false), false},
        {"the integer 1", NxSaveValue(int32_t{1}), true},
        {"the integer 0", NxSaveValue(int32_t{0}), false},
        {"a negative integer", NxSaveValue(int32_t{-3}), true},
        {"a number above 1", NxSaveValue(2.5), true},
        {"a fraction cut to 0", NxSaveValue(0.75), false},
        {"a text", NxSaveValue("yes"), false},
        {"null", NxSaveValue(nullptr), false},
    };
    // One launch serves all cases. Each case switches to a new screen over the changed slot, so it
    // tests what the screen reads on creation.
    launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The opposite of what is expected, so that the screen has to set it.
        nova::NxG::sound->muted = !c.muted;
        if (c.mute) {
            Main::SAVE->data->set("mute", *c.mute);
        } else {
            Main::SAVE->data->remove("mute");
        }
        nova::NxG::switchState(std::make_shared<AbstractGraveyardState>());
        frame(17);
        EXPECT_EQ(nova::NxG::sound->muted, c.muted);
        ASSERT_NE(toggle(), nullptr);
        // The toggle shows the sound as on, so checked is the opposite of muted.
        EXPECT_EQ(toggle()->checked, !c.muted);
        EXPECT_EQ(face(), c.muted ? AbstractGraveyardState::SOUND_OFF : AbstractGraveyardState::SOUND_ON);
    }
}

TEST_F(GraveyardTest, AClickMutesAndWritesTheSlotAtOnce) {
    launch();
    ASSERT_FALSE(nova::NxG::sound->muted);
    clickToggle();
    EXPECT_TRUE(nova::NxG::sound->muted);
    EXPECT_EQ(face(), AbstractGraveyardState::SOUND_OFF);

    // What the file holds: read by a slot of its own, as the next run would.
    nova::NxSharedObject::forgetAll();
    // A separate NxSave bound to the same name after the shared objects are forgotten reads the
    // file. This shows the click flushed at once and stored a Bool.
    nova::NxSave reader;
    ASSERT_TRUE(reader.bind(Main::SAVE_NAME));
    EXPECT_EQ(reader.data->get("mute").kind(), NxSaveValue::Kind::Bool);
    EXPECT_TRUE(reader.data->get("mute").asBool());
}

TEST_F(GraveyardTest, SwitchingTheSoundOnAgainWritesFalse) {
    launch(NxSaveValue(true));
    clickToggle();
    EXPECT_FALSE(nova::NxG::sound->muted);
    EXPECT_EQ(face(), AbstractGraveyardState::SOUND_ON);
    EXPECT_EQ(Main::SAVE->data->get("mute").kind(), NxSaveValue::Kind::Bool);
    EXPECT_FALSE(Main::SAVE->data->get("mute").asBool());
    // The slot now holds false, and a restart reads that value back, so the sound stays on.
    restart();
    EXPECT_FALSE(nova::NxG::sound->muted);
}

TEST_F(GraveyardTest, TheMuteSurvivesANewScreenAndARestart) {
    launch();
    clickToggle();
    nova::NxG::switchState(std::make_shared<AbstractGraveyardState>());
    frame(17);
    EXPECT_TRUE(nova::NxG::sound->muted);
    EXPECT_EQ(face(), AbstractGraveyardState::SOUND_OFF);

    // Unmuting the engine directly shows that the restart takes the mute from the slot, not from
    // the engine's leftover state.
    nova::NxG::sound->muted = false;
    restart();
    EXPECT_TRUE(nova::NxG::sound->muted);
    EXPECT_EQ(face(), AbstractGraveyardState::SOUND_OFF);
    EXPECT_FALSE(toggle()->checked);
}

TEST_F(GraveyardTest, TheEnginesVolumeKeysTurnTheToggleAndTheSlotKeepsIt) {
    launch();
    // Each key is pressed and released over two frames, so the engine handles a whole key press
    // before the checks.
    const auto release = [this](int keyCode) {
        backend.keyDown(keyCode);
        frame(17);
        backend.keyUp(keyCode);
        frame(17);
    };
    release(48);  // 0: mute
    EXPECT_TRUE(nova::NxG::sound->muted);
    EXPECT_EQ(face(), AbstractGraveyardState::SOUND_OFF);
    EXPECT_FALSE(toggle()->checked);
    // The engine's mute key also writes the slot, not only a click on the toggle.
    EXPECT_TRUE(Main::SAVE->data->get("mute").asBool());
    restart();
    EXPECT_TRUE(nova::NxG::sound->muted);

    release(187);  // =: a volume step sounds again
    EXPECT_FALSE(nova::NxG::sound->muted);
    EXPECT_EQ(face(), AbstractGraveyardState::SOUND_ON);
    EXPECT_FALSE(Main::SAVE->data->get("mute").asBool());
}

// Three clicks end muted, and the slot holds the last write.
TEST_F(GraveyardTest, EachClickFlipsTheSoundOnce) {
    launch();
    clickToggle();
    clickToggle();
    EXPECT_FALSE(nova::NxG::sound->muted);
    clickToggle();
    EXPECT_TRUE(nova::NxG::sound->muted);
    EXPECT_TRUE(Main::SAVE->data->get("mute").asBool());
}

}  // namespace
}  // namespace game
