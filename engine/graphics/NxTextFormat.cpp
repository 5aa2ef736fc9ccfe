/*
 * Builds a text format whose platform part receives only the colour, bold and italic flags that
 * were given.
 */
#include "engine/graphics/NxTextFormat.hpp"

namespace nova {

NxTextFormat::NxTextFormat(std::optional<NxColor> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                           std::optional<NxColor> borderColor)
    : borderColor(borderColor.value_or(0)), format(std::make_shared<aster::TextFormat>()) {
    // The colour is written only when one is given. Bold and italic are assigned even when they
    // are not given.
    if (fontColor) format->color = static_cast<uint32_t>(*fontColor);
    format->bold = bold;
    format->italic = italic;
}

}  // namespace nova
