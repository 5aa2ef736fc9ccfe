#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

/// Reads the JSON body of a service's reply. Static only.
class JsonReply {
public:
    /// Deeper than any reply the game reads: copying, printing or comparing a value recurses
    /// once per level, so a hostile reply nested without bound would overflow the stack.
    static constexpr int kMaxDepth = 64;

    /// The body's value; none when it is not JSON or nests arrays and objects deeper than
    /// `kMaxDepth` levels.
    [[nodiscard]] static std::optional<nlohmann::json> parse(std::string_view body);
};

}  // namespace game
