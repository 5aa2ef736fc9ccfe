#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "game/score/IHttpClient.hpp"

namespace game {

/// Runs every request on a thread of its own, one exchange of this instance at a time.
/// The answer (`success` or `error`, exactly one per request) is handed to the main thread with
/// `aster::MainThread::post` and runs there at the next frame, never on the request thread; the
/// lock is released after that hand-over. Destroying the client stops its exchanges (nothing more
/// is reported) and waits for its threads.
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

    std::vector<Running> _threads;
};

}  // namespace game
