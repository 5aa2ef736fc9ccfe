#include "game/score/JsonReply.hpp"

namespace game {

namespace {
// The deepest nesting of arrays and objects, brackets inside strings not counted. Malformed text
// is the parser's to refuse.
int nesting(std::string_view body) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<nlohmann::json> JsonReply::parse(std::string_view body) {
    if (nesting(body) > kMaxDepth) return std::nullopt;
    auto value = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace game
