#include <algorithm>
#include <string>

#include "engine/core/NxBasic.hpp"
#include "engine/core/NxSprite.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/BarStyle.hpp"
#include "uikit/widgets/NxUIBar.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"

namespace nova {

using aster::XmlNode;

namespace {

NxBarFillDirection fillDirection(const std::string& word) {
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
    return NxBarFillDirection::LEFT_TO_RIGHT;
}

}  // namespace

NxUI::WidgetPtr NxUI::_loadBar(const XmlNode& data) {
    BarStyle style;
    const auto w = U::intPart(_loadWidth(data, -1));
    const auto h = U::intPart(_loadHeight(data, -1));
    const auto direction = fillDirection(U::xml_str(data, "fill_direction", true, "left_to_right"));

    std::shared_ptr<PropertyObject> parent;
    const auto parentRef = U::xml_str(data, "parent_ref", true);
    if (!parentRef.empty()) parent = std::dynamic_pointer_cast<NxBasic>(getAsset(parentRef));
    const auto variable = U::xml_str(data, "variable");

    auto value = U::xml_f(data, "value", -1);
    const auto min = U::xml_f(data, "min", 0);
    const auto max = U::xml_f(data, "max", 100);
    if (value == -1) value = max;

    style.borderColor = U::xml_color(data, "border_color");
    const bool showBorder = style.borderColor.has_value();
    style.filledColor = U::xml_color(data, "filled_color");
    if (!style.filledColor) style.filledColor = U::xml_color(data, "color");
    style.emptyColor = U::xml_color(data, "empty_color");
    style.filledColors = U::xml_colorArray(data, "filled_colors");
    style.emptyColors = U::xml_colorArray(data, "empty_colors");
    if (!style.filledColors) style.filledColors = U::xml_colorArray(data, "colors");

    auto filledSrc = loadScaledSrc(data, "src_filled");
    const auto emptySrc = loadScaledSrc(data, "src_empty");
    if (filledSrc.empty()) filledSrc = loadScaledSrc(data, "src");
    style.filledImgSrc = filledSrc;
    style.emptyImgSrc = emptySrc;
    style.chunkSize = U::xml_i(data, "chunk_size", 1);
    style.gradRotation = U::xml_i(data, "rotation", 90);
    if (filledSrc.empty() && !style.filledColor && !style.filledColors) style.filledColor = NxColor(0xFFFF0000u);

    // A side left out takes its default rather than reaching the bar as -1.
    const int32_t width = w == -1 ? 100 : w;
    const int32_t height = h == -1 ? 10 : h;
    const auto bar = NxUIBar::create(0, 0, direction, width, height, parent, variable, min, max, showBorder);
    bar->set_style(style);
    bar->resize(bar->barWidth, bar->barHeight);
    bar->set_value(value);
    return bar;
}

NxUI::WidgetPtr NxUI::_loadBoxImage(const XmlNode& data, const std::string& child) {
    const auto element = data.firstElement(child);
    if (!element) return nullptr;
    if (!U::xml_str(element, "slice9").empty()) return _load9SliceSprite(element);
    return _loadSprite(element);
}

namespace {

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
    label = getText(label, context, true, code);
    const auto labelW = U::intPart(_loadWidth(data, 100, "label_width"));
    const auto checkSrc = U::xml_str(data, "check_src", true);
    const auto boxSrc = U::xml_str(data, "box_src", true);
    const auto params = _loadParams(data);
    const auto box = checkImage(boxSrc, boxSrc.empty() ? _loadBoxImage(data, "box") : nullptr);
    const auto check = checkImage(checkSrc, checkSrc.empty() ? _loadBoxImage(data, "check") : nullptr);

    const auto checkBox = NxUICheckBox::create(0, 0, box, check, label, labelW, params);
    const auto tx = U::intPart(_loadWidth(data, 0, "text_x"));
    const auto ty = U::intPart(_loadHeight(data, 0, "text_y"));
    checkBox->set_textX(tx);
    checkBox->set_textY(ty);
    checkBox->set_text(label);
    checkBox->set_checked(checked);
    return checkBox;
}

}  // namespace nova
