// The readers the widget loaders share: colours and parameter lists.
#include <algorithm>

#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/text/NumberParser.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/U.hpp"

namespace nova {

using aster::StringTools;
using aster::XmlNode;

uint32_t NxUI::_loadColor(const XmlNode& data, const std::string& colorName, uint32_t defaultColor) {
    auto text = U::xml_str(data, colorName);
    if (text.empty() && data.name() == colorName) text = U::xml_str(data, "value");
    if (text.empty()) return defaultColor;
    return static_cast<uint32_t>(U::parseHex(text));
}

std::optional<UIList> NxUI::_loadParams(const XmlNode& data) {
    const auto children = data.elements("param");
    if (children.empty()) return std::nullopt;

    std::vector<SortedParam> records;
    for (const auto& param : children) {
        const auto typeText = param.get("type");
        const auto valueText = param.get("value");
        if (!typeText || !valueText) continue;
        const auto type = StringTools::toLowerCase(*typeText);
        const auto& text = *valueText;
        UIValue value = text;
        if (type == "bool" || type == "boolean") {
            value = U::boolify(text);
        } else if (type == "float") {
            value = aster::NumberParser::parseFloat(text);
        } else if (type == "color" || type == "hex") {
            value = static_cast<int32_t>(static_cast<uint32_t>(U::parseHex(text)));
        } else if (type == "int") {
            if (const auto number = aster::NumberParser::parseInt(text)) {
                value = *number;
            } else {
                value = std::monostate{};
            }
        }
        records.push_back({U::xml_i(param, "sort", -1), std::move(value)});
    }

    std::stable_sort(records.begin(), records.end(),
                     [](const SortedParam& a, const SortedParam& b) { return sortParams(a, b) < 0; });
    UIList list;
    list.reserve(records.size());
    for (auto& record : records) list.push_back(std::move(record.value));
    return list;
}

int32_t NxUI::sortParams(const SortedParam& a, const SortedParam& b) {
    if (a.sort < b.sort) return -1;
    if (a.sort > b.sort) return 1;
    return 0;
}

std::shared_ptr<FontDef> NxUI::_loadFontDef(const XmlNode& data) {
    auto fontDef = FontDef::fromXML(data);
    fontDef->set_size(U::intPart(_loadHeight(data, 8, "size")));
    return fontDef;
}

std::optional<std::string> NxUI::_loadFontFace(const XmlNode& data) {
    const auto face = U::xml_str(data, "font");
    if (face.empty()) return std::nullopt;
    return font(face, U::xml_str(data, "style"), ".ttf");
}

std::shared_ptr<BorderDef> NxUI::_loadBorder(const XmlNode& data) {
    auto border = BorderDef::fromXML(data);
    const auto size = _readExpression(data, "border_size", "h", U::xml_str(data, "border_size"), 1);
    border->size = U::intPart(doRound(size, getRound(data, "floor")));
    return border;
}

}  // namespace nova
