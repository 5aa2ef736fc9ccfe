#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nova {

class NxRegex;

/// A 32-bit ARGB colour held by value: bits 24-31 alpha, 16-23 red, 8-15 green, 0-7 blue.
/// Converts to and from its integer freely, so colours compare and hash as integers.
class NxColor {
public:
    constexpr NxColor() = default;
    template <std::integral T>
    constexpr NxColor(T bits) : value(static_cast<uint32_t>(bits)) {}

    constexpr operator uint32_t() const { return value; }

    [[nodiscard]] constexpr int alpha() const { return static_cast<int>((value >> 24) & 0xFF); }
    [[nodiscard]] constexpr int red() const { return static_cast<int>((value >> 16) & 0xFF); }
    [[nodiscard]] constexpr int green() const { return static_cast<int>((value >> 8) & 0xFF); }
    [[nodiscard]] constexpr int blue() const { return static_cast<int>(value & 0xFF); }

    [[nodiscard]] constexpr double alphaFraction() const { return alpha() / 255.0; }
    [[nodiscard]] constexpr double redFraction() const { return red() / 255.0; }
    [[nodiscard]] constexpr double greenFraction() const { return green() / 255.0; }
    [[nodiscard]] constexpr double blueFraction() const { return blue() / 255.0; }

    /// The colour with its alpha byte cleared, as vector fills and text formats take it.
    [[nodiscard]] constexpr NxColor rgbOnly() const { return NxColor(value & 0xFFFFFFu); }

    /// "0x" then alpha, red, green, blue as two upper-case hex digits each.
    [[nodiscard]] std::string toHexText() const;

    /// Each channel clamped to 0-255.
    [[nodiscard]] static NxColor fromChannels(int red, int green, int blue, int alpha);

    /// Per-channel (to - from) * factor + from, truncated; the factor is not clamped, the channels are.
    [[nodiscard]] static NxColor mixColors(NxColor from, NxColor to, double factor);

    /// "0x"/"#" with six (opaque) or eight (alpha first) hex digits, or a colour name in any case;
    /// white space around the text is ignored. Nothing for any other text.
    [[nodiscard]] static std::optional<NxColor> fromString(const std::string& text);

    /// Colour names in upper case with their colours, in table order.
    [[nodiscard]] static const std::vector<std::pair<std::string, NxColor>>& colorLookup();
    /// The hexadecimal colour-text pattern.
    [[nodiscard]] static const NxRegex& COLOR_REGEX();

    static const NxColor TRANSPARENT;
    static const NxColor WHITE;
    static const NxColor GRAY;
    static const NxColor BLACK;
    static const NxColor GREEN;
    static const NxColor LIME;
    static const NxColor YELLOW;
    static const NxColor ORANGE;
    static const NxColor RED;
    static const NxColor PURPLE;
    static const NxColor BLUE;
    static const NxColor BROWN;
    static const NxColor PINK;
    static const NxColor MAGENTA;
    static const NxColor CYAN;

    uint32_t value = 0;
};

inline constexpr NxColor NxColor::TRANSPARENT{0x00000000u};
inline constexpr NxColor NxColor::WHITE{0xFFFFFFFFu};
inline constexpr NxColor NxColor::GRAY{0xFF808080u};
inline constexpr NxColor NxColor::BLACK{0xFF000000u};
inline constexpr NxColor NxColor::GREEN{0xFF008000u};
inline constexpr NxColor NxColor::LIME{0xFF00FF00u};
inline constexpr NxColor NxColor::YELLOW{0xFFFFFF00u};
inline constexpr NxColor NxColor::ORANGE{0xFFFFA500u};
inline constexpr NxColor NxColor::RED{0xFFFF0000u};
inline constexpr NxColor NxColor::PURPLE{0xFF800080u};
inline constexpr NxColor NxColor::BLUE{0xFF0000FFu};
inline constexpr NxColor NxColor::BROWN{0xFF8B4513u};
inline constexpr NxColor NxColor::PINK{0xFFFFC0CBu};
inline constexpr NxColor NxColor::MAGENTA{0xFFFF00FFu};
inline constexpr NxColor NxColor::CYAN{0xFF00FFFFu};

}  // namespace nova
