/*
 * Lays out a text field's characters and draws them, in three steps that must run in order.
 * breakLines turns each character and its format into a measured cell, splits the cells into
 * paragraphs at line breaks and into lines where wrapping needs it, and stacks the lines
 * vertically. place then uses the lines and the per-line paragraph index from breakLines to give
 * every cell its x position from alignment, margins and indent. draw reads those positions to
 * paint glyphs, bullets and underlines into a scratch buffer, then copies the touched pixels into
 * the bitmap.
 */
#include "platform/text/TextLayout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "platform/bitmap/BitmapData.hpp"
#include "platform/bitmap/Compositor.hpp"

namespace aster {

namespace {
// Marks both "no space to wrap after yet" and "this line has no paragraph character".
constexpr size_t kNone = std::numeric_limits<size_t>::max();

bool isLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

/// From the pen to the next tab stop after it: the nearest given one, else the default grid.
double tabAdvance(double pen, const std::vector<double>* stops) {
    // Stays infinite unless a given stop lies past the pen; stops at or before the pen are
    // skipped.
    double next = std::numeric_limits<double>::infinity();
    if (stops) {
        for (const double stop : *stops) {
            if (stop > pen + 1e-9) next = std::min(next, stop);
        }
    }
    // Default grid, with the pen exactly on a stop moving to the next one: pen 50 gives 96 and an
    // advance of 46, and pen 48 also gives 96.
    if (std::isinf(next)) {
        next = TextLayout::kDefaultTabStop * (std::floor(pen / TextLayout::kDefaultTabStop + 1e-9) + 1);
    }
    return next - pen;
}

/// Coverage through the sharpness curve: c^g / (c^g + (1 - c)^g), which keeps 0, half and full
/// coverage where they are; g runs from 1/4 at -400 to 4 at 400.
std::array<uint8_t, 256> coverageCurve(double sharpness) {
    std::array<uint8_t, 256> curve{};
    // NaN counts as no sharpening.
    const double s = std::isnan(sharpness) ? 0 : std::clamp(sharpness, -400.0, 400.0);
    // Exponent 4 at 400, 1 at 0 and 1/4 at -400.
    const double g = std::pow(4.0, s / 400);
    for (int c = 0; c < 256; ++c) {
        // At 0 the curve is the identity, so the power terms are skipped.
        if (s == 0) {
            curve[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
            continue;
        }
        // With sharpness 400, coverage 64 becomes 3; coverage 0 stays 0 and 255 stays 255 because
        // one of the two terms is then 0.
        const double in = std::pow(c / 255.0, g);
        const double out = std::pow(1 - c / 255.0, g);
        curve[static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(255 * in / (in + out)));
    }
    return curve;
}
}  // namespace

TextLayout::Cell TextLayout::makeCell(char32_t shown, const TextFormat& format) const {
    Cell cell;
    cell.shown = shown;
    cell.size = format.size.value_or(12);
    cell.bold = format.bold.value_or(false);
    cell.italic = format.italic.value_or(false);
    cell.underline = format.underline.value_or(false);
    // The top byte is cleared because draw puts the pixel's coverage there as alpha.
    cell.color = format.color.value_or(0) & 0xFFFFFFu;
    cell.letterSpacing = format.letterSpacing.value_or(0);
    cell.align = format.align.value_or(TextFormatAlign::LEFT);
    cell.leftMargin = format.leftMargin.value_or(0);
    cell.rightMargin = format.rightMargin.value_or(0);
    cell.indent = format.indent.value_or(0);
    cell.blockIndent = format.blockIndent.value_or(0);
    cell.bullet = format.bullet.value_or(false);
    cell.kerning = format.kerning.value_or(false);
    cell.leading = format.leading.value_or(0);
    return cell;
}

// A bullet reserves one em of the paragraph's size: left margin 10, block indent 5 and a bulleted
// 12-point paragraph give 27.
double TextLayout::inset(const Cell& paragraph) {
    return paragraph.leftMargin + paragraph.blockIndent + (paragraph.bullet ? paragraph.size : 0);
}

void TextLayout::breakLines(const std::u32string& chars, const std::vector<TextFormat>& formats,
                            const TextFormat& emptyFormat, std::optional<double> wrapWidth, bool password,
                            bool embedFonts) {
    // Each call rebuilds everything, so stale cells, lines and sizes from the last layout never
    // mix in.
    cells_.clear();
    lines_.clear();
    paragraphOf_.clear();
    textWidth_ = 0;
    textHeight_ = 0;

    // A system family has a face per style; registered fonts are the same for every style.
    std::map<std::tuple<std::string, bool, bool>, std::shared_ptr<Font>> fonts;
    const auto fontFor = [&fonts, embedFonts](const TextFormat& format) {
        const auto key = std::make_tuple(format.font.value_or(""), format.bold.value_or(false),
                                         format.italic.value_or(false));
        auto found = fonts.find(key);
        if (found == fonts.end()) {
            const auto& [name, bold, italic] = key;
            found = fonts.emplace(key, Font::resolve(name, bold, italic, embedFonts)).first;
        }
        return found->second;
    };

    // Gives metrics and paragraph settings to text without characters and, in place, to lines
    // without a paragraph.
    emptyCell_ = makeCell(U' ', emptyFormat);
    emptyCell_.font = fontFor(emptyFormat);

    const size_t n = chars.size();
    cells_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = chars[i];
        const bool lineBreak = isLineBreak(c);
        // formats.at throws if there are fewer formats than characters. Line breaks stay unmasked
        // in password mode so the line structure survives.
        Cell cell = makeCell(password && !lineBreak ? U'*' : c, formats.at(i));
        cell.font = fontFor(formats[i]);
        cell.isBreak = lineBreak;
        // Tested on the shown character, so masked password text has no spaces and wraps only
        // between characters.
        cell.isSpace = cell.shown == U' ' || cell.shown == U'\t';
        // A tab's advance depends on where it falls in its line, so line breaking sets it.
        if (!lineBreak && cell.font && cell.shown != U'\t') {
            // Breaks and cells without a font keep an advance of 0.
            cell.advance = cell.font->advance(cell.shown, cell.size, cell.bold) + cell.letterSpacing;
        }
        cells_.push_back(std::move(cell));
    }
    // Kerning adjusts the left cell of a pair, only when both ask for it and share one font object
    // and size, and never across a break or tab.
    for (size_t i = 0; i + 1 < n; ++i) {
        Cell& left = cells_[i];
        const Cell& right = cells_[i + 1];
        if (left.kerning && right.kerning && left.font && left.font == right.font && left.size == right.size &&
            !left.isBreak && !right.isBreak && left.shown != U'\t' && right.shown != U'\t') {
            left.advance += left.font->kerning(left.shown, right.shown, left.size);
        }
    }

    // p is the first cell of the current paragraph, pEnd its break (or n), and breakEnd the cell
    // just after that break.
    size_t p = 0;
    while (true) {
        size_t pEnd = p;
        while (pEnd < n && !cells_[pEnd].isBreak) ++pEnd;
        size_t breakEnd = pEnd;
        if (pEnd < n) {
            breakEnd = pEnd + 1;
            // A CR followed by LF belongs to one paragraph end, so no empty paragraph appears
            // between them.
            if (chars[pEnd] == U'\r' && breakEnd < n && chars[breakEnd] == U'\n') ++breakEnd;
        }
        // Only empty text reaches here with p equal to n.
        const size_t paragraph = p < n ? p : kNone;
        const Cell& para = p < n ? cells_[p] : emptyCell_;
        // A paragraph's tab stops come from the format of its first character.
        const std::vector<double>* stops = p < n && formats[p].tabStops ? &*formats[p].tabStops : nullptr;

        size_t i = p;
        bool first = true;
        while (true) {
            const double lineIndent = first ? para.indent : 0;
            // Wrap width 100, no margins or bullet, indent 10 leaves 100 - 4 - 10 = 86 for the
            // first line and 96 for the rest.
            const double avail = wrapWidth ? *wrapWidth - 2 * kGutter - inset(para) - para.rightMargin - lineIndent
                                           : std::numeric_limits<double>::infinity();
            const size_t lineStart = i;
            double width = 0;
            size_t lastBreak = kNone;
            double widthBeforeSpaces = 0;
            bool wrapped = false;
            while (i < pEnd) {
                Cell& cell = cells_[i];
                // Measured from the line's left edge including the first line's indent, so stops
                // line up across the paragraph's lines.
                if (cell.shown == U'\t' && cell.font) cell.advance = tabAdvance(lineIndent + width, stops);
                // Spaces never force a wrap, so they hang past the edge. The first cell of a line
                // always fits, which guarantees each line takes at least one character.
                if (!cell.isSpace && i > lineStart && width + cell.advance > avail + 1e-9) {
                    wrapped = true;
                    // With a space seen, the line ends after the last run of spaces and its width
                    // drops those spaces. Otherwise it is cut before the character that
                    // overflowed.
                    if (lastBreak != kNone) {
                        i = lastBreak;
                        width = widthBeforeSpaces;
                    }
                    break;
                }
                if (cell.isSpace) {
                    // Only the first space of a run records the width: for "ab  cd" with advance
                    // 10 each, both spaces give lastBreak 3, then 4, widthBeforeSpaces stays 20,
                    // and an overflowing "c" ends the line at 4 with width 20.
                    if (i == lineStart || !cells_[i - 1].isSpace) widthBeforeSpaces = width;
                    lastBreak = i + 1;
                }
                width += cell.advance;
                ++i;
            }
            if (wrapped) {
                // A wrapped line is never empty and ends without a break character, so it is not
                // the paragraph's last.
                addLine(lineStart, i, width, first, false, cells_[lineStart]);
                paragraphOf_.push_back(paragraph);
                first = false;
                continue;
            }
            // The paragraph's last line includes its break characters; only empty text makes it
            // empty and takes the empty format's metrics.
            addLine(lineStart, breakEnd, width, first, true, lineStart < n ? cells_[lineStart] : emptyCell_);
            paragraphOf_.push_back(paragraph);
            break;
        }
        if (pEnd >= n) break;
        p = breakEnd;
        // The break was the final character.
        if (p == n) {
            // Text that ends with a line break has an empty line after it.
            addLine(n, n, 0, true, true, cells_[n - 1]);
            paragraphOf_.push_back(kNone);
            break;
        }
    }

    // Lines stack top to bottom, each one's leading adding space below it.
    double top = 0;
    for (size_t k = 0; k < lines_.size(); ++k) {
        Line& line = lines_[k];
        line.top = top;
        top += line.ascent + line.descent + line.leading;
        textWidth_ = std::max(textWidth_, line.width);
        // The last line's leading is left out: two lines of ascent 10, descent 3 and leading 2
        // have tops 0 and 15 and a height of 28.
        textHeight_ += line.ascent + line.descent + (k + 1 < lines_.size() ? line.leading : 0);
    }
    // Empty text still has one line, but reports no height.
    if (n == 0) textHeight_ = 0;
}

void TextLayout::addLine(size_t begin, size_t end, double width, bool first, bool last, const Cell& metricsFrom) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.width = width;
    line.firstOfParagraph = first;
    line.lastOfParagraph = last;
    // Ascent and descent are the largest among the line's cells, so a mix of sizes gets room for
    // the tallest.
    const auto take = [&line](const Cell& cell) {
        if (cell.font) {
            const Font::Metrics m = cell.font->metrics(cell.size);
            line.ascent = std::max(line.ascent, m.ascent);
            line.descent = std::max(line.descent, m.descent);
        }
        line.leading = std::max(line.leading, cell.leading);
    };
    if (begin == end) {
        take(metricsFrom);
    } else {
        // Starting below any value lets a line whose cells all have negative leading keep it. The
        // empty-line branch starts from 0 instead, so there negative leading becomes 0.
        line.leading = -std::numeric_limits<double>::infinity();
        for (size_t i = begin; i < end; ++i) take(cells_[i]);
    }
    lines_.push_back(line);
}

// Must follow breakLines, whose lines and paragraph indices it reads. It changes only the cells' x
// positions.
void TextLayout::place(double fieldWidth) {
    for (size_t k = 0; k < lines_.size(); ++k) {
        const Line& line = lines_[k];
        const Cell& para = paragraphOf_[k] == kNone ? emptyCell_ : cells_[paragraphOf_[k]];
        const double indent = line.firstOfParagraph ? para.indent : 0;
        const double avail = fieldWidth - 2 * kGutter - inset(para) - para.rightMargin - indent;

        // inkEnd drops trailing spaces and breaks, so hanging spaces get no justification stretch.
        size_t inkEnd = line.end;
        while (inkEnd > line.begin && (cells_[inkEnd - 1].isSpace || cells_[inkEnd - 1].isBreak)) --inkEnd;

        double offset = 0;
        double extraPerSpace = 0;
        // LEFT, START and any other code keep offset 0.
        switch (para.align) {
            case TextFormatAlign::CENTER: offset = (avail - line.width) / 2; break;
            case TextFormatAlign::RIGHT:
            case TextFormatAlign::END: offset = avail - line.width; break;
            case TextFormatAlign::JUSTIFY:
                // A paragraph's last line stays unstretched.
                if (!line.lastOfParagraph) {
                    const auto spaces = std::count_if(cells_.begin() + static_cast<std::ptrdiff_t>(line.begin),
                                                      cells_.begin() + static_cast<std::ptrdiff_t>(inkEnd),
                                                      [](const Cell& c) { return c.isSpace; });
                    // Available width 100, line width 80 and 4 spaces give 5 extra pixels per
                    // space.
                    if (spaces > 0) extraPerSpace = std::max(0.0, avail - line.width) / static_cast<double>(spaces);
                }
                break;
            default: break;
        }
        // Text wider than the field starts at the gutter; scrolling shows the rest.
        offset = std::max(0.0, offset);

        // Every line starts at the gutter plus the paragraph's inset, the first line plus the
        // indent, plus the alignment offset.
        double x = kGutter + inset(para) + indent + offset;
        for (size_t i = line.begin; i < line.end; ++i) {
            Cell& cell = cells_[i];
            cell.x = x;
            x += cell.advance;
            if (cell.isSpace && i < inkEnd) x += extraPerSpace;
        }
    }
}

// Needs place to have run; it reads cell.x, line tops and metrics.
void TextLayout::draw(BitmapData& target, double scrollH, double sharpness) {
    const int w = target.width();
    const int h = target.height();
    // Scratch pixels start at 0, so untouched pixels are never written to the target.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const auto paint = [&](int x, int y, uint8_t coverage, uint32_t color) {
        // Zero coverage and pixels outside the bitmap are skipped, which clips glyphs at the
        // edges.
        if (coverage == 0 || x < 0 || y < 0 || x >= w || y >= h) return;
        uint32_t& dst = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        dst = Compositor::blend(dst, (uint32_t{coverage} << 24) | color, Compositor::Op::Normal);
    };
    // Built once per draw and shared by every glyph.
    const std::array<uint8_t, 256> curve = coverageCurve(sharpness);
    // Glyph coverage is row-major with glyph.width per row, positioned from the pen by left and
    // from the baseline by top.
    const auto paintGlyph = [&](const Cell& style, char32_t character, int px, int by) {
        const Font::Glyph& glyph = style.font->glyph(character, style.size, style.bold, style.italic);
        for (int gy = 0; gy < glyph.rows; ++gy) {
            for (int gx = 0; gx < glyph.width; ++gx) {
                const size_t at = static_cast<size_t>(gy) * static_cast<size_t>(glyph.width) + static_cast<size_t>(gx);
                paint(px + glyph.left + gx, by - glyph.top + gy, curve[glyph.coverage[at]], style.color);
            }
        }
    };

    for (size_t k = 0; k < lines_.size(); ++k) {
        const Line& line = lines_[k];
        // Tops only grow, so once a line starts below the bitmap no later line can show.
        if (kGutter + line.top > h) break;
        const double baseline = kGutter + line.top + line.ascent;
        const auto by = static_cast<int>(std::lround(baseline));
        if (line.firstOfParagraph && paragraphOf_[k] != kNone) {
            const Cell& para = cells_[paragraphOf_[k]];
            if (para.bullet && para.font) {
                // The round bullet where the font has one, else its middle dot.
                const char32_t mark = para.font->hasGlyph(U'\u2022') ? U'\u2022' : U'\u00B7';
                // The bullet sits at the start of the em that inset reserves, ignoring the indent.
                const double left = kGutter + para.leftMargin + para.blockIndent - scrollH;
                if (para.font->hasGlyph(mark)) paintGlyph(para, mark, static_cast<int>(std::lround(left)), by);
            }
        }
        for (size_t i = line.begin; i < line.end; ++i) {
            const Cell& cell = cells_[i];
            // Breaks have nothing to draw.
            if (cell.isBreak || !cell.font) continue;
            const double left = cell.x - scrollH;
            // Cells wholly past the right edge, or ending more than an em left of it, are skipped;
            // the em allows for glyphs that overhang their advance.
            if (left > w || left + cell.advance < -cell.size) continue;
            const auto px = static_cast<int>(std::lround(left));
            // Spaces draw no glyph but still take underlines, so underlining runs unbroken across
            // words.
            if (!cell.isSpace) paintGlyph(cell, cell.shown, px, by);
            if (cell.underline) {
                const Font::Metrics m = cell.font->metrics(cell.size);
                const int thickness = std::max(1, static_cast<int>(std::lround(m.underlineThickness)));
                // The underline is centred on the font's offset from the baseline and is at least
                // 1 pixel thick.
                const auto uy = static_cast<int>(std::lround(baseline + m.underlineOffset - thickness / 2.0));
                const auto right = static_cast<int>(std::lround(left + cell.advance));
                for (int y = uy; y < uy + thickness; ++y) {
                    for (int x = px; x < right; ++x) paint(x, y, 255, cell.color);
                }
            }
        }
    }

    // Only pixels still non-zero are copied, leaving the target's other pixels as they were.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (p != 0) target.setPixel32(x, y, p);
        }
    }
}

}  // namespace aster
