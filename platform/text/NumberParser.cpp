/*
 * Parses numbers leniently: leading blanks and one sign are skipped, and reading stops at the
 * first character that does not fit rather than rejecting trailing text. parseFloat scans digits,
 * fraction and exponent by hand, then rebuilds them in plain form for std::from_chars.
 * Out-of-range results become infinity or zero depending on the magnitude, and text with no digits
 * gives NaN. parseInt reads decimal or 0x hexadecimal with a saturating accumulator. It wraps up
 * to eight hex digits as a raw 32-bit pattern and clamps everything else to the int32 range.
 */
#include "platform/text/NumberParser.hpp"

#include <charconv>
#include <limits>
#include <string>

namespace aster {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::size_t skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

}  // namespace

// " -1.5e3x" gives -1500, ".5" gives 0.5 and "5." gives 5, while "." and "" give NaN.
double NumberParser::parseFloat(std::string_view text) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::size_t i = skipBlanks(text);
    bool negative = false;
    // The sign is set aside and applied at the end, so from_chars never sees a '+', which it does
    // not accept.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    const std::size_t intStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const std::string_view intDigits = text.substr(intStart, i - intStart);

    std::string_view fracDigits;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) ++j;
        fracDigits = text.substr(i + 1, j - i - 1);
        // A lone '.' is not consumed, so the check below finds no digits at all.
        if (!intDigits.empty() || !fracDigits.empty()) i = j;
    }
    if (intDigits.empty() && fracDigits.empty()) return kNaN;

    // The exponent counts only when it has digits: "2e" and "2e+" read as 2.
    std::string_view exponent;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t digitsStart = j;
        while (j < text.size() && isDigit(text[j])) ++j;
        // The exponent keeps its 'e' and sign, the form from_chars reads.
        if (j > digitsStart) exponent = text.substr(i, j - i);
    }

    // Rebuilt in the one form every reader accepts: digits, ".", digits, exponent.
    std::string number(intDigits.empty() ? std::string_view("0") : intDigits);
    if (!fracDigits.empty()) {
        number += '.';
        number += fracDigits;
    }
    number += exponent;

    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves `value` untouched here, so the side is worked out from the digits. scale
    // is the count of integer digits after leading zeros, or minus the zeros leading the fraction.
    // "1e400" gives 1 + 400 > 0, which is infinity. "0.001e-400" gives -2 - 400, which is 0.
    if (error == std::errc::result_out_of_range) {
        // Which end it ran off: the decimal exponent of the leading significant digit.
        long long scale = 0;
        std::size_t lead = 0;
        while (lead < intDigits.size() && intDigits[lead] == '0') ++lead;
        if (lead < intDigits.size()) {
            scale = static_cast<long long>(intDigits.size() - lead);
        } else {
            std::size_t zeros = 0;
            while (zeros < fracDigits.size() && fracDigits[zeros] == '0') ++zeros;
            scale = -static_cast<long long>(zeros);
        }
        const bool negativeExponent = exponent.find('-') != std::string_view::npos;
        // Exponents of any length only decide the side, so a saturated count is enough.
        long long power = 0;
        for (char c : exponent) {
            // Accumulation stops near a billion, far past where any double over- or underflows, so
            // a long exponent cannot overflow `power`.
            if (isDigit(c) && power < 1'000'000'000) power = power * 10 + (c - '0');
        }
        scale += negativeExponent ? -power : power;
        // A scale of 0 or below gives 0, and the sign is still applied below.
        value = scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != number.data() + number.size()) {
        return kNaN;
    }
    return negative ? -value : value;
}

// Returns nullopt only when no digits follow the blanks and sign. "12abc" gives 12, while "-"
// gives nullopt.
std::optional<int32_t> NumberParser::parseInt(std::string_view text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    constexpr uint64_t kCap = uint64_t{1} << 40;  // past every 32-bit value; stops growing there
    uint64_t magnitude = 0;
    bool hex = false;
    std::size_t hexDigits = 0;
    // The prefix counts only when a hex digit follows it, so "0x" and "0xg" read as decimal 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        isHexDigit(text[i + 2])) {
        hex = true;
        i += 2;
        while (i < text.size() && isHexDigit(text[i])) {
            const char c = text[i++];
            const uint64_t digit = isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            // Once magnitude reaches kCap it stops growing, so any number of digits is safe from
            // overflow. The result then lies far outside int32 and is clamped below. hexDigits
            // still counts every digit.
            if (magnitude < kCap) magnitude = magnitude * 16 + digit;
            ++hexDigits;
        }
    } else {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) {
            if (magnitude < kCap) magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
            ++i;
        }
        if (i == start) return std::nullopt;
    }

    // Up to eight hex digits form a 32-bit pattern that wraps rather than clamps. "0xFFFFFFFF"
    // gives -1, and so does "-0x1". "0x100000000" has nine digits, so it clamps to 2147483647.
    if (hex && hexDigits <= 8) {
        const auto bits = static_cast<uint32_t>(negative ? 0u - static_cast<uint32_t>(magnitude)
                                                         : static_cast<uint32_t>(magnitude));
        return static_cast<int32_t>(bits);
    }
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const int64_t signedValue = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    // Decimal values and longer hex values saturate: "3000000000" gives 2147483647 and
    // "-3000000000" gives -2147483648.
    return static_cast<int32_t>(signedValue < kMin ? kMin : (signedValue > kMax ? kMax : signedValue));
}

}  // namespace aster
