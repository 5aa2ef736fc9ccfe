#include "game/score/AsyncHttpClient.hpp"

#include <functional>
#include <utility>

#include "platform/app/MainThread.hpp"
#include "platform/net/HttpRequest.hpp"

namespace game {

AsyncHttpClient::AsyncHttpClient() {
    // Make sure the main-thread queue exists before this client, so a client that lives in a
    // static outlives no queue its threads post to.
    (void)aster::MainThread::pending();
}

AsyncHttpClient::~AsyncHttpClient() {
    // Stop them all before joining any: a thread waiting for the lock needs the holder to end.
    for (Running& running : _threads) running.thread.request_stop();
    _threads.clear();
}

void AsyncHttpClient::get(const HttpRequest& request) {
    start(request, false);
}

void AsyncHttpClient::post(const HttpRequest& request) {
    start(request, true);
}

void AsyncHttpClient::start(HttpRequest request, bool post) {
    std::erase_if(_threads, [](const Running& running) { return running.done->load(); });
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([this, request = std::move(request), post, done](std::stop_token stop) {
        {
            const std::lock_guard guard(lock);
            if (stop.stop_requested()) {
                done->store(true);
                return;
            }
            aster::HttpRequest exchange(request.url);
            for (const auto& [name, value] : request.headers) exchange.addHeader(name, value);
            for (const auto& [name, value] : request.params) exchange.addParameter(name, value);
            // The first handler to fire is the request's one outcome.
            bool answered = false;
            const auto deliver = [&answered](std::function<void()> task) {
                if (answered) return;
                answered = true;
                aster::MainThread::post(std::move(task));
            };
            exchange.onError([&](const std::string& message) {
                deliver([error = request.error, message] {
                    if (error) error(message);
                });
            });
            if (post) {
                exchange.setPostData(request.body);
                exchange.onStatus([&](int status) {
                    deliver([success = request.success, status] {
                        if (success) success(status, std::nullopt);
                    });
                });
            } else {
                exchange.onData([&](const std::string& data) {
                    deliver([success = request.success, data] {
                        if (success) success(200, data);
                    });
                });
            }
            exchange.send(post, stop);
        }
        done->store(true);
    });
    _threads.push_back(Running{std::move(thread), std::move(done)});
}

}  // namespace game
