/*
 * Builds a check box from a box sprite, a mark sprite and a text button, and keeps their layout
 * and checked state in step. `create` puts the object under a shared_ptr before running
 * `initCheckBox`, because the button's click handler holds a weak reference to it. A click on the
 * button goes to `_clickCheck`, which flips the mark and `checked`, runs the callback and, when
 * broadcasting, sends "click_check_box" with the new state and the params. `set_text` only marks
 * the layout dirty; the next `update` redraws the label, re-anchors it and resizes the button.
 */
#include "uikit/widgets/NxUICheckBox.hpp"

#include <utility>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/ui/NxButtonEvent.hpp"
#include "platform/text/TextField.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUIButton.hpp"

namespace nova {

namespace {

// A ready sprite is returned as given, so the caller's sprite becomes the member. A path makes a
// new sprite at 0,0 and loads it, passing `animated` through: the box loads with true, the mark
// with false.
std::shared_ptr<NxSprite> spriteOf(const NxUICheckBox::Image& image, bool animated) {
    if (const auto* sprite = std::get_if<std::shared_ptr<NxSprite>>(&image)) return *sprite;
    auto made = NxSprite::create(0, 0);
    made->loadGraphic(std::get<std::string>(image), animated);
    return made;
}

}  // namespace

std::shared_ptr<NxUICheckBox> NxUICheckBox::create(double X, double Y, std::optional<Image> Box,
                                                   std::optional<Image> Check, const std::string& Label, double LabelW,
                                                   std::optional<UIList> Params, std::function<void()> Callback) {
    // The constructor is protected, so `std::make_shared` cannot reach it and a plain `new` is
    // wrapped instead.
    std::shared_ptr<NxUICheckBox> made(new NxUICheckBox());
    // Runs only after `made` owns the object: `weak_from_this` inside it is empty when no
    // shared_ptr owns the object yet.
    made->initCheckBox(X, Y, Box, Check, Label, LabelW, std::move(Params), std::move(Callback));
    return made;
}

void NxUICheckBox::initCheckBox(double X, double Y, const std::optional<Image>& Box, const std::optional<Image>& Check,
                                const std::string& Label, double LabelW, std::optional<UIList> Params,
                                std::function<void()> Callback) {
    initSpriteGroup(0, 0, 0);
    callback = std::move(Callback);
    // Besides keeping the list, this appends the "checked" record that `_clickCheck` sends along
    // with its event.
    set_params(std::move(Params));

    box = spriteOf(Box.value_or(Image{std::string(kDefaultBox)}), true);

    // Weak: the button is this check box's member and must not keep it alive.
    const std::weak_ptr<NxBasic> self = weak_from_this();
    const auto click = [self] {
        if (const auto owner = self.lock()) static_cast<NxUICheckBox*>(owner.get())->_clickCheck();
    };
    // The button's click toggles the box, so clicking the label toggles it too.
    button = NxUIButton::create(0, 0, Label, click);
    if (const auto text = std::dynamic_pointer_cast<NxText>(button->label)) {
        // The label is size 8, white, left-aligned and outlined, and its field is `LabelW` wide.
        text->setFormat(std::nullopt, 8, 0xFFFFFF, NxTextAlign::LEFT, NxTextBorderStyle::OUTLINE, 0, true);
        text->set_fieldWidth(LabelW);
    }
    constexpr NxColor kWhite = 0xFFFFFF;
    // Every state colour, toggled or not, is the same white, so the button's state does not change
    // its colour.
    button->up_color = button->down_color = button->over_color = kWhite;
    button->up_toggle_color = button->down_toggle_color = button->over_toggle_color = kWhite;

    // The hit area spans box, gap and label, for example a box 16 wide, the default gap 2 and
    // LabelW 100 give W = 118. H is the box's height.
    const auto W = static_cast<int32_t>(box->get_width() + box_space + LabelW);
    const auto H = static_cast<int32_t>(box->get_height());
    button->loadGraphicSlice9(std::vector<std::string>{"", "", ""}, W, H);
    max_width = W;
    // The up event gets the same handler as the button, so it toggles through `_clickCheck` as
    // well.
    if (button->onUp) button->onUp->callback = click;

    mark = spriteOf(Check.value_or(Image{std::string(kDefaultMark)}), false);

    // Added in this order, so the mark lies over the box and the button comes last.
    add(box);
    add(mark);
    add(button);
    // Anchoring needs the box and the button in place, since it reads the box's size and y and the
    // button's height.
    anchorLabelX();
    anchorLabelY();

    // Every new check box starts unchecked, with its mark hidden.
    mark->set_visible(false);
    checked = false;
    button->setAllLabelOffsets(0, 0);
    set_x(X);
    set_y(Y);
    set_textX(0);
    set_textY(0);
}

bool NxUICheckBox::set_checked(bool b) {
    if (mark) mark->set_visible(b);
    checked = b;
    return checked;
}

std::string NxUICheckBox::set_text(const std::string& t) {
    if (button) {
        if (const auto text = std::dynamic_pointer_cast<NxText>(button->label)) text->set_text(t);
    }
    checkbox_dirty = true;
    return t;
}

double NxUICheckBox::set_textX(double v) {
    textX = v;
    anchorLabelX();
    return textX;
}

double NxUICheckBox::set_textY(double v) {
    textY = v;
    anchorLabelY();
    return textY;
}

void NxUICheckBox::anchorLabelX() {
    if (!button || !box || !button->label || !button->label->offset) return;
    // Example: a box 16 wide, gap 2 and textX 0 give an offset of -18, moving the label's text
    // past the box and the gap.
    button->label->offset->x = -(box->get_width() + box_space + textX);
}

void NxUICheckBox::anchorLabelY() {
    if (!button || !box) return;
    // Example: box y 100, box height 16, button height 10 and textY 0 put the button at 100 + 3 =
    // 103.
    button->set_y(box->y + (box->get_height() - button->get_height()) * 0.5 + textY);
}

std::shared_ptr<NxUIText> NxUICheckBox::getLabel() {
    return button ? std::dynamic_pointer_cast<NxUIText>(button->label) : nullptr;
}

std::optional<UIList> NxUICheckBox::set_params(std::optional<UIList> p) {
    // The list is moved in, or a new empty one is made, and every call appends one more "checked"
    // = false record to it.
    params = p ? std::move(p) : UIList{};
    params->push_back(std::make_shared<UIRecord>(UIRecord{"checked", false}));
    return params;
}

bool NxUICheckBox::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    if (button) button->set_skipButtonUpdate(b);
    return skipButtonUpdate;
}

void NxUICheckBox::_clickCheck() {
    if (!visible) return;
    // The new state is worked out once and used for the mark, the flag and the event, so all three
    // agree.
    const bool now = !checked;
    if (mark) mark->set_visible(now);
    checked = now;
    if (callback) callback();
    if (broadcastToNxUI)
        NxUI::event("click_check_box", std::static_pointer_cast<NxBasic>(shared_from_this()), now, params);
}

void NxUICheckBox::update(double elapsed) {
    NxUIGroup::update(elapsed);
    // Does nothing until `set_text` has marked the layout dirty, and the flag clears only after
    // the work is done.
    if (!checkbox_dirty || !button || !button->label) return;
    if (const auto text = std::dynamic_pointer_cast<NxUIText>(button->label)) text->drawFrame();
    anchorLabelX();
    anchorLabelY();
    if (const auto text = std::dynamic_pointer_cast<NxText>(button->label); text && text->textField && box)
        button->set_width(text->textField->get_textWidth() + box->frameWidth + box_space);
    checkbox_dirty = false;
}

bool NxUICheckBox::set_visible(bool v) {
    visible = v;
    return visible;
}

NxColor NxUICheckBox::set_color(NxColor c) {
    if (button) {
        if (const auto text = std::dynamic_pointer_cast<NxText>(button->label)) text->set_color(c);
    }
    // The label gets the colour directly first, then the group's own `set_color` runs and its
    // result is returned.
    return NxUIGroup::set_color(c);
}

void NxUICheckBox::destroy() {
    NxUIGroup::destroy();
    // The group is destroyed first, then each member goes through NxDestroyUtil, and its returned
    // value is written back into the field.
    mark = NxDestroyUtil::destroy(mark);
    box = NxDestroyUtil::destroy(box);
    button = NxDestroyUtil::destroy(button);
}

}  // namespace nova
