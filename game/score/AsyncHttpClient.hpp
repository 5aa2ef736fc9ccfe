#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "game/score/IHttpClient.hpp"

namespace game {

/// Runs every request on a thread of its own, one exchange of this instance at a time.
/// The answer (`success` or `error`, exactly one per request) runs on the request thread, under
/// the lock: the next exchange of this instance begins only after it has returned. It must not
/// touch engine or game state; the service clients read the reply there and hand the result to
/// the main thread with `aster::MainThread::post`. An answer that throws is dropped: the lock is
/// released and the program goes on. Destroying the client stops its exchanges (nothing more is
/// reported) and waits for its threads.
class AsyncHttpClient : public IHttpClient {
public:
    AsyncHttpClient();
    ~AsyncHttpClient() override;
    AsyncHttpClient(const AsyncHttpClient&) = delete;
    AsyncHttpClient& operator=(const AsyncHttpClient&) = delete;

    /// Start the request thread and return at once; neither waits for the lock.
    void get(const HttpRequest& request) override;
    void post(const HttpRequest& request) override;

    /// Serialises the exchanges of this instance; only request threads take it.
    std::mutex lock;

private:
    struct Running {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void start(HttpRequest request, bool post);
    /// The request thread's work while it holds the lock.
    static void exchange(const HttpRequest& request, bool post, const std::stop_token& stop);

    std::vector<Running> _threads;
};

}  // namespace game
