// The whole game on the headless back-end, from the program's own start to the menu again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/motion/NxSound.hpp"
#include "game/ApplicationMain.hpp"
#include "game/EndState.hpp"
#include "game/Main.hpp"
#include "game/ManifestResources.hpp"
#include "game/credits/CreditsSubState.hpp"
#include "game/MenuSelectionSubState.hpp"
#include "game/MenuState.hpp"
#include "game/score/ScoreClient.hpp"
#include "game/script/Script.hpp"
#include "game/stage/Stages.hpp"
#include "game/stage/Target.hpp"
#include "game/ui/TextButton.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/DisplayPreloader.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/app/MainThread.hpp"
#include "platform/assets/Assets.hpp"
#include "tests/game/score/ScoreTestSupport.hpp"

namespace game {
namespace {

using aster::test::TlsTestServer;

/// The score of striking every title character of a chart in order, each shown: 100 a strike,
/// plus from the second strike of a combo on floor(combo x 0.01 x 100).
int32_t expectedScore(const std::vector<Cue>& cues) {
    int32_t score = 0;
    int32_t combo = 0;
    for (const Cue& cue : cues) {
        for (int32_t i = 0; i < cue.tibbo; ++i) {
            ++combo;
            score += 100 + (combo < 2 ? 0 : static_cast<int32_t>(std::floor(combo * 0.01 * 100)));
        }
    }
    return score;
}

class WholeGame : public ::testing::Test {
protected:
    WholeGame() {
        nova::NxG::restoreProgramStart();
        nova::NxSharedObject::forgetAll();
        aster::Assets::reset();
        base = std::filesystem::temp_directory_path() / ("tibbo-e2e-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        aster::Application::setStorageBase(base);
        ManifestResources::init(nlohmann::json{{"rootPath", TIBBO_GAME_DIR}});
        ApplicationMain::setMeta();
        ScoreClient::baseUrl = server.url("/api/");
        ::unsetenv("ITCHIO_API_KEY");
        Main::SAVE = nullptr;
        Main::ITCH_USER_ID = std::nullopt;
    }
    ~WholeGame() override {
        nova::NxG::restoreProgramStart();
        ScoreClient::baseUrl = savedUrl;
        Main::SAVE = nullptr;
        nova::NxSharedObject::forgetAll();
        aster::Assets::reset();
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }

    /// One 17 ms frame; request threads and library loads get a moment to answer.
    void frame() {
        backend.advance(17);
        backend.frame();
    }
    void frameUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) {
            frame();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    /// A click of the left mouse button at a point of the game (the window is the game's size).
    void click(double x, double y) {
        backend.mouseMove(x, y);
        backend.mouseDown(x, y);
        frame();
        backend.mouseUp(x, y);
        frame();
    }
    template <class Object>
    void clickCentre(const Object& object) {
        click(object.x + object.get_width() / 2, object.y + object.get_height() / 2);
    }
    /// The track panel's Play button, which shows once the track's music has loaded.
    std::shared_ptr<TextButton> playButtonOnceLoaded(const MenuSelectionSubState& panel) {
        std::shared_ptr<TextButton> play;
        frameUntil([&] {
            if (!panel.members) return false;
            for (const auto& member : *panel.members) {
                auto button = std::dynamic_pointer_cast<TextButton>(member);
                if (button && button->txt && button->txt->text == "Play") play = button;
            }
            return play != nullptr;
        });
        return play;
    }

    /// The token request, the board and the submission, each answered by the loopback service.
    std::optional<std::string> answer(const std::string& request) {
        if (request.rfind("GET /api/tibbo/token", 0) == 0) return TlsTestServer::reply(200, "tok-42");
        if (request.rfind("GET /api/tibbo", 0) == 0) return TlsTestServer::reply(200, "[]");
        if (request.rfind("POST /api/tibbo ", 0) == 0) return TlsTestServer::reply(201, "");
        return TlsTestServer::reply(404, "");
    }

    aster::HeadlessBackend backend{Main::WIDTH, Main::HEIGHT};
    TlsTestServer server{[this](const std::string& request) { return answer(request); }};
    test::TrustingServer trust{server, 20000};
    std::filesystem::path base;
    std::string savedUrl = ScoreClient::baseUrl;
};

TEST_F(WholeGame, PlaysATrackFromTheMenuToTheMenuAndKeepsItsProgress) {
    const auto preloader = ApplicationMain::preload();
    frameUntil([&] { return preloader->started(); });
    frame();
    auto menu = std::dynamic_pointer_cast<MenuState>(nova::NxG::get_state());
    ASSERT_NE(menu, nullptr);

    // The first disk opens the track panel, whose Play button shows once the music is loaded.
    click(337 + 130, 54 + 130);
    frame();
    auto panel = std::dynamic_pointer_cast<MenuSelectionSubState>(menu->subState);
    ASSERT_NE(panel, nullptr) << "the disk opens the track panel";
    std::shared_ptr<TextButton> play = playButtonOnceLoaded(*panel);
    ASSERT_NE(play, nullptr);
    clickCentre(*play);
    frame();
    auto stage = std::dynamic_pointer_cast<VuzerEvoriZov>(nova::NxG::get_state());
    ASSERT_NE(stage, nullptr) << "Play starts the track's stage";

    // Every title character is struck once it has risen; the other kind is left alone.
    int strikes = 0;
    frameUntil(
        [&] {
            if (!std::dynamic_pointer_cast<VuzerEvoriZov>(nova::NxG::get_state())) return true;
            for (const auto& target : stage->target) {
                if (target->isShowing() && !target->hit && target->isTibbo && target->y < target->startY - 30) {
                    click(target->x + target->get_width() / 2, target->startY - 10);
                    ++strikes;
                    break;
                }
            }
            return false;
        },
        20000);

    const auto cues = Script::load(VuzerEvoriZov::CHART, 0);
    const int32_t score = expectedScore(cues);
    int32_t tibbo = 0;
    for (const Cue& cue : cues) tibbo += cue.tibbo;
    ASSERT_GT(tibbo, 50);
    EXPECT_EQ(strikes, tibbo) << "every title character of the chart was shown and struck";

    auto end = std::dynamic_pointer_cast<EndState>(nova::NxG::get_state());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->score, score);
    ASSERT_EQ(end->token, std::optional<std::string>("tok-42"));
    ASSERT_NE(end->submitButton, nullptr);
    clickCentre(*end->submitButton);
    frameUntil([&] { return std::dynamic_pointer_cast<MenuState>(nova::NxG::get_state()) != nullptr; });

    const auto requests = server.requests();
    std::optional<nlohmann::json> submitted;
    for (const auto& request : requests) {
        if (request.rfind("POST /api/tibbo ", 0) == 0) submitted = nlohmann::json::parse(request.substr(request.find("\r\n\r\n") + 4));
    }
    ASSERT_TRUE(submitted);
    EXPECT_EQ((*submitted)["value"], score);
    EXPECT_EQ((*submitted)["token"], "tok-42");

    const auto progress = Main::getStageData("tibbo");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->get("best").asInt(), score);
    EXPECT_TRUE(progress->get("complete").asBool());
    EXPECT_TRUE(progress->get("perfect").asBool());
}

/// What the graphics cache holds: each graphic's size and use count, keys left out (a screen
/// made again numbers its unique keys afresh).
std::multiset<std::tuple<int32_t, int32_t, int32_t>> graphicsInUse() {
    std::multiset<std::tuple<int32_t, int32_t, int32_t>> held;
    for (const auto& [key, graphic] : nova::NxG::bitmap->_cache)
        if (graphic) held.emplace(graphic->width, graphic->height, graphic->get_useCount());
    return held;
}

TEST_F(WholeGame, GoingRoundEveryScreenAgainLeavesNoMoreGraphicsInUse) {
    const auto preloader = ApplicationMain::preload();
    frameUntil([&] { return preloader->started(); });
    frame();

    // The credits, then a track's panel, its stage brought to its end, the end screen, the menu.
    const auto round = [&] {
        auto menu = std::dynamic_pointer_cast<MenuState>(nova::NxG::get_state());
        ASSERT_NE(menu, nullptr);
        click(1450 + 100, 510 + 100);
        frame();
        auto credits = std::dynamic_pointer_cast<CreditsSubState>(menu->subState);
        ASSERT_NE(credits, nullptr);
        clickCentre(*credits->closeButton);
        frame();
        ASSERT_EQ(menu->subState, nullptr);
        credits = nullptr;

        click(337 + 130, 54 + 130);
        frame();
        auto panel = std::dynamic_pointer_cast<MenuSelectionSubState>(menu->subState);
        ASSERT_NE(panel, nullptr);
        std::shared_ptr<TextButton> play = playButtonOnceLoaded(*panel);
        ASSERT_NE(play, nullptr);
        clickCentre(*play);
        frame();
        play = nullptr;
        panel = nullptr;
        menu = nullptr;
        ASSERT_NE(std::dynamic_pointer_cast<VuzerEvoriZov>(nova::NxG::get_state()), nullptr);

        for (int i = 0; i < 60; ++i) frame();
        // On to the last seconds of the music: the fade, then the end screen.
        nova::NxG::sound->music->play(true, VuzerEvoriZov::END_TIME_FADE - 100);
        frameUntil([&] { return std::dynamic_pointer_cast<EndState>(nova::NxG::get_state()) != nullptr; });
        auto end = std::dynamic_pointer_cast<EndState>(nova::NxG::get_state());
        ASSERT_NE(end, nullptr);
        clickCentre(*end->returnButton);
        end = nullptr;
        frameUntil([&] { return std::dynamic_pointer_cast<MenuState>(nova::NxG::get_state()) != nullptr; });
        frame();
    };
    round();
    ASSERT_FALSE(HasFatalFailure());
    const auto afterFirst = graphicsInUse();
    for (int i = 2; i <= 3; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        round();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(graphicsInUse(), afterFirst);
    }
}

}  // namespace
}  // namespace game
