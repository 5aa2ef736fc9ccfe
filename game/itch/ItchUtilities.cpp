/*
 * Finds the player's itch user from the API key in the environment. getUser reads the key, refuses
 * one holding CR, LF or NUL, and passes it to ItchClient::getMe. The reader it gives there runs on
 * the request thread and turns the reply into a User through readUser and userId. It returns a
 * closure that calls the callback on the main thread, and returns nothing when the reply has no
 * usable user.
 */
#include "game/itch/ItchUtilities.hpp"

#include <cmath>
#include <limits>

#include "game/itch/ItchClient.hpp"
#include "platform/app/Application.hpp"

namespace game {

namespace {
constexpr const char* kKeyVariable = "ITCHIO_API_KEY";

// Accepts an id stored as an unsigned, signed or floating JSON number, checking the 32-bit range
// in that type before narrowing. For example, an unsigned 4294967296 gives none and a signed -5
// gives -5.
std::optional<int32_t> userId(const nlohmann::json& id) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    if (id.is_number_unsigned()) {
        const auto value = id.get<uint64_t>();
        if (value > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int32_t>(value);
    }
    if (id.is_number_integer()) {
        const auto value = id.get<int64_t>();
        if (value < kMin || value > kMax) return std::nullopt;
        return static_cast<int32_t>(value);
    }
    if (id.is_number_float()) {
        // 12345.0 is still the integer 12345; a fraction or a value beyond 32 bits names no user.
        const auto value = id.get<double>();
        // NaN and infinities fail isfinite before any comparison, and 2147483648.0 is above kMax,
        // so it gives none.
        if (!std::isfinite(value) || std::trunc(value) != value || value < kMin || value > kMax) return std::nullopt;
        return static_cast<int32_t>(value);
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> ItchUtilities::getApiKey() { return aster::Application::getEnv(kKeyVariable); }

void ItchUtilities::getUser(Callback callback) {
    const auto key = getApiKey();
    if (!key) return;
    // Such a key cannot travel in a header; it is treated as no key at all.
    if (key->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return;
    ItchClient::getMe(*key, [callback](const nlohmann::json& value) -> std::function<void()> {
        auto user = readUser(value);
        if (!user || !callback) return {};
        // The user is moved into the closure, which the main thread runs later; the request thread
        // calls no callback itself.
        return [callback, user = std::move(*user)] { callback(user.displayName, user.id); };
    });
}

std::optional<ItchUtilities::User> ItchUtilities::readUser(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto user = value.find("user");
    if (user == value.end() || !user->is_object()) return std::nullopt;
    const auto id = user->find("id");
    if (id == user->end()) return std::nullopt;
    const auto number = userId(*id);
    if (!number) return std::nullopt;
    User result;
    result.id = *number;
    const auto name = user->find("display_name");
    // A null display_name counts as absent, but any other non-string rejects the whole user, not
    // only the name.
    if (name != user->end() && !name->is_null()) {
        if (!name->is_string()) return std::nullopt;
        result.displayName = name->get<std::string>();
    }
    return result;
}

}  // namespace game
