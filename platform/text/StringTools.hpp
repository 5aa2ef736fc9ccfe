#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace aster {

/// The plain text operations layouts and parsers use. Case changes touch ASCII letters only,
/// one byte at a time, whatever the locale; other bytes (UTF-8 sequences) pass unchanged.
class StringTools {
public:
    [[nodiscard]] static std::string toLowerCase(std::string_view text);
    [[nodiscard]] static std::string toUpperCase(std::string_view text);
    /// The pieces between every occurrence of `separator`, empty pieces kept ("a,,b" gives three;
    /// "" gives one empty piece). An empty separator gives the text as its one piece.
    [[nodiscard]] static std::vector<std::string> split(std::string_view text, std::string_view separator);
    /// Every occurrence of `from` replaced by `to`, left to right; an empty `from` changes nothing.
    [[nodiscard]] static std::string replace(std::string_view text, std::string_view from, std::string_view to);
    /// White space (space, tab, line ends, vertical tab, form feed) taken off both ends.
    [[nodiscard]] static std::string trim(std::string_view text);
    [[nodiscard]] static bool contains(std::string_view text, std::string_view part) {
        return text.find(part) != std::string_view::npos;
    }
    [[nodiscard]] static bool startsWith(std::string_view text, std::string_view prefix) {
        return text.substr(0, prefix.size()) == prefix;
    }
};

}  // namespace aster
