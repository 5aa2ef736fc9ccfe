/*
 * Tests ItchUtilities::getUser against a local TLS server that stands in for the store's "me"
 * endpoint and returns one scripted reply per request. ItchLookup points ItchClient's URL at that
 * server and its client at a WatchedClient, which wraps a real AsyncHttpClient and counts requests
 * handed over and outcomes delivered. SetUp and TearDown save and restore the URL, the client and
 * the ITCHIO_API_KEY variable. lookUp waits on those counters and then runs the main thread's
 * queue, so every callback report is in hand when it returns. The tests cover which keys send
 * nothing, how the key is sent, which replies yield a user, and how Main stores that user.
 */
#include "game/itch/ItchUtilities.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/NxSaveObject.hpp"
#include "game/Main.hpp"
#include "game/itch/ItchClient.hpp"
#include "game/score/AsyncHttpClient.hpp"
#include "tests/game/score/ScoreTestSupport.hpp"

namespace game {
namespace {

using aster::test::TlsTestServer;
using test::pumpUntil;
using test::TrustingServer;

/// The lookup's own client, watched: counts the requests handed to it and when each has had its
/// outcome (on the request thread, after which only the main thread's share is left); the
/// exchange itself is the real one.
class WatchedClient : public IHttpClient {
public:
    void get(const HttpRequest& request) override { forward(request, false); }
    // Both verbs go through forward, and the flag only chooses which method of the real client
    // gets the request.
    void post(const HttpRequest& request) override { forward(request, true); }

    std::atomic<int> requests{0};
    std::atomic<int> finished{0};

private:
    // The request is taken by value so its callbacks can be replaced without touching the caller's
    // request.
    void forward(HttpRequest request, bool post) {
        ++requests;
        // The originals are copied out before being replaced so the wrappers can still call them.
        auto success = request.success;
        auto error = request.error;
        request.success = [this, success](int32_t status, const std::optional<std::string>& data) {
            // The original runs before the count goes up, so finished equals requests only once
            // every original callback has returned.
            if (success) success(status, data);
            ++finished;
        };
        request.error = [this, error](const std::string& message) {
            if (error) error(message);
            ++finished;
        };
        // The exchange itself is the real client's; only the callbacks differ from what the caller
        // passed.
        post ? real->post(request) : real->get(request);
    }

    std::shared_ptr<AsyncHttpClient> real = std::make_shared<AsyncHttpClient>();
};

/// The itch store on loopback with one scripted reply, the lookup pointed at it and watched.
class ItchLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept as an optional so TearDown can tell an unset variable from one set to some value,
        // and unset it again instead of leaving an empty one behind.
        savedKey = std::getenv("ITCHIO_API_KEY") ? std::optional<std::string>(std::getenv("ITCHIO_API_KEY")) : std::nullopt;
        ItchClient::url = server.url("/api/1/jwt/me");
        // savedClient and savedUrl are member initialisers, so they are captured at construction,
        // before these assignments replace the values, and TearDown puts the earlier ones back.
        ItchClient::client().client = watched;
    }
    void TearDown() override {
        ItchClient::client().client = savedClient;
        ItchClient::url = savedUrl;
        if (savedKey) {
            ::setenv("ITCHIO_API_KEY", savedKey->c_str(), 1);
        } else {
            ::unsetenv("ITCHIO_API_KEY");
        }
    }

    // An empty optional unsets the variable, which lets tests cover the no-key case as well as bad
    // keys.
    static void setKey(const std::optional<std::string>& key) {
        if (key) {
            ::setenv("ITCHIO_API_KEY", key->c_str(), 1);
        } else {
            ::unsetenv("ITCHIO_API_KEY");
        }
    }

    // One callback call, in the form the tests expect; the defaulted == lets whole vectors of
    // reports be compared.
    struct Report {
        std::optional<std::string> name;
        int32_t id = 0;
        bool operator==(const Report&) const = default;
    };

    /// Runs one lookup to its end, the main thread's share included; the callback's reports,
    /// each checked to come on the main thread.
    std::vector<Report> lookUp() {
        std::vector<Report> reports;
        // Counting from here keeps requests made by earlier lookups in the same test out of the
        // check below.
        const int before = watched->requests;
        const auto main = std::this_thread::get_id();
        ItchUtilities::getUser([&](const std::optional<std::string>& name, int32_t id) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            reports.push_back({name, id});
        });
        // A refused key sends no request, so there is nothing to wait for, and pumping would only
        // time out.
        if (watched->requests > before) {
            EXPECT_TRUE(pumpUntil([&] { return watched->finished == watched->requests; }));
            // The outcome reaches the callback through the main thread's queue, so the queue has
            // to be run after the request thread finishes.
            aster::MainThread::runPending();
        }
        return reports;
    }

    // The server handler reads this on each request, so a test can change it between lookups.
    std::string reply = TlsTestServer::reply(200, "{}");
    TlsTestServer server{[this](const std::string&) { return reply; }};
    TrustingServer trust{server, 20000};
    std::shared_ptr<WatchedClient> watched = std::make_shared<WatchedClient>();

private:
    std::optional<std::string> savedKey;
    std::shared_ptr<IHttpClient> savedClient = ItchClient::client().client;
    std::string savedUrl = ItchClient::url;
};

// Matching "\r\n" before the name finds the header only at the start of a line. For "GET /
// HTTP/1.1\r\nAuthorization: k\r\n" it returns "Authorization: k"; if no CRLF follows, end is npos
// and substr takes the rest.
std::string headerLine(const std::string& request, const std::string& name) {
    const auto at = request.find("\r\n" + name + ":");
    if (at == std::string::npos) return "(none)";
    const auto end = request.find("\r\n", at + 2);
    return request.substr(at + 2, end - at - 2);
}

TEST_F(ItchLookup, NoUsableKeyMakesNoRequestAtAll) {
    const std::optional<std::string> keys[] = {
        std::nullopt, std::string("abc\r\nX-Evil: 1"), std::string("abc\n"), std::string("a\rb"),
    };
    // A valid user is scripted, so an empty report here can only mean the lookup stopped before
    // sending anything.
    reply = TlsTestServer::reply(200, R"({"user":{"id":1,"display_name":"P"}})");
    for (const auto& key : keys) {
        SCOPED_TRACE(key.value_or("(unset)"));
        setKey(key);
        EXPECT_TRUE(lookUp().empty());
    }
    EXPECT_EQ(watched->requests, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ItchLookup, SendsTheKeyItselfAsTheAuthorizationHeader) {
    // The key is sent exactly as given, including surrounding spaces and a leading "Bearer ", with
    // nothing added or trimmed.
    const std::string keys[] = {"secret-key", "  spaced key  ", "Bearer x"};
    reply = TlsTestServer::reply(200, R"({"user":{"id":5}})");
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        setKey(key);
        lookUp();
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].substr(0, requests[i].find("\r\n")), "GET /api/1/jwt/me HTTP/1.1");
        EXPECT_EQ(headerLine(requests[i], "Authorization"), "Authorization: " + keys[i]);
    }
}

TEST_F(ItchLookup, ReportsOnlyARealUserOfTheReply) {
    using Reports = std::vector<Report>;
    // The id must be a JSON number holding an exact integer within int32: 2147483647.0 passes, but
    // 1.5, 1e300 and values just outside the range do not. A null name reports none, while a name
    // of any other non-string type drops the whole user. An overflowing number anywhere in the
    // reply, a top level that is not an object, or status 401 or 500 yields nothing, but 302 is
    // accepted.
    const std::pair<std::string, Reports> cases[] = {
        {TlsTestServer::reply(200, R"({"user":{"id":12345,"display_name":"Player","extra":[1]}})"), {{"Player", 12345}}},
        {TlsTestServer::reply(200, R"({"user":{"display_name":"Min","id":-2147483648}})"), {{"Min", -2147483648}}},
        {TlsTestServer::reply(200, R"({"user":{"id":2147483647.0}})"), {{std::nullopt, 2147483647}}},
        {TlsTestServer::reply(200, R"({"user":{"id":7,"display_name":null}})"), {{std::nullopt, 7}}},
        {TlsTestServer::reply(200, R"({"user":{"id":7,"display_name":""}})"), {{"", 7}}},
        {TlsTestServer::reply(302, R"({"user":{"id":3,"display_name":"R"}})"), {{"R", 3}}},
        // No usable user: nothing.
        {TlsTestServer::reply(200, R"({"errors":["invalid key"]})"), {}},
        {TlsTestServer::reply(200, R"({"user":null})"), {}},
        {TlsTestServer::reply(200, R"({"user":"someone"})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"display_name":"NoId"}})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"id":2147483648,"display_name":"Big"}})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"id":-2147483649}})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"id":1.5}})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"id":1e300}})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"id":1,"display_name":"P"},"x":-1e999})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"id":"12345"}})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"id":1,"display_name":42}})"), {}},
        {TlsTestServer::reply(200, R"({"user":{"id":1,"display_name":["a"]}})"), {}},
        {TlsTestServer::reply(200, R"([{"user":{"id":1}}])"), {}},
        {TlsTestServer::reply(200, "not json"), {}},
        {TlsTestServer::reply(200, ""), {}},
        {TlsTestServer::reply(401, R"({"user":{"id":1,"display_name":"P"}})"), {}},
        {TlsTestServer::reply(500, R"({"user":{"id":1,"display_name":"P"}})"), {}},
    };
    setKey(std::string("key"));
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        reply = answer;
        EXPECT_EQ(lookUp(), expected);
    }
    // The key stays set throughout, so every case, including those that report nothing, must have
    // sent one request.
    EXPECT_EQ(watched->requests, static_cast<int>(std::size(cases)));
}

TEST_F(ItchLookup, TheReportedUserBecomesTheSavedNameAndTheSubmissionsId) {
    // Cleared both before and after so this test neither reads a user left by an earlier test nor
    // leaves one for the next.
    Main::SAVE = nullptr;
    Main::ITCH_USER_ID = std::nullopt;
    reply = TlsTestServer::reply(200, R"({"user":{"id":4321,"display_name":"Store Name"}})");
    setKey(std::string("key"));
    ItchUtilities::getUser(Main::onItchUser);
    // The callback belongs to Main rather than lookUp, so the finished counter is waited on
    // directly before the main thread's queue is run.
    ASSERT_TRUE(pumpUntil([&] { return watched->finished == 1; }));
    aster::MainThread::runPending();
    // The numeric id is stored as its decimal text.
    EXPECT_EQ(Main::ITCH_USER_ID, std::optional<std::string>("4321"));
    EXPECT_EQ(Main::saveData()->get("name").asString("(none)"), "Store Name");
    Main::SAVE = nullptr;
    Main::ITCH_USER_ID = std::nullopt;
}

}  // namespace
}  // namespace game
