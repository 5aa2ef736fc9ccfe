/*
 * Checks that `JsonReply::parse` rejects only replies nested deeper than `kMaxDepth` or malformed
 * text, and otherwise yields the same value as `nlohmann::json::parse`.
 */
#include "game/score/JsonReply.hpp"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Alternates arrays and objects, then closes them in reverse. For example, `nested(3)` gives
// `[{"k":[1]}]`, three levels around the inner value.
std::string nested(int levels, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += (i % 2 == 0) ? "[" : "{\"k\":";
    text += inner;
    for (int i = levels - 1; i >= 0; --i) text += (i % 2 == 0) ? "]" : "}";
    return text;
}

TEST(JsonReply, RefusesRepliesNestedBeyondTheLimitAndNothingElse) {
    const std::pair<std::string, bool> cases[] = {
        {nested(JsonReply::kMaxDepth), true},
        {nested(JsonReply::kMaxDepth + 1), false},
        {nested(200000), false},
        // Brackets inside strings, escaped quotes among them, are text.
        {"[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]", true},
        {R"({"user":{"id":1,"display_name":"[[[{{{"}})", true},
        {"", false},
        {"[1,", false},
        {"7", true},
        {"\"text\"", true},
    };
    for (const auto& [body, read] : cases) {
        SCOPED_TRACE(body.substr(0, 80));
        EXPECT_EQ(JsonReply::parse(body).has_value(), read);
    }
    EXPECT_EQ(JsonReply::parse(R"({"a":[1,{"b":null}]})"), nlohmann::json::parse(R"({"a":[1,{"b":null}]})"));
}

}  // namespace
}  // namespace game
