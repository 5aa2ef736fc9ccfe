/*
 * Makes toolkit text fields and fits their font size to a height. resize steps the size one point
 * at a time until the rendered bitmap reaches the target height, and stops early when growing
 * would wrap the text onto more lines.
 */
#include "uikit/core/NxUIText.hpp"

#include <algorithm>

#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/TextField.hpp"
#include "uikit/core/U.hpp"

namespace nova {

std::shared_ptr<NxUIText> NxUIText::create(double X, double Y, double FieldWidth, std::optional<std::string> Text,
                                           int32_t Size, bool EmbeddedFont) {
    std::shared_ptr<NxUIText> text(new NxUIText());
    text->initText(X, Y, FieldWidth, Text, Size, EmbeddedFont);
    return text;
}

std::optional<UIList> NxUIText::set_params(std::optional<UIList> value) {
    params = value;
    return value;
}

namespace {

int32_t formatSize(const NxText& text) {
    return text._defaultFormat && text._defaultFormat->size ? U::intPart(*text._defaultFormat->size) : 0;
}

double bitmapHeight(const NxText& text) {
    return text.graphic && text.graphic->bitmap ? text.graphic->bitmap->height() : 0;
}

}  // namespace

void NxUIText::resize(double w, double h) {
    const double target = std::max(minimumHeight, h);
    // Example: height 30 with target 20 gives -1, so the size shrinks until the bitmap is no
    // taller than 20.
    const int32_t direction = get_height() > target ? -1 : 1;
    set_width(w);
    set_height(target);
    if (textField) textField->set_width(get_width());
    const int32_t startSize = formatSize(*this);
    double gap = get_height() - bitmapHeight(*this);
    const int32_t startLines = textField ? textField->get_numLines() : 0;
    int32_t steps = 0;
    // The loop ends once the gap's sign flips, when a bigger size adds a line (that step is undone
    // by one), or after 999 steps.
    while (direction * gap > 0) {
        if (steps == 999) break;
        ++steps;
        set_size(formatSize(*this) + direction);
        if (direction == 1 && textField && textField->get_numLines() > startLines) {
            set_size(formatSize(*this) - 1);
            break;
        }
        _regen = true;
        calcFrame(true);
        gap = target - bitmapHeight(*this);
    }
    // After 999 steps the font goes back to the size it started from.
    if (steps == 999) set_size(startSize);
    // Width and height are reapplied after the size changes, then regenerated once more.
    set_width(w);
    set_height(target);
    _regen = true;
    calcFrame(true);
}

}  // namespace nova
