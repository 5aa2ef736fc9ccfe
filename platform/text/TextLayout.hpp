#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/Font.hpp"
#include "platform/text/TextFormat.hpp"

namespace aster {

class BitmapData;

/// Left-to-right line layout of a text field's characters, and drawing of the laid-out lines.
/// Internal to platform/text: TextField runs it.
///
/// Coordinates are the field's: the text starts inside a gutter of `kGutter` pixels on every
/// side. A line breaks at every line feed or carriage return (a CR LF pair is one break) and,
/// with word wrap, after the last space or tab that still fits; a word longer than the line is
/// cut between characters. Spaces at a wrap hang past the edge and are not measured.
///
/// A paragraph's lines start at its left edge: the gutter, its left margin, its block indent and,
/// for a bulleted paragraph, one em of its first character, where the bullet is drawn on its
/// first line; the first line moves on by the indent.
class TextLayout {
public:
    static constexpr double kGutter = 2;
    /// Tab stops where a paragraph gives none, and past the last one it gives.
    static constexpr double kDefaultTabStop = 48;

    struct Line {
        size_t begin = 0;
        /// One past the last character, the line break included.
        size_t end = 0;
        double width = 0;
        double top = 0;
        double ascent = 0;
        double descent = 0;
        double leading = 0;
        bool firstOfParagraph = true;
        bool lastOfParagraph = true;
    };

    /// Breaks the characters into lines; `wrapWidth` is the field's width when it wraps. Fonts
    /// are found by `Font::resolve`, `embedFonts` telling it the field's kind. Every format must
    /// have every attribute set.
    void breakLines(const std::u32string& chars, const std::vector<TextFormat>& formats,
                    const TextFormat& emptyFormat, std::optional<double> wrapWidth, bool password, bool embedFonts);
    /// Places the lines horizontally in a field of this width (alignment, margins, indent).
    void place(double fieldWidth);
    /// Draws the placed text, scrolled left by `scrollH`; glyphs outside the bitmap are cut.
    /// `sharpness`, -400 to 400, bends the glyphs' edge coverage: positive values towards fully
    /// in or out, negative ones towards half, 0 not at all; fully covered and empty pixels stay.
    void draw(BitmapData& target, double scrollH, double sharpness);

    [[nodiscard]] const std::vector<Line>& lines() const { return lines_; }
    /// The widest line.
    [[nodiscard]] double textWidth() const { return textWidth_; }
    /// The lines' heights and the leading between them; 0 without characters.
    [[nodiscard]] double textHeight() const { return textHeight_; }
    /// Left edge of a character in field coordinates, before scrolling.
    [[nodiscard]] double charX(size_t index) const { return cells_.at(index).x; }

private:
    struct Cell {
        char32_t shown = 0;
        std::shared_ptr<Font> font;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        uint32_t color = 0;
        double letterSpacing = 0;
        double advance = 0;
        double x = 0;
        bool isBreak = false;
        bool isSpace = false;
        TextFormatAlign align = TextFormatAlign::LEFT;
        double leftMargin = 0;
        double rightMargin = 0;
        double indent = 0;
        double blockIndent = 0;
        bool bullet = false;
        bool kerning = false;
        double leading = 0;
    };

    [[nodiscard]] Cell makeCell(char32_t shown, const TextFormat& format) const;
    /// From the field's left edge to where the lines of the paragraph start, before the gutter
    /// and the first line's indent.
    [[nodiscard]] static double inset(const Cell& paragraph);
    void addLine(size_t begin, size_t end, double width, bool first, bool last, const Cell& metricsFrom);

    std::vector<Cell> cells_;
    Cell emptyCell_;
    std::vector<Line> lines_;
    /// Index of the first character of each line's paragraph; none for a line without one.
    std::vector<size_t> paragraphOf_;
    double textWidth_ = 0;
    double textHeight_ = 0;
};

}  // namespace aster
