#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/TextFormatAlign.hpp"

namespace aster {

/// Character and paragraph attributes of text. Every attribute may be unset: applying a format
/// changes only the attributes it sets. Sizes, margins, indents, leading, letter spacing and tab
/// stops are in pixels; `color` is 0xRRGGBB (an alpha byte is ignored when drawing).
///
/// Paragraph attributes (`align`, margins, `indent`, `blockIndent`, `bullet`, `tabStops`) are
/// taken from a paragraph's first character. `indent` moves a paragraph's first line,
/// `blockIndent` all of its lines; `bullet` puts a bullet before the paragraph and moves its
/// lines right by one em. `kerning` applies the font's pair kerning between neighbouring
/// characters of one font and size that both ask for it. A tab moves the pen to the next of the
/// `tabStops`, measured from the paragraph's left edge, and to the next multiple of 48 pixels
/// past the last one (or everywhere when none are given).
class TextFormat {
public:
    TextFormat() = default;
    explicit TextFormat(std::optional<std::string> font, std::optional<double> size = std::nullopt,
                        std::optional<uint32_t> color = std::nullopt, std::optional<bool> bold = std::nullopt,
                        std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
                        std::optional<std::string> url = std::nullopt,
                        std::optional<std::string> target = std::nullopt,
                        std::optional<TextFormatAlign> align = std::nullopt,
                        std::optional<double> leftMargin = std::nullopt,
                        std::optional<double> rightMargin = std::nullopt,
                        std::optional<double> indent = std::nullopt, std::optional<double> leading = std::nullopt);

    /// Every attribute that `other` sets, written over this one's.
    void merge(const TextFormat& other);
    /// Unsets every attribute in which `other` differs, so that what is left is what both share.
    void intersect(const TextFormat& other);

    [[nodiscard]] bool operator==(const TextFormat&) const = default;

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<TextFormatAlign> align;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<double> blockIndent;
    std::optional<bool> bullet;
    std::optional<bool> kerning;
    std::optional<std::vector<double>> tabStops;
};

}  // namespace aster
