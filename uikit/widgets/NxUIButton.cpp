/*
 * A text button built on the typed button: it makes a centred UI text label, copies label styles
 * and format from another text button, sizes the label to the button whenever its skin is reset,
 * and restyles the label on each pointer state change. `create` runs `initUIButton`; each state
 * handler first runs the typed button's handler and then applies the matching untoggled or toggled
 * label style.
 */
#include "uikit/widgets/NxUIButton.hpp"

#include <utility>

#include "engine/core/NxAssets.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/TextField.hpp"
#include "platform/text/TextFormat.hpp"
#include "uikit/core/BorderDef.hpp"
#include "uikit/core/FontDef.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/U.hpp"

namespace nova {

std::shared_ptr<NxUIButton> NxUIButton::create(double X, double Y, std::optional<std::string> Label,
                                               std::function<void()> OnClick, bool LoadDefault, bool Blank,
                                               NxColor Color) {
    std::shared_ptr<NxUIButton> button(new NxUIButton());
    button->initUIButton(X, Y, Label, std::move(OnClick), LoadDefault, Blank, Color);
    return button;
}

void NxUIButton::initUIButton(double X, double Y, const std::optional<std::string>& Label,
                              std::function<void()> OnClick, bool LoadDefault, bool Blank, NxColor Color) {
    initUITypedButton(X, Y, std::move(OnClick));
    set_color(Color);
    // The label is attached before its format is set, then reformatted to size 8, dark grey,
    // centred, with no border.
    if (Label) {
        const auto text = NxUIText::create(0, 0, 80, *Label, 8, true);
        set_label(text);
        text->setFormat(std::nullopt, 8, 0x333333, NxTextAlign::CENTER, NxTextBorderStyle::NONE, 0, true);
    }
    if (Blank) _no_graphic = true;
    // With `LoadDefault` the skin is loaded through `resize`; otherwise `doResize` keeps or drops
    // the graphic by `_no_graphic`, which `Blank` set.
    if (LoadDefault) {
        resize(get_width(), get_height());
    } else {
        doResize(get_width(), get_height(), _no_graphic);
    }
}

std::shared_ptr<NxUIText> NxUIButton::getLabel() {
    return std::dynamic_pointer_cast<NxUIText>(label);
}

std::shared_ptr<NxUIText> NxUIButton::setLabelFormat(const std::optional<std::string>& font, int32_t size,
                                                     NxColor color, const std::optional<NxTextAlign>& align,
                                                     std::optional<NxTextBorderStyle> borderStyle, NxColor borderColor,
                                                     bool embedded) {
    const auto text = getLabel();
    if (!text) return nullptr;
    text->setFormat(font, size, color, align, borderStyle, borderColor, embedded);
    return text;
}

void NxUIButton::copyStyle(const std::shared_ptr<NxUITypedButton>& other) {
    NxUITypedButton::copyStyle(other);
    // The state styles are shared pointers, so both buttons then point at the same style objects.
    const auto from = std::dynamic_pointer_cast<NxUIButton>(other);
    if (!from) return;
    up_style = from->up_style;
    over_style = from->over_style;
    down_style = from->down_style;
    up_toggle_style = from->up_toggle_style;
    over_toggle_style = from->over_toggle_style;
    down_toggle_style = from->down_toggle_style;
    const auto mine = std::dynamic_pointer_cast<NxText>(label);
    const auto theirs = std::dynamic_pointer_cast<NxText>(from->label);
    if (!mine || !theirs) return;
    // A label on a non-default font is copied through a font def; a label on the default font is
    // rebuilt from its default format instead.
    if (theirs->_font.find(NxAssets::FONT_DEFAULT) == std::string::npos) {
        FontDef::copyFromNxText(*theirs)->apply(nullptr, mine);
        return;
    }
    const auto& format = theirs->_defaultFormat;
    // Missing format parts fall back to size 8, opaque white and, without a text field, embedded
    // fonts.
    const int32_t size = format && format->size ? U::intPart(*format->size) : 8;
    const NxColor color = format && format->color ? *format->color : 0xFFFFFFFF;
    std::optional<aster::TextFormatAlign> align;
    if (format) align = format->align;
    const bool embedded = theirs->textField ? theirs->textField->embedFonts : true;
    mine->setFormat(std::nullopt, size, color, NxTextAlign::fromAster(align), theirs->borderStyle, theirs->borderColor,
                    embedded);
}

void NxUIButton::destroy() {
    // The backup bitmap is disposed and released before the typed button's own teardown.
    if (_noIconGraphicsBkup) _noIconGraphicsBkup->dispose();
    _noIconGraphicsBkup = nullptr;
    NxUITypedButton::destroy();
}

void NxUIButton::resetHelpers() {
    NxUITypedButton::resetHelpers();
    const auto text = std::dynamic_pointer_cast<NxText>(label);
    if (!text) return;
    // The cast drops the fraction, so a button 79.6 wide gives a label 79 wide; without a default
    // format size the label size becomes 0.
    const auto w = static_cast<int32_t>(get_width());
    text->frameWidth = w;
    text->set_width(w);
    text->set_fieldWidth(w);
    const auto& format = text->_defaultFormat;
    text->set_size(format && format->size ? U::intPart(*format->size) : 0);
}

void NxUIButton::applyStyle(const std::shared_ptr<ButtonLabelStyle>& untoggled,
                            const std::shared_ptr<ButtonLabelStyle>& toggledStyle) {
    const auto text = std::dynamic_pointer_cast<NxText>(label);
    // `toggled` picks the style set; a missing style for that state leaves the label alone.
    const auto& style = toggled ? toggledStyle : untoggled;
    if (!text || !style) return;
    // A style without a colour sets colour 0, not the label's previous colour; the border is only
    // touched when the style has one.
    text->set_color(style->color.value_or(0));
    if (const auto& border = style->border) {
        text->set_borderStyle(border->style);
        text->set_borderColor(border->color);
        text->set_borderSize(border->size);
        text->set_borderQuality(border->quality);
    }
}

void NxUIButton::onUpHandler() {
    NxUITypedButton::onUpHandler();
    applyStyle(up_style, up_toggle_style);
}

void NxUIButton::onDownHandler() {
    NxUITypedButton::onDownHandler();
    applyStyle(down_style, down_toggle_style);
}

void NxUIButton::onOverHandler() {
    NxUITypedButton::onOverHandler();
    applyStyle(over_style, over_toggle_style);
}

void NxUIButton::onOutHandler() {
    // Leaving the button shows the up style again.
    NxUITypedButton::onOutHandler();
    applyStyle(up_style, up_toggle_style);
}

}  // namespace nova
