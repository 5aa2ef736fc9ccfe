#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap/RasterContent.hpp"
#include "platform/display/InteractiveObject.hpp"
#include "platform/text/TextFieldAutoSize.hpp"
#include "platform/text/TextFormat.hpp"
#include "platform/text/TextLayout.hpp"

namespace aster {

/// A display object that lays out and shows text: characters (code points of UTF-8 text), each
/// with its own format, inside a box of `get_width` x `get_height` with a gutter of 2 pixels on
/// every side. Glyphs come from the font registered with `Font` under a format's font name; a
/// field that does not embed its fonts takes a name no font is registered under from the
/// system's installed fonts (`Font::resolve`). Layout and the rendered image are made when first
/// needed after a change. Always made with std::make_shared.
///
/// Width and height here are the box's own, set directly rather than by scaling; a call through
/// a `DisplayObject` reference reaches the base class's scaling versions instead.
class TextField : public InteractiveObject, public RasterContent {
public:
    TextField();

    [[nodiscard]] std::string get_text() const;
    /// Every character takes the default text format. Returns the value given.
    std::string set_text(const std::string& value);
    /// The new characters take the default text format.
    void appendText(const std::string& text);
    /// Number of characters (code points).
    [[nodiscard]] int32_t get_length() const;

    [[nodiscard]] double get_width() const;
    /// Negative or not-a-number values become 0. An auto-sizing field without word wrap sizes
    /// itself again at the next layout.
    double set_width(double value);
    [[nodiscard]] double get_height() const;
    double set_height(double value);

    /// Width of the widest line and height of all lines, gutter excluded.
    [[nodiscard]] double get_textWidth() const;
    [[nodiscard]] double get_textHeight() const;
    [[nodiscard]] int32_t get_numLines() const;

    [[nodiscard]] TextFieldAutoSize get_autoSize() const { return autoSize_; }
    /// Sizing makes the box textWidth + 4 wide (unless it wraps) and textHeight + 4 high,
    /// keeping the left edge, the centre or the right edge where it is.
    TextFieldAutoSize set_autoSize(TextFieldAutoSize value);
    [[nodiscard]] bool get_wordWrap() const { return wordWrap_; }
    bool set_wordWrap(bool value);
    [[nodiscard]] bool get_displayAsPassword() const { return displayAsPassword_; }
    /// Shows every character but line breaks as "*".
    bool set_displayAsPassword(bool value);

    /// Pixels of text scrolled out at the left, 0 to `get_maxScrollH`.
    [[nodiscard]] double get_scrollH() const;
    double set_scrollH(double value);
    [[nodiscard]] double get_maxScrollH() const;

    /// The colour of the default format; setting it colours the whole text.
    [[nodiscard]] uint32_t get_textColor() const;
    uint32_t set_textColor(uint32_t value);

    /// The format new text takes, with every attribute set.
    [[nodiscard]] TextFormat get_defaultTextFormat() const { return defaultFormat_; }
    /// The attributes `value` sets replace the default format's; the text itself is unchanged.
    void set_defaultTextFormat(const TextFormat& value);

    /// Applies the attributes the format sets to the characters from `beginIndex` up to
    /// `endIndex` (exclusive): both -1 means the whole text, only `beginIndex` -1 means from
    /// the first character, only `endIndex` -1 means the one character at `beginIndex`.
    /// Indices past the text are cut at its end. Throws aster::Error when the end lies before
    /// the start.
    void setTextFormat(const TextFormat& format, int32_t beginIndex = -1, int32_t endIndex = -1);
    /// The attributes shared by every character of the range (indices as for setTextFormat);
    /// an empty range gives the default format.
    [[nodiscard]] TextFormat getTextFormat(int32_t beginIndex = -1, int32_t endIndex = -1) const;

    [[nodiscard]] std::optional<Rectangle> contentBounds() const override;
    [[nodiscard]] bool contentContains(double localX, double localY) const override;
    /// The box with its text; no image while the text is empty.
    [[nodiscard]] Image rasterContent() const override;

    /// Kept for callers; lines break at line feeds whatever its value.
    bool multiline = false;
    bool selectable = true;
    /// Asks for an on-screen keyboard while the field takes typing; kept for callers, the
    /// desktop back-ends have none.
    bool needsSoftKeyboard = false;
    /// Whether only registered fonts are used: a font name that is not registered then falls back
    /// to the earliest registered font rather than to the system's font of that name. Read at
    /// the next layout.
    bool embedFonts = false;
    /// -400 to 400 (beyond is held at the ends): how hard glyph edges are, from soft through 0,
    /// the rasteriser's own coverage, to nearly without shades. Read at the next drawing.
    double sharpness = 0;

private:
    void changed();
    [[nodiscard]] std::pair<size_t, size_t> range(int32_t beginIndex, int32_t endIndex) const;
    void ensureLayout() const;

    std::u32string chars_;
    std::vector<TextFormat> formats_;
    TextFormat defaultFormat_;
    mutable double width_ = 100;
    mutable double height_ = 100;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::NONE;
    bool wordWrap_ = false;
    bool displayAsPassword_ = false;
    double scrollH_ = 0;

    mutable TextLayout layout_;
    mutable bool layoutDirty_ = true;
    mutable bool imageDirty_ = true;
    // What the last layout and drawing used of the two public settings above.
    mutable bool laidOutEmbedFonts_ = false;
    mutable double drawnSharpness_ = 0;
    mutable std::shared_ptr<BitmapData> image_;
};

}  // namespace aster
