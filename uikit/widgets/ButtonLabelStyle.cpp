/*
 * Holds an optional font, border, colour and alignment for a text label and writes only the ones
 * that are set onto an engine text, leaving the rest of that text as it was.
 */
#include "uikit/widgets/ButtonLabelStyle.hpp"

#include <utility>

#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "uikit/core/BorderDef.hpp"
#include "uikit/core/FontDef.hpp"

namespace nova {

ButtonLabelStyle::ButtonLabelStyle(std::shared_ptr<FontDef> font, std::optional<std::string> align,
                                   std::optional<NxColor> color, std::shared_ptr<BorderDef> border)
    : font(std::move(font)), border(std::move(border)), color(color), align(std::move(align)) {}

void ButtonLabelStyle::apply(const std::shared_ptr<NxText>& text) const {
    if (!text) return;
    if (font) font->apply(nullptr, text);
    if (border) border->apply(text);
    if (color) text->set_color(*color);
    // Colour and alignment are written after the font, so they win wherever the font def also sets
    // them.
    if (align) text->set_alignment(NxTextAlign(*align));
}

}  // namespace nova
