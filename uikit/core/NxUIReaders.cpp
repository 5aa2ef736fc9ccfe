// The readers the widget loaders share: colours and parameter lists.
#include <algorithm>
#include <string>

#include "engine/foundation/NxColor.hpp"
#include "platform/text/NumberParser.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/U.hpp"

namespace nova {

using aster::XmlNode;

// An element named after the colour that lacks that attribute, such as <color value="..."/>, is
// read from value instead.
uint32_t NxUI::_loadColor(const XmlNode& data, const std::string& colorName, uint32_t defaultColor) {
    std::string att = colorName;
    if (U::xml_str(data, colorName).empty() && data.name() == colorName) att = "value";
    return static_cast<uint32_t>(*U::xml_color(data, att, NxColor(defaultColor)));
}

// Returns nullopt when there are no <param> children. A param without both type and value is
// skipped. Each value is converted by its type, then ordered by its sort attribute (default -1)
// with a stable sort, so equal sorts keep document order.
std::optional<UIList> NxUI::_loadParams(const XmlNode& data) {
    const auto children = data.elements("param");
    if (children.empty()) return std::nullopt;

    std::vector<SortedParam> records;
    for (const auto& param : children) {
        const auto typeText = param.get("type");
        const auto valueText = param.get("value");
        if (!typeText || !valueText) continue;
        const auto type = U::xml_word(param, "type", {"string", "int", "float", "bool", "boolean", "color", "hex"},
                                      "param type", "string is used", "string");
        const auto& text = *valueText;
        // The text stays a string for the string type and for any type xml_word replaces with
        // string.
        UIValue value = text;
        if (type == "bool" || type == "boolean") {
            value = U::xml_bool(param, "value");
        } else if (type == "float") {
            value = U::xml_f(param, "value");
        } else if (type == "color" || type == "hex") {
            // A colour that is none would have stopped the load: the param keeps its place,
            // holding none.
            if (const auto color = NxColor::fromString(text)) {
                // The colour is kept as the int32 of its 32-bit pattern.
                value = static_cast<int32_t>(static_cast<uint32_t>(*color));
            } else {
                if (!text.empty()) U::logBadValue(param, "value", "colour", "none is used");
                value = std::monostate{};
            }
        } else if (type == "int") {
            const auto number = aster::NumberParser::parseInt(text);
            // A non-whole text is logged with the number that was parsed, or "none". A text that
            // cannot be parsed leaves the param empty.
            if (!text.empty() && !U::isWhole(text))
                U::logBadValue(param, "value", "whole number", (number ? std::to_string(*number) : "none") + " is used");
            if (number) value = *number;
            else value = std::monostate{};
        }
        records.push_back({U::xml_i(param, "sort", -1), std::move(value)});
    }

    // Params without a sort come before every param sorted at 0 or above. For example, sorts 2,
    // unset and 1 come out as unset, 1, 2.
    std::stable_sort(records.begin(), records.end(),
                     [](const SortedParam& a, const SortedParam& b) { return sortParams(a, b) < 0; });
    UIList list;
    list.reserve(records.size());
    for (auto& record : records) list.push_back(std::move(record.value));
    return list;
}

// A three-way comparison by sort alone, which the stable sort uses as a less-than.
int32_t NxUI::sortParams(const SortedParam& a, const SortedParam& b) {
    if (a.sort < b.sort) return -1;
    if (a.sort > b.sort) return 1;
    return 0;
}

std::shared_ptr<FontDef> NxUI::_loadFontDef(const XmlNode& data) {
    auto fontDef = FontDef::fromXML(data);
    // The size is read like a height from "size", defaults to 8 and is truncated.
    fontDef->set_size(U::intPart(_loadHeight(data, 8, "size")));
    return fontDef;
}

std::optional<std::string> NxUI::_loadFontFace(const XmlNode& data) {
    const auto face = U::xml_str(data, "font");
    // No font attribute gives no face. Otherwise the face is resolved with the style read from the
    // element and a .ttf extension.
    if (face.empty()) return std::nullopt;
    return font(face, FontDef::styleFromXML(data), ".ttf");
}

std::shared_ptr<BorderDef> NxUI::_loadBorder(const XmlNode& data) {
    auto border = BorderDef::fromXML(data);
    // border_size is read against the height with a default of 1. It is rounded by the element's
    // round mode, floor by default, and then truncated.
    const auto size = _readExpression(data, "border_size", "h", U::xml_str(data, "border_size"), 1);
    border->size = U::intPart(doRound(size, getRound(data, "floor")));
    return border;
}

}  // namespace nova
