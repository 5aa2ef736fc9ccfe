/*
 * Checks how TextField lays out, formats, caches and rasterises text, and how Font registration
 * and Utf8 decoding behave, against two engine fonts with known metrics. The fixture registers
 * those fonts once per suite under fixed names. Its helpers build a red field from a default
 * format, optionally inside a fixed 160 by 40 box, and draw it onto a transparent bitmap of the
 * field's rounded-up size. Assertions read pixel alpha through inkOf, inkLeftIn and samePixels, so
 * most expected numbers are pixel positions built from the pixel font's 4-pixel advance at size 8
 * plus the 2-pixel gutter. TraceLog swaps the global trace sink while it lives, so fallback
 * messages can be counted.
 */
#include "platform/text/TextField.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/Font.hpp"
#include "platform/text/Utf8.hpp"

namespace aster {
namespace {

// The engine's own font files, found from the test data's place in the tree (a compiler cache may
// hand the compiler a relative source path, so this file's own name is no anchor).
const std::string kFontDir =
    (std::filesystem::path(NOVA_TEST_DATA) / "../../assets/engine/nova/fonts/").lexically_normal().string();
// The pixel font draws every character 4 pixels apart at size 8 (half an em), with an ascent
// of 0.8 em and a descent of 0.2 em: sizes below are whole pixels by design of the font.
const std::string kPixel = "Field Test Pixel";
const std::string kSans = "Field Test Sans";

// Installed by the setup script (fonts-dejavu-core and fonts-dejavu-extra).
const std::string kInstalled = "/usr/share/fonts/truetype/dejavu/";

// Reads the whole file as raw bytes; a path that cannot be opened gives an empty vector, because
// the begin iterator on a failed stream already equals the end iterator.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Bounding box of every pixel with some alpha; empty when there is none.
struct Ink {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside
    // Number of pixels whose alpha is not zero; the four edges mean nothing when this is 0.
    int count = 0;
};

Ink inkOf(const BitmapData& bitmap) {
    // Edges start inverted (left and top at the far side, right and bottom at 0) so the first
    // inked pixel sets all four through min and max. For a 10 by 5 bitmap with one inked pixel at
    // (3, 2) the result is left 3, top 2, right 4, bottom 3, count 1.
    Ink ink{bitmap.width(), bitmap.height(), 0, 0, 0};
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // Alpha is the top byte of the 32-bit ARGB pixel.
            if ((bitmap.getPixel32(x, y) >> 24) == 0) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
            ++ink.count;
        }
    }
    return ink;
}

/// Leftmost ink in the rows from `top` to `bottom` (outside) at or right of `from`; -1 when none.
int inkLeftIn(const BitmapData& bitmap, int top, int bottom, int from = 0) {
    // Columns on the outside, rows inside, so the first hit is the leftmost inked column within
    // the row band.
    for (int x = from; x < bitmap.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if (bitmap.getPixel32(x, y) >> 24) return x;
        }
    }
    return -1;
}

// Sizes are compared first; std::equal then only walks b as far as a, which has the same pixel
// count.
bool samePixels(const BitmapData& a, const BitmapData& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin());
}

/// Collects what is traced while it lives.
struct TraceLog {
    // The previous sink is saved before the collector is installed, and the destructor puts it
    // back, so traces after this object dies go where they went before.
    TraceLog() : previous(Trace::current()) {
        Trace::set([this](const std::string& line) { lines.push_back(line); });
    }
    ~TraceLog() { Trace::set(previous); }
    // Copies are deleted because the installed lambda captures this; a copy would point the sink
    // at the wrong object and restore the previous sink twice.
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;
    // Counts lines that contain the text anywhere; callers pass a quoted family name so one
    // family's message does not match another.
    [[nodiscard]] int mentioning(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    Trace::Function previous;
    std::vector<std::string> lines;
};

class TextFieldTest : public ::testing::Test {
protected:
    // Registered once for the whole suite; every test below looks these fonts up by kPixel and
    // kSans.
    static void SetUpTestSuite() {
        Font::registerFontFile(kFontDir + "pocket-pixel-small.ttf", kPixel);
        Font::registerFontFile(kFontDir + "debug-sans.ttf", kSans);
    }

    // The colour is 0xFF0000 so pixel checks can compare the RGB part of any inked pixel with pure
    // red.
    static std::shared_ptr<TextField> field(const std::string& text, double size = 8,
                                            const std::string& font = kPixel) {
        auto f = std::make_shared<TextField>();
        TextFormat format;
        format.font = font;
        format.size = size;
        format.color = 0xFF0000;
        // The default format is set before the text because new text takes the default format; in
        // the other order the text would keep whatever format the field started with.
        f->set_defaultTextFormat(format);
        f->set_text(text);
        return f;
    }

    /// A field of a fixed size, so that renders of different fonts compare pixel by pixel.
    static std::shared_ptr<TextField> boxed(const std::string& text, const std::string& font, bool embedFonts,
                                            bool bold = false, bool italic = false, double size = 20) {
        // The style goes through setTextFormat over the whole text after it is set; both flags are
        // written, so false clears a style rather than leaving it unset.
        auto f = field(text, size, font);
        f->embedFonts = embedFonts;
        TextFormat style;
        style.bold = bold;
        style.italic = italic;
        f->setTextFormat(style);
        // A fixed 160 by 40 box makes two renders the same size, whatever their fonts measure, so
        // samePixels can compare them.
        f->set_width(160);
        f->set_height(40);
        return f;
    }

    static std::shared_ptr<BitmapData> render(const TextField& f) {
        // The bitmap is transparent (alpha 0) and rounds the field's size up, so a 16.5-wide field
        // gives 17 columns and no partly covered edge is lost.
        auto target = std::make_shared<BitmapData>(static_cast<int>(std::ceil(f.get_width())),
                                                   static_cast<int>(std::ceil(f.get_height())), true, 0);
        target->draw(f);
        return target;
    }
};

TEST_F(TextFieldTest, MeasuresLinesFromTheFontsAdvancesAndHeights) {
    struct Case {
        const char* text;
        double size;
        double leading;
        double width;
        double height;
        int lines;
    };
    // Leading goes between lines only: "AB\nCD" at leading 3 is 8 + 3 + 8 = 19 high and 2 × 4 = 8
    // wide, and "\n\n" at leading 2 is three empty lines, 3 × 8 + 2 × 2 = 28 high. "\r", "\n" and
    // "\r\n" each end one line, a trailing line feed adds an empty line, and empty text is one
    // line of height 0.
    const Case cases[] = {
        {"ABCD", 8, 0, 16, 8, 1},       {"ABCD", 16, 0, 32, 16, 1},  {"AB\nCDEF", 8, 0, 16, 16, 2},
        {"AB\nCD", 8, 3, 8, 19, 2},     {"A\r\nB", 8, 0, 4, 16, 2},  {"A\rB\nC", 8, 0, 4, 24, 3},
        {"AB\n", 8, 0, 8, 16, 2},       {" ", 8, 0, 4, 8, 1},        {"", 8, 0, 0, 0, 1},
        {"\n\n", 8, 2, 0, 28, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" size " << c.size << " leading " << c.leading);
        // The leading goes into the default format before the text is set, so the new text takes
        // it.
        auto f = field("", c.size);
        TextFormat leading;
        leading.leading = c.leading;
        f->set_defaultTextFormat(leading);
        f->set_text(c.text);
        EXPECT_DOUBLE_EQ(f->get_textWidth(), c.width);
        EXPECT_DOUBLE_EQ(f->get_textHeight(), c.height);
        EXPECT_EQ(f->get_numLines(), c.lines);
    }
}

TEST_F(TextFieldTest, AutoSizeAddsTheTwoPixelGutterOnEverySide) {
    auto f = field("ABC");
    f->set_width(300);
    f->set_height(300);
    EXPECT_EQ(f->get_width(), 300) << "no sizing until asked";
    f->set_autoSize(TextFieldAutoSize::LEFT);
    // "ABC" is 3 × 4 = 12 wide and 8 high; the gutter of 2 on each side adds 4 to each.
    EXPECT_DOUBLE_EQ(f->get_width(), 12 + 4);
    EXPECT_DOUBLE_EQ(f->get_height(), 8 + 4);
    f->set_text("ABCDEF");
    EXPECT_DOUBLE_EQ(f->get_width(), 24 + 4) << "sizes again after a change";
    f->set_width(300);
    EXPECT_DOUBLE_EQ(f->get_width(), 24 + 4) << "a sizing field overrides a width set on it";
}

// The box keeps the edge its mode names: with 100 - 16 = 84 pixels freed, CENTER moves x by half
// of them and RIGHT by all of them.
TEST_F(TextFieldTest, AutoSizeKeepsItsAnchoredEdgeInPlace) {
    struct Case {
        TextFieldAutoSize mode;
        double x;
    };
    // A 100-wide box at x = 50 shrinks to 12 + 4 = 16.
    const Case cases[] = {
        {TextFieldAutoSize::LEFT, 50}, {TextFieldAutoSize::CENTER, 50 + 42}, {TextFieldAutoSize::RIGHT, 50 + 84}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto f = field("ABC");
        f->x = 50;
        f->set_width(100);
        f->set_autoSize(c.mode);
        EXPECT_DOUBLE_EQ(f->get_width(), 16);
        EXPECT_DOUBLE_EQ(f->x, c.x);
        // Read twice because sizing happens on access; a second access must not shift x again.
        EXPECT_DOUBLE_EQ(f->get_width(), 16);
        EXPECT_DOUBLE_EQ(f->x, c.x) << "a second read moves nothing";
    }
}

TEST_F(TextFieldTest, WordWrapBreaksAfterTheLastSpaceThatFits) {
    struct Case {
        const char* text;
        double width;  // of the box: the text gets 4 less
        int lines;
        double textWidth;
    };
    // The text gets the box width less the 4-pixel gutter, at 4 pixels a character, so 24 leaves
    // room for 5 characters. A space that would overflow hangs at the line's end and is not
    // counted in textWidth: "AAA " measures 12.
    const Case cases[] = {
        {"AAA BBB CCC", 24, 3, 12},   // 5 characters fit: each word with its hanging space
        {"AAA BBB CCC", 36, 2, 28},   // "AAA BBB " / "CCC"
        {"AAA BBB CCC", 48, 1, 44},   // fits exactly: no wrap at the limit
        {"ABCDEFGHIJ", 24, 2, 20},    // a word longer than the line is cut between characters
        {"A  B", 12, 2, 4},           // both spaces hang on the first line
        {"AB\nCD EF", 16, 3, 8},      // a line feed still breaks
        {"ABC", 2, 3, 4},             // narrower than a character: one character a line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" in " << c.width);
        auto f = field(c.text);
        f->set_wordWrap(true);
        f->set_width(c.width);
        EXPECT_EQ(f->get_numLines(), c.lines);
        EXPECT_DOUBLE_EQ(f->get_textWidth(), c.textWidth);
        // With no leading every line is 8 high, so the text height is the line count times 8.
        EXPECT_DOUBLE_EQ(f->get_textHeight(), 8.0 * c.lines);
    }
}

TEST_F(TextFieldTest, WrappingSizesOnlyTheHeight) {
    auto f = field("AAA BBB CCC");
    f->set_wordWrap(true);
    f->set_width(24);
    f->set_autoSize(TextFieldAutoSize::LEFT);
    EXPECT_DOUBLE_EQ(f->get_width(), 24);
    // Wrapping keeps the 24-pixel width; only the height is sized: 3 lines × 8 plus the 4-pixel
    // gutter.
    EXPECT_DOUBLE_EQ(f->get_height(), 3 * 8 + 4);
}

TEST_F(TextFieldTest, ARenderedLabelHasInkOnlyWhereItsGlyphsAre) {
    // Two characters at size 16 advance 8 each, so the text is 16 by 16 and the autosized field is
    // 20 by 20.
    auto f = field("HI", 16);
    f->set_autoSize(TextFieldAutoSize::LEFT);
    auto bitmap = render(*f);
    const Ink ink = inkOf(*bitmap);
    ASSERT_GT(ink.count, 0);
    // Inside the gutter: the text box runs from 2 to 2 + textWidth and 2 + textHeight.
    EXPECT_GE(ink.left, 2);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.right, 2 + 16);
    EXPECT_LE(ink.bottom, 2 + 16);
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            const uint32_t p = bitmap->getPixel32(x, y);
            if (p >> 24) {
                // Coverage shows only in alpha: every inked pixel keeps the red RGB of the format.
                ASSERT_EQ(p & 0xFFFFFFu, 0xFF0000u) << "at " << x << ", " << y;
            }
        }
    }
    // Fully covered pixels exist: a pixel font at a whole multiple of its grid is solid.
    bool solid = false;
    for (int y = 0; y < bitmap->height(); ++y) {
        // 0xFFFF0000 is opaque red, a pixel the glyph fully covers.
        for (int x = 0; x < bitmap->width(); ++x) solid = solid || bitmap->getPixel32(x, y) == 0xFFFF0000u;
    }
    EXPECT_TRUE(solid);
}

TEST_F(TextFieldTest, DrawingThroughAMatrixPutsNoInkOutsideTheField) {
    // Sixteen characters at size 16 make 128 pixels of text in a 40-wide box, moved by (30, 20) on
    // the target.
    auto f = field("ABCDEFGHIJKLMNOP", 16);
    f->set_width(40);
    f->set_height(30);
    BitmapData target(120, 80, true, 0);
    Matrix m;
    m.translate(30, 20);
    target.draw(*f, m);
    const Ink ink = inkOf(target);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, 30 + 2);
    EXPECT_GE(ink.top, 20 + 2);
    EXPECT_LE(ink.right, 30 + 40) << "text wider than the box is cut at its edge";
    EXPECT_LE(ink.bottom, 20 + 30);
    // Equality as well as the bound: the clipped text must run right up to the field's edge, not
    // stop short of it.
    EXPECT_EQ(ink.right, 30 + 40) << "the cut text reaches the edge";
}

TEST_F(TextFieldTest, AlignmentMovesLinesWithinTheBox) {
    struct Case {
        TextFormatAlign align;
        int left;  // where the pen starts: the gutter plus the free space before the line
    };
    // A 100-wide box leaves 96 for a 16-wide line; glyph ink starts one pixel after the pen.
    const Case cases[] = {{TextFormatAlign::LEFT, 2},   {TextFormatAlign::START, 2},
                          {TextFormatAlign::CENTER, 42}, {TextFormatAlign::RIGHT, 82},
                          {TextFormatAlign::END, 82},    {TextFormatAlign::JUSTIFY, 2}};
    // The bearing is the distance from pen to first ink for "H", measured once so expected pen
    // positions can be turned into ink positions.
    auto reference = field("HHHH");
    const int bearing = inkOf(*render(*reference)).left - 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        auto f = field("HHHH");
        f->set_width(100);
        f->set_height(20);
        TextFormat align;
        align.align = c.align;
        f->setTextFormat(align);
        // CENTER gives 2 + (96 - 16) / 2 = 42 and RIGHT gives 2 + 96 - 16 = 82. START, END and
        // JUSTIFY land where LEFT and RIGHT do, because this single line is a paragraph's last and
        // is not stretched.
        EXPECT_EQ(inkOf(*render(*f)).left, c.left + bearing);
    }
}

TEST_F(TextFieldTest, JustifiedLinesStretchTheirSpacesButNotTheParagraphsLast) {
    auto f = field("AA BB CC DD");
    f->set_wordWrap(true);
    // 36 pixels hold 9 characters, so "AA BB CC " fits with its hanging space and "DD" goes to the
    // second line.
    f->set_width(4 + 36);  // "AA BB CC " wraps before "DD"
    TextFormat justify;
    justify.align = TextFormatAlign::JUSTIFY;
    f->setTextFormat(justify);
    ASSERT_EQ(f->get_numLines(), 2);
    auto bitmap = render(*f);
    // The first line's ink reaches the right edge; the last line's stays short.
    int firstRight = 0;
    int lastRight = 0;
    for (int y = 0; y < bitmap->height(); ++y) {
        // Rows above 2 + 8 belong to the first line and all later rows to the second, so each row
        // updates only its own line's rightmost ink.
        int& right = y < 2 + 8 ? firstRight : lastRight;
        for (int x = 0; x < bitmap->width(); ++x) {
            if (bitmap->getPixel32(x, y) >> 24) right = std::max(right, x + 1);
        }
    }
    // Unjustified, "AA BB CC" would end at 2 + 32; its two spaces take the 4 pixels left over.
    EXPECT_GE(firstRight, 2 + 32 + 2);
    EXPECT_LE(lastRight, 2 + 8);
}

TEST_F(TextFieldTest, FormatRangesFollowTheIndexRules) {
    struct Case {
        int begin, end;
        const char* coloured;  // 'x' marks characters that take the format
    };
    // Begin -1 with end -1 covers all text; begin -1 with end 2 runs from 0 to 2; a begin with end
    // -1 formats that one character; an end past the text stops at its end; a range wholly past
    // the end or empty formats nothing. For (4, 100) on six characters only E and F change.
    const Case cases[] = {
        {-1, -1, "xxxxxx"}, {-1, 2, "xx...."}, {3, -1, "...x.."}, {2, 4, "..xx.."},
        {4, 100, "....xx"}, {9, 12, "......"}, {3, 3, "......"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.begin << ".." << c.end);
        auto f = field("ABCDEF");
        TextFormat blue;
        blue.color = 0x0000FF;
        f->setTextFormat(blue, c.begin, c.end);
        std::string seen;
        // Each character is read alone through a one-character range, so the string shows exactly
        // which characters took blue.
        for (int i = 0; i < 6; ++i) seen += f->getTextFormat(i, i + 1).color == 0x0000FFu ? 'x' : '.';
        EXPECT_EQ(seen, c.coloured);
    }
    auto f = field("ABCDEF");
    // A begin greater than its end is an error, not an empty range.
    EXPECT_THROW(f->setTextFormat(TextFormat(), 4, 2), Error);
}

TEST_F(TextFieldTest, AFormatChangesOnlyWhatItSets) {
    auto f = field("ABCD");
    TextFormat bold;
    bold.bold = true;
    f->setTextFormat(bold, 0, 2);
    const TextFormat first = f->getTextFormat(0, 1);
    EXPECT_EQ(first.bold, true);
    EXPECT_EQ(first.color, 0xFF0000u) << "the colour it did not set stays";
    EXPECT_EQ(first.font, kPixel);
    const TextFormat all = f->getTextFormat();
    // Over the whole text a property is set only where all characters agree: bold differs between
    // AB and CD, size 8 does not.
    EXPECT_FALSE(all.bold.has_value()) << "characters disagree";
    EXPECT_EQ(all.size, 8.0);
    EXPECT_GT(f->get_textWidth(), 16) << "bold glyphs are wider";
}

TEST_F(TextFieldTest, NewTextTakesTheDefaultFormatAndAppendingKeepsEarlierFormats) {
    auto f = field("AB");
    TextFormat green;
    green.color = 0x00FF00;
    f->setTextFormat(green);
    // Appended text takes the default format (red), not the format of the text before it.
    f->appendText("CD");
    EXPECT_EQ(f->get_text(), "ABCD");
    EXPECT_EQ(f->getTextFormat(0, 2).color, 0x00FF00u);
    EXPECT_EQ(f->getTextFormat(2, 4).color, 0xFF0000u);
    f->set_text("XY");
    EXPECT_EQ(f->getTextFormat().color, 0xFF0000u);
    // The colour keeps only its low 24 bits; the top byte 0xAA is dropped, and both the text and
    // the default format take the new colour.
    f->set_textColor(0xAA123456);
    EXPECT_EQ(f->getTextFormat().color, 0x123456u);
    EXPECT_EQ(f->get_defaultTextFormat().color, 0x123456u);
}

TEST_F(TextFieldTest, CharactersAreCodePoints) {
    auto f = field("");
    f->set_text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, e acute, euro, an emoji
    // Length counts code points, not bytes: this 10-byte string is 4 characters.
    EXPECT_EQ(f->get_length(), 4);
    EXPECT_EQ(f->get_text(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    f->set_text("A\xC3Z\xFF");  // a cut sequence and a byte that never starts one
    EXPECT_EQ(f->get_length(), 4);
    // Each malformed piece counts as one character and is stored as the three-byte replacement
    // character.
    EXPECT_EQ(f->get_text(), "A\xEF\xBF\xBDZ\xEF\xBF\xBD");
}

TEST_F(TextFieldTest, PasswordFieldsMeasureAndDrawStars) {
    auto plain = field("****");
    auto secret = field("IIII");
    secret->set_displayAsPassword(true);
    // A password field lays out one star per character, so "IIII" measures the same as "****".
    EXPECT_DOUBLE_EQ(secret->get_textWidth(), plain->get_textWidth());
    plain->set_width(30);
    plain->set_height(12);
    secret->set_width(30);
    secret->set_height(12);
    auto a = render(*plain);
    auto b = render(*secret);
    // Both fields are 30 by 12, so comparing the full pixel ranges is a full comparison.
    EXPECT_TRUE(std::equal(a->pixels().begin(), a->pixels().end(), b->pixels().begin()));
    EXPECT_EQ(secret->get_text(), "IIII");
}

TEST_F(TextFieldTest, ScrollingIsClampedAndShiftsTheInk) {
    auto f = field("ABCDEFGHIJ");  // 40 wide
    f->set_width(24);
    f->set_height(12);
    // The furthest scroll is the content width plus the gutter minus the box width: 40 + 4 - 24 =
    // 20; set values are clamped into 0 to 20.
    EXPECT_DOUBLE_EQ(f->get_maxScrollH(), 40 + 4 - 24);
    f->set_scrollH(1000);
    EXPECT_DOUBLE_EQ(f->get_scrollH(), 20);
    f->set_scrollH(-5);
    EXPECT_DOUBLE_EQ(f->get_scrollH(), 0);

    // "HII" is 12 + 4 = 16 wide, inside 24, so the furthest scroll drops to 0 and a new scroll of
    // 8 is clamped to it.
    f->set_text("HII");  // fits: the old scroll no longer applies
    f->set_scrollH(8);
    EXPECT_DOUBLE_EQ(f->get_scrollH(), 0);

    f->set_text("ABCDEFGHIJ");
    f->set_scrollH(0);
    const auto before = render(*f);
    f->set_scrollH(4);
    const auto after = render(*f);
    ASSERT_GT(inkOf(*before).count, 0);
    for (int y = 0; y < 12; ++y) {
        // Scrolling by 4 moves all ink 4 pixels left: column x after equals column x + 4 before,
        // for every column that exists in both.
        for (int x = 0; x + 4 < 24; ++x) {
            ASSERT_EQ(after->getPixel32(x, y), before->getPixel32(x + 4, y)) << "at " << x << ", " << y;
        }
    }
}

TEST_F(TextFieldTest, UnderlineDrawsBelowTheBaseline) {
    // The sans font's capitals stand on the baseline, so the line is the lowest ink.
    auto plain = field("AB", 16, kSans);
    auto underlined = field("AB", 16, kSans);
    TextFormat underline;
    underline.underline = true;
    underlined->setTextFormat(underline);
    for (auto* f : {plain.get(), underlined.get()}) {
        f->set_width(40);
        f->set_height(24);
    }
    const Ink a = inkOf(*render(*plain));
    const Ink b = inkOf(*render(*underlined));
    EXPECT_GT(b.bottom, a.bottom);
    EXPECT_GT(b.count, a.count);
    // The underline adds ink below the glyphs but does not change the measured width.
    EXPECT_DOUBLE_EQ(underlined->get_textWidth(), plain->get_textWidth());
}

TEST_F(TextFieldTest, AnUnknownFontFallsBackSoTextStaysVisible) {
    auto f = field("ABC", 8, "No Such Family");
    // The unknown family still measures and draws, so layout and rendering fall back to some face
    // rather than to nothing.
    EXPECT_GT(f->get_textWidth(), 0);
    f->set_autoSize(TextFieldAutoSize::LEFT);
    EXPECT_GT(inkOf(*render(*f)).count, 0);
}

TEST_F(TextFieldTest, AnEmptyFieldShowsNothing) {
    auto f = field("");
    // Empty text gives no image at all, not an empty bitmap.
    EXPECT_EQ(f->rasterContent().bitmap, nullptr);
    // The width goes to 0 before text arrives, so the null image comes from the zero-wide box and
    // not from empty text.
    f->set_width(0);
    f->set_text("A");
    EXPECT_EQ(f->rasterContent().bitmap, nullptr) << "a zero-wide box has no image";
}

TEST_F(TextFieldTest, TheImageIsMadeAgainOnlyAfterAChange) {
    auto f = field("AB");
    const auto first = f->rasterContent().bitmap;
    // Asking again without a change returns the same bitmap pointer; a text change makes a new
    // one.
    EXPECT_EQ(f->rasterContent().bitmap, first);
    f->set_text("AC");
    EXPECT_NE(f->rasterContent().bitmap, first);
}

TEST_F(TextFieldTest, AFieldThatDoesNotEmbedDrawsTheInstalledFaceOfItsFamilyForEachStyle) {
    struct Case {
        bool bold;
        bool italic;
        const char* file;  // the face that must be drawn
    };
    const Case cases[] = {{false, false, "DejaVuSerif.ttf"},
                          {true, false, "DejaVuSerif-Bold.ttf"},
                          {false, true, "DejaVuSerif-Italic.ttf"},
                          {true, true, "DejaVuSerif-BoldItalic.ttf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The same file registered and drawn without synthesised style is the picture to match.
        Font::registerFontFile(kInstalled + c.file, std::string("Installed Copy"));
        const auto installed = boxed("Quiz Bold", "DejaVu Serif", false, c.bold, c.italic);
        const auto copy = boxed("Quiz Bold", "Installed Copy", true);
        const auto picture = render(*installed);
        EXPECT_GT(inkOf(*picture).count, 0);
        // Matching pixels and width show that a non-embedding field asking for a style draws that
        // style's own installed file, not a style synthesised from the regular face.
        EXPECT_TRUE(samePixels(*picture, *render(*copy)));
        EXPECT_DOUBLE_EQ(installed->get_textWidth(), copy->get_textWidth());
        Font::unregisterFont("Installed Copy");
    }
}

TEST_F(TextFieldTest, InstalledFamiliesAnswerToNamesAsTheSystemComparesThemAndToGenericNames) {
    struct Case {
        const char* name;
        const char* file;  // what this machine's font configuration picks for it
    };
    // Family names match regardless of case and spaces, and the generic names resolve to this
    // machine's configured choices.
    const Case cases[] = {{"dejavu serif", "DejaVuSerif.ttf"},
                          {"DEJAVUSERIF", "DejaVuSerif.ttf"},
                          {"serif", "DejaVuSerif.ttf"},
                          {"sans-serif", "DejaVuSans.ttf"},
                          {"monospace", "DejaVuSansMono.ttf"}};
    TraceLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Font::registerFontFile(kInstalled + c.file, std::string("Installed Copy"));
        EXPECT_TRUE(
            samePixels(*render(*boxed("Quiz", c.name, false)), *render(*boxed("Quiz", "Installed Copy", true))));
        Font::unregisterFont("Installed Copy");
    }
    // The message after << is built only when the expectation fails, so front() is read only when
    // the log has lines.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(TextFieldTest, AFamilyNothingAnswersToFallsBackToTheDefaultFontAndIsTracedOnce) {
    TraceLog log;
    const auto missing = boxed("ABC", "Nowhere Grotesk", false);
    // An embedding field falls back to the default font too, and says nothing.
    const auto embedded = boxed("ABC", "Nowhere Embedded", true);
    // A missing family drawn without embedding looks exactly like a missing embedded one: both
    // fall back to the same default font.
    EXPECT_TRUE(samePixels(*render(*missing), *render(*embedded)));
    EXPECT_GT(inkOf(*render(*missing)).count, 0);

    missing->set_text("ABCD");
    render(*missing);
    render(*boxed("ABC", "Nowhere Grotesk", false, true, true));
    // A new layout, the same family in another field and a bold italic style do not add messages:
    // one per family over the run.
    EXPECT_EQ(log.mentioning("\"Nowhere Grotesk\""), 1) << "once per family, not per layout, field or style";
    EXPECT_EQ(log.mentioning("Nowhere Embedded"), 0);

    render(*boxed("ABC", "Nowhere Antiqua", false));
    EXPECT_EQ(log.mentioning("\"Nowhere Antiqua\""), 1);
    // Exactly one message for each of the two missing families, and none for the embedding field.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(TextFieldTest, ARegisteredFontServesEveryFieldAheadOfAnInstalledFamilyOfItsName) {
    const auto embedded = render(*boxed("ABC", kPixel, true));
    // A registered font serves fields whether they embed or not.
    EXPECT_TRUE(samePixels(*render(*boxed("ABC", kPixel, false)), *embedded));

    Font::registerFontFile(kFontDir + "pocket-pixel-small.ttf", std::string("DejaVu Sans Mono"));
    // Registered under the name of an installed family, the registered font wins for non-embedding
    // fields; once unregistered, the installed face draws and the pixels differ.
    EXPECT_TRUE(samePixels(*render(*boxed("ABC", "DejaVu Sans Mono", false)), *embedded));
    Font::unregisterFont("DejaVu Sans Mono");
    EXPECT_FALSE(samePixels(*render(*boxed("ABC", "DejaVu Sans Mono", false)), *embedded));
}

TEST_F(TextFieldTest, AnEmbeddingFieldNeverDrawsInAnInstalledFont) {
    TraceLog log;
    const auto f = boxed("ABC", "DejaVu Serif", true);
    // An embedding field naming an installed but unregistered family draws the same as one naming
    // nothing registered, and traces nothing.
    EXPECT_TRUE(samePixels(*render(*f), *render(*boxed("ABC", "Nowhere Registered", true))));
    EXPECT_TRUE(log.lines.empty());

    // The switch takes effect at the next layout, without any other change.
    f->embedFonts = false;
    const auto installed = boxed("ABC", "DejaVu Serif", false);
    EXPECT_DOUBLE_EQ(f->get_textWidth(), installed->get_textWidth());
    EXPECT_TRUE(samePixels(*render(*f), *render(*installed)));
}

TEST_F(TextFieldTest, SharpnessBendsEdgeCoverageButNotSolidOrEmptyPixels) {
    const auto draw = [](double sharpness) {
        const auto f = boxed("Wave 42", kSans, true);
        f->sharpness = sharpness;
        return render(*f);
    };
    // Alpha of the i-th pixel, taken from its top byte.
    const auto alpha = [](const BitmapData& b, size_t i) { return static_cast<int>(b.pixels()[i] >> 24); };
    const auto plain = draw(0);
    struct Case {
        double sharpness;
        int direction;  // 1: edges harder, -1: softer
    };
    const Case cases[] = {{100, 1}, {400, 1}, {-100, -1}, {-400, -1}};
    long previousBend = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sharpness);
        const auto bent = draw(c.sharpness);
        int changed = 0;
        long bend = 0;
        for (size_t i = 0; i < plain->pixels().size(); ++i) {
            const int a = alpha(*plain, i);
            const int b = alpha(*bent, i);
            // Sharpness keeps empty (0) and full (255) pixels. For hardening, alpha at or below
            // 127 may only fall and above 127 only rise; softening is the reverse. Any inked pixel
            // stays red.
            if (a == 0 || a == 255) {
                ASSERT_EQ(b, a) << "pixel " << i;
            } else if ((a <= 127) == (c.direction > 0)) {
                ASSERT_LE(b, a) << "pixel " << i;
            } else {
                ASSERT_GE(b, a) << "pixel " << i;
            }
            if (b != 0) ASSERT_EQ(bent->pixels()[i] & 0xFFFFFFu, 0xFF0000u);
            changed += a != b;
            bend += std::abs(a - b);
        }
        EXPECT_GT(changed, 20);
        // The cases run from weak to strong in each direction.
        if (c.sharpness == 400 || c.sharpness == -400) EXPECT_GT(bend, previousBend);
        previousBend = bend;
    }
    // Sharpness past 400 draws like 400, and NaN draws like 0.
    EXPECT_TRUE(samePixels(*draw(1000), *draw(400))) << "held at the end of its range";
    EXPECT_TRUE(samePixels(*draw(std::nan("")), *plain));
}

TEST_F(TextFieldTest, ChangingSharpnessDrawsTheFieldAgain) {
    const auto f = boxed("Wave", kSans, true);
    const auto soft = f->rasterContent().bitmap;
    // Writing the sharpness member alone is enough to get a freshly drawn image on the next
    // request.
    f->sharpness = 400;
    const auto hard = f->rasterContent().bitmap;
    ASSERT_NE(hard, nullptr);
    EXPECT_FALSE(samePixels(*soft, *hard));
}

TEST_F(TextFieldTest, ParagraphLinesStartAtTheMarginBlockIndentBulletAndFirstLineIndent) {
    struct Case {
        double leftMargin, indent, blockIndent;
        bool bullet;
        int first, second;  // where each line's pen starts
    };
    // The pixel font is 8 pixels to the em, so a bullet takes 8.
    const Case cases[] = {
        {0, 0, 0, false, 2, 2},         {0, 5, 0, false, 7, 2},         {0, 0, 10, false, 12, 12},
        {3, 5, 10, false, 20, 15},      {0, 0, 0, true, 10, 10},        {0, 2, 10, true, 22, 20},
    };
    const int bearing = inkOf(*render(*field("H"))).left - 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.leftMargin << " " << c.indent << " " << c.blockIndent << " "
                                          << c.bullet);
        // Eleven characters at 4 pixels a character in a 40-pixel text area wrap into two 20-pixel
        // words.
        auto f = field("HHHHH HHHHH");  // 20-pixel words
        f->set_wordWrap(true);
        f->set_width(44);
        f->set_height(30);
        TextFormat paragraph;
        paragraph.leftMargin = c.leftMargin;
        paragraph.indent = c.indent;
        paragraph.blockIndent = c.blockIndent;
        paragraph.bullet = c.bullet;
        // The first line's pen is 2 + leftMargin + blockIndent + indent, plus 8 with a bullet, and
        // later lines drop only the indent. For (3, 5, 10, no bullet) that is 20 and 15, and for
        // (0, 2, 10, bullet) it is 22 and 20.
        f->setTextFormat(paragraph);
        ASSERT_EQ(f->get_numLines(), 2);
        const auto bitmap = render(*f);
        // A bullet stands left of the first line's text, within its em.
        const int textFrom = c.bullet ? c.first - 3 : 0;
        EXPECT_EQ(inkLeftIn(*bitmap, 2, 10, textFrom), c.first + bearing);
        if (c.bullet) {
            const int edge = 2 + static_cast<int>(c.leftMargin + c.blockIndent);
            const int mark = inkLeftIn(*bitmap, 2, 10);
            EXPECT_GE(mark, edge);
            EXPECT_LT(mark, textFrom);
        }
        // Rows 10 to 18 are the second line: the gutter of 2 plus one 8-pixel line.
        EXPECT_EQ(inkLeftIn(*bitmap, 10, 18), c.second + bearing);
    }
}

TEST_F(TextFieldTest, ABulletMarksTheFirstLineOfEachBulletedParagraphAndMovesItByAnEm) {
    const auto make = [](int bulletedParagraphs) {
        auto f = field("Aa\nBb", 16, kSans);
        f->set_width(100);
        f->set_height(50);
        TextFormat bullet;
        bullet.bullet = true;
        // The format covers only "A", yet the whole first paragraph is bulleted because its first
        // character carries the flag.
        if (bulletedParagraphs == 1) f->setTextFormat(bullet, 0, 1);  // the first character decides
        if (bulletedParagraphs == 2) f->setTextFormat(bullet);
        return render(*f);
    };
    const auto plain = make(0);
    const auto one = make(1);
    const auto both = make(2);
    // Line one takes rows 2 to 20.6 at this size, line two the rows after.
    const int split = 21;
    for (int y = 0; y < split; ++y) {
        for (int x = 2 + 16; x < 100; ++x) {
            // With the bullet, the first line's text is the plain drawing moved 16 pixels, one em
            // at size 16, to the right.
            ASSERT_EQ(one->getPixel32(x, y), plain->getPixel32(x - 16, y)) << "at " << x << ", " << y;
        }
    }
    const int mark = inkLeftIn(*one, 0, split);
    EXPECT_GE(mark, 2);
    EXPECT_LT(mark, 2 + 16) << "the bullet stands in the em the text left";
    for (int y = split; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(one->getPixel32(x, y), plain->getPixel32(x, y)) << "at " << x << ", " << y;
        }
    }
    // In the fully bulleted field both paragraphs' marks start in the same column as the single
    // bullet.
    EXPECT_EQ(inkLeftIn(*both, 0, split), mark);
    EXPECT_EQ(inkLeftIn(*both, split, 50), mark) << "the second paragraph's bullet, in the same place";
}

TEST_F(TextFieldTest, KerningAppliesTheFontsPairKerningBetweenCharactersThatAskForIt) {
    struct Case {
        const char* what;
        std::string font;
        int kernBegin, kernEnd;  // the characters that ask for kerning
        double secondSize;
        double change;  // of the text width
    };
    // The sans test font kerns "T" before "o" by -348 of its 2048 units: -5.4375 pixels at 32.
    const Case cases[] = {
        {"both ask", kSans, 0, 2, 32, -5.4375},
        {"a font without a kerning table", kPixel, 0, 2, 32, 0},
        {"only the first asks", kSans, 0, 1, 32, 0},
        {"only the second asks", kSans, 1, 2, 32, 0},
        {"different sizes", kSans, 0, 2, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto make = [&](bool kern) {
            auto f = field("To", 32, c.font);
            TextFormat second;
            second.size = c.secondSize;
            f->setTextFormat(second, 1, 2);
            TextFormat kerning;
            kerning.kerning = kern;
            // The second character's size is set before kerning, so the "different sizes" case
            // pairs a 32 with a 30 and no kerning applies; the other cases get no change because
            // one character does not ask or the font has no pairs.
            f->setTextFormat(kerning, c.kernBegin, c.kernEnd);
            f->set_width(80);
            f->set_height(50);
            return f;
        };
        const auto off = make(false);
        const auto on = make(true);
        EXPECT_DOUBLE_EQ(on->get_textWidth() - off->get_textWidth(), c.change);
        const Ink kerned = inkOf(*render(*on));
        const Ink apart = inkOf(*render(*off));
        EXPECT_EQ(kerned.left, apart.left) << "the T stays";
        // Glyphs stand on whole pixels, so the o's ink moves by the change rounded either way.
        EXPECT_NEAR(kerned.right - apart.right, c.change, 1.0) << "the o moves";
    }
}

TEST_F(TextFieldTest, TabsMoveThePenToTheNextStopFromTheParagraphsEdge) {
    struct Case {
        const char* text;
        std::optional<std::vector<double>> stops;
        double indent;
        double blockIndent;
        double width;
    };
    // The pixel font advances 4 pixels a character at size 8.
    const Case cases[] = {
        {"A\tB", std::nullopt, 0, 0, 48 + 4},                        // every 48 pixels when none are given
        {"AAAAAAAAAAAAA\tB", std::nullopt, 0, 0, 96 + 4},            // 52 is past the first default stop
        {"AAAAAAAAAAAA\tB", std::nullopt, 0, 0, 96 + 4},             // a stop the pen is on is passed
        {"A\tB", std::vector<double>{}, 0, 0, 48 + 4},               // an empty list gives none either
        {"A\tB\tC", std::vector<double>{20, 60}, 0, 0, 60 + 4},
        {"AAAAAA\tB", std::vector<double>{60, 20}, 0, 0, 60 + 4},   // in any order
        {"A\tB\tC\tD", std::vector<double>{20}, 0, 0, 96 + 4},      // the default grid past the last
        {"A\tB", std::nullopt, 10, 0, 48 + 4 - 10},                  // the first line's indent counts
        {"A\tB", std::nullopt, 0, 10, 48 + 4},                       // the edge moves with the block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" indent " << c.indent << " block " << c.blockIndent);
        auto f = field(c.text);
        TextFormat format;
        format.tabStops = c.stops;
        format.indent = c.indent;
        format.blockIndent = c.blockIndent;
        f->setTextFormat(format);
        EXPECT_DOUBLE_EQ(f->get_textWidth(), c.width);
    }
    // The character after a tab is drawn at the stop.
    const int bearing = inkOf(*render(*field("B"))).left - 2;
    auto f = field("A\tB");
    f->set_width(80);
    f->set_height(12);
    // The search starts past "A" at 2 + 8, so the first ink found is B's, drawn at the 48-pixel
    // stop after the gutter.
    EXPECT_EQ(inkLeftIn(*render(*f), 0, 12, 2 + 8), 2 + 48 + bearing);
    // A tab is a place to wrap, and hangs there like a space.
    auto wrapped = field("AAAA\tBBBB");
    wrapped->set_wordWrap(true);
    wrapped->set_width(4 + 40);
    EXPECT_EQ(wrapped->get_numLines(), 2);
    // "AAAA" is 16 wide, and the tab would carry the pen to 48, past the 40 available, so the line
    // breaks at the tab and both lines measure 16.
    EXPECT_DOUBLE_EQ(wrapped->get_textWidth(), 16);
}

TEST_F(TextFieldTest, BlockIndentBulletKerningAndTabStopsAreFormatAttributesLikeTheOthers) {
    auto f = field("ABCD");
    const TextFormat defaults = f->get_defaultTextFormat();
    EXPECT_EQ(defaults.blockIndent, 0.0);
    EXPECT_EQ(defaults.bullet, false);
    EXPECT_EQ(defaults.kerning, false) << "text is set without kerning unless asked";
    // The default tab stop list is empty, not unset.
    EXPECT_EQ(defaults.tabStops, std::vector<double>{});

    TextFormat some;
    some.blockIndent = 6;
    some.bullet = true;
    some.kerning = true;
    some.tabStops = std::vector<double>{10, 30};
    f->setTextFormat(some, 0, 2);
    const TextFormat first = f->getTextFormat(0, 2);
    EXPECT_EQ(first.blockIndent, 6.0);
    EXPECT_EQ(first.bullet, true);
    EXPECT_EQ(first.kerning, true);
    EXPECT_EQ(first.tabStops, (std::vector<double>{10, 30}));
    EXPECT_EQ(first.size, 8.0) << "what the format did not set stays";
    const TextFormat all = f->getTextFormat();
    // After formatting only the first two characters, the whole-text format leaves each new
    // property unset because the characters disagree.
    EXPECT_FALSE(all.blockIndent.has_value()) << "characters disagree";
    EXPECT_FALSE(all.bullet.has_value());
    EXPECT_FALSE(all.kerning.has_value());
    EXPECT_FALSE(all.tabStops.has_value());
}

TEST(Font, RegistersUnderTheGivenOrTheFilesOwnName) {
    const auto bytes = fileBytes(kFontDir + "debug-sans.ttf");
    // A given name replaces the family name stored in the file; the font is found under that name
    // only.
    const auto named = Font::registerFont(bytes, std::string("Renamed Sans"));
    EXPECT_EQ(named->fontName(), "Renamed Sans");
    const std::string own = named->fileFamilyName();
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own, "Renamed Sans");
    EXPECT_EQ(Font::find("Renamed Sans"), named);
    EXPECT_EQ(Font::find(own), nullptr) << "registered under the given name only";

    const auto unnamed = Font::registerFont(bytes);
    EXPECT_EQ(unnamed->fontName(), own);
    EXPECT_EQ(Font::find(own), unnamed);
    // Registering the same bytes again under the same name replaces the entry, so find returns the
    // newer object.
    const auto again = Font::registerFont(bytes);
    EXPECT_EQ(Font::find(own), again) << "a second registration replaces the first";

    EXPECT_TRUE(Font::unregisterFont("Renamed Sans"));
    EXPECT_EQ(Font::find("Renamed Sans"), nullptr);
    // Unregistering reports whether the name was present: true the first time, false after.
    EXPECT_FALSE(Font::unregisterFont("Renamed Sans"));
    EXPECT_TRUE(Font::unregisterFont(own));
}

TEST(Font, RejectsWhatIsNoFont) {
    // Bytes that are not a font, no bytes and a missing file each throw Error, and a failed
    // registration leaves nothing under the name.
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    EXPECT_THROW(Font::registerFont(junk, std::string("Junk")), Error);
    EXPECT_THROW(Font::registerFont(std::vector<uint8_t>{}, std::string("Junk")), Error);
    EXPECT_THROW(Font::registerFontFile("/no/such/font.ttf"), Error);
    EXPECT_EQ(Font::find("Junk"), nullptr);
}

TEST(Font, AFontAssetIsFoundByItsId) {
    // Static, so the bytes are read once and stay alive until the process ends.
    static const std::vector<uint8_t> bytes = fileBytes(kFontDir + "pocket-pixel-small.ttf");
    EmbeddedResources::add("test/fonts/pixel.ttf", bytes);
    const auto font = Font::fromAssetId("test/fonts/pixel.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->fontName(), font->fileFamilyName()) << "an asset goes by the name in its file";
    EXPECT_EQ(Font::find(font->fontName()), font);
    // A second lookup of the same id returns the font already made, and an id with no resource
    // gives null.
    EXPECT_EQ(Font::fromAssetId("test/fonts/pixel.ttf"), font);
    EXPECT_EQ(Font::fromAssetId("test/fonts/missing.ttf"), nullptr);
    Font::unregisterFont(font->fontName());
}

TEST(Font, AManifestFontNameLeadsToTheFontRegisteredUnderIt) {
    // Assets are reset before and after so this manifest's library is not seen by other tests.
    Assets::reset();
    const std::string pixel = kFontDir + "pocket-pixel-small.ttf";
    auto library = AssetLibrary::fromJson(R"({"assets": [
        {"id": "named.ttf", "path": "pocket-pixel-small.ttf", "type": "FONT", "fontName": "Manifest Marker"},
        {"id": "fresh.ttf", "path": "pocket-pixel-small.ttf", "type": "FONT", "fontName": "Manifest Fresh"}]})",
                                          kFontDir);
    Assets::registerLibrary(Assets::DEFAULT_LIBRARY, library);
    const auto registered = Font::registerFontFile(pixel, std::string("Manifest Marker"));

    // When a font is already registered under the manifest's fontName, the asset lookup returns
    // that font rather than loading the file again.
    EXPECT_EQ(Font::fromAssetId("named.ttf"), registered) << "the font already registered under the name";
    const auto fresh = Font::fromAssetId("fresh.ttf");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->fontName(), "Manifest Fresh") << "registered under the manifest's name, not the file's";
    EXPECT_EQ(Font::find("Manifest Fresh"), fresh);

    Font::unregisterFont("Manifest Marker");
    Font::unregisterFont("Manifest Fresh");
    Assets::reset();
}

TEST(Font, SizesThatDrawNothingGiveEmptyGlyphs) {
    const auto font = Font::registerFontFile(kFontDir + "pocket-pixel-small.ttf", std::string("Sized Pixel"));
    for (double size : {0.0, -3.0, std::nan("")}) {
        SCOPED_TRACE(size);
        // Zero, negative and NaN sizes give no advance and an empty coverage buffer.
        EXPECT_EQ(font->advance(U'A', size, false), 0);
        EXPECT_EQ(font->glyph(U'A', size, false, false).coverage.size(), 0u);
    }
    EXPECT_DOUBLE_EQ(font->advance(U'A', 8, false), 4);
    // At size 8 the advance is half the size, so a size far past the limit gives half of
    // Font::kMaxSize.
    EXPECT_DOUBLE_EQ(font->advance(U'A', 1e9, false), Font::kMaxSize / 2) << "huge sizes are held at the limit";
    Font::unregisterFont("Sized Pixel");
}

TEST(Utf8, RoundTripsAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xE2\x82", U"\uFFFD\uFFFD"},            // cut short
        {"\x80", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Each case checks the replacement count: an overlong pair gives two, a surrogate's three
        // bytes give three, a cut three-byte sequence gives two.
        EXPECT_EQ(Utf8::decode(c.in), c.decoded);
    }
    EXPECT_EQ(Utf8::encode(U"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    // Encoding a lone surrogate code point writes the three-byte replacement character instead.
    EXPECT_EQ(Utf8::encode(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace aster
