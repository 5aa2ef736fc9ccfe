/*
 * Implements the StringTools operations that are not inline; each one returns a new string or
 * vector and leaves its input untouched. split and replace scan the same way: find the next match
 * from a moving start, take the text before it, then step past the whole match, so matches never
 * overlap.
 */
#include "platform/text/StringTools.hpp"

namespace aster {

std::string StringTools::toLowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only bytes 'A' to 'Z' are shifted, so UTF-8 lead and continuation bytes never fall in
        // range and pass through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string StringTools::toUpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::vector<std::string> StringTools::split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving start forward, so the loop
    // below would never end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        // Stepping over the full separator means "aaa" split on "aa" gives "" and "a", not three
        // pieces.
        start = at + separator.size();
    }
}

std::string StringTools::replace(std::string_view text, std::string_view from, std::string_view to) {
    // The same guard as in split: an empty `from` would match at the same position forever.
    if (from.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(from, start);
        if (at == std::string_view::npos) {
            out += text.substr(start);
            return out;
        }
        out += text.substr(start, at - start);
        out += to;
        start = at + from.size();
    }
}

std::string StringTools::trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    // All-blank text moves begin up to end, and the second loop then stops at once, giving an
    // empty string.
    return std::string(text.substr(begin, end - begin));
}

}  // namespace aster
