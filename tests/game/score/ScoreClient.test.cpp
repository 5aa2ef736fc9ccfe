/*
 * Tests `ScoreClient`. The helpers that build the board query date, the signed submission body and
 * clamped 32-bit numbers are called directly. The network calls run against a loopback TLS server
 * in the `ScoreService` fixture, which points `baseUrl` at the server and fixes `clock` for each
 * test, then restores both. Each case in those tests sets the fixture's `reply` before calling,
 * because the server reads it afresh for every request.
 */
#include "game/score/ScoreClient.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Md5.hpp"
#include "tests/game/score/ScoreTestSupport.hpp"

namespace game {
namespace {

using aster::test::ClosedPort;
using aster::test::TlsTestServer;
using test::pumpUntil;
using test::TrustingServer;

/// 2024-03-01 00:00:30.75 UTC.
constexpr double kMarchFirst2024 = 1709251230.75;

// The date is `now` minus 182 days (15724800 seconds), rounded down to a whole second. For
// example, 15724800.0 gives exactly 1970-01-01 00:00:00. 0.5 gives 1969-07-03 00:00:00 rather than
// 00:00:01, so the rounding goes down even before 1970.
TEST(ScoreClient, FromIsNowMinus182DaysInUtcWithSecondsTruncated) {
    const std::pair<double, const char*> cases[] = {
        {kMarchFirst2024, "2023-09-01 00:00:30"},
        {967766399.999, "2000-03-02 23:59:59"},  // across a leap day of a century year
        {15724800.0, "1970-01-01 00:00:00"},
        {4107585909.0, "2099-08-31 12:05:09"},
        {0.5, "1969-07-03 00:00:00"},  // before 1970
    };
    for (const auto& [now, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(ScoreClient::fromParameter(now), expected);
    }
}

// Keys are written in a fixed order: proof, itchUserId, token, value, name. A missing itch id is
// written as null, while an empty one is written as "".
TEST(ScoreClient, WritesTheSubmissionBodyByteForByte) {
    struct Case {
        std::string token, name;
        int32_t value;
        std::optional<std::string> itch;
        std::string body;
    };
    const Case cases[] = {
        {"abc", "Player", 302, "12345",
         R"({"proof":"81d528bed305d3fd041a39ba02437afe","itchUserId":"12345","token":"abc","value":302,"name":"Player"})"},
        {"abc", "Player", -300, std::nullopt,
         R"({"proof":"81d528bed305d3fd041a39ba02437afe","itchUserId":null,"token":"abc","value":-300,"name":"Player"})"},
        // The proof covers the raw characters; the body carries them escaped.
        {"tok\xC3\xA4", "A \"q\" \\b", 0, std::nullopt,
         "{\"proof\":\"44451d288fc2982534023bdfd28467ec\",\"itchUserId\":null,\"token\":\"tok\xC3\xA4\",\"value\":0,"
         "\"name\":\"A \\\"q\\\" \\\\b\"}"},
        {"", std::string("t\n\x01", 3), 2147483647, "",
         R"({"proof":"af8b22a8566c34ac2c9fb1f6f4a88875","itchUserId":"","token":"","value":2147483647,"name":"t\n\u0001"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScoreClient::submissionBody(c.token, c.name, c.value, c.itch), c.body);
    }
}

TEST(ScoreClient, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    // Here the proof is the MD5 hex of the token followed by the raw name bytes, computed before
    // the name is repaired for the body.
    EXPECT_EQ(ScoreClient::submissionBody("t", "a\xFF", 1, std::nullopt),
              R"({"proof":")" + aster::Md5::hex("ta\xFF") + "\",\"itchUserId\":null,\"token\":\"t\",\"value\":1,\"name\":\"a\xEF\xBF\xBD\"}");
}

// Numbers are clamped to the int32 range and cut towards zero. For example, "2147483648" becomes
// 2147483647 and "12.9" becomes 12. Strings, booleans, null, arrays and objects give 0.
TEST(ScoreClient, ReadsReplyNumbersAsThirtyTwoBitIntegersWithChecks) {
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0},
        {"-300", -300},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"18446744073709551615", 2147483647},
        {"-9223372036854775808", -2147483647 - 1},
        {"12.9", 12},  // cut towards zero
        {"-12.9", -12},
        {"1e300", 2147483647},
        {"-1e300", -2147483647 - 1},
        {"2147483647.5", 2147483647},
        {"\"12\"", 0},  // not a number
        {"true", 0},
        {"null", 0},
        {"[5]", 0},
        {"{\"value\":5}", 0},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(ScoreClient::toInt32(nlohmann::json::parse(json)), expected);
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ScoreClient::toInt32(inf), 2147483647);
    EXPECT_EQ(ScoreClient::toInt32(-inf), -2147483647 - 1);
    // NaN gives 0, and -0.5 is cut towards zero to 0.
    EXPECT_EQ(ScoreClient::toInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ScoreClient::toInt32(-0.5), 0);
}

/// A score service on loopback with one scripted reply, and the client pointed at it.
class ScoreService : public ::testing::Test {
protected:
    void SetUp() override {
        ScoreClient::baseUrl = server.url("/api/");
        ScoreClient::clock = [] { return kMarchFirst2024; };
    }
    void TearDown() override {
        ScoreClient::baseUrl = _savedUrl;
        ScoreClient::clock = _savedClock;
    }

    // Read by the server lambda on each request. Tests assign it before each call to script that
    // call's answer.
    std::optional<std::string> reply = TlsTestServer::reply(200, "");
    TlsTestServer server{[this](const std::string&) { return reply; }};
    // Declared after `server`, so it is constructed from an already built server.
    TrustingServer trust{server, 20000};

private:
    // Initialised when the fixture is constructed, before `SetUp` overwrites the statics, so
    // `TearDown` can restore the earlier values.
    std::string _savedUrl = ScoreClient::baseUrl;
    std::function<double()> _savedClock = ScoreClient::clock;
};

TEST_F(ScoreService, AsksForATokenAndHandsTheBodyOverUnchanged) {
    const auto main = std::this_thread::get_id();
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {TlsTestServer::reply(200, " tok-1\n"), " tok-1\n"},
        {TlsTestServer::reply(200, ""), ""},  // an empty token is still a token
        {TlsTestServer::reply(302, "x"), "x"},
        {TlsTestServer::reply(404, "no"), std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nab", std::nullopt},
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        reply = answer;
        int calls = 0;
        std::optional<std::string> token = "unset";
        ScoreClient::getToken("tibbo", [&](const std::optional<std::string>& t) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            ++calls;
            token = t;
        });
        // The callback must run exactly once on the main thread; `pumpUntil` returns once it has.
        ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
        EXPECT_EQ(token, expected);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(server.requests().front().substr(0, server.requests().front().find("\r\n")), "GET /api/tibbo/token HTTP/1.1");
}

TEST_F(ScoreService, ListsABoardFrom182DaysAgoAndKeepsOnlyArrays) {
    const std::pair<std::string, std::optional<std::vector<nlohmann::json>>> cases[] = {
        {TlsTestServer::reply(200, "[]"), std::vector<nlohmann::json>{}},
        {TlsTestServer::reply(200, R"([{"name":"b","value":2},{"name":"a","value":9,"supporter":1}])"),
         std::vector<nlohmann::json>{{{"name", "b"}, {"value", 2}}, {{"name", "a"}, {"value", 9}, {"supporter", 1}}}},
        {TlsTestServer::reply(200, "{}"), std::nullopt},
        {TlsTestServer::reply(200, "7"), std::nullopt},
        {TlsTestServer::reply(200, "[1,"), std::nullopt},
        {TlsTestServer::reply(200, R"([{"name":"a","value":1e999}])"), std::nullopt},  // no double holds it
        {TlsTestServer::reply(200, ""), std::nullopt},
        {TlsTestServer::reply(500, "[]"), std::nullopt},
    };
    const auto main = std::this_thread::get_id();
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        reply = answer;
        std::atomic<int> reads{0};
        int applied = 0;
        std::optional<std::vector<nlohmann::json>> entries;
        // The reader runs on a worker thread and returns work that runs later on the main thread.
        ScoreClient::listScores("tibbo_hard", [&](std::optional<std::vector<nlohmann::json>> e) -> std::function<void()> {
            // The reply is read off the main thread; only the returned work comes back to it.
            EXPECT_NE(std::this_thread::get_id(), main);
            ++reads;
            return [&, e = std::move(e)] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                ++applied;
                entries = e;
            };
        });
        ASSERT_TRUE(pumpUntil([&] { return applied > 0; }));
        // Running any leftover main-thread work before the counts are checked makes a second apply
        // show up as `applied == 2`.
        aster::MainThread::runPending();
        EXPECT_EQ(entries, expected);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(applied, 1);
    }
    const std::string first = server.requests().front();
    // The from date is the clock's value minus 182 days, with the space and colons percent-encoded
    // in the query.
    EXPECT_EQ(first.substr(0, first.find("\r\n")), "GET /api/tibbo_hard?from=2023-09-01%2000%3A00%3A30 HTTP/1.1");
}

TEST_F(ScoreService, SubmitsTheSignedBodyAndAcceptsOnly2xx) {
    const auto main = std::this_thread::get_id();
    // Only 2xx statuses are accepted; 3xx, 4xx, 5xx and a reply with no valid status line are
    // refused.
    const std::pair<std::string, bool> cases[] = {
        {TlsTestServer::reply(200, ""), true},
        {TlsTestServer::reply(201, ""), true},
        {TlsTestServer::reply(299, ""), true},
        {TlsTestServer::reply(302, ""), false},
        {TlsTestServer::reply(404, ""), false},
        {TlsTestServer::reply(500, ""), false},
        {"nonsense\r\n\r\n", false},
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        reply = answer;
        std::vector<bool> accepted;
        ScoreClient::submit("tibbo_metal", "abc", "Player", -300, [&](bool ok) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            accepted.push_back(ok);
        }, std::nullopt);
        ASSERT_TRUE(pumpUntil([&] { return !accepted.empty(); }));
        aster::MainThread::runPending();
        EXPECT_EQ(accepted, std::vector<bool>{expected});
    }
    const std::string body =
        R"({"proof":"81d528bed305d3fd041a39ba02437afe","itchUserId":null,"token":"abc","value":-300,"name":"Player"})";
    // The whole request is checked byte for byte: the method and path, Host with the server's
    // port, the JSON content type and length, Connection: close, then the signed body.
    const std::string expected = "POST /api/tibbo_metal HTTP/1.1\r\nHost: localhost:" + std::to_string(server.port()) +
                                 "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body;
    EXPECT_EQ(server.requests().front(), expected);
}

TEST_F(ScoreService, AnUnreachableServiceGivesTheFailureValues) {
    const ClosedPort closed;
    ScoreClient::baseUrl = closed.url("/");
    std::optional<std::string> token = "unset";
    // `entries` starts as an engaged empty list, so `nullopt` afterwards shows the failure value
    // was actually delivered.
    std::optional<std::vector<nlohmann::json>> entries = std::vector<nlohmann::json>{};
    std::optional<bool> accepted;
    int calls = 0;
    ScoreClient::getToken("tibbo", [&](const auto& t) { token = t, ++calls; });
    ScoreClient::listScores("tibbo", [&](std::optional<std::vector<nlohmann::json>> e) -> std::function<void()> {
        return [&, e = std::move(e)] { entries = e, ++calls; };
    });
    ScoreClient::submit("tibbo", "t", "n", 1, [&](bool ok) { accepted = ok, ++calls; }, "7");
    // All three callbacks must run: a missing token, no entries, and a refused submission.
    ASSERT_TRUE(pumpUntil([&] { return calls == 3; }));
    EXPECT_EQ(token, std::nullopt);
    EXPECT_EQ(entries, std::nullopt);
    EXPECT_EQ(accepted, false);
}

}  // namespace
}  // namespace game
