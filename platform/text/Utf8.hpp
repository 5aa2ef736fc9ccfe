#pragma once

#include <string>
#include <string_view>

namespace aster {

/// UTF-8 to code points and back. Text fields index characters by code point.
class Utf8 {
public:
    Utf8() = delete;

    /// Bytes that are not well-formed UTF-8 (stray continuation bytes, overlong forms,
    /// surrogates, cut sequences) each become U+FFFD, so any string decodes.
    [[nodiscard]] static std::u32string decode(std::string_view text);
    /// Code points that cannot be encoded (surrogates, above U+10FFFF) become U+FFFD.
    [[nodiscard]] static std::string encode(std::u32string_view text);
};

}  // namespace aster
