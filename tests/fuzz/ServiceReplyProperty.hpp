#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/MenuSelectionSubState.hpp"
#include "game/itch/ItchClient.hpp"
#include "game/itch/ItchUtilities.hpp"
#include "game/score/ScoreClient.hpp"

namespace game::fuzz {

/// What must hold for any reply body the score service or the itch store sends: reading it
/// throws nothing and never overflows the stack, however deep it nests; a board is read only
/// from an array, entry for entry, and the track panel reads its rows and values (checked within
/// the 32-bit range); a store reply as the very value it holds; a user is reported only
/// with an id that the reply holds as an integer in the 32-bit range and with the reply's own
/// display name. Returns what went wrong, or nothing. Exceptions escape to the caller.
inline std::optional<std::string> checkServiceReply(const std::string& body) {
    const auto parsed = nlohmann::json::parse(body, nullptr, false);

    // Replies nested too deeply may be refused as a whole; nothing else is.
    const auto scores = ScoreClient::readScores(body);
    if (scores && !parsed.is_array()) return std::string("a board was read from something else than an array");
    if (scores && scores->size() != parsed.size()) return std::string("a board lost or gained entries");
    if (scores) {
        // What the track panel reads of a board: the first entry of each name, and the values.
        const auto rows = MenuSelectionSubState::firstOfEachName(*scores);
        if (rows.size() > scores->size()) return std::string("the board's rows outnumber its entries");
        for (const auto& entry : *scores) {
            if (!entry.is_object()) continue;
            const auto value = entry.find("value");
            if (value == entry.end() || !value->is_number_integer()) continue;
            const int32_t read = ScoreClient::toInt32(*value);
            const bool inRange = value->is_number_unsigned()
                                     ? value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                     : value->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                           value->get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (inRange && static_cast<int64_t>(read) != value->get<int64_t>()) {
                return "the value " + value->dump() + " was read as " + std::to_string(read);
            }
        }
    }

    const auto reply = ItchClient::readReply(body);
    if (reply && parsed.is_discarded()) return std::string("a store reply that is not JSON was read");
    if (!reply) return std::nullopt;
    if (*reply != parsed) return std::string("the store reply was read as another value");
    const auto user = ItchUtilities::readUser(*reply);
    if (!user) return std::nullopt;

    const auto& found = reply->at("user");
    const auto& id = found.at("id");
    if (!id.is_number()) return std::string("a user was reported without a numeric id");
    const double asDouble = id.get<double>();
    if (asDouble < std::numeric_limits<int32_t>::min() || asDouble > std::numeric_limits<int32_t>::max() ||
        static_cast<double>(user->id) != asDouble) {
        return "the id " + id.dump() + " was reported as " + std::to_string(user->id);
    }
    const auto name = found.find("display_name");
    const bool hasName = name != found.end() && !name->is_null();
    if (hasName != user->displayName.has_value()) return std::string("the display name was lost or invented");
    if (hasName && (!name->is_string() || name->get<std::string>() != *user->displayName)) {
        return std::string("the display name was changed");
    }
    return std::nullopt;
}

}  // namespace game::fuzz
