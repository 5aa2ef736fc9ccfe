/*
 * Tests MenuSelectionSubState, the panel that shows a track's title, artist, loading progress,
 * best score and an optional score board, with Play and Back buttons. TrackPanelTest builds
 * TrackRecords with track(), whose stage factory counts the stages it makes, and opens panels over
 * the running state. It answers board requests from a local TLS server whose handler can be held
 * back and counts the answers it gives. Board replies reach the panel through ScoreClient, its
 * request thread and the main thread's queue, and settle waits through that whole chain before one
 * step lays out the rows. The static LOAD_SCORES flag and SCORES cache are shared by every panel,
 * so SetUp and TearDown reset both and the tests read the cache directly.
 */
#include "game/MenuSelectionSubState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/foundation/NxSaveObject.hpp"
#include "engine/ui/NxClickArea.hpp"
#include "bench/ThreadCpuClock.hpp"
#include "game/score/ScoreClient.hpp"
#include "game/ui/ScoreLine.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/net/HttpRequest.hpp"
#include "tests/game/GameScreenFixture.hpp"
#include "tests/game/score/ScoreTestSupport.hpp"

namespace game {
namespace {

using aster::test::TlsTestServer;

/// A 1920 x 1080 game, the music library "music_ss" ready to load, and a score service on
/// loopback whose board reply the test sets. The server holds each reply while `hold` is set.
class TrackPanelTest : public test::GameScreenFixture {
protected:
    void SetUp() override {
        // An empty library registered under the track's library name gives the panel's load
        // something that can succeed; a name with no registered library makes the load fail.
        aster::Assets::registerLibrary("music_ss", std::make_shared<aster::AssetLibrary>());
        ScoreClient::baseUrl = server.url("/api/");
        // Reset before the game starts so no board cached by an earlier test answers this one.
        MenuSelectionSubState::RESET_SCORES();
        MenuSelectionSubState::LOAD_SCORES = false;
        // Window pixels are game pixels.
        backend.resize(1920, 1080);
        start(1920, 1080);
        act("s");
    }
    void TearDown() override {
        // Cleared first because a held handler never answers, and the wait below would then run
        // out instead of draining.
        hold = false;
        // Every request sent has had its answer before the server goes.
        test::pumpUntil([&] { return served >= expectedServed; });
        aster::MainThread::runPending();
        ScoreClient::baseUrl = savedUrl;
        MenuSelectionSubState::RESET_SCORES();
        MenuSelectionSubState::LOAD_SCORES = false;
    }

    std::shared_ptr<TrackRecord> track(const std::string& board = "tibbo") {
        auto record = std::make_shared<TrackRecord>();
        record->title = "Vuzer Evori";
        record->artist = "The Graveyard Band";
        record->library = "music_ss";
        record->score = board;
        // The factory only counts and returns an empty state, so stagesMade tells whether Play
        // started the stage and how often.
        record->state = [this] {
            ++stagesMade;
            return std::make_shared<nova::NxState>();
        };
        return record;
    }

    /// Opens a panel over the running state; it is created at the next step.
    std::shared_ptr<MenuSelectionSubState> open(const std::shared_ptr<TrackRecord>& record) {
        auto panel = std::make_shared<MenuSelectionSubState>(record);
        nova::NxG::get_state()->openSubState(panel);
        // The panel is only created on the next step, so tests reading its members need this step
        // first.
        act("s");
        return panel;
    }

    [[nodiscard]] static bool isOpen(const std::shared_ptr<MenuSelectionSubState>& panel) {
        return nova::NxG::get_state()->subState == panel;
    }

    /// Waits until the server has answered `newRequests` more board requests, then for their
    /// callbacks: a token request sent now queues behind them on the score client's one lock,
    /// and the main thread runs callbacks in the order they were posted. Then one step lays the
    /// rows out.
    void settle(int newRequests = 1) {
        // Counted before waiting so TearDown also waits for these answers if an assert below ends
        // the test.
        expectedServed += newRequests;
        ASSERT_TRUE(test::pumpUntil([&] { return served == expectedServed; }));
        bool probed = false;
        // The probe's callback runs only after the board callbacks posted before it, so seeing it
        // means the board has reached the panel.
        ScoreClient::getToken("probe", [&](const std::optional<std::string>&) { probed = true; });
        // The probe's own answer counts as served as well, so later waits and TearDown take it
        // into account.
        ++expectedServed;
        ASSERT_TRUE(test::pumpUntil([&] { return probed; }));
        act("s");
    }

    /// Board requests the server has seen (the probes of `settle` left out).
    int boardRequests() {
        int count = 0;
        for (const auto& request : server.requests())
            if (request.substr(0, request.find("\r\n")).find("/token") == std::string::npos) ++count;
        return count;
    }

    /// The panel's texts in member order (buttons by their label).
    static std::vector<std::string> texts(const MenuSelectionSubState& panel) {
        std::vector<std::string> out;
        // A panel that has been destroyed has no members, so both readers return an empty list
        // instead of dereferencing null.
        if (!panel.members) return out;  // a destroyed panel
        for (const auto& member : *panel.members) {
            if (const auto text = std::dynamic_pointer_cast<nova::NxText>(member)) out.push_back(text->text);
            if (const auto button = std::dynamic_pointer_cast<TextButton>(member)) out.push_back("[" + button->txt->text + "]");
        }
        return out;
    }

    /// The board rows as "name value" (with "*" before a supporter's name).
    static std::vector<std::string> rows(const MenuSelectionSubState& panel) {
        std::vector<std::string> out;
        if (!panel.members) return out;  // a destroyed panel
        for (const auto& member : *panel.members) {
            const auto line = std::dynamic_pointer_cast<ScoreLine>(member);
            if (!line) continue;
            // Each row's group is assumed to hold the name text first and the value text second.
            const auto name = std::dynamic_pointer_cast<nova::NxText>((*line->group->members)[0]);
            const auto value = std::dynamic_pointer_cast<nova::NxText>((*line->group->members)[1]);
            // A supporter's name is drawn with a text border, so any border style other than NONE
            // counts as the mark.
            const bool supporter = name->borderStyle != nova::NxTextBorderStyle::NONE;
            out.push_back((supporter ? "*" : "") + name->text + " " + value->text);
        }
        return out;
    }

    static std::shared_ptr<TextButton> button(const MenuSelectionSubState& panel, const std::string& label) {
        if (!panel.members) return nullptr;
        for (const auto& member : *panel.members) {
            const auto found = std::dynamic_pointer_cast<TextButton>(member);
            if (found && found->txt->text == label) return found;
        }
        return nullptr;
    }

    void click(const nova::NxObject& target) {
        // Move, step, press, step, release, with no step after the release, unlike the credits
        // fixture's click.
        at(target.x + target.width / 2, target.y + target.height / 2, "msdsu");
    }

    std::string reply = TlsTestServer::reply(200, "[]");
    std::atomic<bool> hold{false};
    std::atomic<int> served{0};
    TlsTestServer server{[this](const std::string&) {
        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::optional<std::string> answer = reply;
        // Counted when the answer is produced, before it is sent, so settle still has to wait for
        // the callbacks after this count is reached.
        ++served;
        return answer;
    }};
    test::TrustingServer trust{server};
    std::string savedUrl = ScoreClient::baseUrl;
    int stagesMade = 0;
    int expectedServed = 0;
};

TEST_F(TrackPanelTest, ShowsTheTrackOnTheStripWithItsItemsCentred) {
    auto panel = open(track());
    EXPECT_EQ(texts(*panel), (std::vector<std::string>{"Vuzer Evori", "By The Graveyard Band", "Loading: 0%",
                                                       "Best Score: -", "[Show Scores]", "[Back]"}));
    const auto& members = *panel->members;
    const auto strip = std::dynamic_pointer_cast<nova::NxSprite>(members[0]);
    ASSERT_TRUE(strip);
    // The strip is 680 wide against the right edge, starting at x 1240, and its vertical scale
    // fills the 1080-high screen.
    EXPECT_EQ(strip->x, 1920 - 680);
    EXPECT_EQ(strip->scale->y, 1080);
    EXPECT_DOUBLE_EQ(strip->alpha, 0.7);
    const double ys[] = {30, 100, 170, 310};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto text = std::dynamic_pointer_cast<nova::NxText>(members[i + 1]);
        SCOPED_TRACE(text->text);
        // 1580 is the strip's middle: 1240 + 680 / 2.
        EXPECT_DOUBLE_EQ(text->x + text->get_width() / 2, 1580);
        EXPECT_EQ(text->y, ys[i]);
    }
    const auto show = button(*panel, "Show Scores");
    EXPECT_DOUBLE_EQ(show->x + show->get_width() / 2, 1580);
    EXPECT_EQ(show->y, 510);
    const auto back = button(*panel, "Back");
    // Back is anchored by its right and bottom edges, 5 pixels in from the screen corner.
    EXPECT_DOUBLE_EQ(back->x + back->get_width(), 1915);
    EXPECT_DOUBLE_EQ(back->y + back->get_height(), 1075);
    // Nothing is asked of the service before "Show Scores".
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TrackPanelTest, TheBestLineShowsTheSavedBestOrADash) {
    struct Case {
        std::optional<int32_t> best;
        const char* shown;
    };
    // Any saved best below zero shows a dash, the same as no save; zero is shown as "0".
    for (const auto& c : {Case{std::nullopt, "-"}, Case{-100, "-"}, Case{-1, "-"}, Case{0, "0"}, Case{1200, "1200"}}) {
        SCOPED_TRACE(c.shown);
        auto record = track();
        if (c.best) {
            record->save = nova::NxSaveObject::create();
            record->save->set("best", *c.best);
        }
        EXPECT_EQ(MenuSelectionSubState(record).getBestScore(), c.shown);
    }
    auto fraction = track();
    fraction->save = nova::NxSaveObject::create();
    fraction->save->set("best", 99.9);
    // A fractional best is cut, not rounded: 99.9 shows as "99".
    EXPECT_EQ(MenuSelectionSubState(fraction).getBestScore(), "99");
}

TEST_F(TrackPanelTest, ShowScoresLoadsTheBoardAndEveryLaterPanelLoadsAtOnce) {
    reply = TlsTestServer::reply(200, R"([{"name":"a","value":5}])");
    auto panel = open(track());
    click(*button(*panel, "Show Scores"));
    // The click sets the static flag, so it also holds for panels opened later.
    EXPECT_TRUE(MenuSelectionSubState::LOAD_SCORES);
    EXPECT_EQ(button(*panel, "Show Scores"), nullptr);
    settle();
    EXPECT_EQ(rows(*panel), std::vector<std::string>{"a 5"});
    const std::string first = server.requests().front();
    // The board's path is the base URL followed by the track's board name, with a query after it.
    EXPECT_EQ(first.substr(0, first.find('?')), "GET /api/tibbo");

    panel->close();
    act("s");
    auto next = open(track("tibbo_hard"));
    // The flag set by the earlier click means this panel for another board loads at once, with no
    // button to press.
    EXPECT_EQ(button(*next, "Show Scores"), nullptr);
    settle();
    EXPECT_EQ(rows(*next), std::vector<std::string>{"a 5"});
    // One request per distinct board name: one for the first board and one for the second.
    EXPECT_EQ(boardRequests(), 2);
}

TEST_F(TrackPanelTest, BoardRowsAreTheFirstEntryOfEachNameInReplyOrder) {
    struct Case {
        const char* what;
        const char* body;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a later entry of a name is dropped", R"([{"name":"a","value":1},{"name":"b","value":2},{"name":"a","value":3}])",
         {"a 1", "b 2"}},
        {"names compare exactly", R"([{"name":"A","value":1},{"name":"a","value":2},{"name":"a ","value":3}])",
         {"A 1", "a 2", "a  3"}},
        {"an empty board", "[]", {}},
        {"entries without a name are left out",
         R"([{"value":1},{"name":null,"value":2},7,"x",{"name":"c","value":3}])", {"c 3"}},
        {"supporters, by flag or number", R"([{"name":"s","value":1,"supporter":true},{"name":"n","value":2,"supporter":0},{"name":"m","value":3,"supporter":2}])",
         {"*s 1", "n 2", "*m 3"}},
        {"values are checked 32-bit integers",
         R"([{"name":"big","value":1e12},{"name":"low","value":-3000000000},{"name":"text","value":"12"},{"name":"cut","value":7.9},{"name":"none"}])",
         {"big 2147483647", "low -2147483648", "text 0", "cut 7", "none 0"}},
        {"a name that is no text is shown as written", R"([{"name":42,"value":1}])", {"42 1"}},
        {"a reply that is no list fails", "{}", {"Failed to load -1"}},
    };
    // Every panel asks for its board at once, and the cache is reset for each case so every case
    // sends its own request.
    MenuSelectionSubState::LOAD_SCORES = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuSelectionSubState::RESET_SCORES();
        reply = TlsTestServer::reply(200, c.body);
        auto panel = open(track());
        settle();
        EXPECT_EQ(rows(*panel), c.rows);
        panel->close();
        act("s");
    }
}

TEST_F(TrackPanelTest, AFailedBoardKeepsItsPlaceholderUntilTheNextMenu) {
    MenuSelectionSubState::LOAD_SCORES = true;
    reply = TlsTestServer::reply(500, "[]");
    auto panel = open(track());
    // While the request runs the cache holds an empty board.
    ASSERT_EQ(MenuSelectionSubState::SCORES.count("tibbo"), 1u);
    // The empty board is stored when the request starts, before any reply, and it is what keeps a
    // second panel from sending another request.
    EXPECT_TRUE(MenuSelectionSubState::SCORES["tibbo"].empty());
    settle();
    EXPECT_EQ(rows(*panel), std::vector<std::string>{"Failed to load -1"});
    panel->close();
    act("s");

    auto again = open(track());
    // settle(0) waits for no board answer, only for the probe, since this panel must not send a
    // request.
    settle(0);
    // The failure row belongs to the earlier panel only; the cache still holds the empty board, so
    // this panel shows nothing.
    EXPECT_TRUE(rows(*again).empty());
    EXPECT_EQ(boardRequests(), 1);
    again->close();
    act("s");

    // Only a reset of the cache allows the board to be asked for again.
    MenuSelectionSubState::RESET_SCORES();
    reply = TlsTestServer::reply(200, R"([{"name":"z","value":9}])");
    auto fresh = open(track());
    settle();
    EXPECT_EQ(rows(*fresh), std::vector<std::string>{"z 9"});
    EXPECT_EQ(boardRequests(), 2);
}

TEST_F(TrackPanelTest, ABoardIsCachedAndAPanelOpenedWhileItLoadsAsksNothing) {
    MenuSelectionSubState::LOAD_SCORES = true;
    reply = TlsTestServer::reply(200, R"([{"name":"a","value":1},{"name":"a","value":2}])");
    // Holding the reply keeps the first request open while the second panel is opened.
    hold = true;
    auto first = open(track());
    first->close();
    act("s");
    auto second = open(track());
    hold = false;
    settle();
    // The second panel found the board already pending in the cache, so it neither asked for it
    // nor receives rows when it arrives.
    EXPECT_TRUE(rows(*second).empty());
    // The reply held two entries named "a", and the later one is dropped, so the cache holds one
    // row.
    ASSERT_EQ(MenuSelectionSubState::SCORES["tibbo"].size(), 1u);
    second->close();
    act("s");
    auto third = open(track());
    act("s");
    // A panel opened on a cached board fills its rows at the next step with no request.
    EXPECT_EQ(rows(*third), std::vector<std::string>{"a 1"});
    EXPECT_EQ(boardRequests(), 1);
}

TEST_F(TrackPanelTest, AReplyAfterThePanelClosedFillsTheCacheButNotThePanel) {
    MenuSelectionSubState::LOAD_SCORES = true;
    reply = TlsTestServer::reply(200, R"([{"name":"late","value":1}])");
    hold = true;
    auto panel = open(track());
    panel->close();
    act("s");
    ASSERT_FALSE(isOpen(panel));
    hold = false;
    settle();
    ASSERT_EQ(MenuSelectionSubState::SCORES["tibbo"].size(), 1u);
    // The closed panel gets no rows queued for adding, even though the cache is filled.
    EXPECT_TRUE(panel->toAdd.empty());
}

TEST_F(TrackPanelTest, RowsStopBeforeTheBottomEdge) {
    MenuSelectionSubState::LOAD_SCORES = true;
    std::string body = "[";
    for (int i = 0; i < 40; ++i) body += std::string(i ? "," : "") + R"({"name":"p)" + std::to_string(i) + R"(","value":)" + std::to_string(i) + "}";
    reply = TlsTestServer::reply(200, body + "]");
    auto panel = open(track());
    settle();
    std::vector<std::shared_ptr<ScoreLine>> lines;
    for (const auto& member : *panel->members)
        if (auto line = std::dynamic_pointer_cast<ScoreLine>(member)) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    const double h = lines[0]->get_height();
    ASSERT_GT(h, 0);
    // A row is shown only when its top plus twice its height is at most 1060.
    const auto expected = static_cast<std::size_t>(std::floor(660 / h)) - 1;
    EXPECT_EQ(lines.size(), expected);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->x, 1330);
        EXPECT_DOUBLE_EQ(lines[i]->y, 400 + static_cast<double>(i) * h);
    }
    EXPECT_LE(lines.back()->y + 2 * h, 1060);
    EXPECT_TRUE(panel->toAdd.empty());
}

TEST_F(TrackPanelTest, TheLargestBoardTheBodyCapAllowsCostsTheMainThreadFarLessThanAFrame) {
    // The body cap filled with entries of distinct names: the largest board the client takes.
    const std::size_t cap = aster::HttpOptions::defaults().maxBodyBytes;
    std::string body = "[";
    // Keeping 80 bytes free leaves room for one more entry and the closing bracket, so the body
    // never goes over the cap.
    for (int i = 0; body.size() + 80 < cap; ++i) {
        body += std::string(i ? "," : "") + R"({"name":"player)" + std::to_string(i) + R"(","value":)" +
                std::to_string(1000000 - i) + R"(,"supporter":false})";
    }
    body += "]";
    // The body is padded to exactly the cap with spaces, which are allowed after JSON; assigning
    // an empty string afterwards frees the local copy.
    body.resize(cap, ' ');
    reply = TlsTestServer::reply(200, body);
    body = {};
    MenuSelectionSubState::LOAD_SCORES = true;
    // The reply waits until the panel's own library load has delivered its outcome on the main
    // thread, so the queue then holds nothing but the board's work.
    hold = true;
    auto panel = open(track());
    // The held board request is counted now so TearDown waits for it even if an assert below ends
    // the test.
    ++expectedServed;
    ASSERT_TRUE(test::pumpUntil([&] {
        act("s");
        // Play appears once the library load has delivered its outcome, so the queue holds nothing
        // else when the reply is released.
        return button(*panel, "Play") != nullptr;
    }));
    hold = false;

    // The frame loop's share of the reply is what it runs from the main thread's queue. Not a
    // speed figure but which thread does the work: read there, this board took seconds of one
    // frame; what is left is storing at most MAX_ROWS rows, microseconds even under the
    // sanitizers, so a frame's budget at 60 fps is a bound that only a return of the reading to
    // the main thread can break.
    double mainThreadMs = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (MenuSelectionSubState::SCORES["tibbo"].empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the board never came";
        if (aster::MainThread::pending() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        // Only this thread's CPU time inside runPending is counted, so time spent sleeping or
        // waiting on the request thread is left out.
        const double before = bench::threadCpuMs();
        aster::MainThread::runPending();
        mainThreadMs += bench::threadCpuMs() - before;
    }
    RecordProperty("mainThreadMicroseconds", static_cast<int>(mainThreadMs * 1000));
    // A frame at 60 frames per second lasts 1000 / 60, about 16.7 ms.
    EXPECT_LT(mainThreadMs, 1000.0 / 60);

    act("s");
    const auto shown = rows(*panel);
    ASSERT_FALSE(shown.empty());
    // Fewer rows are shown than the cache keeps, so the layout cut happens below MAX_ROWS.
    ASSERT_LT(shown.size(), MenuSelectionSubState::MAX_ROWS) << "the rows kept must be more than fit";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Rows follow reply order: row i is player i with value 1000000 - i.
        EXPECT_EQ(shown[i], "player" + std::to_string(i) + " " + std::to_string(1000000 - static_cast<int>(i)));
    }
    EXPECT_EQ(MenuSelectionSubState::SCORES["tibbo"].size(), MenuSelectionSubState::MAX_ROWS);
}

TEST_F(TrackPanelTest, ALoadingPercentageIsRoundedAndHeldWithinZeroToAHundred) {
    struct Case {
        int64_t loaded, total;
        int32_t percent;
    };
    const Case cases[] = {
        {0, 100, 0},     {50, 100, 50},  {1, 3, 33},    {2, 3, 67},   {1, 200, 1},
        {0, 0, 0},       {5, 0, 0},      {150, 100, 100}, {-5, 100, 0}, {5, -100, 0},
        {std::numeric_limits<int64_t>::max(), 1, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loaded) + " of " + std::to_string(c.total));
        EXPECT_EQ(MenuSelectionSubState::loadPercent(c.loaded, c.total), c.percent);
    }
    auto panel = open(track("tibbo_metal"));
    panel->onProgress(1, 3);
    EXPECT_EQ(panel->loadText->text, "Loading: 33%");
    panel->onProgress(7, 0);
    // A zero total shows 0% and does not divide by zero.
    EXPECT_EQ(panel->loadText->text, "Loading: 0%");
}

TEST_F(TrackPanelTest, ALoadedLibraryOffersPlayWhichStartsTheStage) {
    auto panel = open(track());
    // Read before the step that completes the load, because Play takes the place of the loading
    // line.
    const double lineY = panel->loadText->y;
    act("s");
    const auto play = button(*panel, "Play");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->y, lineY);
    EXPECT_DOUBLE_EQ(play->x + play->get_width() / 2, 1580);
    const auto shown = texts(*panel);
    // Once loading is done the loading text is gone from the panel, not merely left at 0%.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Loading: 0%"), 0);
    click(*play);
    act("s");
    // Play only starts the stage on a later step, and the stage factory is called exactly once.
    EXPECT_EQ(stagesMade, 1);
}

TEST_F(TrackPanelTest, AFailedLibraryShowsItAndOffersNoPlay) {
    auto record = track();
    record->library = "music_nowhere";
    auto panel = open(record);
    act("ss");
    // Two steps let the failed load deliver its outcome on the main thread.
    EXPECT_EQ(panel->loadText->text, "Loading Failed!");
    EXPECT_EQ(button(*panel, "Play"), nullptr);
    click(*button(*panel, "Back"));
    act("s");
    EXPECT_FALSE(isOpen(panel));
}

TEST_F(TrackPanelTest, AClickLeftOfTheStripClosesThePanelOnlyAfterThreeTenthsOfASecond) {
    auto panel = open(track());
    // This click comes right after opening and does not close the panel.
    at(300, 600, "msdsus");
    EXPECT_TRUE(isOpen(panel));
    // Twenty steps carry the panel past the delay the test name gives before a click outside the
    // strip can close it.
    for (int i = 0; i < 20; ++i) act("s");
    // Over the strip: nothing.
    at(1300, 600, "msdsus");
    EXPECT_TRUE(isOpen(panel));
    at(300, 600, "msdsus");
    EXPECT_FALSE(isOpen(panel));
}

TEST_F(TrackPanelTest, ALibraryLoadEndingAfterThePanelClosedChangesNothing) {
    auto panel = open(track());
    panel->close();
    // The library load ends after the close, and its outcome must neither add Play to the closed
    // panel nor start a stage.
    act("ss");
    ASSERT_FALSE(isOpen(panel));
    EXPECT_EQ(button(*panel, "Play"), nullptr);
    EXPECT_EQ(stagesMade, 0);
}

}  // namespace
}  // namespace game
