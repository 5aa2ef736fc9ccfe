/*
 * Implements TextField as a lazily laid-out display object. Setters store the value and call
 * changed(), which marks both the layout and the image stale; any getter that needs measured sizes
 * first calls ensureLayout(). ensureLayout breaks the characters into lines through TextLayout,
 * applies auto-sizing to the box and places the lines. rasterContent then redraws the bitmap only
 * when the image is stale or its size or sharpness has changed. chars_ and formats_ are kept the
 * same length, one format per code point.
 */
#include "platform/text/TextField.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/Utf8.hpp"

namespace aster {

namespace {
// NaN fails the comparison, so it becomes 0 as well.
double nonNegative(double value) { return value >= 0 ? value : 0; }

// Rounds a fractional side up so a partly covered last pixel is kept (100.3 gives 101), and caps
// it at the largest bitmap side.
int imageSide(double side) {
    return static_cast<int>(std::min<double>(std::ceil(side), BitmapData::kMaxSide));
}
}  // namespace

TextField::TextField()
    : defaultFormat_(std::string(), 12.0, 0x000000u, false, false, false, std::string(), std::string(),
                     TextFormatAlign::LEFT, 0.0, 0.0, 0.0, 0.0) {
    // The parameter constructor covers only the first thirteen attributes; the rest are set here
    // so that the default format has every attribute set.
    defaultFormat_.letterSpacing = 0.0;
    defaultFormat_.blockIndent = 0.0;
    defaultFormat_.bullet = false;
    // Text is set without pair kerning unless a format asks for it.
    defaultFormat_.kerning = false;
    defaultFormat_.tabStops = std::vector<double>();
}

void TextField::changed() {
    layoutDirty_ = true;
    imageDirty_ = true;
}

std::string TextField::get_text() const { return Utf8::encode(chars_); }

std::string TextField::set_text(const std::string& value) {
    chars_ = Utf8::decode(value);
    // Formats set earlier by setTextFormat are dropped, and formats_ again matches chars_ in
    // length.
    formats_.assign(chars_.size(), defaultFormat_);
    changed();
    return value;
}

void TextField::appendText(const std::string& text) {
    const std::u32string more = Utf8::decode(text);
    // Appending nothing leaves the layout and the image valid.
    if (more.empty()) return;
    chars_ += more;
    // Only the new tail takes the default format; existing characters keep theirs.
    formats_.resize(chars_.size(), defaultFormat_);
    changed();
}

int32_t TextField::get_length() const { return static_cast<int32_t>(chars_.size()); }

double TextField::get_width() const {
    ensureLayout();
    return width_;
}

double TextField::set_width(double value) {
    // The value given is returned unclamped: set_width(-5) returns -5 while the box becomes 0
    // wide.
    width_ = nonNegative(value);
    changed();
    return value;
}

double TextField::get_height() const {
    ensureLayout();
    return height_;
}

double TextField::set_height(double value) {
    height_ = nonNegative(value);
    changed();
    return value;
}

double TextField::get_textWidth() const {
    ensureLayout();
    return layout_.textWidth();
}

double TextField::get_textHeight() const {
    ensureLayout();
    return layout_.textHeight();
}

int32_t TextField::get_numLines() const {
    ensureLayout();
    return static_cast<int32_t>(layout_.lines().size());
}

TextFieldAutoSize TextField::set_autoSize(TextFieldAutoSize value) {
    if (value != autoSize_) {
        autoSize_ = value;
        changed();
    }
    return value;
}

bool TextField::set_wordWrap(bool value) {
    if (value != wordWrap_) {
        wordWrap_ = value;
        changed();
    }
    return value;
}

bool TextField::set_displayAsPassword(bool value) {
    if (value != displayAsPassword_) {
        displayAsPassword_ = value;
        changed();
    }
    return value;
}

// The stored offset may exceed a maximum that later shrank; reading clamps it without storing the
// result.
double TextField::get_scrollH() const { return std::min(scrollH_, get_maxScrollH()); }

double TextField::set_scrollH(double value) {
    // Only the image is marked stale, since scrolling shifts the drawn text but not the line
    // breaks.
    const double clamped = std::clamp(std::isnan(value) ? 0.0 : value, 0.0, get_maxScrollH());
    if (clamped != scrollH_) {
        scrollH_ = clamped;
        imageDirty_ = true;
    }
    return value;
}

double TextField::get_maxScrollH() const {
    ensureLayout();
    // With the 2-pixel gutter, text 250 wide in a box 100 wide gives 250 + 4 - 100 = 154; text
    // that fits gives 0.
    return std::max(0.0, layout_.textWidth() + 2 * TextLayout::kGutter - width_);
}

uint32_t TextField::get_textColor() const { return defaultFormat_.color.value_or(0); }

uint32_t TextField::set_textColor(uint32_t value) {
    TextFormat color;
    // The alpha byte is dropped. The format sets nothing but the colour, so merging it recolours
    // every character and the default format and leaves their other attributes alone.
    color.color = value & 0xFFFFFFu;
    defaultFormat_.merge(color);
    for (auto& format : formats_) format.merge(color);
    changed();
    return value;
}

void TextField::set_defaultTextFormat(const TextFormat& value) {
    // Merging keeps the default's other attributes set, so it stays complete; characters already
    // present keep their formats.
    defaultFormat_.merge(value);
    // The default format also measures an empty field, so a change may move the layout.
    changed();
}

// Widened to 64 bits so begin + 1 cannot overflow at INT32_MAX. On five characters, (-1,-1) gives
// [0,5), (2,-1) gives [2,3), (-1,3) gives [0,3), (7,9) gives [5,5), and (3,1) throws. Any negative
// index is treated like -1.
std::pair<size_t, size_t> TextField::range(int32_t beginIndex, int32_t endIndex) const {
    int64_t begin = beginIndex;
    int64_t end = endIndex;
    if (begin < 0 && end < 0) {
        begin = 0;
        end = static_cast<int64_t>(chars_.size());
    } else if (begin < 0) {
        begin = 0;
    } else if (end < 0) {
        end = begin + 1;
    }
    if (end < begin) {
        throw Error("TextField: the range end " + std::to_string(endIndex) + " lies before its start " +
                    std::to_string(beginIndex));
    }
    const auto length = static_cast<int64_t>(chars_.size());
    // Clamping comes after the order check, so a start past the text yields an empty range rather
    // than an error.
    return {static_cast<size_t>(std::min(begin, length)), static_cast<size_t>(std::min(end, length))};
}

void TextField::setTextFormat(const TextFormat& format, int32_t beginIndex, int32_t endIndex) {
    const auto [begin, end] = range(beginIndex, endIndex);
    for (size_t i = begin; i < end; ++i) formats_[i].merge(format);
    if (begin < end) changed();
}

TextFormat TextField::getTextFormat(int32_t beginIndex, int32_t endIndex) const {
    const auto [begin, end] = range(beginIndex, endIndex);
    if (begin >= end) return defaultFormat_;
    TextFormat shared = formats_[begin];
    // One character bold and another not leaves bold unset in the result.
    for (size_t i = begin + 1; i < end; ++i) shared.intersect(formats_[i]);
    return shared;
}

std::optional<Rectangle> TextField::contentBounds() const {
    ensureLayout();
    // The box rather than the ink, after layout, since auto-sizing may have just changed width_
    // and height_.
    return Rectangle(0, 0, width_, height_);
}

bool TextField::contentContains(double localX, double localY) const {
    ensureLayout();
    return localX >= 0 && localY >= 0 && localX < width_ && localY < height_;
}

RasterContent::Image TextField::rasterContent() const {
    ensureLayout();
    const int w = imageSide(width_);
    const int h = imageSide(height_);
    if (chars_.empty() || w < 1 || h < 1) return {};
    const double sharp = std::isnan(sharpness) ? 0 : std::clamp(sharpness, -400.0, 400.0);
    // A new image is also made when the box's pixel size changes, so the bitmap always matches the
    // current box.
    if (imageDirty_ || !image_ || image_->width() != w || image_->height() != h || sharp != drawnSharpness_) {
        auto image = std::make_shared<BitmapData>(w, h, true, 0);
        drawnSharpness_ = sharp;
        layout_.draw(*image, get_scrollH(), sharp);
        image_ = std::move(image);
        imageDirty_ = false;
    }
    return {image_, Matrix(), false, PixelSnapping::NEVER};
}

void TextField::ensureLayout() const {
    // embedFonts is a plain public field that never calls changed(), so a change is detected by
    // comparing it with the value the last layout used.
    if (!layoutDirty_ && embedFonts == laidOutEmbedFonts_) return;
    layoutDirty_ = false;
    imageDirty_ = true;
    laidOutEmbedFonts_ = embedFonts;
    layout_.breakLines(chars_, formats_, defaultFormat_, wordWrap_ ? std::optional<double>(width_) : std::nullopt,
                       displayAsPassword_, embedFonts);
    if (autoSize_ != TextFieldAutoSize::NONE) {
        // A wrapping field keeps its width because the text was wrapped to it. Without wrap, text
        // 60 wide makes the box 64; for CENTER with an old width of 100, x moves by (100 - 64) / 2
        // = 18, so the centre stays put.
        const double newWidth = wordWrap_ ? width_ : layout_.textWidth() + 2 * TextLayout::kGutter;
        const double newHeight = layout_.textHeight() + 2 * TextLayout::kGutter;
        // Fields are always made with make_shared, never const, so moving the anchored edge here is
        // a change to a mutable object seen through a const path.
        auto& self = const_cast<TextField&>(*this);
        if (autoSize_ == TextFieldAutoSize::CENTER) self.x += (width_ - newWidth) / 2;
        if (autoSize_ == TextFieldAutoSize::RIGHT) self.x += width_ - newWidth;
        width_ = newWidth;
        height_ = newHeight;
    }
    // Lines are placed only after auto-sizing, because alignment needs the final box width.
    layout_.place(width_);
}

}  // namespace aster
