/*
 * Checks the concrete scripted stages: each one's music track, end times and chart cues, and that
 * its music loads on launch. It also checks that reaching the end of the music saves the run and
 * switches to the end screen with the board name, score and token. The first fixture registers an
 * asset library per track that maps the shipped music path to a short test file. Token requests
 * use ScoreClient's static base URL, which each test sets and TearDown restores. A second fixture
 * loads the real metal music and listens to the mixed output, to check that the sum of music and
 * hits never reaches full scale.
 */
#include "game/stage/Stages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/motion/NxSound.hpp"
#include "game/EndState.hpp"
#include "game/Main.hpp"
#include "game/score/ScoreClient.hpp"
#include "game/script/Script.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/sound/Mixer.hpp"
#include "tests/game/GameScreenFixture.hpp"
#include "tests/game/score/ScoreTestSupport.hpp"

namespace game {
namespace {

/// The stage libraries hold a ten-second stand-in under each track's music path; the charts are
/// the shipped ones. Token requests go to a closed loopback port.
class StagesTest : public test::GameScreenFixture {
protected:
    void SetUp() override {
        const std::string tone = std::string(NOVA_TEST_DATA) + "/sounds/ten-seconds.ogg";
        // Each library is registered under the prefix that a stage's track uses before the colon,
        // with the test file under the music path after it.
        for (const auto& [name, path] : {std::pair{"music_ss", "assets/music/vuzer_evori.ogg"},
                                         std::pair{"music_edm", "assets/music/vuzer_evori_edm.ogg"},
                                         std::pair{"music_metal", "assets/music/mabbet_mabbet_metal.ogg"}}) {
            auto library = std::make_shared<aster::AssetLibrary>();
            library->add(path, {aster::AssetType::MUSIC, tone, false});
            aster::Assets::registerLibrary(name, library);
        }
        ScoreClient::baseUrl = "https://127.0.0.1:1/";
        start(1920, 1080);
        // The stage end changes Target's plush statics, so they are set to known values before
        // each test and again after it.
        Target::PLUSH_CHANCE = 0.1;
        Target::PLUSH_SHOWN = false;
    }
    void TearDown() override {
        ScoreClient::baseUrl = savedUrl;
        Main::SAVE = nullptr;
        Target::PLUSH_CHANCE = 0.1;
        Target::PLUSH_SHOWN = false;
    }

    // The check runs after one update, since the switched-in state is only expected to be current
    // once a step has run.
    void launch(const std::shared_ptr<AbstractScriptedStageState>& stage) {
        nova::NxG::switchState(stage);
        act("s");
        ASSERT_EQ(nova::NxG::get_state(), stage);
    }

    // Member initialisers run when the fixture is built, before SetUp overwrites baseUrl, so this
    // holds the value that TearDown puts back.
    std::string savedUrl = ScoreClient::baseUrl;
};

struct Row {
    // The captureless lambdas in the table convert to this plain function pointer.
    std::shared_ptr<AbstractScriptedStageState> (*make)();
    const char* track;
    const char* chart;
    // endFade and endSwap are music times; the EDM stage swaps to the end screen once its music
    // passes 174170, which is why the end test sets 174171.
    int32_t endFade;
    int32_t endSwap;
};

TEST_F(StagesTest, EachStagePlaysItsRowOfTheTable) {
    const Row rows[] = {
        {[]() -> std::shared_ptr<AbstractScriptedStageState> { return std::make_shared<VuzerEvoriZov>(); },
         "music_ss:assets/music/vuzer_evori.ogg", "assets/data/vuzer_evori_zov_normal.txt", 138315, 141315},
        {[]() -> std::shared_ptr<AbstractScriptedStageState> { return std::make_shared<VuzerEvoriZovHard>(); },
         "music_ss:assets/music/vuzer_evori.ogg", "assets/data/vuzer_evori_zov_hard.txt", 138315, 141315},
        {[]() -> std::shared_ptr<AbstractScriptedStageState> { return std::make_shared<VuzerEvoriEdm>(); },
         "music_edm:assets/music/vuzer_evori_edm.ogg", "assets/data/vuzer_evori_edm.txt", 173170, 174170},
        {[]() -> std::shared_ptr<AbstractScriptedStageState> { return std::make_shared<MabbetMabbetMetal>(); },
         "music_metal:assets/music/mabbet_mabbet_metal.ogg", "assets/data/mabbet_mabbet_metal.txt", 161065, 162065},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chart);
        const auto stage = row.make();
        EXPECT_EQ(stage->track, row.track);
        EXPECT_EQ(stage->endFade, row.endFade);
        EXPECT_EQ(stage->endSwap, row.endSwap);
        // Loading the chart again with the same -300 argument gives the cues the stage should
        // hold, and countdownEnd must equal the first cue's time.
        const auto cues = Script::load(row.chart, -300);
        ASSERT_FALSE(cues.empty());
        ASSERT_EQ(stage->cues.size(), cues.size());
        EXPECT_EQ(stage->cues.front().time, cues.front().time);
        EXPECT_EQ(stage->countdownEnd, cues.front().time);
        launch(stage);
        ASSERT_TRUE(nova::NxG::sound->music);
        EXPECT_GT(nova::NxG::sound->music->get_length(), 0) << "the music is found in its library";
    }
}

TEST_F(StagesTest, TheEndSavesTheRunAndHandsItToTheEndScreen) {
    const auto stage = std::make_shared<VuzerEvoriEdm>();
    launch(stage);
    // Thirty steps give the token request time to fail before the token is checked.
    for (int i = 0; i < 30; ++i) act("s");
    EXPECT_FALSE(stage->token) << "a failed request leaves no token";
    // Two hits that each report true add up to the score of 202 checked below.
    stage->onTargetHit(true);
    stage->onTargetHit(true);
    auto& music = nova::NxG::sound->music;
    ASSERT_TRUE(music);
    music->pause();
    // Pausing stops the music's time from moving on its own, and 174171 is one past the EDM
    // stage's endSwap. The two steps then let the stage notice and the switch to the end screen
    // happen.
    music->_time = 174171;
    act("s");
    act("s");
    const auto end = std::dynamic_pointer_cast<EndState>(nova::NxG::get_state());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->board, "tibbo_edm");
    EXPECT_EQ(end->score, 202);
    EXPECT_FALSE(end->token);
    // The plush rule moves PLUSH_CHANCE from the 0.1 set in SetUp to 0.4.
    EXPECT_DOUBLE_EQ(Target::PLUSH_CHANCE, 0.4) << "the plush rule runs once";
    const auto record = Main::getStageData("tibbo_edm");
    ASSERT_TRUE(record);
    // The run is saved under the board name "tibbo_edm", and nothing is stored under the bare
    // "tibbo".
    EXPECT_EQ(Main::getStageData("tibbo"), nullptr);
}

TEST_F(StagesTest, TheTokenFetchedAtTheStartReachesTheEndScreen) {
    aster::test::TlsTestServer server{[](const std::string&) { return aster::test::TlsTestServer::reply(200, "tok-7"); }};
    const test::TrustingServer trust{server};
    ScoreClient::baseUrl = server.url("/api/");
    const auto stage = std::make_shared<MabbetMabbetMetal>();
    launch(stage);
    // The token arrives asynchronously, so updates are pumped until the stage holds one.
    ASSERT_TRUE(test::pumpUntil([&] { return stage->token.has_value(); }));
    EXPECT_EQ(*stage->token, "tok-7");
    const std::string first = server.requests().front();
    // The request line shows the path is the base URL followed by the board name and "/token".
    EXPECT_EQ(first.substr(0, first.find("\r\n")), "GET /api/tibbo_metal/token HTTP/1.1");

    stage->onTargetHit(false);
    nova::NxG::sound->music->pause();
    // This is one past the metal stage's endSwap of 162065; the single false hit gives the -100
    // seen below.
    nova::NxG::sound->music->_time = 162066;
    act("ss");
    const auto end = std::dynamic_pointer_cast<EndState>(nova::NxG::get_state());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->board, "tibbo_metal");
    EXPECT_EQ(end->score, -100);
    EXPECT_EQ(end->token, "tok-7");
    EXPECT_EQ(end->scoreText->text, "Score: -100");
}

/// A stage with the music it ships with, heard through the headless output.
class StageHeard : public test::GameScreenFixture {
protected:
    void SetUp() override {
        aster::Assets::registerLibrary("music_metal", std::string(TIBBO_GAME_DIR) + "/manifest/music_metal.json");
        ScoreClient::baseUrl = "https://127.0.0.1:1/";
        start(1920, 1080);
    }
    void TearDown() override {
        // An ASSERT may end the test before it removes its listener, which captures the test's
        // locals by reference, so the listener is removed here too.
        backend.setSoundListener(nullptr);
        ScoreClient::baseUrl = savedUrl;
        Main::SAVE = nullptr;
    }

    std::string savedUrl = ScoreClient::baseUrl;
};

// The metal track is the densest, and its sum with the hits the loudest of the three
// (bench/bench_mix measures every track).
TEST_F(StageHeard, AHitOnEveryBeatOverTheMusicNeverReachesFullScale) {
    // At 150 beats per minute a beat falls every 60000 / 150 = 400 ms, so beat n is due 400 * n ms
    // after start.
    constexpr double kBeatsPerMinute = 150;
    // What a 16-bit device would hold at its full scale.
    constexpr float kFullScale = 32767.0f / 32768.0f;
    int64_t samples = 0;
    int64_t clipped = 0;
    float peak = 0;
    // The mix is interleaved stereo, so each frame holds two samples to check.
    backend.setSoundListener([&](const float* mixed, std::size_t frames) {
        for (std::size_t i = 0; i < frames * 2; ++i) {
            const float magnitude = std::fabs(mixed[i]);
            peak = std::max(peak, magnitude);
            if (magnitude >= kFullScale) ++clipped;
        }
        samples += static_cast<int64_t>(frames) * 2;
    });
    const auto stage = std::make_shared<MabbetMabbetMetal>();
    nova::NxG::switchState(stage);
    act("s");
    ASSERT_EQ(nova::NxG::get_state(), stage);
    ASSERT_TRUE(nova::NxG::sound->music && nova::NxG::sound->music->get_length() > 0);
    // The music's first sample is mixed from here on; a hit lands exactly on each of its beats,
    // where its kick lands too, the loudest moment to land on. The stage ends with the music.
    const int start = backend.getTimer();
    int hits = 0;
    for (int beat = 1; nova::NxG::get_state() == stage; ++beat) {
        const int due = start + static_cast<int>(std::lround(beat * 60000.0 / kBeatsPerMinute));
        while (due - backend.getTimer() > 17) act("s");
        frame(due - backend.getTimer());
        // The stage may end during that last frame, and no hit must go to a stage that is no
        // longer current.
        if (nova::NxG::get_state() != stage) break;
        stage->onTargetHit(true);
        ++hits;
    }
    backend.setSoundListener(nullptr);
    // The metal stage swaps at 162065 ms, which at 400 ms a beat leaves room for about 405 hits.
    EXPECT_GT(hits, 400) << "a hit on every beat of the stage";
    EXPECT_EQ(clipped, 0) << "of " << samples << " samples";
    // The peak must pass the limiter's threshold, proving the limiter was engaged, yet stay at or
    // under its ceiling.
    EXPECT_GT(peak, aster::Mixer::kLimiterThreshold) << "the hits drive the sum into the limiter, or this shows nothing";
    EXPECT_LE(peak, aster::Mixer::kLimiterCeiling);
}

}  // namespace
}  // namespace game
