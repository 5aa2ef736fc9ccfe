/*
 * Tests check NxColor, a 32-bit ARGB value with alpha in the top byte. fromString accepts a 0x or
 * # prefix in either case followed by exactly six digits, which give an opaque colour, or eight
 * digits that carry their own alpha. It also accepts a table name in any case, and it ignores
 * white space around the text; anything else gives no colour. Other tests cover reading channels,
 * building a colour from clamped channels, mixing two colours by a factor, and hex text that
 * parses back to the same value.
 */
#include "engine/foundation/NxColor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/foundation/NxRegex.hpp"

using nova::NxColor;

namespace {

// Turns a parsed colour into raw bits, so that an absent colour and a wrong value both print
// clearly in a failed comparison.
std::optional<uint32_t> bits(std::optional<NxColor> colour) {
    if (!colour) return std::nullopt;
    return static_cast<uint32_t>(*colour);
}

struct ParseCase {
    std::string text;
    std::optional<uint32_t> colour;
};

// The last two texts are built with an explicit length so that they keep a trailing NUL character,
// which a plain literal would drop. A NUL after otherwise valid text must still reject it.
const ParseCase kParseCases[] = {
    // Prefixes, either case, six digits make an opaque colour.
    {"#ff8000", 0xFFFF8000u},
    {"0XFF8000", 0xFFFF8000u},
    {"0xff8000", 0xFFFF8000u},
    {"#aAbBcC", 0xFFAABBCCu},
    {"#000000", 0xFF000000u},
    {"0x0000ff", 0xFF0000FFu},
    // Eight digits carry their own alpha, zero included.
    {"0x80ff8000", 0x80FF8000u},
    {"#00FF0000", 0x00FF0000u},
    {"0xffffffff", 0xFFFFFFFFu},
    {"#00000000", 0x00000000u},
    // White space (codes 9-13 and 32) around the text is ignored.
    {"  red  ", 0xFFFF0000u},
    {"\t\n\v\f\r#ff8000\r\n", 0xFFFF8000u},
    // Names in any case; GREEN is the half-intensity one.
    {"transparent", 0x00000000u},
    {"Gray", 0xFF808080u},
    {"lime", 0xFF00FF00u},
    {"green", 0xFF008000u},
    {"bRoWn", 0xFF8B4513u},
    {"MAGENTA", 0xFFFF00FFu},
    {"cyan", 0xFF00FFFFu},
    {"Orange", 0xFFFFA500u},
    {"pink", 0xFFFFC0CBu},
    // Texts that give no colour.
    {"GREY", std::nullopt},
    {"#FFF", std::nullopt},
    {"#12345", std::nullopt},
    {"0x1234567", std::nullopt},
    {"#1234567890", std::nullopt},
    {"0x", std::nullopt},
    {"#", std::nullopt},
    {"red.", std::nullopt},
    {"re d", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"##ff8000", std::nullopt},
    {"# ff8000", std::nullopt},
    {"#ff8000 x", std::nullopt},
    {"x#ff8000", std::nullopt},
    {"0xGG0000", std::nullopt},
    {"ff8000", std::nullopt},
    {"0b101010", std::nullopt},
    {std::string("#ff8000\0", 8), std::nullopt},
    {std::string("red\0", 4), std::nullopt},
};

}  // namespace

TEST(NxColor, FromStringAcceptsOnlyPrefixedSixOrEightDigitsOrAName) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        EXPECT_EQ(bits(NxColor::fromString(c.text)), c.colour);
    }
}

// Lower-casing by c - 'A' + 'a' is right only for the letters A to Z, so every table name must
// consist of upper-case letters alone. Each name must then parse back to its own table colour.
TEST(NxColor, EveryTableNameParsesToItsOwnColourInLowerCase) {
    ASSERT_EQ(NxColor::colorLookup().size(), 15u);
    for (const auto& [name, colour] : NxColor::colorLookup()) {
        std::string lower;
        for (char c : name) lower.push_back(static_cast<char>(c - 'A' + 'a'));
        SCOPED_TRACE(name);
        EXPECT_EQ(bits(NxColor::fromString(lower)), static_cast<uint32_t>(colour));
    }
}

// group(1) is the prefix as written and group(2) the digits with their case kept. The anchored
// pattern fails on a leading space, even though fromString accepts padded text.
TEST(NxColor, RegexIsAnchoredAndCaseInsensitive) {
    const auto& regex = NxColor::COLOR_REGEX();
    auto found = regex.match("0XaBcDeF12");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->group(1), "0X");
    EXPECT_EQ(found->group(2), "aBcDeF12");
    EXPECT_FALSE(regex.test(" #abcdef"));
}

// Reading bytes from the top gives alpha 0x80, red 0xFF, green 0x40 and blue 0x20. Each fraction
// is its byte over 255, and rgbOnly zeroes the alpha byte.
TEST(NxColor, ChannelsAndFractionsReadTheRightBytes) {
    const NxColor colour(0x80FF4020u);
    EXPECT_EQ(colour.alpha(), 0x80);
    EXPECT_EQ(colour.red(), 0xFF);
    EXPECT_EQ(colour.green(), 0x40);
    EXPECT_EQ(colour.blue(), 0x20);
    EXPECT_DOUBLE_EQ(colour.alphaFraction(), 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(colour.redFraction(), 1.0);
    EXPECT_DOUBLE_EQ(colour.greenFraction(), 64.0 / 255.0);
    EXPECT_DOUBLE_EQ(colour.blueFraction(), 32.0 / 255.0);
    EXPECT_EQ(static_cast<uint32_t>(colour.rgbOnly()), 0x00FF4020u);
}

// A signed int keeps its 32 bits: -16777216 is 0xFF000000 and -1 is 0xFFFFFFFF.
TEST(NxColor, SignedIntegersAreTheSameBits) {
    EXPECT_EQ(NxColor(-16777216), NxColor::BLACK);
    EXPECT_EQ(NxColor(-1), NxColor::WHITE);
    EXPECT_EQ(static_cast<uint32_t>(NxColor()), 0u);
}

// Each channel is clamped to 0..255 and packed as alpha, red, green, blue from the top byte down.
// So red 300, green -5, blue 128, alpha 255 becomes 0xFF, 0xFF, 0x00, 0x80.
TEST(NxColor, FromChannelsClampsEachChannel) {
    struct Case {
        int red, green, blue, alpha;
        uint32_t colour;
    };
    const Case cases[] = {
        {300, -5, 128, 255, 0xFFFF0080u},
        {0, 0, 0, 0, 0x00000000u},
        {1, 2, 3, 256, 0xFF010203u},
        {-1000, 1000, 255, -1, 0x0000FFFFu},
        {0x12, 0x34, 0x56, 0x78, 0x78123456u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << "," << c.green << "," << c.blue << "," << c.alpha);
        EXPECT_EQ(static_cast<uint32_t>(NxColor::fromChannels(c.red, c.green, c.blue, c.alpha)), c.colour);
    }
}

// Each channel is from + (to - from) × factor, truncated and then clamped. Going back by -1 from
// 0x80 toward 0xFF gives 128 - 127 = 1, which is 0x01. A factor of 1e300 still ends at a channel
// limit, or stays put when both colours are the same.
TEST(NxColor, MixColorsTruncatesEachChannelAndClampsExtrapolation) {
    struct Case {
        uint32_t from, to;
        double factor;
        uint32_t colour;
    };
    const Case cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 0.5, 0xFF7F7F7Fu},   // 127.5 truncates
        {0x12345678u, 0x9ABCDEF0u, 0.0, 0x12345678u},
        {0x12345678u, 0x9ABCDEF0u, 1.0, 0x9ABCDEF0u},
        {0x00000000u, 0x0000000Au, 0.55, 0x00000005u},  // 5.5 truncates, not rounds
        {0x00000010u, 0x00000000u, 1.05, 0x00000000u},  // -0.8 truncates toward zero
        {0xFF000000u, 0xFF808080u, 2.0, 0xFFFFFFFFu},   // 256 clamps to 255
        {0xFF808080u, 0xFFFFFFFFu, -1.0, 0xFF010101u},  // extrapolates backwards
        {0x00000000u, 0xFFFFFFFFu, 1e300, 0xFFFFFFFFu}, // far beyond any integer
        {0xFFFFFFFFu, 0x00000000u, 1e300, 0x00000000u},
        {0x80402010u, 0x80402010u, 1e300, 0x80402010u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.from << " -> " << c.to << " @ " << c.factor);
        EXPECT_EQ(static_cast<uint32_t>(NxColor::mixColors(c.from, c.to, c.factor)), c.colour);
    }
}

// A NaN factor gives all four bytes zero, alpha included, even though both colours are opaque.
TEST(NxColor, MixColorsWithNaNFactorStillGivesAColour) {
    EXPECT_EQ(static_cast<uint32_t>(NxColor::mixColors(0xFF000000u, 0xFFFFFFFFu, std::nan(""))), 0u);
}

// The text is "0x" followed by eight upper-case digits, alpha first, with leading zeros kept.
TEST(NxColor, ToHexTextIsTenUpperCaseCharacters) {
    EXPECT_EQ(NxColor(0x0A0B0C0Du).toHexText(), "0x0A0B0C0D");
    EXPECT_EQ(NxColor(-1).toHexText(), "0xFFFFFFFF");
    EXPECT_EQ(NxColor().toHexText(), "0x00000000");
    EXPECT_EQ(NxColor::RED.toHexText(), "0xFFFF0000");
    EXPECT_EQ(NxColor(0xABCDEF01u).toHexText(), "0xABCDEF01");
}

// Eight digits carry their own alpha, so even alpha 0 survives the round trip through fromString.
TEST(NxColor, HexTextParsesBackToTheSameColour) {
    for (uint32_t value : {0u, 0xFFFFFFFFu, 0x0A0B0C0Du, 0x00FF0000u, 0x80808080u}) {
        EXPECT_EQ(bits(NxColor::fromString(NxColor(value).toHexText())), value);
    }
}
