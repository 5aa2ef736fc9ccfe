// Runs the service replies' fuzz entry on generated reply bodies: boards (arrays of entries) and
// store answers (objects with a user) built from the keys the game reads, with numbers at and
// beyond every limit, odd strings, deep nesting, and now and then a cut or damaged byte.
// Usage: service_reply_fuzz [--seconds N] [--runs N] [--seed N]. An input that takes longer
// than the stall limit is reported as a hang with its input and aborts.
#include <cstdint>
#include <random>
#include <string>

#include "tests/fuzz/GeneratedInputDriver.hpp"

namespace {

class Generator {
public:
    explicit Generator(uint32_t seed) : random(seed) {}

    std::string input() {
        std::string text;
        switch (pick(6)) {
            case 0: text = board(); break;
            case 1: text = storeAnswer(); break;
            case 2: text = value(0); break;
            case 3: text = deep(); break;
            default: text = pick(2) == 0 ? board() : storeAnswer(); break;
        }
        if (pick(8) == 0 && !text.empty()) text.resize(pick(static_cast<uint32_t>(text.size())));
        if (pick(8) == 0 && !text.empty()) text[pick(static_cast<uint32_t>(text.size()))] = static_cast<char>(pick(256));
        if (pick(20) == 0) text = std::string(pick(4), ' ') + text + std::string(pick(4), '\n');
        return text;
    }

private:
    uint32_t pick(uint32_t count) { return count == 0 ? 0 : random() % count; }
    template <std::size_t N>
    const char* one(const char* const (&items)[N]) {
        return items[pick(N)];
    }

    std::string board() {
        std::string text = "[";
        const uint32_t count = pick(6);
        for (uint32_t i = 0; i < count; ++i) {
            if (i > 0) text += ",";
            text += pick(5) == 0 ? value(1) : entry({"name", "value", "supporter", "itchUserId", "date"});
        }
        return text + "]";
    }

    std::string storeAnswer() {
        std::string text = "{";
        if (pick(4) != 0) {
            text += "\"user\":" + (pick(6) == 0 ? value(1) : entry({"id", "display_name", "username", "url", "cover_url"}));
        }
        if (pick(3) == 0) text += std::string(text.size() > 1 ? "," : "") + "\"errors\":[\"invalid key\"]";
        if (pick(6) == 0) text += std::string(text.size() > 1 ? "," : "") + "\"user\":" + value(1);  // a repeated key
        return text + "}";
    }

    std::string entry(std::initializer_list<const char*> keys) {
        std::string text = "{";
        bool first = true;
        for (const char* key : keys) {
            if (pick(4) == 0) continue;
            if (!first) text += ",";
            first = false;
            text += std::string("\"") + key + "\":" + (pick(3) == 0 ? value(2) : number());
        }
        return text + "}";
    }

    std::string number() {
        static const char* const kNumbers[] = {
            "0", "-0", "1", "12345", "12345.0", "1.5", "-1.5", "2147483647", "2147483648", "-2147483648",
            "-2147483649", "4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
            "-9223372036854775809", "18446744073709551615", "18446744073709551616", "1e308", "-1e308", "1e999",
            "-1e999", "1e-999", "2147483647.5", "-2147483648.5", "2.147483647e9", "0.0000001", "00", "01", "1.",
            ".5", "+1", "NaN", "Infinity", "0x10",
        };
        return one(kNumbers);
    }

    std::string string() {
        static const char* const kStrings[] = {
            "\"Player\"", "\"\"", "\"a\\\"b\"", "\"\\u0000\"", "\"\\ud800\"", "\"\\uD83D\\uDE00\"", "\"\xC3\xA4\"",
            "\"\xFF\xFE\"", "\"line\\nbreak\"", "\"12345\"", "\"null\"", "\"unterminated",
        };
        return one(kStrings);
    }

    std::string value(int depth) {
        switch (pick(depth > 3 ? 4 : 7)) {
            case 0: return number();
            case 1: return string();
            case 2: return one({"null", "true", "false", "nul", "tru"});
            case 3: return number();
            case 4: return "[" + value(depth + 1) + (pick(2) == 0 ? "," + value(depth + 1) : "") + "]";
            case 5: return "{\"id\":" + value(depth + 1) + ",\"display_name\":" + value(depth + 1) + "}";
            default: return "{\"user\":" + value(depth + 1) + "}";
        }
    }

    /// Nesting far deeper than any reply: the readers must neither recurse without bound nor stall.
    std::string deep() {
        const uint32_t levels = 1000 + pick(20000);
        const bool arrays = pick(2) == 0;
        std::string text;
        if (!arrays) text = "{\"user\":{\"id\":1,\"display_name\":";
        for (uint32_t i = 0; i < levels; ++i) text += arrays ? "[" : "{\"a\":";
        text += "1";
        for (uint32_t i = 0; i < levels; ++i) text += arrays ? "]" : "}";
        if (!arrays) text += "}}";
        return text;
    }

    std::mt19937 random;
};

}  // namespace

int main(int argc, char** argv) {
    return nova::fuzz::runGenerated<Generator>(argc, argv, "service replies, generated replies read");
}
