/*
 * Forwards each get and post unchanged to an AsyncHttpClient that the constructor makes for this
 * holder.
 */
#include "game/score/HttpClient.hpp"

#include "game/score/AsyncHttpClient.hpp"

namespace game {

HttpClient::HttpClient() : client(std::make_shared<AsyncHttpClient>()) {}

void HttpClient::get(const HttpRequest& request) {
    client->get(request);
}

void HttpClient::post(const HttpRequest& request) {
    client->post(request);
}

}  // namespace game
