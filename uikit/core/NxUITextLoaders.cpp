// The loaders of "text" and "input_text" elements.
#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIInputText.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/U.hpp"

namespace nova {

using aster::StringTools;
using aster::XmlNode;

namespace {

// Returns no alignment when the word comes back empty, so setFormat is then given none rather than
// an explicit one.
std::optional<NxTextAlign> alignOf(const XmlNode& data) {
    const auto word = U::xml_word(data, "align", {"left", "center", "right", "justify"}, "alignment", "left is used", "", false);
    if (word.empty()) return std::nullopt;
    return NxTextAlign(word);
}

// The one-letter words ("u", "l", "a", "n", "an") once stopped the load; like every word outside
// the lists they are logged and select no mode.
int32_t caseMode(const XmlNode& data) {
    const auto word = U::xml_word(data, "force_case", {"upper", "upper_case", "uppercase", "lower", "lower_case", "lowercase", "none"}, "case",
                                  "none is used");
    if (word == "upper" || word == "upper_case" || word == "uppercase") return NxInputText::UPPER_CASE;
    if (word == "lower" || word == "lower_case" || word == "lowercase") return NxInputText::LOWER_CASE;
    // Reached by "none", by an empty word and by any word outside the list, so no case is forced
    // on input.
    return NxInputText::ALL_CASES;
}

int32_t filterMode(const XmlNode& data) {
    // Underscores are dropped before matching, so "only_alpha" and "onlyalpha" select the same
    // mode; for example "alpha_num" becomes "alphanum" and gives ONLY_ALPHANUMERIC.
    const auto word = StringTools::replace(U::xml_str(data, "filter", true), "_", "");
    if (word == "alpha" || word == "onlyalpha") return NxInputText::ONLY_ALPHA;
    if (word == "num" || word == "numeric" || word == "onlynumeric") return NxInputText::ONLY_NUMERIC;
    if (word == "alphanum" || word == "alphanumeric" || word == "onlyalphanumeric")
        return NxInputText::ONLY_ALPHANUMERIC;
    // Only a non-empty word other than "none" is logged; an absent filter attribute falls through
    // quietly to no filter.
    if (!word.empty() && word != "none") U::logBadValue(data, "filter", "filter", "none is used");
    return NxInputText::NO_FILTER;
}

}  // namespace

// The attribute's raw text is looked up through getText with the element's "context" (default
// "ui") and "code" attributes; the loaders here route every shown string through it.
std::string NxUI::_loadString(const XmlNode& data, const std::string& att) {
    return getText(U::xml_str(data, att), U::xml_str(data, "context", true, "ui"), true,
                   U::xml_str(data, "code", true));
}

NxUI::WidgetPtr NxUI::_loadText(const XmlNode& data) {
    const auto text = _loadString(data, "text");
    const auto width = U::intPart(_loadWidth(data, 100));
    // The -1 default marks a height that was not given; the resize below acts only on heights of 1
    // or more.
    const auto height = U::intPart(_loadHeight(data, -1));
    const auto fontFile = _loadFontFace(data);
    if (U::xml_bool(data, "input"))
        U::logAt(data, "<text> with input is no longer read: use <input_text>", "input");
    const auto align = alignOf(data);
    // The font size comes from "size" with a default of 8 and goes through "floor", which the
    // input-text loader does not pass.
    const auto size = U::intPart(_loadHeight(data, 8, "size", "floor"));
    const auto color = _loadColor(data);
    const auto border = _loadBorder(data);

    auto widget = NxUIText::create(0, 0, width, text, size);
    // create already got the size; setFormat adds the font face, colour and alignment before the
    // border is applied and the frame drawn.
    widget->setFormat(fontFile, size, NxColor(color), align);
    border->apply(widget);
    widget->drawFrame();
    if (const auto params = _loadParams(data)) widget->set_params(params);
    // Resize steps the font size toward the height, so it runs after format and params; a height
    // equal to the current one is skipped.
    if (height >= 1 && widget->get_height() != height) widget->resize(widget->get_width(), height);
    // The text goes through a single space before being set again, so the last call always changes
    // the text after the resize may have changed the font size.
    widget->set_text(" ");
    widget->set_text(text);
    return widget;
}

NxUI::WidgetPtr NxUI::_loadInputText(const XmlNode& data) {
    const auto text = _loadString(data, "text");
    const auto width = U::intPart(_loadWidth(data, 100));
    const auto height = U::intPart(_loadHeight(data, -1));
    const auto fontFile = _loadFontFace(data);
    const auto align = alignOf(data);
    const auto size = U::intPart(_loadHeight(data, 8, "size"));
    const auto color = _loadColor(data);
    const auto border = _loadBorder(data);
    // An absent background falls back to NxColor(0).
    const auto background = U::xml_colorOrClear(data, "background", NxColor(0));
    const auto password = U::xml_bool(data, "password_mode");

    auto widget = NxUIInputText::create(0, 0, width, text, size, NxColor(color),
                                        background);
    widget->set_passwordMode(password);
    const int32_t forceCase = caseMode(data);
    const int32_t filter = filterMode(data);
    // Unlike the text loader, the size and colour are handed both to create and to setFormat; the
    // case and filter modes are applied after the format.
    widget->setFormat(fontFile, size, NxColor(color), align);
    widget->set_forceCase(forceCase);
    widget->set_filterMode(filter);
    border->apply(widget);
    widget->drawFrame();
    if (const auto params = _loadParams(data)) widget->set_params(params);
    if (height >= 1 && widget->get_height() != height) widget->resize(widget->get_width(), height);
    return widget;
}

}  // namespace nova
