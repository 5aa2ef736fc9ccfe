/*
 * Loads bar, check box, radio group, numeric stepper, drop-down menu and tab menu elements into
 * widgets. Each loader reads attributes through U helpers and NxUI's _load readers, builds parts
 * such as images, texts and buttons from child elements or named definitions, and creates the
 * widget. Style, params, text offsets and tooltips are applied afterwards. The file-local helpers
 * turn a fill-direction word into its enum value and an image source or child sprite into a
 * check-box image.
 */
#include <algorithm>
#include <optional>
#include <vector>
#include <string>

#include "engine/core/NxBasic.hpp"
#include "engine/core/NxSprite.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/BarStyle.hpp"
#include "uikit/widgets/NxUIBar.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/CheckStyle.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUIDropDownHeader.hpp"
#include "uikit/widgets/NxUIDropDownMenu.hpp"
#include "uikit/widgets/NxUINumericStepper.hpp"
#include "uikit/widgets/NxUIRadioGroup.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"
#include "uikit/widgets/NxUITabMenu.hpp"
#include "uikit/core/ILabeled.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUIRegion.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/StrNameLabel.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace nova {

using aster::XmlNode;

namespace {

NxBarFillDirection fillDirection(const XmlNode& data) {
    const auto word = U::xml_word(data, "fill_direction",
                                  {"left_to_right", "right_to_left", "top_to_bottom", "bottom_to_top", "horizontal_inside_out",
                                   "horizontal_outside_in", "vertical_inside_out", "vertical_outside_in"},
                                  "fill direction", "left_to_right is used", "left_to_right");
    // Holds the same eight words as the accepted list above; a word missing here would fall
    // through to LEFT_TO_RIGHT.
    static constexpr std::pair<const char*, NxBarFillDirection> kWords[] = {
        {"left_to_right", NxBarFillDirection::LEFT_TO_RIGHT},
        {"right_to_left", NxBarFillDirection::RIGHT_TO_LEFT},
        {"top_to_bottom", NxBarFillDirection::TOP_TO_BOTTOM},
        {"bottom_to_top", NxBarFillDirection::BOTTOM_TO_TOP},
        {"horizontal_inside_out", NxBarFillDirection::HORIZONTAL_INSIDE_OUT},
        {"horizontal_outside_in", NxBarFillDirection::HORIZONTAL_OUTSIDE_IN},
        {"vertical_inside_out", NxBarFillDirection::VERTICAL_INSIDE_OUT},
        {"vertical_outside_in", NxBarFillDirection::VERTICAL_OUTSIDE_IN},
    };
    for (const auto& [name, direction] : kWords) {
        if (word == name) return direction;
    }
    // Reached only by a word outside the table.
    return NxBarFillDirection::LEFT_TO_RIGHT;
}

}  // namespace

NxUI::WidgetPtr NxUI::_loadBar(const XmlNode& data) {
    BarStyle style;
    // -1 marks a side not given; the defaults are filled in before the bar is created.
    const auto w = U::intPart(_loadWidth(data, -1));
    const auto h = U::intPart(_loadHeight(data, -1));
    const auto direction = fillDirection(data);

    std::shared_ptr<PropertyObject> parent;
    const auto parentRef = U::xml_str(data, "parent_ref", true);
    // The parent is null when parent_ref is empty, names no asset, or names one that is not an
    // NxBasic.
    if (!parentRef.empty()) parent = std::dynamic_pointer_cast<NxBasic>(getAsset(parentRef));
    const auto variable = U::xml_str(data, "variable");

    auto value = U::xml_f(data, "value", -1);
    const auto min = U::xml_f(data, "min", 0);
    const auto max = U::xml_f(data, "max", 100);
    // -1 stands for "not given", so the bar starts full: min 0, max 100 and no value give 100. An
    // explicit value of -1 is treated the same way.
    if (value == -1) value = max;

    style.borderColor = U::xml_color(data, "border_color");
    // A border is shown only when border_color is given.
    const bool showBorder = style.borderColor.has_value();
    style.filledColor = U::xml_color(data, "filled_color");
    // filled_color falls back to "color", and filled_colors (below) falls back to "colors".
    if (!style.filledColor) style.filledColor = U::xml_color(data, "color");
    style.emptyColor = U::xml_color(data, "empty_color");
    style.filledColors = U::xml_colorArray(data, "filled_colors");
    style.emptyColors = U::xml_colorArray(data, "empty_colors");
    if (!style.filledColors) style.filledColors = U::xml_colorArray(data, "colors");

    auto filledSrc = loadScaledSrc(data, "src_filled");
    const auto emptySrc = loadScaledSrc(data, "src_empty");
    // src_filled wins; the plain "src" is read only when it is empty.
    if (filledSrc.empty()) filledSrc = loadScaledSrc(data, "src");
    style.filledImgSrc = filledSrc;
    style.emptyImgSrc = emptySrc;
    style.chunkSize = U::xml_i(data, "chunk_size", 1);
    style.gradRotation = U::xml_i(data, "rotation", 90);
    // A bar with no filled image, colour or colour list gets a fixed fill colour so its filled
    // part is still drawn.
    if (filledSrc.empty() && !style.filledColor && !style.filledColors) style.filledColor = NxColor(0xFFFF0000u);

    // A side left out takes its default rather than reaching the bar as -1.
    const int32_t width = w == -1 ? 100 : w;
    const int32_t height = h == -1 ? 10 : h;
    const auto bar = NxUIBar::create(0, 0, direction, width, height, parent, variable, min, max, showBorder);
    bar->set_style(style);
    // The resize uses the bar's own barWidth and barHeight after the style is set; the value is
    // applied after that.
    bar->resize(bar->barWidth, bar->barHeight);
    bar->set_value(value);
    return bar;
}

// Returns null without the child; a child with a non-empty slice9 attribute becomes a 9-slice
// sprite, and any other child a plain sprite.
NxUI::WidgetPtr NxUI::_loadBoxImage(const XmlNode& data, const std::string& child) {
    const auto element = data.firstElement(child);
    if (!element) return nullptr;
    if (!U::xml_str(element, "slice9").empty()) return _load9SliceSprite(element);
    return _loadSprite(element);
}

namespace {

// A source string wins over a child; the child counts only if it is an NxSprite, and nothing
// yields nullopt.
std::optional<NxUICheckBox::Image> checkImage(const std::string& src, const NxUI::WidgetPtr& child) {
    if (!src.empty()) return NxUICheckBox::Image(U::gfx(src));
    if (const auto sprite = std::dynamic_pointer_cast<NxSprite>(child)) return NxUICheckBox::Image(sprite);
    return std::nullopt;
}

}  // namespace

NxUI::WidgetPtr NxUI::_loadCheckBox(const XmlNode& data) {
    auto label = U::xml_str(data, "label");
    const auto context = U::xml_str(data, "context", true, "ui");
    const auto code = U::xml_str(data, "code", true);
    const auto checked = U::xml_bool(data, "checked", false);
    // The label is translated with the element's context (default "ui") and code before the check
    // box is made.
    label = getText(label, context, true, code);
    const auto labelW = U::intPart(_loadWidth(data, 100, "label_width"));
    const auto checkSrc = U::xml_str(data, "check_src", true);
    const auto boxSrc = U::xml_str(data, "box_src", true);
    checkPicture(data, "check_src");
    checkPicture(data, "box_src");
    const auto params = _loadParams(data);
    // The <box> and <check> children are loaded only when their source attribute is empty, since a
    // source would win in checkImage anyway.
    const auto box = checkImage(boxSrc, boxSrc.empty() ? _loadBoxImage(data, "box") : nullptr);
    const auto check = checkImage(checkSrc, checkSrc.empty() ? _loadBoxImage(data, "check") : nullptr);

    const auto checkBox = NxUICheckBox::create(0, 0, box, check, label, labelW, params);
    (void)formatButtonText(data, checkBox);
    const auto tx = U::intPart(_loadWidth(data, 0, "text_x"));
    const auto ty = U::intPart(_loadHeight(data, 0, "text_y"));
    checkBox->set_textX(tx);
    checkBox->set_textY(ty);
    // The label and checked state are set after the formatting and the text offsets.
    checkBox->set_text(label);
    checkBox->set_checked(checked);
    return checkBox;
}

NxUI::WidgetPtr NxUI::_loadRadioGroup(const XmlNode& data) {
    const auto dotSrc = U::xml_str(data, "dot_src", true);
    const auto radioSrc = U::xml_str(data, "radio_src", true);
    checkPicture(data, "dot_src");
    checkPicture(data, "radio_src");
    std::vector<std::string> ids;
    std::vector<std::string> labels;
    const auto w = U::intPart(_loadWidth(data, 11, "radio_width"));
    const auto h = U::intPart(_loadHeight(data, 11, "radio_height"));
    // A width or height of 0 leaves the group unfixed; only non-zero values fix its size below.
    const auto scrollH = U::intPart(_loadHeight(data, 0, "height"));
    const auto scrollW = U::intPart(_loadWidth(data, 0, "width"));
    const auto labelW = U::intPart(_loadWidth(data, 100, "label_width"));
    const auto radioElements = data.elements("radio");
    for (const auto& radio : radioElements) {
        ids.push_back(U::xml_name(radio));
        labels.push_back(getText(U::xml_str(radio, "label"), U::xml_str(radio, "context", true, "ui"), true,
                                 U::xml_str(radio, "code", true)));
    }
    // Both lists are reversed together, so each id stays paired with its label, and the group
    // receives the last <radio> first.
    std::reverse(ids.begin(), ids.end());
    std::reverse(labels.begin(), labels.end());
    const auto ySpace = _loadHeight(data, 25, "y_space");
    const auto params = _loadParams(data);
    const auto radio = checkImage(radioSrc, radioSrc.empty() ? _loadBoxImage(data, "box") : nullptr);
    const auto dot = checkImage(dotSrc, dotSrc.empty() ? _loadBoxImage(data, "dot") : nullptr);

    std::shared_ptr<NxPoint> prev;
    std::shared_ptr<NxPoint> next;
    for (const auto& button : data.elements("button")) {
        const auto name = U::xml_name(button);
        // Only <button> elements named "previous", "prev" or "next" are read; if names repeat, the
        // last one wins.
        if (name == "previous" || name == "prev") {
            prev = NxPoint::get(U::xml_f(button, "x"), U::xml_f(button, "y"));
        } else if (name == "next") {
            next = NxPoint::get(U::xml_f(button, "x"), U::xml_f(button, "y"));
        }
    }
    const auto group = NxUIRadioGroup::create(0, 0, ids, labels, nullptr, ySpace, w, h, labelW, "<X> more...",
                                              prev, next);
    group->set_params(params);
    // A dot alone is not applied: the radios keep their default images.
    if (radio) group->loadGraphics(radio, dot);
    const auto tx = U::intPart(_loadWidth(data, 0, "text_x"));
    const auto ty = U::intPart(_loadHeight(data, 0, "text_y"));
    // The radios run in reverse of the elements: the k-th from the end was made from the k-th element.
    const auto& radios = group->getRadios();
    std::size_t k = 0;
    bool styled = false;
    // Example: elements A, B, C give ids C, B, A, and radios [C, B, A]; walking from the end, k 0
    // meets A, whose element is radioElements[0].
    for (auto it = radios.rbegin(); it != radios.rend(); ++it, ++k) {
        const auto& box = *it;
        if (!box) continue;
        const auto text = formatButtonText(data, box);
        // The active style comes only from the first radio whose text is formatted, in element
        // order.
        if (text && !styled) {
            group->set_activeStyle(std::make_shared<CheckStyle>(
                NxColor(0xFFFFFFu), FontDef::copyFromNxText(*text),
                NxTextAlign::fromAster(text->_defaultFormat ? text->_defaultFormat->align : std::nullopt).value(),
                text->color,
                std::make_shared<BorderDef>(text->borderStyle, text->borderColor, text->borderSize,
                                            text->borderQuality)));
            styled = true;
        }
        box->set_textX(tx);
        box->set_textY(ty);
        // The guard keeps k inside the element list when the group holds more radios than
        // elements.
        if (k < radioElements.size()) _loadTooltip(box, radioElements[k]);
    }
    // A non-zero width or height fixes the group's size; each side is set on its own.
    if (scrollW != 0) {
        group->fixedSize = true;
        group->set_width(scrollW);
    }
    if (scrollH != 0) {
        group->fixedSize = true;
        group->set_height(scrollH);
    }
    return group;
}

NxUI::WidgetPtr NxUI::_loadNumericStepper(const XmlNode& data, bool setParams) {
    const auto step = U::xml_f(data, "step", 1);
    const auto value = U::xml_f(data, "value", 0);
    const auto min = U::xml_f(data, "min", 0);
    const auto max = U::xml_f(data, "max", 10);
    const auto decimals = U::xml_i(data, "decimals", 0);
    const auto percent = U::xml_bool(data, "percent", false);
    const std::initializer_list<std::string_view> stackWords = {"v", "vert", "vertical", "h", "horz", "horizontal"};
    // "stack" is tried first and "stacking" only when "stack" gives an empty word; the three
    // vertical spellings give 0, and anything else, empty included, gives 1.
    auto stack = U::xml_word(data, "stack", stackWords, "stacking", "horizontal is used");
    if (stack.empty()) stack = U::xml_word(data, "stacking", stackWords, "stacking", "horizontal is used");
    const int32_t stacking = (stack == "v" || stack == "vert" || stack == "vertical") ? 0 : 1;

    std::shared_ptr<NxText> text;
    // The text, plus and minus children are loaded as ordinary text and button elements; a child
    // that does not cast stays null.
    if (const auto child = data.firstElement("text")) text = std::dynamic_pointer_cast<NxText>(_loadThing("text", child));
    std::shared_ptr<NxUITypedButton> plus;
    if (const auto child = data.firstElement("plus"))
        plus = std::dynamic_pointer_cast<NxUITypedButton>(_loadThing("button", child));
    std::shared_ptr<NxUITypedButton> minus;
    if (const auto child = data.firstElement("minus"))
        minus = std::dynamic_pointer_cast<NxUITypedButton>(_loadThing("button", child));

    const auto stepper =
        NxUINumericStepper::create(0, 0, step, value, min, max, decimals, stacking, text, plus, minus, percent);
    // The caller can skip params; when asked, they are set even if _loadParams returns none.
    if (setParams) stepper->set_params(_loadParams(data));
    return stepper;
}

NxUI::WidgetPtr NxUI::_loadDropDownMenu(const XmlNode& data) {
    const auto label = getText(U::xml_str(data, "label"), U::xml_str(data, "context", true, "ui"), true,
                               U::xml_str(data, "code", true));
    const auto backDef = U::xml_str(data, "back_def", true);
    const auto panelDef = U::xml_str(data, "panel_def", true);
    const auto buttonDef = U::xml_str(data, "button_def", true);
    const auto labelDef = U::xml_str(data, "label_def", true);
    // A part whose definition is missing is left to the header, which makes its own.
    std::shared_ptr<NxSprite> back;
    if (const auto def = definitionNamedBy(data, "back_def", backDef))
        back = std::dynamic_pointer_cast<NxSprite>(_loadSprite(def));
    std::shared_ptr<NxUI9SliceSprite> panel;
    if (const auto def = definitionNamedBy(data, "panel_def", panelDef))
        panel = std::dynamic_pointer_cast<NxUI9SliceSprite>(_load9SliceSprite(def));
    std::shared_ptr<NxUISpriteButton> button;
    if (const auto def = definitionNamedBy(data, "button_def", buttonDef))
        button = std::dynamic_pointer_cast<NxUISpriteButton>(_loadButton(def, false, false));
    std::shared_ptr<NxUIText> text;
    if (const auto def = definitionNamedBy(data, "label_def", labelDef)) {
        text = std::dynamic_pointer_cast<NxUIText>(_loadText(def));
        // A non-empty translated label replaces the text loaded from label_def.
        if (text && !label.empty()) text->set_text(label);
    }
    const auto header = NxUIDropDownHeader::create(120, back, text, button);

    std::optional<std::vector<StrNameLabel>> items;
    std::optional<std::vector<std::shared_ptr<NxUIButton>>> buttons;
    // <data> children win: when any exist, the <asset> children are not read at all.
    if (const auto dataChildren = data.elements("data"); !dataChildren.empty()) {
        items.emplace();
        for (const auto& child : dataChildren)
            items->push_back(StrNameLabel{U::xml_str(child, "name", true), U::xml_str(child, "label")});
    } else if (const auto assets = data.elements("asset"); !assets.empty()) {
        buttons.emplace();
        for (const auto& child : assets) {
            const auto name = U::xml_name(child);
            const auto def = definitionNamedBy(child, "def", U::xml_str(child, "def", true));
            // An asset whose def does not resolve is skipped, and so is one that does not load as
            // an NxUIButton; the buttons kept are named after their asset element.
            if (!def) continue;
            if (const auto made = std::dynamic_pointer_cast<NxUIButton>(_loadButton(def, false))) {
                made->name = name;
                buttons->push_back(made);
            }
        }
    }
    return NxUIDropDownMenu::create(0, 0, items, nullptr, header, panel, buttons);
}

NxUI::WidgetPtr NxUI::_loadTabMenu(const XmlNode& data) {
    auto backDefinition = definitionNamedBy(data, "back_def", U::xml_str(data, "back_def"));
    // Without a back_def, the tab menu element itself serves as the back definition before the
    // merge with data.
    if (!backDefinition) backDefinition = data;
    const auto backElement = consolidateData(backDefinition, data);
    std::shared_ptr<NxSprite> back;
    const auto backType = U::xml_word(data, "back_type", {"chrome", "sprite", "region"}, "back type", "chrome is used", "chrome");
    if (backType == "region") {
        back = NxUIRegion::create();
    } else if (backType == "sprite") {
        back = std::dynamic_pointer_cast<NxSprite>(_loadSprite(backElement));
    } else {
        // The default "chrome" back type, like any word that is not "region" or "sprite", loads a
        // 9-slice sprite.
        back = std::dynamic_pointer_cast<NxSprite>(_load9SliceSprite(backElement, "tab_menu"));
    }
    bool stretch = U::xml_bool(data, "stretch_tabs", false);
    std::string front = "front";
    std::string behind = "back";
    if (const auto stacking = data.firstElement("stacking")) {
        // Kept as written: the menu only stores the two words.
        front = U::xml_word(stacking, "toggled", {"front", "back"}, "stacking", "it is kept as written", "front");
        behind = U::xml_word(stacking, "untoggled", {"front", "back"}, "stacking", "it is kept as written", "back");
    }
    std::optional<double> spacing;
    // Spacing is passed only when the attribute is non-empty; otherwise the menu gets nullopt.
    if (!U::xml_str(data, "spacing", true).empty()) spacing = _loadWidth(data, 0, "spacing");
    const auto offset = NxPoint::get(_loadWidth(data, 0, "tab_x"), _loadHeight(data, 0, "tab_y"));

    const auto tabElements = data.elements("tab");
    XmlNode tabDefinition;
    if (!tabElements.empty()) {
        std::string use;
        XmlNode user;
        for (const auto& tab : tabElements) {
            const auto name = U::xml_str(tab, "use_def");
            if (!name.empty()) {
                use = name;
                user = tab;
            }
        }
        // The last tab carrying use_def names the definition for every tab: tabs a (use_def x) and
        // b (use_def y) both merge with y. With none, the first tab element serves as the
        // definition.
        tabDefinition = use.empty() ? tabElements.front() : definitionNamedBy(user, "use_def", use);
    }
    std::vector<std::shared_ptr<NxUITypedButton>> tabs;
    for (const auto& tab : tabElements) {
        const auto id = U::xml_name(tab);
        // Tabs without a name are skipped, as are those that do not load as typed buttons.
        if (id.empty()) continue;
        const auto element = tabDefinition ? consolidateData(tab, tabDefinition) : tab;
        const auto made = _loadButton(element, true, true, "tab_menu");
        const auto button = std::dynamic_pointer_cast<NxUITypedButton>(made);
        if (!button) continue;
        button->name = id;
        tabs.push_back(button);
        // The tooltip is read from the tab element as written, not from the merged one.
        _loadTooltip(made, tab);
    }
    if (!tabs.empty()) {
        // Only when no definition supplies a <text> child do the labels get the fixed colour and a
        // 1-pixel outline.
        if (!tabDefinition || !tabDefinition.firstElement("text")) {
            for (const auto& tab : tabs) {
                const auto labeled = std::dynamic_pointer_cast<ILabeled>(tab);
                const auto label = labeled ? labeled->getLabel() : nullptr;
                if (!label) continue;
                label->set_color(NxColor(0xFFFFFFu));
                label->set_borderStyle(NxTextBorderStyle::OUTLINE);
                label->set_borderColor(NxColor(0x00000000u));
                label->set_borderSize(1);
                label->set_borderQuality(1);
            }
        }
        // Stretching is forced on when the definition gives no width, whatever stretch_tabs says.
        if (!tabDefinition || !tabDefinition.has("width")) stretch = true;
    }
    const auto menu = NxUITabMenu::create(back, tabs, std::nullopt, offset, stretch, spacing,
                                          std::vector<std::string>{front, behind});
    for (const auto& group : data.elements("group")) {
        const auto page = NxUI::create(group, menu.get(), this, _ptr_tongue);
        // Each page is moved down by the first tab's height so it sits below the tab row.
        if (!tabs.empty()) page->set_y(page->y + tabs.front()->get_height());
        page->name = U::xml_name(group);
        const bool shown =
            std::any_of(tabs.begin(), tabs.end(), [&](const auto& tab) { return tab->name == page->name; });
        // A page that no tab names is never shown by a click.
        if (!shown && !page->name.empty())
            U::logAt(group, "no tab \"" + page->name + "\" for " + nameAttribute(group) + " on <group>",
                     "tab");
        menu->addGroup(page);
    }
    return menu;
}

}  // namespace nova
