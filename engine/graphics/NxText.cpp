/*
 * Shows a string as a sprite: a platform TextField lays the text out, and regenGraphic renders the
 * field into a cached bitmap graphic sized to the measured text. Setters change the default
 * format, the border fields or the field's geometry, and mark `_regen`. draw, get_width,
 * get_height, updateHitbox and calcFrame call regenGraphic first, so the rebuild waits until the
 * text is used again. Format ranges stay sorted by start and are put back into the field on each
 * rebuild: in border colours for the shadow or outline copies, then in text colours for the final
 * pass. initText must run after construction so that virtual setters reach the final type.
 */
#include "engine/graphics/NxText.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/NxAssets.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/PropertyTable.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/Font.hpp"
#include "platform/text/TextField.hpp"
#include "platform/text/TextFormat.hpp"

namespace nova {

namespace {
constexpr const char* kKeyBase = "text";
constexpr const char* kDefaultFontFile = "nova/fonts/pocket-pixel-small.ttf";
constexpr const char* kDebuggerFontFile = "nova/fonts/debug-sans.ttf";
constexpr double kFieldSharpness = 100;
constexpr double kInitialFieldHeight = 10;
constexpr double kFieldHeightFactor = 1.2;
// Past this many border iterations the copies only cost time: a guard against absurd sizes.
constexpr double kMaxBorderIterations = 1000;

// The graphic holds the measured text; bitmaps have a size limit of their own.
int32_t graphicSide(double side) {
    // Zero, negative and NaN sides become 1, so a bitmap can always be made. Larger sides are
    // capped at the platform limit, and the cast truncates any fraction, which is why callers pass
    // values already rounded up with ceil.
    if (!(side >= 1)) return 1;
    return static_cast<int32_t>(std::min<double>(side, aster::BitmapData::kMaxSide));
}
}  // namespace

std::shared_ptr<NxText> NxText::create(double X, double Y, double FieldWidth, std::optional<std::string> Text,
                                       int32_t Size, bool EmbeddedFont) {
    // The protected constructor rules out make_shared. Ownership is taken first, then the second
    // construction phase runs with virtual calls reaching the final type.
    std::shared_ptr<NxText> text(new NxText());
    text->initText(X, Y, FieldWidth, Text, Size, EmbeddedFont);
    return text;
}

// The chaining format methods return this pointer; it is empty when no shared_ptr owns the text.
std::shared_ptr<NxText> NxText::self() { return std::static_pointer_cast<NxText>(weak_from_this().lock()); }

void NxText::registerEngineFonts() {
    NxAssets::registerEmbeddedAssets();
    const std::pair<const std::string&, const char*> fonts[] = {{NxAssets::FONT_DEFAULT, kDefaultFontFile},
                                                                {NxAssets::FONT_DEBUGGER, kDebuggerFontFile}};
    for (const auto& [family, file] : fonts) {
        // A family that is already registered is kept, so the call from every initText registers
        // each font once. A missing embedded resource is skipped without error.
        if (aster::Font::find(family)) continue;
        if (const auto bytes = aster::EmbeddedResources::get(file)) aster::Font::registerFont(*bytes, family);
    }
}

void NxText::initText(double X, double Y, double FieldWidth, const std::optional<std::string>& Text, int32_t Size,
                      bool EmbeddedFont) {
    registerEngineFonts();
    _hasBorderAlpha = false;
    _regen = true;
    _formatRanges.clear();
    borderQuality = 1;
    borderSize = 1;
    borderColor = 0;
    borderStyle = NxTextBorderStyle::NONE;
    text.clear();

    initSprite(X, Y, std::nullopt);

    const bool empty = !Text || Text->empty();
    // textField is still null at this point, so set_text only stores the string; the field gets
    // its content below.
    set_text(empty ? std::string() : *Text);
    // An empty field would measure no height, so it shows a single space; `text` still holds the
    // empty string.
    const std::string shown = empty ? std::string(" ") : *Text;

    textField = std::make_shared<aster::TextField>();
    textField->selectable = false;
    textField->multiline = true;
    textField->set_wordWrap(true);

    _defaultFormat = std::make_shared<aster::TextFormat>();
    _defaultFormat->size = Size;
    _defaultFormat->color = 0xFFFFFFu;
    // set_font needs `_defaultFormat` to exist. It also turns embedFonts on, which the
    // EmbeddedFont assignment below overrides.
    set_font(NxAssets::FONT_DEFAULT);
    _formatAdjusted = std::make_shared<aster::TextFormat>();

    textField->set_defaultTextFormat(*_defaultFormat);
    textField->set_text(shown);
    // A width of 0 or less selects auto-size without wrapping; a positive width fixes the field
    // and wraps at it.
    set_fieldWidth(FieldWidth);
    textField->embedFonts = EmbeddedFont;
    textField->sharpness = kFieldSharpness;
    textField->set_height(kInitialFieldHeight);

    set_allowCollisions(kNone);
    set_moves(false);
    drawFrame();
    shadowOffset = NxPoint::get(1, 1);
}

// --- formats ---

void NxText::refreshDefaultFormat() {
    if (!textField || !_defaultFormat) return;
    textField->set_defaultTextFormat(*_defaultFormat);
    // Setting only the default format would affect text entered later; setTextFormat with no range
    // restyles the characters already in the field.
    textField->setTextFormat(*_defaultFormat);
    _regen = true;
}

std::shared_ptr<NxText> NxText::setFormat(const std::optional<std::string>& Font, int32_t Size, NxColor Color,
                                          const std::optional<NxTextAlign>& Alignment,
                                          std::optional<NxTextBorderStyle> BorderStyle, NxColor BorderColor,
                                          bool EmbeddedFont) {
    const NxTextBorderStyle style = BorderStyle.value_or(NxTextBorderStyle::NONE);
    // With an embedded font, a missing name resolves to the default font. A system font needs a
    // name, so a missing one leaves the current font in place.
    if (EmbeddedFont) {
        set_font(Font);
    } else if (Font) {
        set_systemFont(*Font);
    }
    set_size(Size);
    set_color(Color);
    if (Alignment) set_alignment(Alignment);
    set_borderStyle(style);
    set_borderColor(BorderColor);
    set_borderSize(1);
    set_borderQuality(1);
    refreshDefaultFormat();
    return self();
}

std::shared_ptr<NxText> NxText::addFormat(const std::shared_ptr<NxTextFormat>& Format, int32_t Start, int32_t End) {
    if (!Format) throw NxError("NxText.addFormat: format is null");
    _formatRanges.push_back(std::make_shared<NxTextFormatRange>(Format, Start, End));
    // The sort is stable, so ranges with equal starts keep the order they were added in. Because
    // applyFormats applies ranges in list order, a range added later wins on shared characters.
    std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                     [](const auto& a, const auto& b) { return a->range.start < b->range.start; });
    _regen = true;
    return self();
}

std::shared_ptr<NxText> NxText::removeFormat(const std::shared_ptr<NxTextFormat>& Format, std::optional<int32_t> Start,
                                             std::optional<int32_t> End) {
    // Walked from the end: a split appends its tail, which sorts after the entry being cut.
    for (auto i = static_cast<std::ptrdiff_t>(_formatRanges.size()) - 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= _formatRanges.size()) continue;
        const auto entry = _formatRanges[static_cast<size_t>(i)];
        if (entry->format != Format) continue;
        if (Start && End) {
            const int32_t s = entry->range.start;
            const int32_t e = entry->range.end;
            // When the ranges do not overlap, the entry is kept as it is.
            if (*Start >= e || *End <= s) continue;
            // A cut strictly inside the range splits it: removing 3..6 from 0..10 leaves 0..3 and
            // a new tail from 7 to 10.
            if (s < *Start && *End < e) {
                addFormat(Format, *End + 1, e);
                entry->range.end = *Start;
                continue;
            }
            // A cut that covers the head: removing 0..6 from 0..10 keeps 6..10.
            if (*Start <= s && *End < e) {
                entry->range.start = *End;
                continue;
            }
            // A cut that covers the tail: removing 3..12 from 0..10 keeps 0..3.
            if (s < *Start && e <= *End) {
                entry->range.end = *Start;
                continue;
            }
        }
        // This is reached when the cut covers the whole range, or when either bound is missing.
        _formatRanges.erase(_formatRanges.begin() + i);
    }
    _regen = true;
    return self();
}

void NxText::copyTextFormat(const aster::TextFormat& from, aster::TextFormat& to, bool withAlign) {
    to.font = from.font;
    to.bold = from.bold;
    to.italic = from.italic;
    to.size = from.size;
    to.color = from.color;
    to.leading = from.leading;
    if (withAlign) to.align = from.align;
}

void NxText::applyFormats(const std::shared_ptr<aster::TextFormat>& FormatAdjusted, bool UseBorderColor) {
    if (!textField || !FormatAdjusted || !_defaultFormat) return;
    copyTextFormat(*_defaultFormat, *FormatAdjusted, false);
    // The border passes colour every character with the border RGB. The alpha byte is dropped
    // here; regenGraphic applies it through a colour transform.
    FormatAdjusted->color =
        UseBorderColor ? std::optional<uint32_t>(borderColor & 0xFFFFFFu) : _defaultFormat->color;
    // Laid over the field's full default so that what a removed range set does not linger on
    // its characters.
    aster::TextFormat whole = textField->get_defaultTextFormat();
    whole.merge(*FormatAdjusted);
    textField->setTextFormat(whole);

    const int32_t length = textField->get_length();
    for (const auto& entry : _formatRanges) {
        // Ranges are sorted by start, so once one begins past the last character, none of the rest
        // can apply.
        if (entry->range.start > length - 1) break;
        const auto& given = *entry->format->format;
        FormatAdjusted->font = given.font;
        FormatAdjusted->bold = given.bold;
        FormatAdjusted->italic = given.italic;
        FormatAdjusted->size = given.size;
        FormatAdjusted->leading = given.leading;
        FormatAdjusted->color = UseBorderColor ? std::optional<uint32_t>(entry->format->borderColor & 0xFFFFFFu)
                                               : given.color;
        // The end is clamped to the text's length: a -1, -1 range stays -1, -1, which the field
        // reads as the whole text.
        textField->setTextFormat(*FormatAdjusted, entry->range.start, std::min(entry->range.end, length));
    }
}

// --- rendering ---

void NxText::regenGraphic() {
    if (!textField || !_regen) return;

    const int32_t oldWidth = graphic ? graphic->width : 0;
    // With no graphic yet, the old height is the gutter, so text that measures zero height gets a
    // graphic 4 high.
    const int32_t oldHeight = graphic ? graphic->height : kVerticalGutter;
    const int32_t newWidth = graphicSide(std::ceil(textField->get_width()));
    const double textHeight = textField->get_textHeight();
    const int32_t newHeight =
        textHeight == 0 ? oldHeight : graphicSide(std::ceil(textHeight) + kVerticalGutter);

    // A new graphic is made only when the size changes; otherwise the existing bitmap is cleared
    // and reused.
    if (newWidth != oldWidth || newHeight != oldHeight) {
        set_height(newHeight);
        // A unique key gives each text its own entry in the shared bitmap cache.
        const std::string key = NxG::bitmap->getUniqueKey(std::string(kKeyBase));
        makeGraphic(newWidth, newHeight, 0, false, key);
        // The border buffer is cloned from the fresh, blank bitmap, so the two have the same size.
        if (_hasBorderAlpha) _borderPixels = graphic->bitmap->clone();
        // The field follows the new sprite height with a factor of 1.2: a height of 18 gives 21.6.
        textField->set_height(kFieldHeightFactor * get_height());
        _flashRect.setTo(0, 0, newWidth, newHeight);
    } else {
        graphic->bitmap->fillRect(_flashRect, 0);
        if (_hasBorderAlpha) {
            // A buffer made for an earlier size would cut the border copies short.
            if (!_borderPixels || _borderPixels->width() != frameWidth || _borderPixels->height() != frameHeight) {
                _borderPixels = std::make_shared<aster::BitmapData>(graphicSide(frameWidth), graphicSide(frameHeight),
                                                                    true, 0);
            } else {
                _borderPixels->fillRect(_flashRect, 0);
            }
        }
    }

    if (textField && textField->get_length() > 0) {
        copyTextFormat(*_defaultFormat, *_formatAdjusted);
        // The matrix is reset on every rebuild. The border passes move it, and the final text pass
        // draws from wherever they leave it.
        _matrix.identity();
        applyBorderStyle();
        if (_hasBorderAlpha && _borderPixels) {
            // A translucent border is drawn opaque into a separate buffer, then its alpha is
            // scaled and the buffer is composited once, so overlapping copies do not stack their
            // alpha. An alpha of 128 gives a multiplier of about 0.5.
            if (!_borderColorTransform) _borderColorTransform = aster::ColorTransform();
            _borderColorTransform->alphaMultiplier = borderColor.alpha() / 255.0;
            _borderPixels->colorTransform(_borderPixels->rect(), *_borderColorTransform);
            graphic->bitmap->draw(*_borderPixels);
        }
        // The formats go back to their text colours for the final pass drawn over the border.
        applyFormats(_formatAdjusted, false);
        drawTextFieldTo(*graphic->bitmap);
    }

    _regen = false;
    set_frame(frame);
}

void NxText::applyBorderStyle() {
    if (borderStyle == NxTextBorderStyle::NONE || !graphic) return;
    // The number of copies is the border size times the quality, truncated, at least 1 and at most
    // 1000. Size 3 with quality 0.5 truncates 1.5 to 1 pass with a delta of 3.
    double iterations = std::trunc(borderSize * borderQuality);
    if (!(iterations >= 1)) iterations = 1;
    iterations = std::min(iterations, kMaxBorderIterations);
    const double delta = borderSize / iterations;
    const auto count = static_cast<int32_t>(iterations);

    // A translucent border draws into its own buffer; otherwise the copies go straight into the
    // graphic.
    aster::BitmapData& target = _hasBorderAlpha && _borderPixels ? *_borderPixels : *graphic->bitmap;
    const auto move = [this](double x, double y) { _matrix.translate(x, y); };
    const auto draw = [this, &target] { drawTextFieldTo(target); };

    applyFormats(_formatAdjusted, true);
    switch (borderStyle) {
        case NxTextBorderStyle::SHADOW:
            // Each shadow copy steps down and right by delta, for a total of borderSize. The
            // closing move by minus shadowOffset times borderSize returns to the start only when
            // the offset is (1, 1); any other offset leaves the text itself shifted.
            for (int32_t i = 0; i < count; ++i) {
                move(delta, delta);
                draw();
            }
            move(-shadowOffset->x * borderSize, -shadowOffset->y * borderSize);
            break;
        case NxTextBorderStyle::OUTLINE: {
            // Each ring visits the eight neighbours at distance c and ends where it started, then
            // widens by delta. Size 2 with quality 1 gives rings at 1 and 2, for 16 draws.
            double c = delta;
            for (int32_t i = 0; i < count; ++i) {
                move(-c, -c);
                draw();
                move(c, 0);
                draw();
                move(c, 0);
                draw();
                move(0, c);
                draw();
                move(0, c);
                draw();
                move(-c, 0);
                draw();
                move(-c, 0);
                draw();
                move(0, -c);
                draw();
                move(c, 0);
                c += delta;
            }
            break;
        }
        case NxTextBorderStyle::OUTLINE_FAST: {
            double c = delta;
            for (int32_t i = 0; i < count; ++i) {
                // Each ring draws only the four diagonal corners, half the draws of OUTLINE, and
                // also returns to its start.
                move(-c, -c);
                draw();
                move(2 * c, 0);
                draw();
                move(0, 2 * c);
                draw();
                move(-2 * c, 0);
                draw();
                move(c, -c);
                c += delta;
            }
            break;
        }
        default: break;
    }
}

void NxText::drawTextFieldTo(aster::BitmapData& bitmap) {
    // The one-pixel shift up and left is undone after the draw, so the offset the border passes
    // build up is not disturbed.
    _matrix.translate(-1, -1);
    bitmap.draw(*textField, _matrix);
    _matrix.translate(1, 1);
}

// --- setters ---

std::string NxText::set_text(const std::string& Text) {
    text = Text;
    if (textField) {
        const std::string before = textField->get_text();
        textField->set_text(Text);
        // Comparing with what the field held avoids a rebuild when the shown text does not change.
        if (textField->get_text() != before) _regen = true;
    }
    return Text;
}

double NxText::get_size() const { return _defaultFormat && _defaultFormat->size ? *_defaultFormat->size : 0; }

double NxText::set_size(double Size) {
    if (!_defaultFormat) return Size;
    _defaultFormat->size = Size;
    refreshDefaultFormat();
    return Size;
}

std::string NxText::set_font(const std::optional<std::string>& Font) {
    if (!_defaultFormat) return _font;
    if (textField) textField->embedFonts = true;
    std::string name = NxAssets::FONT_DEFAULT;
    if (Font) {
        // An asset id resolves to that font's own name; any other string is used as a font name.
        const auto asset = aster::Font::fromAssetId(*Font);
        name = asset ? asset->fontName() : *Font;
    }
    _defaultFormat->font = name;
    refreshDefaultFormat();
    _font = name;
    return _font;
}

std::string NxText::set_systemFont(const std::string& Font) {
    if (!_defaultFormat) return Font;
    if (textField) textField->embedFonts = false;
    _defaultFormat->font = Font;
    refreshDefaultFormat();
    return Font;
}

std::optional<NxTextAlign> NxText::set_alignment(const std::optional<NxTextAlign>& Alignment) {
    if (!_defaultFormat) return Alignment;
    _defaultFormat->align = NxTextAlign::toAster(Alignment);
    refreshDefaultFormat();
    return Alignment;
}

bool NxText::set_autoSize(bool AutoSize) {
    if (textField) {
        // Auto-size LEFT lets the field take its width from the text.
        textField->set_autoSize(AutoSize ? aster::TextFieldAutoSize::LEFT : aster::TextFieldAutoSize::NONE);
        _regen = true;
    }
    return AutoSize;
}

bool NxText::set_wordWrap(bool WordWrap) {
    if (textField && WordWrap != textField->get_wordWrap()) {
        textField->set_wordWrap(WordWrap);
        _regen = true;
    }
    return WordWrap;
}

double NxText::get_fieldWidth() const { return textField ? textField->get_width() : 0; }

double NxText::set_fieldWidth(double Width) {
    if (!textField) return Width;
    // With a width of 0 or less, the field auto-sizes and does not wrap.
    if (Width <= 0) {
        set_wordWrap(false);
        set_autoSize(true);
    } else {
        set_autoSize(false);
        set_wordWrap(true);
        textField->set_width(Width);
    }
    _regen = true;
    return Width;
}

NxTextBorderStyle NxText::set_borderStyle(NxTextBorderStyle Style) {
    if (Style != borderStyle) _regen = true;
    borderStyle = Style;
    return Style;
}

NxColor NxText::set_borderColor(NxColor Color) {
    // Border values are always stored, but they mark a rebuild only while a border style is drawn.
    if (Color != borderColor && borderStyle != NxTextBorderStyle::NONE) _regen = true;
    borderColor = Color;
    // Any alpha below 255 sends the border passes through the separate buffer.
    _hasBorderAlpha = Color.alpha() / 255.0 < 1;
    return Color;
}

double NxText::set_borderSize(double Size) {
    if (Size != borderSize && borderStyle != NxTextBorderStyle::NONE) _regen = true;
    borderSize = Size;
    return Size;
}

double NxText::set_borderQuality(double Quality) {
    if (Quality < 0) Quality = 0;
    if (Quality > 1) Quality = 1;
    if (Quality != borderQuality && borderStyle != NxTextBorderStyle::NONE) _regen = true;
    borderQuality = Quality;
    return Quality;
}

NxColor NxText::set_color(NxColor Color) {
    const uint32_t rgb = Color & 0xFFFFFFu;
    // Only the RGB is compared, so a change to the alpha byte alone returns early and leaves
    // `color` untouched.
    if (_defaultFormat && _defaultFormat->color && *_defaultFormat->color == rgb) return Color;
    if (_defaultFormat) _defaultFormat->color = rgb;
    color = Color;
    refreshDefaultFormat();
    return Color;
}

// --- sprite overrides ---

void NxText::draw() {
    regenGraphic();
    NxSprite::draw();
}

double NxText::get_width() const {
    // Texts are made by `create` and never const: measuring may rebuild the graphic first.
    const_cast<NxText*>(this)->regenGraphic();
    return NxSprite::get_width();
}

double NxText::get_height() const {
    const_cast<NxText*>(this)->regenGraphic();
    return NxSprite::get_height();
}

void NxText::updateHitbox() {
    regenGraphic();
    NxSprite::updateHitbox();
}

void NxText::drawFrame(bool Force) {
    // Force is folded into `_regen`, so the rebuild that the sprite's drawFrame triggers sees it
    // as well.
    _regen = _regen || Force;
    NxSprite::drawFrame(_regen);
}

void NxText::updateColorTransform() {
    if (!colorTransform) colorTransform = aster::ColorTransform();
    // Alpha alone decides whether the transform is used; the text's colour never enters it.
    if (alpha != 1) {
        colorTransform->alphaMultiplier = alpha;
        useColorTransform = true;
    } else {
        colorTransform->alphaMultiplier = 1;
        useColorTransform = false;
    }
    dirty = true;
}

void NxText::calcFrame(bool RunOnCpp) {
    if (!textField) return;
    // With tile rendering on, only calls that pass RunOnCpp rebuild the graphic and the frame.
    if (NxG::renderTile && !RunOnCpp) return;
    regenGraphic();
    NxSprite::calcFrame(RunOnCpp);
}

std::shared_ptr<NxGraphic> NxText::set_graphic(const std::shared_ptr<NxGraphic>& Value) {
    const auto previous = graphic;
    NxSprite::set_graphic(Value);
    // The previous graphic is offered back only after the new one is set, so this text no longer
    // holds it when the cache checks it.
    if (NxG::bitmap) NxG::bitmap->removeIfNoUse(previous);
    return graphic;
}

std::shared_ptr<NxFramesCollection> NxText::set_frames(const std::shared_ptr<NxFramesCollection>& Frames) {
    NxSprite::set_frames(Frames);
    // Frames set from outside replace the text's own rendering, so any pending rebuild is dropped.
    _regen = false;
    return Frames;
}

const PropertyTable& NxText::properties() {
    // The table is built once, on the first call: NxSprite's table plus the text properties, each
    // written through its setter.
    static const auto table = PropertyTable::derive<NxSprite>()
        .add("text", &NxText::text, &NxText::set_text)
        .add("size", &NxText::get_size, &NxText::set_size)
        .add("fieldWidth", &NxText::get_fieldWidth, &NxText::set_fieldWidth)
        .add("borderSize", &NxText::borderSize, &NxText::set_borderSize)
        .add("borderQuality", &NxText::borderQuality, &NxText::set_borderQuality);
    return table;
}

void NxText::destroy() {
    textField = nullptr;
    _font.clear();
    _defaultFormat = nullptr;
    _formatAdjusted = nullptr;
    shadowOffset = NxDestroyUtil::put(shadowOffset);
    NxSprite::destroy();
}

}  // namespace nova
