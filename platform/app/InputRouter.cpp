/*
 * Turns raw pointer, key, touch, text, resize and focus input into events on the stage's display
 * list. Each mouse method goes through `track`, which records the pointer, hit-tests the tree with
 * `find` and sends "mouseOut"/"mouseOver" when the object under the pointer changes, before the
 * event itself. `mouseUp` sends "click" only when the left button goes up on the object it went
 * down on. Key and text events go to the focused object, or to the stage when nothing has focus.
 * The hovered and pressed objects are held weakly, so the router does not keep removed objects
 * alive.
 */
#include "platform/app/InputRouter.hpp"

#include <cmath>
#include <string>

#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/events/TextEvent.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/text/Utf8.hpp"

namespace aster {

namespace {
// `hit` says the point fell on visible content. `target` is the object that takes the event, and
// it is null when that content belongs to nothing enabled, so a container above may claim it.
struct Hit {
    bool hit = false;
    InteractiveObject* target = nullptr;
};

// A hit on something that cannot take the event (a Shape, a disabled object) falls to the
// nearest enabled container on the way up; a container with both flags off is see-through.
Hit find(DisplayObject& node, const Point& stagePoint) {
    if (!node.visible) return {};
    auto* interactive = dynamic_cast<InteractiveObject*>(&node);
    auto* container = dynamic_cast<DisplayObjectContainer*>(&node);
    if (container && !container->mouseEnabled && !container->mouseChildren) return {};
    // A non-invertible matrix (a zero scale) cannot map the point into local space, so the node is
    // treated as missed.
    if (!node.transform.get_concatenatedMatrix().isInvertible()) return {};
    const Point local = node.globalToLocal(stagePoint);
    if (node.scrollRect && !node.scrollRect->contains(local.x, local.y)) return {};
    // A node that masks itself is not tested against its own mask.
    if (node.mask && node.mask.get() != &node && !node.mask->hitTestPoint(stagePoint.x, stagePoint.y, true)) {
        return {};
    }
    if (container) {
        const auto& children = container->children();
        // Children are tried from the topmost down, and the first one hit decides the result.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const Hit below = find(**it, stagePoint);
            if (!below.hit) continue;
            // This point is reached only with `mouseEnabled` on, since a container with both flags
            // off was rejected above, so the container itself takes hits meant for its children.
            if (!container->mouseChildren) return {true, container};
            if (below.target) return below;
            // A hit child that cannot take the event passes the hit to this container, or onward
            // as a null target when this container is disabled too.
            return {true, container->mouseEnabled ? container : nullptr};
        }
    }
    // The node's own content is tested only when no child was hit.
    if (node.contentContains(local.x, local.y)) {
        return {true, interactive && interactive->mouseEnabled ? interactive : nullptr};
    }
    return {};
}

void requirePosition(const char* what, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        throw Error(std::string("InputRouter: non-finite ") + what + " position");
    }
}

// The raw pointer is turned back into an owning one through `shared_from_this`, so the object must
// already be owned by a shared pointer.
std::shared_ptr<InteractiveObject> hold(InteractiveObject* object) {
    if (!object) return nullptr;
    return std::static_pointer_cast<InteractiveObject>(object->shared_from_this());
}

// Any button other than middle and right maps to the plain event type.
const char* downType(MouseButton button) {
    switch (button) {
        case MouseButton::MIDDLE: return MouseEvent::MIDDLE_MOUSE_DOWN;
        case MouseButton::RIGHT: return MouseEvent::RIGHT_MOUSE_DOWN;
        default: return MouseEvent::MOUSE_DOWN;
    }
}

const char* upType(MouseButton button) {
    switch (button) {
        case MouseButton::MIDDLE: return MouseEvent::MIDDLE_MOUSE_UP;
        case MouseButton::RIGHT: return MouseEvent::RIGHT_MOUSE_UP;
        default: return MouseEvent::MOUSE_UP;
    }
}
}  // namespace

std::shared_ptr<InteractiveObject> InputRouter::targetAt(double x, double y) const {
    const Hit hit = find(stage, {x, y});
    // Content that nobody can take, or an empty point, falls to the stage.
    return hold(hit.target ? hit.target : &stage);
}

void InputRouter::mouseMove(double x, double y, KeyModifiers modifiers) {
    const auto target = track(x, y, modifiers);
    sendMouse(MouseEvent::MOUSE_MOVE, target, x, y, modifiers);
}

void InputRouter::mouseDown(MouseButton button, double x, double y, KeyModifiers modifiers) {
    const auto target = track(x, y, modifiers);
    if (button == MouseButton::LEFT) {
        // Only the left button arms a click. The weak pointer does not keep the pressed object
        // alive.
        leftDown = true;
        pressed = target;
    }
    sendMouse(downType(button), target, x, y, modifiers);
}

void InputRouter::mouseUp(MouseButton button, double x, double y, KeyModifiers modifiers) {
    const auto target = track(x, y, modifiers);
    // The flag is cleared before sending, so "mouseUp" already reports `buttonDown` false.
    if (button == MouseButton::LEFT) leftDown = false;
    sendMouse(upType(button), target, x, y, modifiers);
    if (button != MouseButton::LEFT) return;
    const auto pressedTarget = pressed.lock();
    pressed.reset();
    // Pressing a button, moving off it and releasing elsewhere sends no click, and neither does
    // releasing on an object removed from the stage meanwhile.
    if (pressedTarget && pressedTarget == target && target->get_stage() == &stage) {
        sendMouse(MouseEvent::CLICK, target, x, y, modifiers);
    }
}

void InputRouter::mouseWheel(double x, double y, int delta, KeyModifiers modifiers) {
    const auto target = track(x, y, modifiers);
    sendMouse(MouseEvent::MOUSE_WHEEL, target, x, y, modifiers, delta);
}

void InputRouter::mouseLeave() {
    Event event(MouseEvent::MOUSE_LEAVE);
    stage.dispatchEvent(event);
}

// Used without a hit test or pointer tracking: the event goes straight to the stage, with stage
// coordinates as its local ones.
void InputRouter::dispatchMouse(const std::string& type, double x, double y, KeyModifiers modifiers) {
    requirePosition("dispatched mouse", x, y);
    MouseEvent event(type);
    event.localX = x;
    event.localY = y;
    event.stageX = x;
    event.stageY = y;
    event.buttonDown = leftDown;
    event.ctrlKey = modifiers.ctrlKey;
    event.altKey = modifiers.altKey;
    event.shiftKey = modifiers.shiftKey;
    event.relatedObject = &stage;
    stage.dispatchEvent(event);
}

void InputRouter::keyDown(int keyCode, uint32_t charCode, KeyLocation location, KeyModifiers modifiers) {
    sendKey(KeyboardEvent::KEY_DOWN, keyCode, charCode, location, modifiers);
}

void InputRouter::keyUp(int keyCode, uint32_t charCode, KeyLocation location, KeyModifiers modifiers) {
    sendKey(KeyboardEvent::KEY_UP, keyCode, charCode, location, modifiers);
}

void InputRouter::touchBegin(int id, double x, double y, double pressure) {
    // The first finger of a gesture is the primary touch point. Later fingers are not primary,
    // even after it lifts, until every touch has ended.
    if (touches.empty()) primaryTouch = id;
    touches.insert(id);
    sendTouch(TouchEvent::TOUCH_BEGIN, id, x, y, pressure);
}

void InputRouter::touchMove(int id, double x, double y, double pressure) {
    sendTouch(TouchEvent::TOUCH_MOVE, id, x, y, pressure);
}

void InputRouter::touchEnd(int id, double x, double y, double pressure) {
    sendTouch(TouchEvent::TOUCH_END, id, x, y, pressure);
    touches.erase(id);
    // The primary touch's end event is sent while it is still marked primary.
    if (id == primaryTouch) primaryTouch = -1;
}

// `carried` skips characters already sent as key presses. The "textInput" event still carries the
// whole text.
void InputRouter::textInput(const std::string& text, std::size_t carried) {
    const std::u32string characters = Utf8::decode(text);
    for (std::size_t i = carried; i < characters.size(); ++i) {
        sendKey(KeyboardEvent::KEY_DOWN, 0, characters[i], KeyLocation::STANDARD, {});
        sendKey(KeyboardEvent::KEY_UP, 0, characters[i], KeyLocation::STANDARD, {});
    }
    TextEvent event(TextEvent::TEXT_INPUT, true, false, text);
    keyTarget()->dispatchEvent(event);
}

void InputRouter::resize(int width, int height) { stage.resize(width, height); }

// Focus changes are broadcast, not dispatched through a target.
void InputRouter::focus(bool active) { stage.broadcast(active ? Event::ACTIVATE : Event::DEACTIVATE); }

void InputRouter::sendMouse(const char* type, const std::shared_ptr<InteractiveObject>& target,
                            double x, double y, KeyModifiers modifiers, int delta) {
    MouseEvent event(type);
    // Local coordinates are computed against the target, while stage coordinates stay as given.
    const Point local = target->globalToLocal({x, y});
    event.localX = local.x;
    event.localY = local.y;
    event.stageX = x;
    event.stageY = y;
    event.delta = delta;
    event.buttonDown = leftDown;
    event.ctrlKey = modifiers.ctrlKey;
    event.altKey = modifiers.altKey;
    event.shiftKey = modifiers.shiftKey;
    target->dispatchEvent(event);
}

void InputRouter::sendKey(const char* type, int keyCode, uint32_t charCode, KeyLocation location,
                          KeyModifiers modifiers) {
    KeyboardEvent event(type);
    event.keyCode = keyCode;
    event.charCode = charCode;
    event.keyLocation = location;
    event.ctrlKey = modifiers.ctrlKey;
    event.altKey = modifiers.altKey;
    event.shiftKey = modifiers.shiftKey;
    keyTarget()->dispatchEvent(event);
}

void InputRouter::sendTouch(const char* type, int id, double x, double y, double pressure) {
    requirePosition("touch", x, y);
    // Touches do not change the hovered object: each event is hit-tested on its own and sends no
    // over or out events.
    const auto target = targetAt(x, y);
    TouchEvent event(type);
    event.touchPointID = id;
    event.isPrimaryTouchPoint = id == primaryTouch;
    const Point local = target->globalToLocal({x, y});
    event.localX = local.x;
    event.localY = local.y;
    event.stageX = x;
    event.stageY = y;
    event.pressure = pressure;
    target->dispatchEvent(event);
}

std::shared_ptr<InteractiveObject> InputRouter::track(double x, double y, KeyModifiers modifiers) {
    requirePosition("pointer", x, y);
    // The stage learns the pointer position before any event is sent for it.
    stage.setPointerPosition({x, y});
    auto target = targetAt(x, y);
    const auto previous = over.lock();
    if (previous != target) {
        over = target;
        // The previous object gets "mouseOut" only if it is still on this stage, while the new
        // target always gets "mouseOver".
        if (previous && previous->get_stage() == &stage) sendMouse(MouseEvent::MOUSE_OUT, previous, x, y, modifiers);
        sendMouse(MouseEvent::MOUSE_OVER, target, x, y, modifiers);
    }
    return target;
}

std::shared_ptr<InteractiveObject> InputRouter::keyTarget() const {
    if (auto focused = stage.get_focus()) return focused;
    return hold(&stage);
}

}  // namespace aster
