/*
 * Shows a clickable icon sprite that reports a press followed by a release on itself through
 * `upHandler`. The four mouse listeners are registered on the button in the constructor and
 * removed by id in `destroy`. Mouse down arms `_mouseDown`, mouse up consumes it, flips `toggled`
 * and calls the handler. Hovering dims the alpha by 0.2 and leaving restores it.
 */
#include "engine/ui/NxSystemButton.hpp"

#include <utility>

#include "platform/display/Bitmap.hpp"
#include "platform/events/MouseEvent.hpp"

namespace nova {

NxSystemButton::NxSystemButton(std::shared_ptr<aster::BitmapData> icon, std::function<void()> upHandler,
                               bool toggleMode) {
    // With no icon the button starts empty until `changeIcon` is called.
    if (icon) changeIcon(std::move(icon));
    this->upHandler = std::move(upHandler);
    this->toggleMode = toggleMode;
    // The button listens on itself only, so the listeners die with it.
    upListener = addEventListener(aster::MouseEvent::MOUSE_UP, [this](aster::Event& e) { onMouseUp(e); });
    downListener = addEventListener(aster::MouseEvent::MOUSE_DOWN, [this](aster::Event& e) { onMouseDown(e); });
    outListener = addEventListener(aster::MouseEvent::MOUSE_OUT, [this](aster::Event& e) { onMouseOut(e); });
    overListener = addEventListener(aster::MouseEvent::MOUSE_OVER, [this](aster::Event& e) { onMouseOver(e); });
}

void NxSystemButton::changeIcon(std::shared_ptr<aster::BitmapData> icon) {
    // The old icon is removed only while it is still this button's child, so a second change never
    // removes a foreign child.
    if (_icon && _icon->get_parent() == this) removeChild(_icon);
    _icon = std::make_shared<aster::Bitmap>(std::move(icon));
    addChild(_icon);
}

bool NxSystemButton::set_toggled(bool value) {
    // Outside toggle mode the state still changes but the alpha is left alone.
    if (toggleMode) alpha = value ? 0.3 : 1.0;
    toggled = value;
    return value;
}

void NxSystemButton::destroy() {
    removeEventListener(aster::MouseEvent::MOUSE_UP, upListener);
    removeEventListener(aster::MouseEvent::MOUSE_DOWN, downListener);
    removeEventListener(aster::MouseEvent::MOUSE_OUT, outListener);
    removeEventListener(aster::MouseEvent::MOUSE_OVER, overListener);
    _icon = nullptr;
    upHandler = nullptr;
}

void NxSystemButton::onMouseDown(aster::Event&) { _mouseDown = true; }

void NxSystemButton::onMouseUp(aster::Event&) {
    // A release counts only after a press on this button; mouse out does not clear `_mouseDown`,
    // so a press that leaves and comes back before the release still clicks.
    if (!enabled || !_mouseDown) return;
    set_toggled(!toggled);
    _mouseDown = false;
    // A copy: the handler may destroy this button (a window's close button closes the window),
    // which drops `upHandler` while it runs.
    if (const auto handler = upHandler) handler();
}

void NxSystemButton::onMouseOver(aster::Event&) {
    // Paired with mouse out: 1 becomes 0.8 on hover and returns to 1 on leave.
    if (enabled) alpha -= 0.2;
}

void NxSystemButton::onMouseOut(aster::Event&) {
    if (enabled) alpha += 0.2;
}

}  // namespace nova
