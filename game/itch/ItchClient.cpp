/*
 * Finds out who an itch API key belongs to with one GET that sends the key as the Authorization
 * header, on an HTTP client separate from the score client's. The reply is parsed on the request
 * thread and given to the caller's reader there, and any closure the reader returns is posted to
 * the main thread.
 */
#include "game/itch/ItchClient.hpp"

#include "game/score/JsonReply.hpp"
#include "platform/app/MainThread.hpp"

namespace game {

std::string ItchClient::url = "https://itch.io/api/1/jwt/me";

HttpClient& ItchClient::client() {
    static HttpClient instance;
    return instance;
}

std::optional<nlohmann::json> ItchClient::readReply(const std::optional<std::string>& data) {
    return JsonReply::parse(data.value_or(""));
}

void ItchClient::getMe(const std::string& key, Reader read) {
    HttpRequest request;
    request.url = url;
    request.headers["Authorization"] = key;
    request.success = [read](int32_t, const std::optional<std::string>& data) {
        // A body that is not JSON ends the lookup like a failed request.
        const auto value = readReply(data);
        if (!value || !read) return;
        if (auto apply = read(*value)) aster::MainThread::post(std::move(apply));
    };
    // Failures are dropped here, so `read` only ever sees a reply that parsed as JSON.
    request.error = [](const std::string&) {};
    client().get(request);
}

}  // namespace game
