#include "game/score/AsyncHttpClient.hpp"

#include <functional>
#include <utility>

#include "platform/app/MainThread.hpp"
#include "platform/net/HttpRequest.hpp"

namespace game {

AsyncHttpClient::AsyncHttpClient() {
    // Make sure the main-thread queue exists before this client, so a client that lives in a
    // static outlives no queue its answers post to.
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
            if (!stop.stop_requested()) exchange(request, post, stop);
        }
        done->store(true);
    });
    _threads.push_back(Running{std::move(thread), std::move(done)});
}

void AsyncHttpClient::exchange(const HttpRequest& request, bool post, const std::stop_token& stop) {
    aster::HttpRequest exchange(request.url);
    for (const auto& [name, value] : request.headers) exchange.addHeader(name, value);
    for (const auto& [name, value] : request.params) exchange.addParameter(name, value);
    // The first handler to fire is the request's one outcome.
    bool answered = false;
    const auto answer = [&answered](const std::function<void()>& outcome) {
        if (answered) return;
        answered = true;
        try {
            outcome();
        } catch (...) {
            // Nobody to tell on this thread; the lock is released as after any answer.
        }
    };
    exchange.onError([&](const std::string& message) {
        answer([&] {
            if (request.error) request.error(message);
        });
    });
    if (post) {
        exchange.setPostData(request.body);
        exchange.onStatus([&](int status) {
            answer([&] {
                if (request.success) request.success(status, std::nullopt);
            });
        });
    } else {
        exchange.onData([&](const std::string& data) {
            answer([&] {
                if (request.success) request.success(200, data);
            });
        });
    }
    exchange.send(post, stop);
}

}  // namespace game
