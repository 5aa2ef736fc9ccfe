#pragma once

#include <memory>

#include "game/score/IHttpClient.hpp"

namespace game {

/// What a service client holds: forwards to an `AsyncHttpClient` of its own, so each holder has
/// its own lock and its requests never wait for another holder's.
class HttpClient : public IHttpClient {
public:
    HttpClient();
    void get(const HttpRequest& request) override;
    void post(const HttpRequest& request) override;

    std::shared_ptr<IHttpClient> client;
};

}  // namespace game
