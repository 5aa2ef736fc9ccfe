// The loaders of "button" and "button_toggle" elements and the label format of buttons.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxTypedSpriteGroup.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/Error.hpp"
#include "platform/text/NumberParser.hpp"
#include "platform/text/StringTools.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUISprite.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/core/U.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"

namespace nova {

using aster::StringTools;
using aster::XmlNode;

namespace {

/// The skin slot a state name fills (0 up, 1 over, 2 down); none for other names.
std::optional<std::size_t> imageSlotOf(const std::string& name) {
    // An unnamed state fills the up slot, so a lone unnamed graphic skins the normal look. For
    // example, "hover" gives 1, and the button loader adds 3 to that for a toggled child.
    if (name.empty() || name == "inactive" || name == "normal" || name == "up") return 0;
    if (name == "active" || name == "highlight" || name == "hilight" || name == "hover" || name == "over") return 1;
    if (name == "down" || name == "pressed" || name == "pushed") return 2;
    return std::nullopt;
}

/// The label state a colour name sets; "highlight" is no label state.
std::optional<std::size_t> colorSlotOf(const std::string& name) {
    // "highlight" names the over image, but for colours it is skipped, so a colour child named
    // "highlight" changes nothing.
    if (name == "highlight") return std::nullopt;
    return imageSlotOf(name);
}

/// Comma-separated frame indices; an item that is no integer counts as 0 (logged).
std::optional<std::vector<int32_t>> framesOf(const XmlNode& data) {
    const auto text = U::xml_str(data, "frames", true);
    if (text.empty()) return std::nullopt;
    std::vector<int32_t> frames;
    bool written = true;
    for (const auto& item : StringTools::split(text, ",")) {
        // An item that does not parse becomes 0, for example "2,x,4" gives {2, 0, 4}.
        frames.push_back(aster::NumberParser::parseInt(item).value_or(0));
        // `written` stays true only while every item is whole, so one bad item logs the whole
        // list, once.
        written = written && U::isWhole(item);
    }
    if (!written) {
        std::string used;
        // The logged text is the list actually used, for example "2,0,4 is used".
        for (const auto frame : frames) used += (used.empty() ? "" : ",") + std::to_string(frame);
        U::logBadValue(data, "frames", "frame list", used + " is used");
    }
    return frames;
}

/// The first member of a sprite group that is a text.
template <typename Text>
std::shared_ptr<Text> firstTextIn(const std::shared_ptr<NxSprite>& label) {
    // Only a sprite group is searched, and only its direct members. A plain sprite, or a group
    // with no member list, gives nullptr.
    const auto group = std::dynamic_pointer_cast<NxSpriteGroup>(label);
    if (!group || !group->group || !group->group->members) return nullptr;
    for (const auto& member : *group->group->members) {
        if (auto text = std::dynamic_pointer_cast<Text>(member)) return text;
    }
    return nullptr;
}

void shift(const std::shared_ptr<NxSprite>& sprite, double tx, double ty) {
    // Both amounts are subtracted from the sprite's offset. A missing sprite or a sprite without
    // an offset is left as it is.
    if (!sprite || !sprite->offset) return;
    sprite->offset->x -= tx;
    sprite->offset->y -= ty;
}

/// The fall-back of a label colour that holds 0; one that holds no value is left alone.
void fallBack(std::optional<NxColor>& field, const std::optional<NxColor>& from) {
    // A colour of 0 counts as unset and takes `from`; for example, over 0 with up 0x333333 becomes
    // 0x333333.
    if (field && *field == 0) field = from;
}

}  // namespace

NxUI::WidgetPtr NxUI::_loadButton(const XmlNode& data, bool attachParams, bool toggle, const std::string& loadCode) {
    const auto color = _loadColor(data);
    const double ratio = U::xml_f(data, "resize_ratio", -1);
    const auto resizePoint = _loadCompass(data, "resize_point");
    const bool resizeLabel = U::xml_bool(data, "resize_label", false);
    auto label = U::xml_str(data, "label");

    std::shared_ptr<NxUISprite> sprite;
    std::shared_ptr<NxUISprite> toggleSprite;
    // The last non-toggle sprite child wins. In a button that is not a toggle, a child marked
    // toggle still counts as the main sprite.
    for (const auto& child : data.elements("sprite")) {
        auto made = std::dynamic_pointer_cast<NxUISprite>(_loadThing("sprite", child));
        if (toggle && U::xml_bool(child, "toggle", false)) {
            toggleSprite = std::move(made);
        } else {
            sprite = std::move(made);
        }
    }

    // The label is resolved before the button kind is chosen, so an empty result with a sprite
    // gives a button with the sprite alone.
    label = getText(label, U::xml_str(data, "context", true, "ui"), true, U::xml_str(data, "code", true));
    // Width and height keep their integer parts, with 0 when missing. Without any graphic child, a
    // non-positive size becomes 80 by 20 further down.
    const int32_t W = U::intPart(_loadWidth(data, 0, "width"));
    const int32_t H = U::intPart(_loadHeight(data, 0, "height"));
    const auto params = _loadParams(data);
    const auto graphics = data.elements("graphic");

    std::shared_ptr<NxUITypedButton> button;
    std::shared_ptr<NxUIButton> textButton;
    std::shared_ptr<NxSpriteGroup> spriteAndText;
    // There are three kinds of button. Without a sprite it is a text button. With a sprite and no
    // label it is a sprite button. With both, it is a sprite button over a group of the sprite and
    // an 80-wide, size 8, 0x333333 centred text.
    if (!sprite) {
        textButton = NxUIButton::create(0, 0, label, nullptr, graphics.empty(), false, color);
        // The layout releases the skin's images with its own.
        textButton->_autoCleanup = false;
        button = textButton;
    } else if (label.empty()) {
        button = NxUISpriteButton::create(0, 0, sprite, nullptr);
    } else {
        const auto text = NxUIText::create(0, 0, 80, label, 8);
        text->setFormat(std::nullopt, 8, 0x333333, NxTextAlign("center"));
        spriteAndText = NxSpriteGroup::create(0, 0);
        spriteAndText->add(sprite);
        spriteAndText->add(text);
        button = NxUISpriteButton::create(0, 0, spriteAndText, nullptr);
    }

    // A button that is not finished is let go, listeners and all; a skin larger than the
    // platform's bitmaps fails the element as any other bad value of a layout does.
    try {
        button->resize_ratio = ratio;
        button->resize_point = resizePoint;
        button->autoResizeLabel = resizeLabel;
        if (attachParams) button->set_params(params);

        if (!graphics.empty()) {
            const auto& first = graphics.front();
            // A blank first graphic gives three empty images and no slice lines, and every other
            // graphic child is ignored.
            if (U::xml_bool(first, "blank", false)) {
                button->loadGraphicSlice9(std::vector<std::string>{"", "", ""}, W, H, std::nullopt, 0x00, ratio);
            } else {
                // Slots 0 to 2 are up, over and down, and in a toggle button slots 3 to 5 are the
                // same states toggled.
                const std::size_t slots = toggle ? 6 : 3;
                std::vector<std::string> images(slots);
                std::vector<std::optional<std::vector<int32_t>>> grids(slots);
                int32_t srcW = U::xml_i(first, "src_w", 0);
                int32_t srcH = U::xml_i(first, "src_h", 0);
                int32_t tile = 0x00;
                // Frame indices and the source sizes are read from the first graphic child only.
                const auto frames = framesOf(first);

                // `tile` is overwritten by each child, so the last child's tile setting is the one
                // used.
                for (const auto& child : graphics) {
                    const auto name = U::xml_name(child);
                    const auto image = U::xml_str(child, "image");
                    auto grid = NxStringUtil::toIntArray(child.get("slice9"));
                    // An empty slice list counts as no slice lines.
                    if (grid && grid->empty()) grid.reset();
                    tile = loadTile(child);
                    const bool toggled = toggle && U::xml_bool(child, "toggle", false);
                    // "all" is one strip of frames stacked downwards. It shrinks `images` and
                    // `grids` to one entry each, so a named child read after it can only fill slot
                    // 0.
                    if (name == "all") {
                        int32_t framesDown = toggle ? 6 : 3;
                        // A strip that is missing, or shorter than one frame, is not measured: the
                        // sizes stay as read and the skin loader reports what it can not cut.
                        bool measured = true;
                        // With a frame height given, the frame count is the strip height divided
                        // by it; for example, a 90 pixel strip with `src_h` 30 gives 3 frames.
                        if (srcH != 0) {
                            const auto strip = U::getBmp(U::gfx(image));
                            const int32_t down = strip ? strip->height() / srcH : 0;
                            if (down > 0) {
                                framesDown = down;
                            } else {
                                measured = false;
                            }
                        }
                        if (!image.empty()) images = {loadScaledSrc(child, "image", "scale_src", 1, framesDown)};
                        grids = {load9SliceSprite_scaleSub(child, grid, images[0], "image")};
                        // A measured strip sets the frame size. A 100 by 90 strip with 3 frames
                        // gives `srcW` 100 and `srcH` 30. Without `src_h`, the count stays at 3 or
                        // 6 and the strip is split into that many frames.
                        const auto strip = measured && !images[0].empty() ? U::getBmp(images[0]) : nullptr;
                        if (strip) {
                            srcW = strip->width();
                            srcH = strip->height() / framesDown;
                        }
                    } else if (const auto slot = imageSlotOf(name)) {
                        // Toggled children move to slots 3 to 5, and `toggled` is false whenever
                        // the button is not a toggle.
                        const std::size_t s = *slot + (toggled ? 3 : 0);
                        // The index is checked because the list holds 1, 3 or 6 entries.
                        if (s < images.size()) {
                            if (!image.empty()) images[s] = loadScaledSrc(child, "image", "scale_src");
                            grids[s] = load9SliceSprite_scaleSub(child, grid, images[s], "image");
                        }
                    }
                    // Gaps are filled after every child, so child order matters. With "up" then
                    // "over", the down slot already holds the up image before "over" is read, and
                    // it keeps that image. Only images are copied, so a filled slot has no slice
                    // lines.
                    if (!images[0].empty()) {
                        // After an "all" child the list holds one image, and nothing is copied.
                        if (images.size() >= 3) {
                            if (images[1].empty()) images[1] = images[0];
                            if (images[2].empty()) images[2] = images[1];
                        }
                        if (images.size() == 6) {
                            if (images[3].empty()) images[3] = images[0];
                            if (images[4].empty()) images[4] = images[1];
                            if (images[5].empty()) images[5] = images[2];
                        }
                    }
                }
                NxUITypedButton::SliceList slices;
                // A slot without slice lines passes an empty list.
                for (const auto& grid : grids) slices.push_back(grid.value_or(std::vector<int32_t>{}));
                button->loadGraphicSlice9(images, W, H, slices, tile, ratio, toggle, srcW, srcH, frames);
            }
        } else if (loadCode == "tab_menu") {
            // A tab menu without graphics uses the tab back image for untoggled states and the tab
            // image for toggled ones, all cut by 6,6,11,11.
            const std::vector<std::string> images{"nova/nova-ui/img/tab_back.png", "nova/nova-ui/img/tab_back.png",
                                                  "nova/nova-ui/img/tab_back.png", "nova/nova-ui/img/tab.png",
                                                  "nova/nova-ui/img/tab.png",      "nova/nova-ui/img/tab.png"};
            const auto grid = NxStringUtil::toIntArray("6,6,11,11").value_or(std::vector<int32_t>{});
            button->loadGraphicSlice9(images, W, H, NxUITypedButton::SliceList(6, grid), 0x00, ratio, toggle);
        } else {
            // No image list means the default chrome is used.
            button->loadGraphicSlice9(std::nullopt, W > 0 ? W : 80, H > 0 ? H : 20, std::nullopt, 0x00, ratio, toggle);
        }

        const bool hasText = static_cast<bool>(data.firstElement("text"));
        // A text button with a text child is formatted, a tab-menu label is white in all six
        // states, and any other text button is centred. A sprite button is always centred, and it
        // is formatted only when it has both a label and a text child.
        if (!sprite) {
            if (hasText) {
                formatButtonText(data, button);
            } else if (loadCode == "tab_menu") {
                button->up_color = 0xFFFFFF;
                button->down_color = 0xFFFFFF;
                button->over_color = 0xFFFFFF;
                button->up_toggle_color = 0xFFFFFF;
                button->down_toggle_color = 0xFFFFFF;
                button->over_toggle_color = 0xFFFFFF;
            } else {
                button->autoCenterLabel();
            }
        } else {
            button->autoCenterLabel();
            if (!label.empty() && hasText) formatButtonText(data, button);
        }

        // `text_x` is used before `label_x`, and `text_y` before `label_y`, with integer parts
        // only.
        double tx = 0;
        if (data.has("text_x")) {
            tx = U::intPart(_loadWidth(data, 0, "text_x"));
        } else if (data.has("label_x")) {
            tx = U::intPart(_loadWidth(data, 0, "label_x"));
        }
        double ty = 0;
        if (data.has("text_y")) {
            ty = U::intPart(_loadHeight(data, 0, "text_y"));
        } else if (data.has("label_y")) {
            ty = U::intPart(_loadHeight(data, 0, "label_y"));
        }
        // The shift goes to the text button's label, to the text inside a sprite-and-label group,
        // or else to the sprite and the toggle sprite themselves.
        if (textButton) {
            shift(textButton->label, tx, ty);
        } else if (spriteAndText) {
            shift(firstTextIn<NxUIText>(spriteAndText), tx, ty);
        } else {
            shift(sprite, tx, ty);
            shift(toggleSprite, tx, ty);
        }

        if (sprite && toggleSprite) button->set_toggle_label(toggleSprite);
        // Asset keys the button registered are passed to the layout's cleanup list.
        if (button->_assetsToCleanup) {
            for (const auto& key : *button->_assetsToCleanup) addToCleanup(key);
        }
    } catch (const aster::Error& e) {
        button->destroy();
        throw NxError(e.what());
    } catch (...) {
        button->destroy();
        throw;
    }
    return button;
}

std::shared_ptr<NxText> NxUI::formatButtonText(const XmlNode& data, const std::shared_ptr<NxBasic>& button) {
    // Without data or a text child, nothing is formatted and nullptr is returned.
    if (!data) return nullptr;
    const auto node = data.firstElement("text");
    if (!node) return nullptr;
    const auto use = U::xml_str(node, "use_def", true);
    XmlNode info = node;
    // When `use_def` names a definition, it is merged with the text node, and otherwise the node
    // is read alone.
    if (const auto definition = definitionNamedBy(node, "use_def", use)) info = consolidateData(node, definition);

    const auto font = _loadFontFace(info);
    // The size defaults to 8, rounded down and kept as an integer part.
    const auto size = U::intPart(_loadHeight(info, 8, "size", "floor"));
    const auto color = _loadColor(info);
    const double width = U::xml_f(info, "width", 0);
    const auto border = _loadBorder(info);
    auto align = U::xml_word(info, "align", {"left", "center", "right", "justify"}, "alignment", "left is used");

    std::shared_ptr<NxUITypedButton> target;
    // A check box formats its inner button and is always aligned left, whatever align was read.
    // Other buttons fall back to centre when no align word was read.
    if (const auto check = std::dynamic_pointer_cast<NxUICheckBox>(button)) {
        target = check->button;
        align = "left";
    } else {
        target = std::dynamic_pointer_cast<NxUITypedButton>(button);
        if (align.empty()) align = "center";
    }
    // A target that is neither a check box nor a typed button gets nothing set.
    if (!target) return nullptr;

    const auto textButton = std::dynamic_pointer_cast<NxUIButton>(target);
    const auto spriteButton = std::dynamic_pointer_cast<NxUISpriteButton>(target);
    std::shared_ptr<NxText> label;
    // A label is looked up only on text and sprite buttons. When a sprite button's label is a
    // group, its first text member is used.
    if (textButton || spriteButton) {
        label = std::dynamic_pointer_cast<NxText>(target->label);
        if (!label && spriteButton) label = firstTextIn<NxText>(target->label);
    }

    // Up takes the text's colour, and over and down are set to 0 so that the fallbacks below fill
    // them unless a colour child sets them.
    target->up_color = color;
    target->down_color = 0;
    target->over_color = 0;

    if (label) {
        // A width of 0 keeps the label's current width.
        if (width != 0) {
            label->set_width(width);
            label->resetHelpers();
        }
        if (textButton) {
            textButton->setLabelFormat(font, size, color, NxTextAlign(align));
        } else {
            label->setFormat(font, size, color, NxTextAlign(align));
        }
        label->set_borderStyle(border->style);
        label->set_borderColor(border->color);
        label->set_borderSize(border->size);
        label->set_borderQuality(border->quality);
        // The frame is redrawn so that the border just set is drawn.
        if (const auto uiText = std::dynamic_pointer_cast<NxUIText>(label)) uiText->drawFrame();
        // Centring comes after the new format and border are applied.
        target->autoCenterLabel();
    }

    for (const auto& child : info.elements("color")) {
        const auto c = _loadColor(child);
        const bool visible = U::xml_bool(child, "visible", true);
        // Toggled colour children move to slots 3 to 5, the last case is down toggled, and names
        // with no slot are skipped.
        const auto slot = colorSlotOf(U::xml_name(child));
        if (!slot) continue;
        const bool toggled = U::xml_bool(child, "toggle", false);
        switch (*slot + (toggled ? 3 : 0)) {
            case 0: target->up_color = c; target->up_visible = visible; break;
            case 1: target->over_color = c; target->over_visible = visible; break;
            case 2: target->down_color = c; target->down_visible = visible; break;
            case 3: target->up_toggle_color = c; target->up_toggle_visible = visible; break;
            case 4: target->over_toggle_color = c; target->over_toggle_visible = visible; break;
            default: target->down_toggle_color = c; target->down_toggle_visible = visible; break;
        }
    }

    // The order builds chains, up to over to down, and each toggled colour from its untoggled one
    // once that is resolved. With up 0x222222 and no colour children, over and down both become
    // 0x222222. Toggled colours change only if they hold 0.
    fallBack(target->over_color, target->up_color);
    fallBack(target->down_color, target->over_color);
    fallBack(target->up_toggle_color, target->up_color);
    fallBack(target->over_toggle_color, target->over_color);
    fallBack(target->down_toggle_color, target->down_color);

    if (label) {
        // The label shows the up state, and an unset up colour is written as 0.
        label->set_visible(target->up_visible);
        label->set_color(target->up_color.value_or(0));
    }
    return label;
}

}  // namespace nova
