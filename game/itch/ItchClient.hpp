#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/score/HttpClient.hpp"

namespace game {

/// The itch store's API: who an API key belongs to. Static only; its own HTTP client, so the
/// lookup never waits for score requests.
class ItchClient {
public:
    /// Runs on the request thread with the reply's value and returns what the main thread then
    /// does with it (nothing when empty); it touches no engine or game state.
    using Reader = std::function<std::function<void()>(const nlohmann::json& value)>;

    /// GET `url` with the header "Authorization" = `key` as it stands. A reply of status 200 to
    /// 399 that is JSON goes to `read`; anything else ends the lookup silently.
    static void getMe(const std::string& key, Reader read);
    /// The JSON value of a reply body, or none when it is not JSON (see `JsonReply`).
    [[nodiscard]] static std::optional<nlohmann::json> readReply(const std::optional<std::string>& data);

    /// The lookup's address; tests point it at loopback.
    static std::string url;
    static HttpClient& client();
};

}  // namespace game
