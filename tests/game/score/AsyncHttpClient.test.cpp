/*
 * Exercises the asynchronous HTTP clients against a local TLS test server. `Record` gathers each
 * request's outcome from whatever thread reports it, and `GatedServer` holds replies until the
 * test opens a gate so that overlapping exchanges can be counted. The tests check several things:
 * each request ends in exactly one success or error, off the thread that made it; one instance
 * runs its exchanges one at a time, waiting for the previous answer handler to return; separate
 * instances run in parallel; a throwing or failed exchange does not stop later ones; and
 * destroying a client drops its pending requests without reporting them.
 */
#include "game/score/AsyncHttpClient.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/score/HttpClient.hpp"
#include "tests/game/score/ScoreTestSupport.hpp"

namespace game {
namespace {

using aster::test::ClosedPort;
using aster::test::TlsTestServer;
using test::TrustingServer;

/// The outcomes reported for requests, from whichever thread they come on.
class Record {
public:
    HttpRequest request(const std::string& url) {
        HttpRequest r;
        r.url = url;
        // Formats the outcome as "success", then the status, then the body or "none". For example,
        // status 200 with body "body" gives "success 200 body".
        r.success = [this](int32_t status, const std::optional<std::string>& data) {
            add("success " + std::to_string(status) + (data ? " " + *data : " none"));
        };
        r.error = [this](const std::string& message) { add("error " + message); };
        return r;
    }

    /// Waits until `count` outcomes have come; false when they never do.
    bool waitFor(std::size_t count) {
        std::unique_lock guard(_lock);
        // Waits up to 30 seconds. The predicate is re-checked on every wake-up, so a spurious
        // wake-up cannot end the wait early, and the call returns false only when the limit
        // passes.
        return _changed.wait_for(guard, std::chrono::seconds(30), [&] { return _outcomes.size() >= count; });
    }
    [[nodiscard]] std::vector<std::string> outcomes() {
        const std::lock_guard guard(_lock);
        return _outcomes;
    }
    /// Whether any outcome ran on the thread that made the record.
    [[nodiscard]] bool anyOnMainThread() {
        const std::lock_guard guard(_lock);
        return _onMainThread;
    }

private:
    void add(std::string outcome) {
        const std::lock_guard guard(_lock);
        // The or-assignment latches, so a single outcome on the creating thread keeps the flag
        // true.
        _onMainThread |= std::this_thread::get_id() == _main;
        _outcomes.push_back(std::move(outcome));
        _changed.notify_all();
    }

    std::mutex _lock;
    std::condition_variable _changed;
    std::vector<std::string> _outcomes;
    bool _onMainThread = false;
    // Set when the `Record` is constructed, so it names the thread that built the record, which
    // here is the test's thread.
    std::thread::id _main = std::this_thread::get_id();
};

/// Whether `until` comes true within `limit`, polled. Where the claim is that it does not, the
/// limit only gives a wrong client a fair chance to show itself.
bool becomesTrueWithin(const std::function<bool()>& until, std::chrono::milliseconds limit) {
    // Polls every 5 ms until the deadline, then checks once more. A condition that turns true
    // during the last sleep still counts.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (until()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return until();
}

struct OutcomeCase {
    const char* name;
    std::optional<std::string> reply;  // none: accept and never answer
    bool refused;
    std::string get;
    std::string post;
};

TEST(AsyncHttpClient, GivesEachRequestOneOutcomeOnItsRequestThread) {
    // Per the cases, a GET reports status 200 with the body for 2xx and 3xx replies and an error
    // for 4xx and 5xx. A POST reports the server's real status with no body, even for 404 and 500.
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
        // In the refused case the server is still built but the URL points at a closed port, so
        // the connection fails.
        const std::string url = c.refused ? closed.url("/x") : server.url("/x");
        // Each case runs once as a GET and once as a POST, each with a fresh `Record`.
        for (const bool post : {false, true}) {
            Record record;
            {
                AsyncHttpClient client;
                if (post) {
                    client.post(record.request(url));
                } else {
                    client.get(record.request(url));
                }
                ASSERT_TRUE(record.waitFor(1));
            }  // joined: later handlers of the same exchange have fired, and must not add a second outcome
            const auto outcomes = record.outcomes();
            ASSERT_EQ(outcomes.size(), 1u);
            const std::string& expected = post ? c.post : c.get;
            // Only a prefix is compared. For example, "success 200 " for the 204 case accepts an
            // empty body, and the malformed-response messages may carry more text after the
            // expected part.
            EXPECT_EQ(outcomes[0].substr(0, expected.size()), expected) << outcomes[0];
            EXPECT_FALSE(record.anyOnMainThread());
            EXPECT_EQ(aster::MainThread::pending(), 0u) << "the client itself hands nothing to the main thread";
        }
    }
}

/// A server whose replies wait until the test lets them go, counting the requests it holds.
class GatedServer {
public:
    // Each request raises `_held` and wakes waiters, then blocks until `_open` is set. `_held`
    // counts requests that have arrived and is never decreased, so its value shows how many
    // exchanges were in flight at once while the gate stayed shut.
    GatedServer()
        : server([this](const std::string&) -> std::optional<std::string> {
              std::unique_lock guard(_lock);
              ++_held;
              _changed.notify_all();
              _changed.wait(guard, [this] { return _open; });
              return TlsTestServer::reply(200, "ok");
          }) {}
    // The destructor body runs before any member is destroyed. Opening the gate here lets blocked
    // handlers return, so the server's threads can be joined; otherwise they would wait forever.
    ~GatedServer() { release(); }
    /// Waits until `count` requests are held at once; false when they never are.
    bool waitHeld(int count) {
        std::unique_lock guard(_lock);
        // The wait is limited to 3 seconds. Where the test expects false, it waits the whole
        // limit.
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
    // Three GETs are queued on one instance while the gate is shut. Only the first may reach the
    // server until it is released.
    for (int i = 0; i < 3; ++i) client.get(record.request(gated.server.url("/x")));
    EXPECT_FALSE(gated.waitHeld(2)) << "a second exchange began while the first was in flight";
    gated.release();
    ASSERT_TRUE(record.waitFor(3));
    EXPECT_EQ(gated.server.mostAtOnce(), 1);
    EXPECT_EQ(record.outcomes(), std::vector<std::string>(3, "success 200 ok"));
}

TEST(AsyncHttpClient, TheNextExchangeBeginsOnlyAfterTheLastAnswerHasReturned) {
    TlsTestServer server([](const std::string&) { return TlsTestServer::reply(200, "ok"); });
    const TrustingServer trust(server);
    std::mutex lock;
    std::condition_variable changed;
    bool answering = false;
    bool letGo = false;
    HttpRequest first;
    first.url = server.url("/first");
    // This handler blocks inside the first answer until `letGo` is set, which keeps the first
    // exchange unfinished. It is built without `Record`, so only the second request's outcome is
    // recorded.
    first.success = [&](int32_t, const std::optional<std::string>&) {
        std::unique_lock guard(lock);
        answering = true;
        changed.notify_all();
        changed.wait(guard, [&] { return letGo; });
    };
    Record record;
    HttpClient client;
    client.get(first);
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(30), [&] { return answering; }));
    }
    // Asked while the first answer runs: its thread starts at once and waits for the lock.
    client.post(record.request(server.url("/second")));
    // For 300 ms the server must not see a second request while the first handler is still
    // blocked.
    EXPECT_FALSE(becomesTrueWithin([&] { return server.requests().size() > 1; }, std::chrono::milliseconds(300)))
        << "the second exchange began while the first answer was still running";
    {
        const std::lock_guard guard(lock);
        letGo = true;
        changed.notify_all();
    }
    ASSERT_TRUE(record.waitFor(1));
    EXPECT_EQ(record.outcomes(), std::vector<std::string>{"success 200 none"});
    // Two requests in total: the blocked first one and the second, which ran only after `letGo`.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(AsyncHttpClient, AnAnswerThatThrowsReleasesTheLockAndEndsNothing) {
    TlsTestServer server([](const std::string&) { return TlsTestServer::reply(200, "ok"); });
    const TrustingServer trust(server);
    Record record;
    HttpClient client;
    // Each throws from its answer; its error handler would record a second outcome.
    HttpRequest failing = record.request(server.url("/a"));
    // One handler throws a standard exception and the other throws an `int`, so both the typed
    // path and the catch-all path are exercised.
    failing.success = [](int32_t, const std::optional<std::string>&) { throw std::runtime_error("reader failed"); };
    HttpRequest odd = record.request(server.url("/b"));
    odd.success = [](int32_t, const std::optional<std::string>&) { throw 42; };
    client.get(failing);
    // Waiting for the first request before queuing the next fixes their order on the server.
    ASSERT_TRUE(becomesTrueWithin([&] { return server.requests().size() == 1; }, std::chrono::seconds(30)));
    client.get(odd);
    // The second exchange begins: the first one's lock was released.
    ASSERT_TRUE(becomesTrueWithin([&] { return server.requests().size() == 2; }, std::chrono::seconds(30)));
    client.get(record.request(server.url("/c")));
    ASSERT_TRUE(record.waitFor(1));
    // Only /c's outcome is expected; the two throwing answers must not be turned into error
    // outcomes.
    EXPECT_EQ(record.outcomes(), std::vector<std::string>{"success 200 ok"});
}

TEST(AsyncHttpClient, TwoInstancesExchangeAtTheSameTime) {
    GatedServer gated;
    const TrustingServer trust(gated.server);
    Record record;
    HttpClient score;
    HttpClient itch;
    score.get(record.request(gated.server.url("/score")));
    itch.get(record.request(gated.server.url("/itch")));
    // Two instances sending at once must both be held at the gate together, unlike one instance in
    // the test above.
    EXPECT_TRUE(gated.waitHeld(2));
    gated.release();
    ASSERT_TRUE(record.waitFor(2));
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
    ASSERT_TRUE(record.waitFor(2));
    auto outcomes = record.outcomes();
    // Sorting makes the check independent of the order the outcomes arrived in; "error ..." sorts
    // before "success ...".
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes[0], "error Malformed response: bad status line");
    EXPECT_EQ(outcomes[1], "success 200 fine");
}

TEST(AsyncHttpClient, ADestroyedClientStopsItsRequestsAndReportsNothing) {
    TlsTestServer server([](const std::string&) { return std::nullopt; });
    // The server never answers and the time-out is long, so only the client's destructor can end
    // the two requests.
    const TrustingServer trust(server, 60000);
    Record record;
    {
        AsyncHttpClient client;
        client.get(record.request(server.url("/a")));
        client.post(record.request(server.url("/b")));
        ASSERT_TRUE(becomesTrueWithin([&] { return !server.requests().empty(); }, std::chrono::seconds(30)));
    }  // without stopping, this would wait for the minute-long time-out
    EXPECT_TRUE(record.outcomes().empty());
}

}  // namespace
}  // namespace game
