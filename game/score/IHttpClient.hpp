/*
 * Interface of the HTTP clients: start a GET or POST described by an HttpRequest.
 */
#pragma once

#include "game/score/HttpRequest.hpp"

namespace game {

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual void get(const HttpRequest& request) = 0;
    virtual void post(const HttpRequest& request) = 0;
};

}  // namespace game
