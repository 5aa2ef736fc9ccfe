/*
 * Converts ARGB colours to and from text and channels. fromString trims white space, tries the hex
 * pattern, then does a case-insensitive name lookup in the colour table. Channel building and
 * mixing clamp each channel to 0-255 before packing alpha, red, green and blue into one integer.
 */
#include "engine/foundation/NxColor.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/foundation/NxRegex.hpp"

namespace nova {

namespace {

// Space plus the ASCII controls from tab through carriage return count as trimmable white space.
bool isTrimmed(char c) { return c == ' ' || (c >= 9 && c <= 13); }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int clampChannel(int channel) { return std::clamp(channel, 0, 255); }

// Mixing may extrapolate far past 0-255 (or give NaN); clamp before converting so no factor
// can overflow the integer conversion.
int mixChannel(int from, int to, double factor) {
    // Example: from 100 to 200 at factor 0.5 gives 150; at factor 3 it gives 400, held to 256 here
    // and to 255 by fromChannels.
    double mixed = (to - from) * factor + from;
    if (std::isnan(mixed)) return 0;
    return static_cast<int>(std::clamp(mixed, -1.0, 256.0));
}

}  // namespace

std::string NxColor::toHexText() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    // Walks from the alpha byte down to blue, two digits per byte, so leading zeros are kept:
    // TRANSPARENT prints as 0x00000000.
    for (int shift = 24; shift >= 0; shift -= 8) {
        uint32_t channel = (value >> shift) & 0xFF;
        text.push_back(kDigits[channel >> 4]);
        text.push_back(kDigits[channel & 0xF]);
    }
    return text;
}

NxColor NxColor::fromChannels(int red, int green, int blue, int alpha) {
    return NxColor(static_cast<uint32_t>(clampChannel(alpha)) << 24 | static_cast<uint32_t>(clampChannel(red)) << 16 |
                   static_cast<uint32_t>(clampChannel(green)) << 8 | static_cast<uint32_t>(clampChannel(blue)));
}

NxColor NxColor::mixColors(NxColor from, NxColor to, double factor) {
    return fromChannels(mixChannel(from.red(), to.red(), factor), mixChannel(from.green(), to.green(), factor),
                        mixChannel(from.blue(), to.blue(), factor), mixChannel(from.alpha(), to.alpha(), factor));
}

std::optional<NxColor> NxColor::fromString(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isTrimmed(text[first])) ++first;
    while (last > first && isTrimmed(text[last - 1])) --last;
    const std::string trimmed = text.substr(first, last - first);

    if (auto found = COLOR_REGEX().match(trimmed)) {
        const std::string digits = found->group(2);
        uint32_t bits = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
        // Six digits are forced opaque; eight digits keep the parsed alpha, as in #80FF0000.
        if (digits.size() == 6) bits = 0xFF000000u | (bits & 0xFFFFFFu);
        return NxColor(bits);
    }

    std::string name = trimmed;
    // Names are upper-cased to match the table keys, which makes the lookup case-insensitive; the
    // scan is linear and returns the first match.
    std::transform(name.begin(), name.end(), name.begin(), upper);
    for (const auto& [key, colour] : colorLookup()) {
        if (key == name) return colour;
    }
    return std::nullopt;
}

const std::vector<std::pair<std::string, NxColor>>& NxColor::colorLookup() {
    static const std::vector<std::pair<std::string, NxColor>> table = {
        {"TRANSPARENT", TRANSPARENT}, {"WHITE", WHITE}, {"GRAY", GRAY},       {"BLACK", BLACK},
        {"GREEN", GREEN},             {"LIME", LIME},   {"YELLOW", YELLOW},   {"ORANGE", ORANGE},
        {"RED", RED},                 {"PURPLE", PURPLE}, {"BLUE", BLUE},     {"BROWN", BROWN},
        {"PINK", PINK},               {"MAGENTA", MAGENTA}, {"CYAN", CYAN},
    };
    return table;
}

const NxRegex& NxColor::COLOR_REGEX() {
    // The "i" flag lets lower-case hex digits match the upper-case class.
    static const NxRegex regex("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
    return regex;
}

}  // namespace nova
