#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace aster {

/// The number readers that layout and chart texts rely on. Locale independent: the decimal
/// point is always ".".
class NumberParser {
public:
    /// Skips leading white space, then reads the longest decimal number (optional sign, digits,
    /// optional fraction, optional exponent) and ignores the rest: "2.5px" is 2.5, "1e3" is 1000,
    /// "5." is 5, ".5" is 0.5. NaN when the text does not start with a number (empty text, "inf",
    /// "nan", "abc"). Too large a magnitude gives an infinity, too small a zero.
    [[nodiscard]] static double parseFloat(std::string_view text);

    /// Skips leading white space, then reads an optionally signed hexadecimal number after "0x"
    /// or "0X", else an optionally signed decimal integer, up to the first character that does
    /// not belong ("12.7" is 12). nullopt when no digit can be read. A hexadecimal value of up to
    /// eight digits is taken as a 32-bit pattern ("0xFFFFFFFF" is -1); any other value outside
    /// the 32-bit range is held at its nearest end.
    [[nodiscard]] static std::optional<int32_t> parseInt(std::string_view text);
};

}  // namespace aster
