/*
 * Builds the border drawn around text glyphs from an XML element's attributes and writes it onto
 * an `NxText` through the sprite's border setters. `fromXML` gives style first to "border", then
 * to the older "shadow", "outline" and "outline_fast" attributes. It reads colour from
 * "border_color", or from the older attribute that chose the style. Size and quality have their
 * own attributes.
 */
#include "uikit/core/BorderDef.hpp"

#include "engine/foundation/NxColor.hpp"
#include "engine/graphics/NxText.hpp"
#include "platform/text/NumberParser.hpp"
#include "uikit/core/U.hpp"

namespace nova {

std::shared_ptr<NxText> BorderDef::apply(const std::shared_ptr<NxText>& text) const {
    // A null sprite is handed back untouched.
    if (!text) return text;
    text->set_borderStyle(style);
    text->set_borderColor(NxColor(color));
    text->set_borderSize(size);
    text->set_borderQuality(quality);
    return text;
}

std::shared_ptr<BorderDef> BorderDef::clone() const { return std::make_shared<BorderDef>(style, color, size, quality); }

std::shared_ptr<BorderDef> BorderDef::fromXML(const aster::XmlNode& data) {
    // A tooltip's "border" is also the width of its box: a number there is no mistake.
    const auto written = U::xml_str(data, "border");
    // A whole number in "border" is kept as the style text, but it matches no branch below, so the
    // style stays NONE and the fallback attributes are not read. Example: border="2" gives NONE.
    const auto styleText = U::isWhole(written) ? written
                                               : U::xml_word(data, "border", {"outline", "outline_fast", "shadow", "none", "false"},
                                                             "border style", "none is used", "", false);
    const auto colorValue = U::xml_color(data, "border_color", NxColor(0));
    // The builder reads "border_size" again as an expression ("1%" is a size there) and reports it then.
    const auto sizeText = data.get("border_size");
    // Size defaults to 1 when "border_size" is absent; here it is parsed only as a plain number.
    // The style starts at NONE, and the words "none" and "false" leave it there.
    auto border = std::make_shared<BorderDef>(NxTextBorderStyle::NONE, static_cast<uint32_t>(*colorValue),
                                              sizeText ? aster::NumberParser::parseFloat(*sizeText) : 1,
                                              U::xml_f(data, "border_quality", 0));
    // Without a usable "border" word, the first of shadow, outline and outline_fast that holds
    // anything other than empty, "false" or "none" sets the style. Its value is then parsed as the
    // colour, which replaces "border_color". A value that does not parse as a colour gives 0.
    if (styleText.empty()) {
        const struct {
            const char* attribute;
            bool lowerCase;
            NxTextBorderStyle style;
        } fallbacks[] = {{"shadow", true, NxTextBorderStyle::SHADOW},
                         {"outline", true, NxTextBorderStyle::OUTLINE},
                         {"outline_fast", false, NxTextBorderStyle::OUTLINE_FAST}};
        for (const auto& fallback : fallbacks) {
            // "outline_fast" is read without lower-casing, unlike the other two.
            const auto value = U::xml_str(data, fallback.attribute, fallback.lowerCase);
            if (value.empty() || value == "false" || value == "none") continue;
            border->style = fallback.style;
            const auto parsed = NxColor::fromString(value);
            border->color = parsed ? static_cast<uint32_t>(*parsed) : 0;
            break;
        }
    } else if (styleText == "outline") {
        border->style = NxTextBorderStyle::OUTLINE;
    } else if (styleText == "outline_fast") {
        border->style = NxTextBorderStyle::OUTLINE_FAST;
    } else if (styleText == "shadow") {
        border->style = NxTextBorderStyle::SHADOW;
    }
    return border;
}

}  // namespace nova
