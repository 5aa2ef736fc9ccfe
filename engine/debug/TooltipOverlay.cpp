/*
 * Builds one debugger tooltip from three stacked children (a shadow strip, a background and a
 * word-wrapped text field) and shows or hides it from its owner's pointer events. The constructor
 * sizes the box through updateSize before hiding it, then hooks the owner's over and out events to
 * handleMouseEvents. That handler places the tooltip beside the pointer and then calls setVisible.
 * Showing raises the tooltip within its parent and then runs ensureOnScreen, so the position must
 * be set before setVisible(true) is called. The destructor takes back the two listeners.
 */
#include "engine/debug/TooltipOverlay.hpp"

#include <cmath>

#include "engine/debug/DebuggerUtil.hpp"
#include "engine/foundation/NxMath.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/text/TextField.hpp"

namespace nova {

TooltipOverlay::TooltipOverlay(std::shared_ptr<aster::Sprite> owner, const std::string& text, double width,
                               double height)
    : owner(std::move(owner)), maxSize(width, height) {
    // The shadow is one pixel wide and two high; updateSize stretches it across the box and moves
    // it to the box's bottom edge, so it shows as a two-pixel strip below.
    _shadow = std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(1, 2, true, 0xFF000000));
    // A 1x1 bitmap whose scale becomes the box's size in pixels.
    _background = std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(1, 1, true, 0xFF3A3A3A));
    textField = DebuggerUtil::createTextField(2, 1);
    textField->alpha = 0.8;
    textField->set_text(text);
    textField->set_wordWrap(true);
    addChild(_shadow);
    addChild(_background);
    addChild(textField);
    // Laid out before hiding, so the box has its size from the start.
    updateSize();
    // With false, setVisible only clears the flag, so the tooltip is neither raised nor moved
    // here.
    setVisible(false);
    // With no owner no listener is added, and the destructor has nothing to remove.
    if (this->owner) {
        // The owner's listeners reach this tooltip by a plain pointer; the destructor takes them
        // away again, and the owner, held here, outlives them.
        overListener = this->owner->addEventListener(aster::MouseEvent::MOUSE_OVER,
                                                     [this](aster::Event& e) { handleMouseEvents(e); });
        outListener = this->owner->addEventListener(aster::MouseEvent::MOUSE_OUT,
                                                    [this](aster::Event& e) { handleMouseEvents(e); });
    }
}

TooltipOverlay::~TooltipOverlay() {
    // Mirrors the constructor: only an owner was given listeners.
    if (!owner) return;
    owner->removeEventListener(aster::MouseEvent::MOUSE_OVER, overListener);
    owner->removeEventListener(aster::MouseEvent::MOUSE_OUT, outListener);
}

void TooltipOverlay::setVisible(bool value) {
    visible = value;
    if (!visible) return;
    auto* parent = get_parent();
    auto self = weak_from_this().lock();
    // Adding a child the parent already holds puts it above its siblings; without a shared owner
    // of this tooltip, weak_from_this gives nothing and the tooltip is not raised.
    if (parent && self) parent->addChild(self);
    ensureOnScreen();
}

void TooltipOverlay::updateSize() {
    // Both measures are taken before the width changes below, so a re-wrap shows next time.
    const double textWidth = maxSize.x <= 0 ? textField->get_textWidth() : std::abs(maxSize.x);
    const double textHeight = maxSize.y > 0 ? std::abs(maxSize.y) : textField->get_textHeight();
    // Eight pixels are added to each measure: text 52 wide and 12 high makes a 60 by 20 box.
    _width = NxMath::wholePart(textWidth) + 8;
    _height = NxMath::wholePart(textHeight) + 8;
    _background->scaleX = _width;
    _background->scaleY = _height;
    _shadow->scaleX = _width;
    _shadow->y = _height;
    textField->set_width(_width);
}

void TooltipOverlay::ensureOnScreen() {
    const aster::Stage& stage = aster::Lib::stage();
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    const double width = get_width();
    const double height = get_height();
    // An edge at or past the stage's edge gives a negative offset that pulls the tooltip back: at
    // x 700 with width 150 on an 800-wide stage, the offset is -50 and x becomes 650. This runs
    // after the clamp to 0, so a tooltip wider than the stage ends with a negative x.
    const double offsetX = x + width >= stage.get_stageWidth() ? stage.get_stageWidth() - (x + width) : 0;
    const double offsetY = y + height >= stage.get_stageHeight() ? stage.get_stageHeight() - (y + height) : 0;
    x += offsetX;
    y += offsetY;
}

void TooltipOverlay::handleMouseEvents(aster::Event& event) {
    // A MOUSE_OVER while already shown is ignored, so the tooltip keeps the place it took on
    // entry.
    if (event.type == aster::MouseEvent::MOUSE_OVER && !visible) {
        const auto& mouse = event.as<aster::MouseEvent>();
        // Placed in stage coordinates before setVisible(true), which then keeps it on the stage.
        x = mouse.stageX + 10;
        y = mouse.stageY + 10;
        setVisible(true);
    } else if (event.type == aster::MouseEvent::MOUSE_OUT) {
        setVisible(false);
    }
}

}  // namespace nova
