/*
 * Tests NxText, a text sprite that lays out an aster::TextField and rasterises it into a cached
 * NxGraphic. Setters only mark the text through _regen; reading a size or calling drawFrame or
 * regenGraphic performs the redraw, either reusing the bitmap or replacing the graphic when the
 * size changes. Border styles are drawn as extra passes of the same field at offsets before the
 * text itself. RecordingField captures those passes by logging the drawing matrix and the first
 * character's colour each time it is rasterised. The tests also check that format ranges stay
 * sorted by start, are clipped to the text, and can be removed in part.
 */
#include "engine/graphics/NxText.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NxAssets.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/Font.hpp"
#include "platform/text/TextField.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

namespace nova {
namespace {

/// A text field that notes, each time it is drawn, where the text's drawing matrix puts it and
/// which colour its first character has then.
class RecordingField : public aster::TextField {
public:
    struct Draw {
        // x and y are the owner's _matrix translation at raster time, and color is the first
        // character's RGB, or 0 when the format has none.
        double x, y;
        uint32_t color;
    };

    // owner is not owned; the field only reads its _matrix, so the NxText must outlive every draw
    // of this field.
    explicit RecordingField(const NxText* owner) : owner(owner) {}

    Image rasterContent() const override {
        // Logging before delegating records each pass in the order it is rasterised; draws is
        // mutable because rasterContent is const.
        draws.push_back({owner->_matrix.tx, owner->_matrix.ty, getTextFormat(0, 1).color.value_or(0)});
        return TextField::rasterContent();
    }

    const NxText* owner;
    mutable std::vector<Draw> draws;
};

class NxTextTest : public test::GraphicsFixture {
protected:
    /// Swaps the text's field for a recording one holding the same text and formats.
    static std::shared_ptr<RecordingField> record(const std::shared_ptr<NxText>& text) {
        auto field = std::make_shared<RecordingField>(text.get());
        // Mirrors an auto-sized field (no wrap, LEFT autosize), so it matches only texts created
        // with a field width of 0, as every caller here does.
        field->set_defaultTextFormat(text->textField->get_defaultTextFormat());
        field->set_wordWrap(false);
        field->set_autoSize(aster::TextFieldAutoSize::LEFT);
        field->set_text(text->textField->get_text());
        // From here on the text rasterises through the recorder, and the old field is released by
        // the swap unless something else holds it.
        text->textField = field;
        return field;
    }

    static int inkCount(const aster::BitmapData& bitmap) {
        int count = 0;
        // Counts every pixel with a non-zero alpha, whatever its colour.
        for (const uint32_t p : bitmap.pixels()) count += (p >> 24) != 0;
        return count;
    }
};

TEST_F(NxTextTest, AnEmptyTextMeasuresOneLineOfItsField) {
    for (const std::optional<std::string>& given : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto text = NxText::create(0, 0, 0, given);
        EXPECT_EQ(text->text, "");
        // A missing text and an empty one both store "", but the field gets a single space so it
        // still measures one line.
        EXPECT_EQ(text->textField->get_text(), " ");
        ASSERT_NE(text->graphic, nullptr);
        // The engine font's line at size 8 is 8 pixels; a space is 4 wide, plus the gutters.
        EXPECT_EQ(text->graphic->height, 8 + 4);
        EXPECT_EQ(text->graphic->width, 4 + 4);
        EXPECT_EQ(text->graphic->key, "text");
        EXPECT_FALSE(text->_regen) << "the constructor builds the graphic";
        EXPECT_EQ(text->_font, NxAssets::FONT_DEFAULT);
        text->destroy();
    }
}

TEST_F(NxTextTest, TheEngineFontsAreRegisteredUnderTheirNames) {
    auto text = NxText::create();
    EXPECT_NE(aster::Font::find(NxAssets::FONT_DEFAULT), nullptr);
    EXPECT_NE(aster::Font::find(NxAssets::FONT_DEBUGGER), nullptr);
    text->destroy();
}

TEST_F(NxTextTest, SettersOnlyMarkAndTheSameTextMarksNothing) {
    auto text = NxText::create(0, 0, 0, "Hi");
    const auto bitmap = text->graphic->bitmap;
    // version() rises with each draw into the bitmap, which lets the test tell a redraw from no
    // redraw.
    const auto version = bitmap->version();

    text->set_text("Hi");
    EXPECT_FALSE(text->_regen);
    text->set_text("Ho");
    EXPECT_TRUE(text->_regen);
    EXPECT_EQ(bitmap->version(), version) << "nothing is drawn until the text is needed";
    text->get_width();
    EXPECT_FALSE(text->_regen);
    EXPECT_EQ(text->graphic->bitmap, bitmap) << "same size: the same bitmap is redrawn";
    EXPECT_GT(bitmap->version(), version);
    const auto redrawn = bitmap->version();
    text->regenGraphic();
    EXPECT_EQ(bitmap->version(), redrawn) << "nothing marked: nothing drawn";
    text->destroy();
}

TEST_F(NxTextTest, ANewSizeMakesANewGraphicAndReleasesTheOldOne) {
    auto text = NxText::create(0, 0, 0, "AB");
    const auto first = text->graphic;
    const auto firstBitmap = first->bitmap;
    ASSERT_TRUE(isCached(first));

    text->set_text("ABCDEF");
    // Six characters of width 4 plus the 4-pixel gutter: 6 * 4 + 4 = 28, wider than "AB", so the
    // graphic must change.
    EXPECT_EQ(text->get_width(), 6 * 4 + 4);
    const auto second = text->graphic;
    EXPECT_NE(second, first);
    EXPECT_NE(second->key, first->key);
    EXPECT_TRUE(isCached(second));
    EXPECT_FALSE(isCached(first)) << "the old graphic leaves the cache";
    EXPECT_TRUE(firstBitmap->disposed());
    // A use count of 1 means only this text holds the new graphic, and destroy() then gives it
    // back.
    EXPECT_EQ(second->get_useCount(), 1);
    text->destroy();
    EXPECT_FALSE(isCached(second)) << "a destroyed text gives its graphic back";
}

TEST_F(NxTextTest, AnEmptyTextKeepsTheHeightAndDrawsNothing) {
    auto text = NxText::create(0, 0, 100, "Two\nlines");
    const int height = text->graphic->height;
    // Two lines of 8 pixels plus the gutter: 2 * 8 + 4 = 20.
    EXPECT_EQ(height, 2 * 8 + 4);
    EXPECT_GT(inkCount(*text->graphic->bitmap), 0);
    // After the text is emptied, the graphic keeps its two-line height of 20 while its bitmap is
    // cleared of all ink.
    text->set_text("");
    text->get_height();
    EXPECT_EQ(text->graphic->height, height);
    EXPECT_EQ(inkCount(*text->graphic->bitmap), 0);
    text->destroy();
}

TEST_F(NxTextTest, FieldWidthChoosesBetweenSizingAndWrapping) {
    auto sizing = NxText::create(0, 0, 0, "A long line that never wraps");
    // A field width of 0 selects LEFT auto-sizing without wrapping, so even a long line stays on
    // one line.
    EXPECT_EQ(sizing->textField->get_autoSize(), aster::TextFieldAutoSize::LEFT);
    EXPECT_FALSE(sizing->textField->get_wordWrap());
    EXPECT_EQ(sizing->textField->get_numLines(), 1);

    auto wrapping = NxText::create(0, 0, 40, "A long line that wraps");
    // A positive width fixes the field at 40 and wraps, so the graphic is 40 wide and its height
    // grows by 8 per line plus the gutter.
    EXPECT_EQ(wrapping->textField->get_autoSize(), aster::TextFieldAutoSize::NONE);
    EXPECT_TRUE(wrapping->textField->get_wordWrap());
    EXPECT_EQ(wrapping->get_fieldWidth(), 40);
    EXPECT_EQ(wrapping->graphic->width, 40);
    EXPECT_GT(wrapping->textField->get_numLines(), 1);
    EXPECT_EQ(wrapping->graphic->height, 8 * wrapping->textField->get_numLines() + 4);
    // The field's own height is 1.2 times the height the text reports.
    EXPECT_DOUBLE_EQ(wrapping->textField->get_height(), 1.2 * wrapping->get_height());
    sizing->destroy();
    wrapping->destroy();
}

TEST_F(NxTextTest, ARenderedLabelHasItsColourOnlyInsideTheGraphic) {
    auto text = NxText::create(0, 0, 0, "HELLO", 16);
    text->set_color(0xFF00FF00);
    text->get_width();
    const auto& bitmap = *text->graphic->bitmap;
    int ink = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const uint32_t p = bitmap.getPixel32(x, y);
            if (!(p >> 24)) continue;
            ++ink;
            // Every inked pixel has exactly the green RGB, so only alpha varies across the edges
            // of the glyphs.
            EXPECT_EQ(p & 0xFFFFFFu, 0x00FF00u);
            // Drawn one pixel up and left of the field: the gutter leaves one pixel of margin.
            EXPECT_GE(x, 1);
            EXPECT_GE(y, 1);
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(text->color, 0xFF00FF00u);
    text->destroy();
}

TEST_F(NxTextTest, BorderPassesDrawAtTheirOffsetsInOrder) {
    using Offsets = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        NxTextBorderStyle style;
        double size;
        double quality;
        Offsets border;  // where each border copy goes, before the one-pixel shift of every draw
        std::pair<double, double> textAt;
    };
    // ring1 walks the eight neighbours clockwise from the top left. ring12 appends the same walk
    // at distance 2, so a size-2 outline draws 16 copies, ring 1 before ring 2.
    const Offsets ring1 = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    Offsets ring12 = ring1;
    for (const auto& [x, y] : ring1) ring12.emplace_back(2 * x, 2 * y);
    // Shadow copies step one pixel at a time along the diagonal up to the size: size 2 gives (1,
    // 1) then (2, 2). Quality 0.5 halves the steps, leaving only (2, 2), and quality 0 still draws
    // one copy at full size. Fast outlines use only the four diagonals of each ring, and size 1.5
    // gives one ring at that distance.
    const Case cases[] = {
        {"none", NxTextBorderStyle::NONE, 1, 1, {}, {0, 0}},
        {"shadow 1", NxTextBorderStyle::SHADOW, 1, 1, {{1, 1}}, {0, 0}},
        {"shadow 2", NxTextBorderStyle::SHADOW, 2, 1, {{1, 1}, {2, 2}}, {0, 0}},
        {"shadow 2 at half quality", NxTextBorderStyle::SHADOW, 2, 0.5, {{2, 2}}, {0, 0}},
        {"shadow quality 0", NxTextBorderStyle::SHADOW, 3, 0, {{3, 3}}, {0, 0}},
        {"outline 1", NxTextBorderStyle::OUTLINE, 1, 1, ring1, {0, 0}},
        {"outline 2", NxTextBorderStyle::OUTLINE, 2, 1, ring12, {0, 0}},
        {"outline 1.5", NxTextBorderStyle::OUTLINE, 1.5, 1,
         {{-1.5, -1.5}, {0, -1.5}, {1.5, -1.5}, {1.5, 0}, {1.5, 1.5}, {0, 1.5}, {-1.5, 1.5}, {-1.5, 0}}, {0, 0}},
        {"fast outline 1", NxTextBorderStyle::OUTLINE_FAST, 1, 1, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {0, 0}},
        {"fast outline 2", NxTextBorderStyle::OUTLINE_FAST, 2, 1,
         {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = NxText::create(0, 0, 0, "AB");
        text->set_color(0xFF0000FF);
        auto field = record(text);
        text->set_borderStyle(c.style);
        text->set_borderColor(0xFF00FF00);
        text->set_borderSize(c.size);
        text->set_borderQuality(c.quality);
        text->drawFrame(true);

        // There is one recorded draw per border copy plus one for the text. Each recorded position
        // is the offset minus 1, because every draw is shifted by (-1, -1).
        ASSERT_EQ(field->draws.size(), c.border.size() + 1);
        for (size_t i = 0; i < c.border.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(field->draws[i].x, c.border[i].first - 1);
            EXPECT_DOUBLE_EQ(field->draws[i].y, c.border[i].second - 1);
            EXPECT_EQ(field->draws[i].color, 0x00FF00u) << "border copies take the border colour";
        }
        EXPECT_DOUBLE_EQ(field->draws.back().x, c.textAt.first - 1);
        EXPECT_DOUBLE_EQ(field->draws.back().y, c.textAt.second - 1);
        EXPECT_EQ(field->draws.back().color, 0x0000FFu) << "the text itself comes last in its own colour";
        text->destroy();
    }
}

TEST_F(NxTextTest, TheShadowOffsetMovesTheTextAfterItsShadow) {
    auto text = NxText::create(0, 0, 0, "AB");
    auto field = record(text);
    text->set_borderStyle(NxTextBorderStyle::SHADOW);
    text->set_borderColor(0xFF000000);
    text->set_borderSize(2);
    // The amounts taken off the end of the shadow are the offset times the border size: 0 * 2 = 0
    // and 0.5 * 2 = 1.
    text->shadowOffset->set(0, 0.5);
    text->drawFrame(true);
    ASSERT_EQ(field->draws.size(), 3u);
    // The shadow still reaches (2, 2); the text is drawn where the copies ended less 0 and 1.
    EXPECT_DOUBLE_EQ(field->draws.back().x, 2 - 1);
    EXPECT_DOUBLE_EQ(field->draws.back().y, 1 - 1);
    text->destroy();
}

TEST_F(NxTextTest, ATranslucentBorderIsFadedAsAWholeInItsOwnBuffer) {
    struct Case {
        uint32_t borderColor;
        bool ownBuffer;
        uint32_t strongestBorderAlpha;
    };
    const Case cases[] = {{0x80FF0000, true, 0x80}, {0xFFFF0000, false, 0xFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.borderColor);
        auto text = NxText::create(0, 0, 0, "HH", 16);
        text->setFormat(std::nullopt, 16, 0xFFFFFFFF, std::nullopt, NxTextBorderStyle::OUTLINE, c.borderColor);
        text->set_borderSize(2);
        text->get_width();
        // A border colour with alpha below 0xFF makes the text keep a separate _borderPixels
        // buffer for its border passes, while an opaque border needs none.
        EXPECT_EQ(text->_hasBorderAlpha, c.ownBuffer);
        EXPECT_EQ(text->_borderPixels != nullptr, c.ownBuffer);
        // Sixteen overlapping copies: drawn one over another they would add up past the border's
        // own alpha; faded together they stay at it.
        uint32_t strongest = 0;
        for (const uint32_t p : text->graphic->bitmap->pixels()) {
            // Pixels whose RGB is exactly the border red are border ink, and the strongest alpha
            // among them must equal the border colour's own alpha.
            if ((p & 0xFFFFFFu) == 0xFF0000u) strongest = std::max(strongest, p >> 24);
        }
        EXPECT_EQ(strongest, c.strongestBorderAlpha);
        text->destroy();
    }
}

TEST_F(NxTextTest, BorderSettersMarkOnlyWhileThereIsABorder) {
    auto text = NxText::create(0, 0, 0, "AB");
    // Border colour, size and quality are stored even with no style set, and _hasBorderAlpha
    // follows the colour's alpha at once, but nothing is marked until a style makes the border
    // visible.
    text->set_borderColor(0x80123456);
    EXPECT_FALSE(text->_regen) << "no border style: the colour changes nothing drawn";
    EXPECT_TRUE(text->_hasBorderAlpha);
    text->set_borderColor(0xFF123456);
    EXPECT_FALSE(text->_hasBorderAlpha);
    text->set_borderSize(3);
    text->set_borderQuality(0.5);
    EXPECT_FALSE(text->_regen);

    text->set_borderStyle(NxTextBorderStyle::OUTLINE);
    EXPECT_TRUE(text->_regen);
    text->get_width();
    text->set_borderSize(3);
    EXPECT_FALSE(text->_regen) << "unchanged";
    text->set_borderSize(2);
    EXPECT_TRUE(text->_regen);
    text->get_width();
    // set_borderQuality clamps to 0..1 and returns the stored value: 7 becomes 1 (a change from
    // 0.5, so it marks), and -2 becomes 0.
    EXPECT_EQ(text->set_borderQuality(7), 1);
    EXPECT_TRUE(text->_regen);
    text->get_width();
    EXPECT_EQ(text->set_borderQuality(-2), 0);
    EXPECT_EQ(text->borderQuality, 0);
    text->destroy();
}

TEST_F(NxTextTest, AColourWithTheSameRgbChangesNothing) {
    auto text = NxText::create(0, 0, 0, "AB");
    text->set_color(0xFF336699);
    text->get_width();
    // set_color compares RGB only, so a change of alpha alone is dropped.
    text->set_color(0x10336699);
    EXPECT_FALSE(text->_regen);
    EXPECT_EQ(text->color, 0xFF336699u) << "not even the colour field";
    text->set_color(0xFF336698);
    EXPECT_TRUE(text->_regen);
    EXPECT_EQ(text->color, 0xFF336698u);
    EXPECT_EQ(text->_defaultFormat->color, 0x336698u);
    EXPECT_FALSE(text->useColorTransform) << "the colour lives in the format, not the transform";
    // The RGB goes into the default format, while alpha reaches the sprite through set_alpha and
    // its colour transform with unit colour multipliers.
    text->set_alpha(0.5);
    EXPECT_TRUE(text->useColorTransform);
    EXPECT_DOUBLE_EQ(text->colorTransform->alphaMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(text->colorTransform->redMultiplier, 1);
    text->destroy();
}

TEST_F(NxTextTest, FormatRangesStaySortedByStart) {
    auto text = NxText::create(0, 0, 0, "ABCDEFGHIJ");
    auto a = std::make_shared<NxTextFormat>(0xFF0000);
    auto b = std::make_shared<NxTextFormat>(0x00FF00);
    auto c = std::make_shared<NxTextFormat>(0x0000FF);
    // Insertion is stable by start: b, starting at 1, goes first, and c, starting at 5 like a,
    // lands after a. addFormat returns the text, which allows chaining.
    text->addFormat(a, 5, 7)->addFormat(b, 1, 3)->addFormat(c, 5, 6);
    ASSERT_EQ(text->_formatRanges.size(), 3u);
    EXPECT_EQ(text->_formatRanges[0]->format, b);
    EXPECT_EQ(text->_formatRanges[1]->format, a) << "equal starts keep the order they came in";
    EXPECT_EQ(text->_formatRanges[2]->format, c);
    EXPECT_THROW(text->addFormat(nullptr), NxError);
    text->destroy();
}

TEST_F(NxTextTest, RemovingAFormatSplitsAndTrimsItsRanges) {
    struct Case {
        int start, end;          // the range of the format
        int removeStart, removeEnd;
        std::vector<std::pair<int, int>> left;
    };
    const Case cases[] = {
        {0, 10, 3, 6, {{0, 3}, {7, 10}}},  // inside: the tail starts after End
        {4, 10, 3, 6, {{6, 10}}},          // over the head: it starts at End
        {0, 5, 3, 6, {{0, 3}}},            // over the tail
        {4, 5, 3, 6, {}},                  // over all of it
        {7, 10, 3, 6, {{7, 10}}},          // apart
        {0, 3, 3, 6, {{0, 3}}},            // touching
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << ".." << c.end << " less " << c.removeStart << ".."
                                          << c.removeEnd);
        auto text = NxText::create(0, 0, 0, "ABCDEFGHIJKL");
        auto format = std::make_shared<NxTextFormat>(0xFF0000);
        auto other = std::make_shared<NxTextFormat>(0xFF0000);
        text->addFormat(format, c.start, c.end);
        text->addFormat(other, c.start, c.end);
        // get_width() clears _regen first, so the check after removeFormat shows that removal
        // itself marks the text.
        text->get_width();
        text->removeFormat(format, c.removeStart, c.removeEnd);
        EXPECT_TRUE(text->_regen);
        std::vector<std::pair<int, int>> left;
        for (const auto& range : text->_formatRanges) {
            if (range->format == format) left.emplace_back(range->range.start, range->range.end);
        }
        EXPECT_EQ(left, c.left);
        int others = 0;
        for (const auto& range : text->_formatRanges) others += range->format == other;
        EXPECT_EQ(others, 1) << "an equal format that is another object is not touched";
        // Called without bounds, removeFormat drops every remaining range of the format.
        text->removeFormat(format);
        for (const auto& range : text->_formatRanges) EXPECT_NE(range->format, format);
        text->destroy();
    }
}

TEST_F(NxTextTest, RangesAreCutAtTheTextAndSkippedPastIt) {
    auto text = NxText::create(0, 0, 0, "ABCDEF");
    auto blue = std::make_shared<NxTextFormat>(0x0000FF);
    auto green = std::make_shared<NxTextFormat>(0x00FF00);
    auto past = std::make_shared<NxTextFormat>(0xFF00FF);
    // blue runs past the six-character text and is cut at 6. past starts at 6, beyond the last
    // index, and is skipped. green covers index 1 only, since ends are exclusive.
    text->addFormat(blue, 4, 50)->addFormat(green, 1, 2)->addFormat(past, 6, 9);
    text->get_width();
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        const auto colour = text->textField->getTextFormat(i, i + 1).color.value_or(0);
        // One letter per character: b for blue, g for green, x for the past range, and '.' for
        // anything else.
        seen += colour == 0x0000FFu ? 'b' : colour == 0x00FF00u ? 'g' : colour == 0xFF00FFu ? 'x' : '.';
    }
    EXPECT_EQ(seen, ".g..bb");

    auto whole = std::make_shared<NxTextFormat>(0x123456);
    auto plain = NxText::create(0, 0, 0, "ABC");
    // With no bounds given, the format covers the whole text.
    plain->addFormat(whole);
    plain->get_width();
    EXPECT_EQ(plain->textField->getTextFormat().color, 0x123456u) << "the default bounds cover the whole text";
    text->destroy();
    plain->destroy();
}

TEST_F(NxTextTest, ARemovedRangeLeavesNothingBehind) {
    auto text = NxText::create(0, 0, 0, "ABCD");
    const double plainWidth = text->textField->get_textWidth();
    auto bold = std::make_shared<NxTextFormat>(std::nullopt, true);
    text->addFormat(bold, 0, 2);
    text->get_width();
    EXPECT_EQ(text->textField->getTextFormat(0, 1).bold, true);
    // Bold is checked through the width as well: the bolded range widens the text, and after
    // removal both the flag and the width return to their plain values.
    EXPECT_GT(text->textField->get_textWidth(), plainWidth);
    text->removeFormat(bold);
    text->get_width();
    EXPECT_EQ(text->textField->getTextFormat(0, 1).bold, false);
    EXPECT_DOUBLE_EQ(text->textField->get_textWidth(), plainWidth);
    text->destroy();
}

TEST_F(NxTextTest, ARangeWithoutBorderColourHasBlackBorders) {
    auto text = NxText::create(0, 0, 0, "ABCD");
    text->set_color(0xFFFFFFFF);
    auto field = record(text);
    text->addFormat(std::make_shared<NxTextFormat>(0xFF0000), 0, 1);
    // The range's format has no border colour, so its characters' shadow pass uses 0 rather than
    // the text's green border. The shadow is recorded first, then the text in the range's red.
    text->setFormat(std::nullopt, 8, 0xFFFFFFFF, std::nullopt, NxTextBorderStyle::SHADOW, 0xFF00FF00);
    text->drawFrame(true);
    ASSERT_EQ(field->draws.size(), 2u);
    EXPECT_EQ(field->draws[0].color, 0x000000u) << "the range's own border colour, 0";
    EXPECT_EQ(field->draws[1].color, 0xFF0000u);
    text->destroy();
}

TEST_F(NxTextTest, SetFormatResetsTheBorderAndKeepsAlignmentUnlessGiven) {
    auto text = NxText::create(0, 0, 100, "AB");
    text->set_alignment(NxTextAlign::RIGHT);
    text->set_borderSize(4);
    text->set_borderQuality(0.25);
    // setFormat resets the border: size 4 and quality 0.25 go back to 1, the style becomes the one
    // passed, and NONE when it is omitted. Alignment stays as it was unless one is passed.
    text->setFormat(std::nullopt, 12, 0xFF112233, std::nullopt, NxTextBorderStyle::OUTLINE, 0xFF000000);
    EXPECT_EQ(text->borderSize, 1);
    EXPECT_EQ(text->borderQuality, 1);
    EXPECT_EQ(text->borderStyle, NxTextBorderStyle::OUTLINE);
    EXPECT_EQ(text->_defaultFormat->align, aster::TextFormatAlign::RIGHT);
    EXPECT_EQ(text->_defaultFormat->size, 12);
    EXPECT_EQ(text->textField->getTextFormat().color, 0x112233u);
    text->setFormat(std::nullopt, 12, 0xFF112233, NxTextAlign::CENTER);
    EXPECT_EQ(text->_defaultFormat->align, aster::TextFormatAlign::CENTER);
    EXPECT_EQ(text->borderStyle, NxTextBorderStyle::NONE);
    text->destroy();
}

TEST_F(NxTextTest, AFontAssetIsUsedByItsFontName) {
    auto text = NxText::create(0, 0, 0, "AB");
    // For an asset path, set_font returns the family name read from the font file and registers
    // the font under it. Any other string is returned as given, and nullopt gives the default
    // engine font.
    const std::string family = text->set_font(std::string("nova/fonts/debug-sans.ttf"));
    const auto font = aster::Font::find(family);
    ASSERT_NE(font, nullptr) << "the asset's font is registered under its own name";
    EXPECT_EQ(family, font->fileFamilyName());
    EXPECT_NE(family, NxAssets::FONT_DEBUGGER) << "a new registration, not the engine's";
    EXPECT_EQ(text->_defaultFormat->font, family);
    EXPECT_EQ(text->set_font(std::string("Some Name")), "Some Name") << "not an asset: the name as given";
    EXPECT_EQ(text->set_font(std::nullopt), NxAssets::FONT_DEFAULT);
    text->set_systemFont("Serif");
    EXPECT_FALSE(text->textField->embedFonts);
    EXPECT_EQ(text->_font, NxAssets::FONT_DEFAULT) << "a system font is not the stored font";
    // Unregisters the family this test registered, so later tests do not find it.
    aster::Font::unregisterFont(family);
    text->destroy();
}

TEST_F(NxTextTest, InBlitModeTheFramePixelsShowTheText) {
    NxG::renderTile = false;
    NxG::renderBlit = true;
    auto text = NxText::create(0, 0, 0, "AB", 8);
    // In blit mode the text draws into framePixels, which matches the graphic's width and has ink
    // right after create.
    ASSERT_NE(text->framePixels, nullptr);
    EXPECT_EQ(text->framePixels->width(), text->graphic->width);
    EXPECT_GT(inkCount(*text->framePixels), 0);
    text->set_text("ABAB");
    // Without forcing, drawFrame() regenerates the marked text, widening framePixels to four
    // characters: 4 * 4 + 4 = 20.
    text->drawFrame();
    EXPECT_EQ(text->framePixels->width(), 4 * 4 + 4) << "a changed text reaches the buffer at the next frame";
    text->destroy();
}

TEST_F(NxTextTest, ADestroyedTextStaysSafe) {
    auto text = NxText::create(0, 0, 0, "AB");
    auto offset = text->shadowOffset;
    text->destroy();
    // After destroy, the field is null and the shadow offset point is back in its pool. Setters,
    // getters and regeneration must still run without the field, and get_fieldWidth reads 0.
    EXPECT_EQ(text->textField, nullptr);
    EXPECT_TRUE(offset->_inPool);
    EXPECT_EQ(text->get_fieldWidth(), 0);
    text->set_text("after");
    EXPECT_EQ(text->text, "after");
    text->set_fieldWidth(30);
    text->set_autoSize(true);
    text->regenGraphic();
    text->drawFrame(true);
}

}  // namespace
}  // namespace nova
