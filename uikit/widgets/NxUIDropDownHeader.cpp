/*
 * Builds a drop-down menu's closed face as a sprite group from a background box, a text field and
 * an arrow button, making any part not passed in. The button is first squared to the background's
 * height, then widened to the header's full width, and its offset and its label's offset are
 * shifted so the graphic stays at the right end. The parts are added as background, button, text,
 * in that order. `destroy` tears down the group first, then each part, and resets each pointer.
 */
#include "uikit/widgets/NxUIDropDownHeader.hpp"

#include <utility>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxStringUtil.hpp"
#include "platform/geom/Rectangle.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUIText.hpp"
#include "uikit/widgets/NxUISpriteButton.hpp"

namespace nova {

std::shared_ptr<NxUIDropDownHeader> NxUIDropDownHeader::create(int32_t Width, std::shared_ptr<NxSprite> Background,
                                                                std::shared_ptr<NxUIText> Text,
                                                                std::shared_ptr<NxUISpriteButton> Button) {
    // The object is owned by a `shared_ptr` before `initHeader` runs, so the parts are added to a
    // group that is already managed.
    std::shared_ptr<NxUIDropDownHeader> made(new NxUIDropDownHeader());
    made->initHeader(Width, std::move(Background), std::move(Text), std::move(Button));
    return made;
}

void NxUIDropDownHeader::initHeader(int32_t Width, std::shared_ptr<NxSprite> Background,
                                    std::shared_ptr<NxUIText> Text, std::shared_ptr<NxUISpriteButton> Button) {
    initSpriteGroup(0, 0, 0);
    background = std::move(Background);
    text = std::move(Text);
    button = std::move(Button);

    // A missing background becomes a 9-sliced box `Width` wide and 20 high; every later size is
    // read from this background.
    if (!background) {
        background = NxUI9SliceSprite::create(0, 0, NxGraphicSource{std::string("nova/nova-ui/img/box.png")},
                                              aster::Rectangle(0, 0, Width, 20), std::vector<int32_t>{1, 1, 14, 14});
    }
    if (!button) {
        const auto mark = NxSprite::create(0, 0, NxGraphicSource{std::string("nova/nova-ui/img/dropdown_mark.png")});
        button = NxUISpriteButton::create(0, 0, mark);
        const auto slice = NxStringUtil::toIntArray(std::string("6,6,11,11")).value_or(std::vector<int32_t>{});
        button->loadGraphicSlice9(std::vector<std::string>{"nova/nova-ui/img/button_thin.png"}, 80, 20,
                                  NxUITypedButton::SliceList{slice}, 0, -1, false, 18, 18);
    }

    // Squares the button to the background's height before it is widened, so `frameWidth` below is
    // taken from the squared graphic.
    button->resize(background->get_height(), background->get_height());

    // The hit box spans the header; the graphic and its mark are drawn at the right end.
    button->set_width(Width);
    // Lowering the offset by the extra width keeps the graphic at the right end; with Width 120
    // and frameWidth 20 the offset drops by 100.
    button->offset->x -= (Width - button->frameWidth);
    button->set_x(offset->x);
    // The label is shifted by the button's new offset so it stays on the graphic.
    if (button->label && button->label->offset) button->label->offset->x += button->offset->x;

    // A missing text field is made as wide as the background.
    if (!text) text = NxUIText::create(0, 0, static_cast<int32_t>(background->get_width()));
    text->setPosition(2, 4);
    text->set_color(0xFF000000);

    add(background);
    add(button);
    add(text);
}

void NxUIDropDownHeader::destroy() {
    NxUIGroup::destroy();
    background = NxDestroyUtil::destroy(background);
    text = NxDestroyUtil::destroy(text);
    button = NxDestroyUtil::destroy(button);
}

}  // namespace nova
