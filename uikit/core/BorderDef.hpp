#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/NxTextBorderStyle.hpp"
#include "platform/xml/XmlNode.hpp"

namespace nova {

class NxText;

/// The border drawn around text glyphs: style, colour, size and quality.
class BorderDef {
public:
    explicit BorderDef(NxTextBorderStyle style = NxTextBorderStyle::NONE, uint32_t color = 0, double size = 1,
                       double quality = 1)
        : style(style), color(color), size(size), quality(quality) {}

    /// Style, colour, size and quality through the sprite's setters; returns the sprite.
    std::shared_ptr<NxText> apply(const std::shared_ptr<NxText>& text) const;
    [[nodiscard]] std::shared_ptr<BorderDef> clone() const;
    /// "border" (case-sensitive) changes only the style; without it the first usable of
    /// "shadow", "outline", "outline_fast" gives style and colour (0 when no colour).
    [[nodiscard]] static std::shared_ptr<BorderDef> fromXML(const aster::XmlNode& data);

    NxTextBorderStyle style;
    uint32_t color;
    double size;
    double quality;
};

}  // namespace nova
