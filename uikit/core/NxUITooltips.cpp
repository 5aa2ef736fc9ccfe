/*
 * Reads a widget's <tooltip> child into a TooltipDef and registers it with the leaf UI state's
 * tooltip manager. The element is first merged with the layout's "default:tooltip" definition and
 * then with any definition named by use_def. Next, the title and body texts fill the record
 * together with their offsets, fonts, widths and borders. Last, the box style is read: background,
 * border, arrow, auto-sizing and padding.
 */
#include "engine/core/NxBasic.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "platform/text/NumberParser.hpp"
#include "platform/text/TextFormat.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUITooltipManager.hpp"

namespace nova {

using aster::XmlNode;

void NxUI::_loadTooltip(const WidgetPtr& widget, const XmlNode& data) {
    const auto element = data.firstElement("tooltip");
    if (!element) return;
    const auto record = _loadTooltipData(element);
    // Without a UI state there is nowhere to register: the tooltip is dropped.
    const auto leaf = getLeafUIState();
    if (!leaf || !leaf->tooltips) return;
    // A check box is hovered through its button, which spans box and label.
    std::shared_ptr<NxBasic> target = std::dynamic_pointer_cast<NxBasic>(widget);
    // For a check box, the registered object becomes its button instead of the check box itself.
    if (const auto check = std::dynamic_pointer_cast<NxUICheckBox>(widget)) target = check->button;
    leaf->tooltips->add(target, record);
}

std::shared_ptr<TooltipDef> NxUI::_loadTooltipData(const XmlNode& tt) {
    auto record = std::make_shared<TooltipDef>();
    record->style = std::make_shared<TooltipStyleDef>();
    XmlNode element = tt;
    // The default definition is merged in first and the use_def definition second, both with the
    // same flag.
    if (const auto definition = getDefinition("default:tooltip")) element = consolidateData(element, definition, true);
    // An empty element after merging leaves the record with its blank style.
    if (!element) return record;
    if (const auto definition = definitionNamedBy(element, "use_def", U::xml_str(element, "use_def", true)))
        element = consolidateData(element, definition, true);
    // A text attribute on the tooltip element fills the title, since its kind is "tooltip"; a
    // <title> child read after it replaces that title when its own text is non-empty.
    if (element.has("text")) _loadTooltipText(element, "text", *record);
    if (const auto title = element.firstElement("title")) _loadTooltipText(title, "text", *record);
    if (const auto body = element.firstElement("body")) _loadTooltipText(body, "text", *record);
    record->anchor = _loadAnchor(element);
    _loadTooltipStyle(element, *record);
    return record;
}

void NxUI::_loadTooltipText(const XmlNode& node, const std::string& att, TooltipDef& data) {
    // Anything other than an element is named "Document", which matches neither branch below, so
    // it stores nothing.
    const auto kind = node.isElement() ? node.name() : std::string("Document");
    const auto text = _loadString(node, att);
    // The offset is read from the node as written, before the use_def merge; the border, font,
    // colour and width come from the merged element.
    const auto offset = std::make_shared<NxPoint>(_loadWidth(node, 0, "x"), _loadHeight(node, 0, "y"));
    XmlNode element = node;
    if (const auto definition = definitionNamedBy(element, "use_def", U::xml_str(element, "use_def", true)))
        element = consolidateData(element, definition, false);
    const auto border = _loadBorder(element);
    const auto font = _loadFontDef(element);
    font->format->color = _loadColor(element, "color", 0xFF000000u);
    const auto width = U::intPart(_loadWidth(element, -1, "width"));
    if (!data.style) data.style = std::make_shared<TooltipStyleDef>();
    auto& style = *data.style;
    if (kind == "body") {
        // Empty text keeps any earlier body, but the style fields are always overwritten by this
        // call.
        if (!text.empty()) data.body = text;
        style.bodyOffset = offset;
        style.bodyFormat = font;
        style.bodyWidth = width;
        style.bodyBorder = border;
    } else if (kind == "title" || kind == "tooltip") {
        if (!text.empty()) data.title = text;
        style.titleOffset = offset;
        style.titleFormat = font;
        style.titleWidth = width;
        style.titleBorder = border;
    }
}

void NxUI::_loadTooltipStyle(const XmlNode& node, TooltipDef& data) {
    if (!data.style) data.style = std::make_shared<TooltipStyleDef>();
    auto& style = *data.style;
    const auto color = [&](const char* attribute) { return U::xml_color(node, attribute); };
    style.background = color("background");
    // "border" is also the title's border style (BorderDef): a word there is no mistake, and
    // gives no box border; a number's leading digits are its width.
    const auto border = node.get("border");
    // Absent gives -1, set apart from a word, which gives 0.
    style.borderSize = border ? aster::NumberParser::parseInt(*border).value_or(0) : -1;
    style.borderColor = color("border_color");
    checkPicture(node, "arrow");
    if (const auto arrow = node.get("arrow")) {
        // An empty arrow attribute stores an empty string, while an absent one stores nullopt.
        style.arrow = arrow->empty() ? std::string() : U::gfx(*arrow);
    } else {
        style.arrow = std::nullopt;
    }
    style.autoSizeHorizontal = U::xml_bool(node, "auto_size_horizontal", true);
    style.autoSizeVertical = U::xml_bool(node, "auto_size_vertical", true);
    // Any pad_all other than -1, 0 included, sets all four sides, and the single-side attributes
    // are then not read.
    const auto all = U::intPart(_loadHeight(node, -1, "pad_all"));
    if (all != -1) {
        style.leftPadding = style.rightPadding = style.topPadding = style.bottomPadding = all;
    } else {
        style.leftPadding = U::intPart(_loadWidth(node, 0, "pad_left"));
        style.rightPadding = U::intPart(_loadWidth(node, 0, "pad_right"));
        style.topPadding = U::intPart(_loadHeight(node, 0, "pad_top"));
        style.bottomPadding = U::intPart(_loadHeight(node, 0, "pad_bottom"));
    }
}

}  // namespace nova
