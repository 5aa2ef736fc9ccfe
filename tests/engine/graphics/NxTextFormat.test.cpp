/*
 * Checks the text format wrapper, its range record, and the alignment and border-style conversions
 * against fixed tables. Each test builds its values directly and compares fields, so no game or
 * graphics fixture is needed. The alignment tests loop over case tables under SCOPED_TRACE, so a
 * failure names the case that broke.
 */
#include "engine/graphics/NxTextFormat.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/graphics/NxTextAlign.hpp"
#include "engine/graphics/NxTextBorderStyle.hpp"
#include "engine/graphics/NxTextFormatRange.hpp"

namespace nova {
namespace {

// The colour-only constructor sets just the colour on the platform format and leaves every other
// optional attribute unset, with border colour 0. The four-argument form shows that passing
// nullopt for colour leaves it unset, and that border colour is a separate field of the wrapper.
TEST(NxTextFormat, SetsOnlyTheAttributesItIsGiven) {
    const NxTextFormat colourOnly(0xFF336699);
    EXPECT_EQ(colourOnly.format->color, 0xFF336699u);
    EXPECT_FALSE(colourOnly.format->bold.has_value());
    EXPECT_FALSE(colourOnly.format->italic.has_value());
    EXPECT_FALSE(colourOnly.format->font.has_value());
    EXPECT_FALSE(colourOnly.format->size.has_value());
    EXPECT_FALSE(colourOnly.format->leading.has_value());
    EXPECT_FALSE(colourOnly.format->align.has_value());
    EXPECT_EQ(colourOnly.borderColor, 0u);

    const NxTextFormat styled(std::nullopt, true, false, 0xFF00FF00);
    EXPECT_FALSE(styled.format->color.has_value());
    EXPECT_EQ(styled.format->bold, true);
    EXPECT_EQ(styled.format->italic, false);
    EXPECT_EQ(styled.borderColor, 0xFF00FF00u);
}

// Two formats built from the same arguments must not share one platform format object, so a change
// to one cannot show through the other.
TEST(NxTextFormat, EachFormatHasItsOwnPlatformFormat) {
    const NxTextFormat a(0xFF0000);
    const NxTextFormat b(0xFF0000);
    EXPECT_NE(a.format, b.format);
}

// The range stores start and end as given, starts out active, and holds the same shared format
// pointer that was passed in.
TEST(NxTextFormatRange, HoldsTheSpanAndSharesTheFormat) {
    auto format = std::make_shared<NxTextFormat>(0xFF0000);
    const NxTextFormatRange range(format, 3, 7);
    EXPECT_EQ(range.range.start, 3);
    EXPECT_EQ(range.range.end, 7);
    EXPECT_TRUE(range.range.active);
    EXPECT_EQ(range.format, format);
}

TEST(NxTextAlign, ConvertsToThePlatformCode) {
    struct Case {
        std::optional<std::string> name;
        int code;
    };
    // Only the four lowercase names map to their own codes. Any other name, including an
    // upper-case spelling or an unknown word, and a missing name all get the same code as "left".
    const Case cases[] = {
        {"center", 0}, {"justify", 2}, {"left", 3}, {"right", 4}, {"CENTER", 3}, {"middle", 3}, {"", 3}, {std::nullopt, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        // A missing name stays nullopt, so toAster is tested on an absent alignment and not on a
        // default-constructed one.
        const auto alignment = c.name ? std::optional<NxTextAlign>(NxTextAlign(*c.name)) : std::nullopt;
        EXPECT_EQ(static_cast<int>(NxTextAlign::toAster(alignment)), c.code);
    }
}

TEST(NxTextAlign, ConvertsFromThePlatformCode) {
    struct Case {
        std::optional<int> code;
        const char* name;
    };
    // Codes 0, 2 and 4 name center, justify and right. Every other code, and a missing one, reads
    // back as "left".
    const Case cases[] = {{0, "center"}, {1, "left"}, {2, "justify"}, {3, "left"},
                          {4, "right"},  {5, "left"}, {7, "left"},    {std::nullopt, "left"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or(-1));
        const auto code = c.code ? std::optional(static_cast<aster::TextFormatAlign>(*c.code)) : std::nullopt;
        EXPECT_EQ(NxTextAlign::fromAster(code).value(), c.name);
    }
    // Each named alignment must survive toAster followed by fromAster unchanged.
    for (const auto& value : {NxTextAlign::LEFT, NxTextAlign::CENTER, NxTextAlign::RIGHT, NxTextAlign::JUSTIFY}) {
        EXPECT_EQ(NxTextAlign::fromAster(NxTextAlign::toAster(value)), value) << value.value();
    }
}

TEST(NxTextBorderStyle, HasItsIndexAndName) {
    struct Case {
        NxTextBorderStyle style;
        int index;
        const char* name;
    };
    // The enum's underlying values are fixed at 0 to 3 in this order, and nameOf returns the
    // constant's own spelling.
    const Case cases[] = {{NxTextBorderStyle::NONE, 0, "NONE"},
                          {NxTextBorderStyle::SHADOW, 1, "SHADOW"},
                          {NxTextBorderStyle::OUTLINE, 2, "OUTLINE"},
                          {NxTextBorderStyle::OUTLINE_FAST, 3, "OUTLINE_FAST"}};
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.style), c.index);
        EXPECT_STREQ(nameOf(c.style), c.name);
    }
}

}  // namespace
}  // namespace nova
