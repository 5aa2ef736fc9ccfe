#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/app/MainThread.hpp"
#include "platform/net/HttpRequest.hpp"
#include "tests/platform/TlsTestServer.hpp"

namespace game::test {

/// Runs the main thread's queue, as the frame loop does, until `done` holds. The bound only
/// keeps a broken client from hanging the suite; nothing is timed.
inline bool pumpUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        aster::MainThread::runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Every request of the test trusts the test server's certificate and gives up quickly on a
/// server that never answers; the defaults go back afterwards.
class TrustingServer {
public:
    explicit TrustingServer(const aster::test::TlsTestServer& server, int totalTimeoutMs = 20000)
        : _saved(aster::HttpOptions::defaults()) {
        aster::HttpOptions options = _saved;
        options.caPem = server.certificatePem();
        options.totalTimeoutMs = totalTimeoutMs;
        aster::HttpOptions::setDefaults(options);
    }
    TrustingServer(const TrustingServer&) = delete;
    TrustingServer& operator=(const TrustingServer&) = delete;
    ~TrustingServer() {
        aster::HttpOptions::setDefaults(_saved);
        aster::MainThread::clear();
    }

private:
    aster::HttpOptions _saved;
};

}  // namespace game::test
