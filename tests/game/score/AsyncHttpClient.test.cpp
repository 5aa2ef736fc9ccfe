#include "game/score/AsyncHttpClient.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/score/HttpClient.hpp"
#include "tests/game/score/ScoreTestSupport.hpp"

namespace game {
namespace {

using aster::test::ClosedPort;
using aster::test::TlsTestServer;
using test::pumpUntil;
using test::TrustingServer;

/// The outcomes reported for requests, with the thread each ran on.
struct Record {
    std::vector<std::string> outcomes;
    bool offMainThread = false;
    std::thread::id main = std::this_thread::get_id();

    HttpRequest request(const std::string& url) {
        HttpRequest r;
        r.url = url;
        r.success = [this](int32_t status, const std::optional<std::string>& data) {
            offMainThread |= std::this_thread::get_id() != main;
            outcomes.push_back("success " + std::to_string(status) + (data ? " " + *data : " none"));
        };
        r.error = [this](const std::string& message) {
            offMainThread |= std::this_thread::get_id() != main;
            outcomes.push_back("error " + message);
        };
        return r;
    }
};

struct OutcomeCase {
    const char* name;
    std::optional<std::string> reply;  // none: accept and never answer
    bool refused;
    std::string get;
    std::string post;
};

TEST(AsyncHttpClient, GivesEachRequestOneOutcomeOnTheMainThread) {
    const OutcomeCase cases[] = {
        {"200", TlsTestServer::reply(200, "body"), false, "success 200 body", "success 200 none"},
        {"201", TlsTestServer::reply(201, "made"), false, "success 200 made", "success 201 none"},
        {"204", "HTTP/1.1 204 No Content\r\n\r\n", false, "success 200 ", "success 204 none"},
        {"302", TlsTestServer::reply(302, "moved"), false, "success 200 moved", "success 302 none"},
        {"404", TlsTestServer::reply(404, "gone"), false, "error HTTP status 404", "success 404 none"},
        {"500", TlsTestServer::reply(500, "oops"), false, "error HTTP status 500", "success 500 none"},
        {"post cut after status", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nab", false,
         "error Malformed response: body cut short", "success 200 none"},
        {"never answers", std::nullopt, false, "error Request timed out", "error Request timed out"},
        {"refused", std::nullopt, true, "error Connection failed", "error Connection failed"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TlsTestServer server([&](const std::string&) { return c.reply; });
        // Only the silent server should reach its time-out, however loaded the machine is.
        const TrustingServer trust(server, c.reply ? 20000 : 300);
        const ClosedPort closed;
        const std::string url = c.refused ? closed.url("/x") : server.url("/x");
        for (const bool post : {false, true}) {
            Record record;
            {
                AsyncHttpClient client;
                if (post) {
                    client.post(record.request(url));
                } else {
                    client.get(record.request(url));
                }
                EXPECT_TRUE(record.outcomes.empty()) << "an answer before the main thread ran its queue";
                ASSERT_TRUE(pumpUntil([&] { return !record.outcomes.empty(); }));
                // Later handlers of the same exchange must not add a second outcome.
                aster::MainThread::runPending();
            }
            aster::MainThread::runPending();
            ASSERT_EQ(record.outcomes.size(), 1u);
            const std::string& expected = post ? c.post : c.get;
            EXPECT_EQ(record.outcomes[0].substr(0, expected.size()), expected) << record.outcomes[0];
            EXPECT_FALSE(record.offMainThread);
        }
    }
}

/// A server whose replies wait until the test lets them go, counting the requests it holds.
class GatedServer {
public:
    GatedServer()
        : server([this](const std::string&) -> std::optional<std::string> {
              std::unique_lock guard(_lock);
              ++_held;
              _changed.notify_all();
              _changed.wait(guard, [this] { return _open; });
              return TlsTestServer::reply(200, "ok");
          }) {}
    ~GatedServer() { release(); }
    /// Waits until `count` requests are held at once; false when they never are.
    bool waitHeld(int count) {
        std::unique_lock guard(_lock);
        return _changed.wait_for(guard, std::chrono::seconds(3), [&] { return _held >= count; });
    }
    void release() {
        const std::lock_guard guard(_lock);
        _open = true;
        _changed.notify_all();
    }

private:
    std::mutex _lock;
    std::condition_variable _changed;
    int _held = 0;
    bool _open = false;

public:
    // Last, so it stops and joins its threads before the gate above goes away.
    TlsTestServer server;
};

TEST(AsyncHttpClient, RunsOneExchangeOfAnInstanceAtATime) {
    GatedServer gated;
    const TrustingServer trust(gated.server);
    Record record;
    HttpClient client;
    for (int i = 0; i < 3; ++i) client.get(record.request(gated.server.url("/x")));
    EXPECT_FALSE(gated.waitHeld(2)) << "a second exchange began while the first was in flight";
    gated.release();
    ASSERT_TRUE(pumpUntil([&] { return record.outcomes.size() == 3; }));
    EXPECT_EQ(gated.server.mostAtOnce(), 1);
    EXPECT_EQ(record.outcomes, std::vector<std::string>(3, "success 200 ok"));
}

TEST(AsyncHttpClient, TwoInstancesExchangeAtTheSameTime) {
    GatedServer gated;
    const TrustingServer trust(gated.server);
    Record record;
    HttpClient score;
    HttpClient itch;
    score.get(record.request(gated.server.url("/score")));
    itch.get(record.request(gated.server.url("/itch")));
    EXPECT_TRUE(gated.waitHeld(2));
    gated.release();
    ASSERT_TRUE(pumpUntil([&] { return record.outcomes.size() == 2; }));
    EXPECT_EQ(gated.server.mostAtOnce(), 2);
}

TEST(AsyncHttpClient, ALaterRequestProceedsAfterAFailedOne) {
    TlsTestServer server([](const std::string& request) -> std::optional<std::string> {
        return request.find("/bad") != std::string::npos ? "garbage\r\n\r\n" : TlsTestServer::reply(200, "fine");
    });
    const TrustingServer trust(server);
    Record record;
    HttpClient client;
    client.post(record.request(server.url("/bad")));
    client.get(record.request(server.url("/good")));
    ASSERT_TRUE(pumpUntil([&] { return record.outcomes.size() == 2; }));
    std::sort(record.outcomes.begin(), record.outcomes.end());
    EXPECT_EQ(record.outcomes[0], "error Malformed response: bad status line");
    EXPECT_EQ(record.outcomes[1], "success 200 fine");
}

TEST(AsyncHttpClient, ADestroyedClientStopsItsRequestsAndReportsNothing) {
    TlsTestServer server([](const std::string&) { return std::nullopt; });
    const TrustingServer trust(server, 60000);
    Record record;
    {
        AsyncHttpClient client;
        client.get(record.request(server.url("/a")));
        client.post(record.request(server.url("/b")));
        ASSERT_TRUE(pumpUntil([&] { return !server.requests().empty(); }));
    }  // without stopping, this would wait for the minute-long time-out
    aster::MainThread::runPending();
    EXPECT_TRUE(record.outcomes.empty());
}

}  // namespace
}  // namespace game
