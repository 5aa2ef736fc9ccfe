/*
 * Checks how `NxUITooltip` completes and copies tooltip styles. `styleFix` fills a style in place,
 * or makes a new one from null. Unset fields are taken first from an optional defaults style and
 * then from built-in values: null pointers, negative numbers, empty font strings and a font size
 * of 0 count as unset. Object fields taken from the defaults are shared by pointer, built-in
 * objects are new for each completion, and a font the style owns is completed field by field
 * through `fillFontDefNulls` and `fillFormatNulls`. `cloneStyle` copies every object field into a
 * new object and leaves absent ones null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/text/TextFormat.hpp"
#include "uikit/widgets/NxUITooltip.hpp"
#include "uikit/widgets/TooltipStyleDef.hpp"

using namespace nova;

namespace {

using StylePtr = std::shared_ptr<TooltipStyleDef>;

/// A style with every field set to values that differ from the defaults.
StylePtr fullStyle() {
    // The tests below rely on these numbers: title size 12, body size 10, widths 120 and 130,
    // border size 2, and paddings 1 to 4.
    auto style = std::make_shared<TooltipStyleDef>();
    style->titleFormat = std::make_shared<FontDef>("Title", ".otf", "title.otf",
                                                   std::make_shared<aster::TextFormat>("Title", 12, 0xFF112233u));
    style->bodyFormat = std::make_shared<FontDef>("Body", ".ttf", "body.ttf",
                                                  std::make_shared<aster::TextFormat>("Body", 10, 0xFF445566u));
    style->titleBorder = std::make_shared<BorderDef>(NxTextBorderStyle::OUTLINE, 0xFF00FF00u, 2, 0.5);
    style->bodyBorder = std::make_shared<BorderDef>(NxTextBorderStyle::SHADOW, 0xFF0000FFu, 3, 1);
    style->titleOffset = std::make_shared<NxPoint>(3, 4);
    style->bodyOffset = std::make_shared<NxPoint>(5, 6);
    style->titleWidth = 120;
    style->bodyWidth = 130;
    style->background = NxColor(0xFF102030u);
    style->borderColor = NxColor(0xFF405060u);
    style->borderSize = 2;
    style->arrow = std::string("my/arrow.png");
    style->autoSizeHorizontal = false;
    style->autoSizeVertical = false;
    style->leftPadding = 1;
    style->rightPadding = 2;
    style->topPadding = 3;
    style->bottomPadding = 4;
    return style;
}

// A built-in font has an empty name and file, a ".ttf" extension, a format with no font name, size
// 8 and colour 0xFF000000, and a border whose style is NONE.
void expectDefaultFont(const std::shared_ptr<FontDef>& font) {
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "");
    EXPECT_EQ(font->extension, ".ttf");
    EXPECT_EQ(font->file, "");
    ASSERT_TRUE(font->format);
    EXPECT_FALSE(font->format->font);
    EXPECT_EQ(font->format->size, 8);
    EXPECT_EQ(font->format->color, 0xFF000000u);
    ASSERT_TRUE(font->border);
    EXPECT_EQ(font->border->style, NxTextBorderStyle::NONE);
}

// A built-in border has style NONE, colour 0, size 0 and quality 1.
void expectDefaultBorder(const std::shared_ptr<BorderDef>& border) {
    ASSERT_TRUE(border);
    EXPECT_EQ(border->style, NxTextBorderStyle::NONE);
    EXPECT_EQ(border->color, 0u);
    EXPECT_EQ(border->size, 0);
    EXPECT_EQ(border->quality, 1);
}

}  // namespace

// With no style and no defaults, every field comes from the built-in values, and each of the six
// object fields is a fresh object.
TEST(NxUITooltipStyle, AStyleMadeFromNothingHasTheDefaultsInSixSeparateObjects) {
    const auto style = NxUITooltip::styleFix(nullptr);
    ASSERT_TRUE(style);
    expectDefaultFont(style->titleFormat);
    expectDefaultFont(style->bodyFormat);
    expectDefaultBorder(style->titleBorder);
    expectDefaultBorder(style->bodyBorder);
    ASSERT_TRUE(style->titleOffset);
    ASSERT_TRUE(style->bodyOffset);
    EXPECT_EQ(style->titleOffset->x, 0);
    EXPECT_EQ(style->bodyOffset->y, 0);
    EXPECT_EQ(style->titleWidth, 100);
    EXPECT_EQ(style->bodyWidth, 100);
    EXPECT_EQ(style->background, NxColor(0x00FFFFCAu));
    EXPECT_EQ(style->borderColor, NxColor(0xFF000000u));
    EXPECT_EQ(style->borderSize, 1);
    ASSERT_TRUE(style->arrow);
    EXPECT_EQ(std::get<std::string>(*style->arrow), "nova/nova-ui/img/tooltip_arrow.png");
    EXPECT_EQ(style->autoSizeHorizontal, true);
    EXPECT_EQ(style->autoSizeVertical, true);
    EXPECT_EQ(style->leftPadding, 0);
    EXPECT_EQ(style->rightPadding, 0);
    EXPECT_EQ(style->topPadding, 0);
    EXPECT_EQ(style->bottomPadding, 0);

    // Separate objects mean that editing the title's font, border or offset cannot change the
    // body's.
    EXPECT_NE(style->titleFormat, style->bodyFormat);
    EXPECT_NE(style->titleFormat->format, style->bodyFormat->format);
    EXPECT_NE(style->titleBorder, style->bodyBorder);
    EXPECT_NE(style->titleOffset, style->bodyOffset);
    // Two completions never share an object either.
    const auto other = NxUITooltip::styleFix(nullptr);
    EXPECT_NE(other->titleFormat, style->titleFormat);
    EXPECT_NE(other->titleOffset, style->titleOffset);
}

// 0 counts as set for sizes, widths and paddings. Only a negative value is replaced: -5 becomes a
// border size of 1, -1 becomes a width of 100, and -7 becomes a padding of 0.
TEST(NxUITooltipStyle, OnlyNegativeNumbersCountAsUnset) {
    struct Case {
        const char* field;
        int32_t TooltipStyleDef::*member;
        int32_t given;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"borderSize", &TooltipStyleDef::borderSize, -5, 1},   {"borderSize", &TooltipStyleDef::borderSize, 0, 0},
        {"borderSize", &TooltipStyleDef::borderSize, 3, 3},    {"titleWidth", &TooltipStyleDef::titleWidth, 0, 0},
        {"titleWidth", &TooltipStyleDef::titleWidth, -1, 100}, {"bodyWidth", &TooltipStyleDef::bodyWidth, -2, 100},
        {"bodyWidth", &TooltipStyleDef::bodyWidth, 0, 0},      {"leftPadding", &TooltipStyleDef::leftPadding, -7, 0},
        {"topPadding", &TooltipStyleDef::topPadding, 5, 5},    {"bottomPadding", &TooltipStyleDef::bottomPadding, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.given));
        auto style = std::make_shared<TooltipStyleDef>();
        (*style).*c.member = c.given;
        const auto fixed = NxUITooltip::styleFix(style);
        // `styleFix` returns the pointer it was given, so callers can keep their own reference.
        EXPECT_EQ(fixed, style) << "completed in place";
        EXPECT_EQ((*fixed).*c.member, c.expected);
    }
}

// The style sets only its background, a left padding of 0, a title width of -3 and a body border.
// The width counts as unset, so it becomes the defaults' 120.
TEST(NxUITooltipStyle, DefaultsFillOnlyWhatIsMissingAndAreShared) {
    const auto defaults = fullStyle();
    auto style = std::make_shared<TooltipStyleDef>();
    style->background = NxColor(0xFFABCDEFu);
    style->leftPadding = 0;
    style->titleWidth = -3;
    const auto ownBorder = std::make_shared<BorderDef>();
    style->bodyBorder = ownBorder;

    NxUITooltip::styleFix(style, defaults);
    // Taken over by reference.
    EXPECT_EQ(style->titleFormat, defaults->titleFormat);
    EXPECT_EQ(style->bodyFormat, defaults->bodyFormat);
    EXPECT_EQ(style->titleBorder, defaults->titleBorder);
    EXPECT_EQ(style->titleOffset, defaults->titleOffset);
    EXPECT_EQ(style->bodyOffset, defaults->bodyOffset);
    // Kept where the style had its own.
    EXPECT_EQ(style->bodyBorder, ownBorder);
    EXPECT_EQ(style->background, NxColor(0xFFABCDEFu));
    EXPECT_EQ(style->leftPadding, 0);
    // Filled from the defaults.
    EXPECT_EQ(style->titleWidth, 120);
    EXPECT_EQ(style->bodyWidth, 130);
    EXPECT_EQ(style->borderColor, NxColor(0xFF405060u));
    EXPECT_EQ(style->borderSize, 2);
    EXPECT_EQ(std::get<std::string>(*style->arrow), "my/arrow.png");
    EXPECT_EQ(style->autoSizeHorizontal, false);
    EXPECT_EQ(style->autoSizeVertical, false);
    EXPECT_EQ(style->rightPadding, 2);
    EXPECT_EQ(style->topPadding, 3);
    EXPECT_EQ(style->bottomPadding, 4);
}

// The completion falls back in layers. A padding set in the defaults is taken from there, and a
// field unset in both, such as `topPadding` or a `borderSize` of -1, falls through to the built-in
// value. The defaults record is only read.
TEST(NxUITooltipStyle, DefaultsWithMissingFieldsLeaveThemToTheFixedDefaults) {
    auto defaults = std::make_shared<TooltipStyleDef>();
    defaults->bottomPadding = 4;
    defaults->borderSize = -1;
    const auto style = NxUITooltip::styleFix(nullptr, defaults);
    EXPECT_EQ(style->bottomPadding, 4);
    EXPECT_EQ(style->topPadding, 0);
    EXPECT_EQ(style->borderSize, 1);
    expectDefaultFont(style->titleFormat);
    EXPECT_EQ(defaults->titleFormat, nullptr) << "the defaults record is not completed";
}

// The style keeps its own font object, and that font's empty fields are filled from the defaults'
// title font. Size 0 becomes 12, name and file come from the defaults, the own extension ".woff"
// stays, and the unset format font name is filled in.
TEST(NxUITooltipStyle, AFontOfItsOwnIsCompletedFromTheDefaultsFont) {
    const auto defaults = fullStyle();
    auto style = std::make_shared<TooltipStyleDef>();
    // Size 0, name "", no file, an extension of its own, a format with only a colour.
    style->titleFormat = std::make_shared<FontDef>("", ".woff", "",
                                                   std::make_shared<aster::TextFormat>(std::nullopt, std::nullopt,
                                                                                       0xFF999999u));
    // A null border is replaced by a copy of the defaults' border, not by the defaults' object
    // itself.
    style->titleFormat->border = nullptr;
    NxUITooltip::styleFix(style, defaults);
    auto& font = *style->titleFormat;
    EXPECT_NE(style->titleFormat, defaults->titleFormat);
    EXPECT_EQ(font.get_size(), 12);
    EXPECT_EQ(font.name, "Title");
    EXPECT_EQ(font.file, "title.otf");
    EXPECT_EQ(font.extension, ".woff");
    ASSERT_TRUE(font.border);
    EXPECT_NE(font.border, defaults->titleFormat->border) << "a clone of the source's border";
    EXPECT_EQ(font.border->style, defaults->titleFormat->border->style);
    EXPECT_EQ(font.format->color, 0xFF999999u) << "set attributes stay";
    EXPECT_EQ(font.format->font, "Title");
}

TEST(NxUITooltipStyle, FillFontDefNullsTakesOnlyEmptyFields) {
    struct Case {
        const char* what;
        std::function<void(FontDef&)> prepare;
        std::function<void(const FontDef&)> check;
    };
    const auto source = [] {
        return std::make_shared<FontDef>("Src", ".otf", "src.otf", std::make_shared<aster::TextFormat>("S", 14),
                                         std::make_shared<BorderDef>(NxTextBorderStyle::OUTLINE, 0xFFFF0000u));
    };
    // The source has name "Src", size 14 and an OUTLINE border. The target starts with size 11 and
    // no format font name, and each case empties or overrides one field before filling.
    const std::vector<Case> cases = {
        {"size 0 takes the source's", [](FontDef& f) { f.set_size(0); },
         [](const FontDef& f) { EXPECT_EQ(f.format->size, 14); }},
        {"a size of its own stays", [](FontDef& f) { f.set_size(9); },
         [](const FontDef& f) { EXPECT_EQ(f.format->size, 9); }},
        {"an empty name is absent", [](FontDef& f) { f.name = ""; },
         [](const FontDef& f) { EXPECT_EQ(f.name, "Src"); }},
        {"a name of its own stays", [](FontDef& f) { f.name = "Mine"; },
         [](const FontDef& f) { EXPECT_EQ(f.name, "Mine"); }},
        {"an empty file is absent", [](FontDef& f) { f.file = ""; },
         [](const FontDef& f) { EXPECT_EQ(f.file, "src.otf"); }},
        {"an empty extension is absent", [](FontDef& f) { f.extension = ""; },
         [](const FontDef& f) { EXPECT_EQ(f.extension, ".otf"); }},
        {"no border takes a clone", [](FontDef& f) { f.border = nullptr; },
         [](const FontDef& f) {
             ASSERT_TRUE(f.border);
             EXPECT_EQ(f.border->style, NxTextBorderStyle::OUTLINE);
             EXPECT_EQ(f.border->color, 0xFFFF0000u);
         }},
        {"a border of its own stays", [](FontDef& f) { f.border->color = 0xFF123456u; },
         [](const FontDef& f) { EXPECT_EQ(f.border->color, 0xFF123456u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto from = source();
        FontDef target("Tgt", ".ttf", "tgt.ttf", std::make_shared<aster::TextFormat>(std::nullopt, 11));
        c.prepare(target);
        NxUITooltip::fillFontDefNulls(target, *from);
        c.check(target);
        // The format's font name stays unset after filling, although the source's format has one.
        EXPECT_FALSE(target.format->font) << "the format is left alone";
        // Whether it was kept or filled, the target's border is never the source's object.
        EXPECT_NE(target.border, from->border);
    }
    // A source without a border gives none.
    auto bare = source();
    bare->border = nullptr;
    // A target built from a name alone gets its border nulled explicitly, so the check depends
    // only on the bare source.
    FontDef target("T");
    target.border = nullptr;
    NxUITooltip::fillFontDefNulls(target, *bare);
    EXPECT_EQ(target.border, nullptr);
}

// Set values are kept even when they look empty, such as `false`, 0, LEFT and an empty list of
// stops. Every attribute left unset on the target is copied from the source.
TEST(NxUITooltipStyle, FillFormatNullsTakesExactlyTheUnsetAttributes) {
    aster::TextFormat source("Src", 20, 0xFF010203u, true, true, true, "url", "_blank", aster::TextFormatAlign::RIGHT,
                             1, 2, 3, 4);
    source.letterSpacing = 5;
    source.blockIndent = 6;
    source.bullet = true;
    source.kerning = true;
    source.tabStops = std::vector<double>{7, 8};
    aster::TextFormat target;
    target.size = 9;
    target.bold = false;
    target.align = aster::TextFormatAlign::LEFT;
    target.leading = 0;
    target.kerning = false;
    target.tabStops = std::vector<double>{};
    NxUITooltip::fillFormatNulls(target, source);
    EXPECT_EQ(target.size, 9);
    EXPECT_EQ(target.bold, false);
    EXPECT_EQ(target.align, aster::TextFormatAlign::LEFT);
    EXPECT_EQ(target.leading, 0);
    EXPECT_EQ(target.font, "Src");
    EXPECT_EQ(target.color, 0xFF010203u);
    EXPECT_EQ(target.italic, true);
    EXPECT_EQ(target.underline, true);
    EXPECT_EQ(target.url, "url");
    EXPECT_EQ(target.target, "_blank");
    EXPECT_EQ(target.leftMargin, 1);
    EXPECT_EQ(target.rightMargin, 2);
    EXPECT_EQ(target.indent, 3);
    EXPECT_EQ(target.letterSpacing, 5);
    EXPECT_EQ(target.blockIndent, 6);
    EXPECT_EQ(target.bullet, true);
    EXPECT_EQ(target.kerning, false) << "false is set";
    EXPECT_EQ(target.tabStops, std::vector<double>{}) << "an empty list of stops is set";
    // With nothing left unset, the source changes nothing.
    const aster::TextFormat filled = target;
    NxUITooltip::fillFormatNulls(target, aster::TextFormat("Other", 1, 1, true, true, false, "u", "t",
                                                           aster::TextFormatAlign::CENTER, 9, 9, 9, 9));
    EXPECT_EQ(target, filled);
}

// Completing an own title format also takes `blockIndent`, `kerning` and `tabStops` from the
// defaults' title format. The style's own `bullet` of false and size of 14 are kept.
TEST(NxUITooltipStyle, TheDefaultsTitleFormatLendsItsParagraphAttributesAndKerning) {
    const auto defaults = fullStyle();
    auto& lent = *defaults->titleFormat->format;
    lent.blockIndent = 12;
    lent.bullet = true;
    lent.kerning = true;
    lent.tabStops = std::vector<double>{40, 80};
    auto style = std::make_shared<TooltipStyleDef>();
    style->titleFormat =
        std::make_shared<FontDef>("Own", ".ttf", "own.ttf", std::make_shared<aster::TextFormat>("Own", 14));
    style->titleFormat->format->bullet = false;
    NxUITooltip::styleFix(style, defaults);
    const auto& format = *style->titleFormat->format;
    EXPECT_EQ(format.blockIndent, 12);
    EXPECT_EQ(format.bullet, false) << "its own";
    EXPECT_EQ(format.kerning, true);
    EXPECT_EQ(format.tabStops, (std::vector<double>{40, 80}));
    EXPECT_EQ(format.size, 14);

    // A copy of the completed style keeps them.
    const auto copy = NxUITooltip::cloneStyle(*style);
    // The copy's format is a separate object whose values equal the completed format's, including
    // the attributes that were taken over.
    EXPECT_NE(copy->titleFormat->format, style->titleFormat->format);
    EXPECT_EQ(*copy->titleFormat->format, format);
}

// The source is completed first so that every object field exists and each one can be checked for
// a separate copy.
TEST(NxUITooltipStyle, ACloneHasEqualValuesInObjectsOfItsOwn) {
    const auto source = NxUITooltip::styleFix(fullStyle());
    const auto copy = NxUITooltip::cloneStyle(*source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->titleFormat, source->titleFormat);
    EXPECT_NE(copy->bodyFormat, source->bodyFormat);
    EXPECT_NE(copy->titleBorder, source->titleBorder);
    EXPECT_NE(copy->bodyBorder, source->bodyBorder);
    EXPECT_NE(copy->titleOffset, source->titleOffset);
    EXPECT_NE(copy->bodyOffset, source->bodyOffset);
    EXPECT_EQ(copy->titleFormat->name, "Title");
    EXPECT_EQ(copy->titleFormat->file, "title.otf");
    EXPECT_EQ(copy->bodyFormat->get_size(), 10);
    EXPECT_EQ(copy->titleBorder->style, NxTextBorderStyle::OUTLINE);
    EXPECT_EQ(copy->bodyBorder->size, 3);
    EXPECT_EQ(copy->titleOffset->x, 3);
    EXPECT_EQ(copy->bodyOffset->y, 6);
    EXPECT_EQ(copy->titleWidth, 120);
    EXPECT_EQ(copy->background, source->background);
    EXPECT_EQ(copy->borderColor, source->borderColor);
    EXPECT_EQ(copy->borderSize, 2);
    EXPECT_EQ(std::get<std::string>(*copy->arrow), "my/arrow.png");
    EXPECT_EQ(copy->autoSizeVertical, false);
    EXPECT_EQ(copy->bottomPadding, 4);

    // Changing the copy's offset and border leaves the source's values as they were.
    copy->titleOffset->set_x(40);
    copy->titleBorder->color = 1;
    EXPECT_EQ(source->titleOffset->x, 3) << "the source keeps its offset";
    EXPECT_EQ(source->titleBorder->color, 0xFF00FF00u);

    // Absent objects stay absent.
    const auto empty = NxUITooltip::cloneStyle(TooltipStyleDef{});
    EXPECT_FALSE(empty->titleFormat);
    EXPECT_FALSE(empty->bodyBorder);
    EXPECT_FALSE(empty->titleOffset);
    // A default-constructed style's border size is -1. Cloning copies it as it is and does not
    // complete it.
    EXPECT_EQ(empty->borderSize, -1);
}
