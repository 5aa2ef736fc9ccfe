#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

/// The player's itch store account, looked up with the API key in `ITCHIO_API_KEY`. Static only.
class ItchUtilities {
public:
    /// The reported user: display name (none when the reply has none) and numeric id.
    using Callback = std::function<void(const std::optional<std::string>& displayName, int32_t userId)>;

    struct User {
        std::optional<std::string> displayName;
        int32_t id = 0;
        bool operator==(const User&) const = default;
    };

    /// `ITCHIO_API_KEY` as it stands, or none when it is not set.
    [[nodiscard]] static std::optional<std::string> getApiKey();
    /// Starts the lookup and returns at once; `callback` runs later on the main thread, or never:
    /// not without a key, not for a key holding CR, LF or NUL (no request at all), not on a
    /// failure or a reply without a usable user.
    static void getUser(Callback callback);
    /// The user of a reply: none unless `user` is an object whose `id` is an integer in the
    /// 32-bit range and whose `display_name` is a string, absent or null.
    [[nodiscard]] static std::optional<User> readUser(const nlohmann::json& value);
};

}  // namespace game
