#include "game/EndState.hpp"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/foundation/NxSaveValue.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/motion/NxSound.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/ui/NxInputText.hpp"
#include "game/Main.hpp"
#include "game/score/ScoreClient.hpp"
#include "game/ui/TextButton.hpp"
#include "game/ui/ToggleButton.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/text/TextField.hpp"
#include "tests/game/GameScreenFixture.hpp"
#include "tests/game/score/ScoreTestSupport.hpp"

namespace game {
namespace {

using aster::test::TlsTestServer;

/// Stands in for the main menu; counts how many were made.
class MenuStandIn : public nova::NxState {};

/// The end screen on a 1920 x 1080 window (window pixels are game pixels), with the main menu
/// replaced by a stand-in and the save slot in memory.
class EndStateTest : public test::GameScreenFixture {
protected:
    void SetUp() override {
        // The window is resized before start so that window pixels equal game pixels, and layout
        // numbers can be compared directly.
        backend.resize(1920, 1080);
        start(1920, 1080);
        Main::SAVE = nullptr;
        Main::ITCH_USER_ID.reset();
        // Leaving the screen is seen through this factory: each call counts one menu.
        Main::menuState = [this] {
            ++menusMade;
            return std::make_shared<MenuStandIn>();
        };
    }
    void TearDown() override {
        Main::menuState = savedMenu;
        Main::SAVE = nullptr;
        Main::ITCH_USER_ID.reset();
        ScoreClient::baseUrl = savedUrl;
    }

    /// Shows an end screen after writing `name` into the slot (none leaves it out).
    std::shared_ptr<EndState> show(int32_t score, std::optional<std::string> token,
                                   const std::optional<std::string>& name = std::nullopt) {
        // The name goes into the slot before the screen is created, because the screen fills its
        // field from the slot.
        if (name) Main::saveData()->set("name", *name);
        auto end = std::make_shared<EndState>("tibbo", score, std::move(token));
        nova::NxG::switchState(end);
        // act lets the switch take effect; after that the current state must be this screen.
        act("s");
        EXPECT_EQ(nova::NxG::get_state(), end);
        return end;
    }

    /// A click on the button's middle, pressed and released over two frames.
    void click(const nova::NxSprite& button) {
        // Clicks the middle of the button: a button at x 980 that is 200 wide is clicked at x
        // 1080.
        at(button.x + button.get_width() / 2, button.y + button.get_height() / 2, "msdsus");
    }

    [[nodiscard]] static std::string savedName() { return Main::saveData()->get("name").asString("<none>"); }

    int menusMade = 0;
    nova::NxStateFactory savedMenu = Main::menuState;
    std::string savedUrl = ScoreClient::baseUrl;
};

TEST_F(EndStateTest, LaysOutScorePromptFieldAndButtons) {
    const auto end = show(-200, "tok");
    // A negative score is shown with its sign.
    EXPECT_EQ(end->scoreText->text, "Score: -200");
    EXPECT_DOUBLE_EQ(end->scoreText->angle, -1.45);

    const auto& prompt = *end->promptText;
    EXPECT_EQ(prompt.text, "Submit Score?");
    // The prompt is centred across the window at a quarter of its height (960, 270); the field's
    // middle sits at half height, 540.
    EXPECT_NEAR(prompt.x + prompt.get_width() / 2, 960, 1e-9);
    EXPECT_NEAR(prompt.y + prompt.get_height() / 2, 270, 1e-9);

    const auto& field = *end->nameInput;
    EXPECT_DOUBLE_EQ(field.x, 240);
    EXPECT_NEAR(field.y + field.get_height() / 2, 540, 1e-9);
    EXPECT_TRUE(field.hasFocus) << "typing goes to the field at once";
    EXPECT_EQ(field.maxLength, Main::NAME_MAX_LENGTH);
    EXPECT_EQ(field.caretWidth, 10);
    EXPECT_FALSE(field.background);
    EXPECT_EQ(field.backgroundSprite, nullptr);
    EXPECT_TRUE(field.textField->needsSoftKeyboard);

    ASSERT_TRUE(end->submitButton);
    const auto& submit = *end->submitButton;
    EXPECT_EQ(submit.txt->text, "Submit");
    // Submit starts 20 px right of the centre and Return ends 20 px left of it (980 and 940 around
    // 960). Both have their bottoms 20 px above the window's 1080.
    EXPECT_DOUBLE_EQ(submit.x, 980);
    EXPECT_DOUBLE_EQ(submit.y + submit.get_height(), 1060);
    const auto& back = *end->returnButton;
    EXPECT_EQ(back.txt->text, "Return");
    EXPECT_DOUBLE_EQ(back.x + back.get_width(), 940);
    EXPECT_DOUBLE_EQ(back.y + back.get_height(), 1060);
}

TEST_F(EndStateTest, TheFieldShowsTheSavedNameCutToTheLimit) {
    struct Case {
        std::optional<std::string> saved;
        std::string shown;
    };
    // The field shows at most 15 characters. A 20-letter name keeps its first 15, and sixteen
    // two-byte letters keep the first fifteen.
    const Case cases[] = {
        {std::nullopt, "anonymous"},
        {"", ""},  // an empty name is a name
        {"Plim", "Plim"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
        // Characters, not bytes: two-byte letters are kept whole.
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4"
         "\xC3\xB6\xC3\xBC\xC3\xA4",
         "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4"
         "\xC3\xB6\xC3\xBC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or("<absent>"));
        // SAVE is cleared in each case, so each case starts from a slot of its own.
        Main::SAVE = nullptr;
        const auto end = show(0, "tok", c.saved);
        EXPECT_EQ(end->nameInput->text, c.shown);
    }
}

TEST_F(EndStateTest, OnlyATokenBringsTheSubmitButton) {
    EXPECT_EQ(show(0, std::nullopt)->submitButton, nullptr);
    EXPECT_NE(show(0, "")->submitButton, nullptr) << "an empty token is a token";
}

TEST_F(EndStateTest, KeysTypeIntoTheFieldUpToOneShortOfTheLimit) {
    const auto end = show(0, std::nullopt);
    // Nine presses of key 8 empty the default name, the nine letters of "anonymous".
    for (int i = 0; i < 9; ++i) backend.keyDown(8);
    EXPECT_EQ(end->nameInput->text, "");
    // Twenty letters from A arrive in lower case without shift, and only 14 fit: typing stops one
    // short of the 15-character limit.
    for (int i = 0; i < 20; ++i) backend.keyDown('A' + i);
    EXPECT_EQ(end->nameInput->text, "abcdefghijklmn");
}

// Keys as a window with a US layout sends them: a shifted key carries the character its text
// gave; a letter from outside the key table comes as text.
TEST_F(EndStateTest, ShiftedPunctuationAndAccentedLettersTypeIntoTheName) {
    const auto end = show(0, std::nullopt);
    for (int i = 0; i < 9; ++i) backend.keyDown(8);
    aster::KeyModifiers shift;
    shift.shiftKey = true;
    const auto typeShifted = [&](int keyCode) {
        // Each shifted key gets its own shift press and release around it, then act lets the field
        // take the character.
        backend.keyDown(16, std::nullopt, aster::KeyLocation::LEFT, shift);
        backend.keyDown(keyCode, std::nullopt, aster::KeyLocation::STANDARD, shift);
        backend.keyUp(keyCode, std::nullopt, aster::KeyLocation::STANDARD, shift);
        backend.keyUp(16, std::nullopt, aster::KeyLocation::LEFT);
        act("s");
    };
    backend.keyDown('B');
    // A letter with no key code arrives as text input and is added as it is.
    backend.textInput("\xC3\xA9");
    for (const int key : {49, 191, 189, 50}) typeShifted(key);
    EXPECT_EQ(end->nameInput->text, "b\xC3\xA9!?_@");
}

// The sound's volume keys are "0", "-" and "=" (and the keypad's): in the name they are text.
TEST_F(EndStateTest, VolumeKeysTypedIntoTheNameAreTextOnlyAndWorkAgainOnceTheFieldLosesFocus) {
    const auto end = show(0, std::nullopt);
    // The volume is set to 0.5 and must stay there, which shows that none of the six keys reached
    // the sound.
    nova::NxG::sound->set_volume(0.5);
    for (int i = 0; i < 9; ++i) backend.keyDown(8);
    for (const int key : {48, 189, 187, 96, 109, 107}) {
        backend.keyDown(key);
        act("s");
        backend.keyUp(key);
        act("ss");
    }
    EXPECT_EQ(end->nameInput->text, "0-=0-+");
    EXPECT_FALSE(nova::NxG::sound->muted);
    EXPECT_DOUBLE_EQ(nova::NxG::sound->volume, 0.5);

    // A click beside the field takes its focus; "0" is the mute key again, and the speaker shows it.
    at(1800, 540, "mdsus");
    ASSERT_FALSE(end->nameInput->hasFocus);
    backend.keyDown(48);
    act("s");
    backend.keyUp(48);
    act("ss");
    EXPECT_EQ(end->nameInput->text, "0-=0-+");
    EXPECT_TRUE(nova::NxG::sound->muted);
    ASSERT_TRUE(end->soundToggle);
    // The speaker toggle turns unchecked once the sound is muted.
    EXPECT_FALSE(end->soundToggle->checked);
}

TEST_F(EndStateTest, ReturnAsksForANewMenuAtOnceAndFadesTheMusic) {
    nova::NxG::sound->playMusic(aster::Sound::fromFile(std::string(NOVA_TEST_DATA) + "/sounds/ten-seconds.ogg"));
    const auto music = nova::NxG::sound->music;
    ASSERT_TRUE(music && music->get_playing());
    const auto end = show(0, std::nullopt);
    // No fade exists before the click, so the tween seen afterwards comes from Return.
    EXPECT_FALSE(music->fadeTween);
    click(*end->returnButton);
    EXPECT_EQ(menusMade, 1);
    ASSERT_TRUE(music->fadeTween) << "the music fades";
    EXPECT_DOUBLE_EQ(music->fadeTween->duration, 1);
    act("s");
    EXPECT_TRUE(std::dynamic_pointer_cast<MenuStandIn>(nova::NxG::get_state())) << "the switch does not wait";
}

TEST_F(EndStateTest, WithoutMusicReturnStillLeaves) {
    const auto end = show(0, "tok");
    // The handler is called directly, without a click; with no music playing the screen still
    // switches.
    end->onCancelClicked();
    act("s");
    EXPECT_TRUE(std::dynamic_pointer_cast<MenuStandIn>(nova::NxG::get_state()));
}

/// The end screen against a score service on loopback. Its replies wait for `release` when
/// `hold` is set.
class EndStateSubmitTest : public EndStateTest {
protected:
    void SetUp() override {
        EndStateTest::SetUp();
        ScoreClient::baseUrl = server.url("/api/");
    }
    void TearDown() override {
        // A held reply blocks the server's handler until the promise is set, so it is set before
        // teardown.
        if (hold) release.set_value();
        EndStateTest::TearDown();
    }

    /// Waits until the service has received `posts` submissions in all and the answer to the
    /// last has run: that request holds the client until its answer is handed over, so a token
    /// request made now waits for it and answers after it.
    void settle(std::size_t posts) {
        ASSERT_TRUE(test::pumpUntil([&] { return submissions().size() >= posts; }));
        auto done = std::make_shared<bool>(false);
        // The shared flag stays alive for the callback even if it runs after this function
        // returns.
        ScoreClient::getToken("fence", [done](const std::optional<std::string>&) { *done = true; });
        ASSERT_TRUE(test::pumpUntil([done] { return *done; }));
    }

    /// The bodies of the submissions the service received, in order.
    [[nodiscard]] std::vector<nlohmann::json> submissions() {
        std::vector<nlohmann::json> bodies;
        for (const std::string& request : server.requests()) {
            // Only POSTs to /api/tibbo count as submissions; every other request is skipped.
            if (request.rfind("POST /api/tibbo HTTP/1.1\r\n", 0) != 0) continue;
            // The JSON body starts after the blank line that ends the headers.
            bodies.push_back(nlohmann::json::parse(request.substr(request.find("\r\n\r\n") + 4)));
        }
        return bodies;
    }

    int status = 201;
    bool hold = false;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // POSTs are answered with status, 201 by default, and every other request with 200, each with
    // the same short body.
    TlsTestServer server{[this](const std::string& request) -> std::optional<std::string> {
        // With hold set, the reply to a POST waits on released until the test sets release.
        if (hold && request.rfind("POST", 0) == 0) released.wait();
        return TlsTestServer::reply(request.rfind("POST", 0) == 0 ? status : 200, "t");
    }};
    test::TrustingServer trust{server};
};

TEST_F(EndStateSubmitTest, ADoubleClickSendsOnceAndAnAcceptanceReturnsToTheMenu) {
    Main::ITCH_USER_ID = "12345";
    const auto end = show(1200, "tok-9");
    click(*end->submitButton);
    // The second click comes while submitClicked is set and sends nothing, so only one body
    // arrives.
    click(*end->submitButton);
    EXPECT_TRUE(end->submitClicked);
    // With no name in the slot the field holds "anonymous", and Submit saves that before sending.
    EXPECT_EQ(savedName(), "anonymous") << "the name is saved when Submit is clicked";
    settle(1);
    act("s");
    EXPECT_TRUE(std::dynamic_pointer_cast<MenuStandIn>(nova::NxG::get_state()));
    EXPECT_EQ(menusMade, 1);

    const auto bodies = submissions();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["name"], "anonymous");
    EXPECT_EQ(bodies[0]["token"], "tok-9");
    EXPECT_EQ(bodies[0]["value"], 1200);
    EXPECT_EQ(bodies[0]["itchUserId"], "12345");
}

TEST_F(EndStateSubmitTest, ARefusalMakesSubmitWorkAgainWithTheCurrentName) {
    // A 500 counts as a refusal: the screen stays and Submit works again.
    status = 500;
    const auto end = show(50, "tok");
    end->onSubmitClicked();
    settle(1);
    act("s");
    EXPECT_EQ(nova::NxG::get_state(), end) << "nothing leaves the screen after a refusal";
    EXPECT_FALSE(end->submitClicked);
    EXPECT_EQ(savedName(), "anonymous") << "the name stays saved";

    for (int i = 0; i < 9; ++i) backend.keyDown(8);
    for (char key : {'B', 'O', 'B'}) backend.keyDown(key);
    // A 200 is taken as an acceptance as well, so the screen then returns to the menu.
    status = 200;
    click(*end->submitButton);
    settle(2);
    act("s");
    const auto bodies = submissions();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]["name"], "anonymous");
    EXPECT_EQ(bodies[1]["name"], "bob");
    EXPECT_EQ(savedName(), "bob");
    EXPECT_TRUE(std::dynamic_pointer_cast<MenuStandIn>(nova::NxG::get_state()));
}

TEST_F(EndStateSubmitTest, LongNamesAreSavedAndSentAsTheirFirst15Characters) {
    struct Case {
        std::string typed, sent;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},
        // Set by code past the field's limit; a three-byte character is never cut.
        {"\xE2\x82\xAC" "234567890123456789", "\xE2\x82\xAC" "23456789012345"},
    };
    // Every reply refuses, so each case submits from a new screen; sent counts the submissions so
    // far.
    status = 500;
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto end = show(1, "tok");
        // set_text goes past the typing limit, so the cut must happen when the name is saved and
        // sent.
        end->nameInput->set_text(c.typed);
        end->onSubmitClicked();
        settle(++sent);
        EXPECT_EQ(savedName(), c.sent);
        ASSERT_EQ(submissions().size(), sent);
        EXPECT_EQ(submissions().back()["name"], c.sent);
    }
}

TEST_F(EndStateSubmitTest, AnAcceptanceAfterReturnLeavesTheLaterScreenAlone) {
    // The reply to the submission is held, so Return can leave before it is answered.
    hold = true;
    const auto end = show(1, "tok");
    end->onSubmitClicked();
    end->onCancelClicked();
    act("s");
    const auto menu = nova::NxG::get_state();
    ASSERT_TRUE(std::dynamic_pointer_cast<MenuStandIn>(menu)) << "Return does not wait for the submission";

    // The reply is released after the switch; the late acceptance must neither switch again nor
    // make a second menu.
    release.set_value();
    hold = false;
    settle(1);
    act("ss");
    EXPECT_EQ(nova::NxG::get_state(), menu);
    EXPECT_EQ(menusMade, 1);
    EXPECT_EQ(submissions().size(), 1u);
}

}  // namespace
}  // namespace game
