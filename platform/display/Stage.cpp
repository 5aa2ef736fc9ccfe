/*
 * Validates and applies stage state and sends the stage's events. Sizes and frame rates are
 * checked first and throw aster::Error when invalid. A display state change calls the back-end's
 * handler before fullScreen is sent, and resize sends an event only on a real change. broadcast
 * gathers every listening node of the tree before it dispatches, so listeners can change the tree
 * or their own listeners without upsetting the walk.
 */
#include "platform/display/Stage.hpp"

#include <cmath>
#include <string>

namespace aster {

namespace {
void requireSize(int width, int height) {
    if (width < 0 || height < 0) {
        throw Error("Stage: invalid size " + std::to_string(width) + "x" + std::to_string(height));
    }
}

void collectListening(DisplayObject& node, const std::string& type,
                      std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (node.hasEventListener(type)) {
        // A node that no shared_ptr owns cannot be locked and is skipped; the strong reference
        // keeps each receiver alive through its dispatch.
        if (auto held = node.weak_from_this().lock()) out.push_back(std::move(held));
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node)) {
        for (const auto& child : container->children()) collectListening(*child, type, out);
    }
}
}  // namespace

Stage::Stage(int width, int height) : stageWidth(width), stageHeight(height) {
    requireSize(width, height);
    DisplayObject::stage = this;
}

double Stage::set_frameRate(double value) {
    // NaN and infinities fail isfinite, and zero or negative rates fail the second test.
    if (!std::isfinite(value) || value <= 0) {
        throw Error("Stage.frameRate: " + std::to_string(value) + " is not a positive rate");
    }
    frameRate = value;
    return frameRate;
}

StageDisplayState Stage::set_displayState(StageDisplayState value) {
    // Setting the current state again neither calls the handler nor sends fullScreen.
    if (value == displayState) return displayState;
    displayState = value;
    if (displayStateHandler) displayStateHandler(value);
    Event event(Event::FULL_SCREEN);
    dispatchEvent(event);
    return displayState;
}

std::shared_ptr<InteractiveObject> Stage::get_focus() const {
    auto held = focus.lock();
    // Focus is held weakly, so a destroyed object reads as nullptr, and an object that is no
    // longer on this stage is not returned.
    if (held && held->get_stage() != this) return nullptr;
    return held;
}

std::shared_ptr<InteractiveObject> Stage::set_focus(std::shared_ptr<InteractiveObject> value) {
    focus = value;
    return value;
}

void Stage::resize(int width, int height) {
    requireSize(width, height);
    if (width == stageWidth && height == stageHeight) return;
    stageWidth = width;
    stageHeight = height;
    Event event(Event::RESIZE);
    dispatchEvent(event);
}

void Stage::broadcast(const char* type) {
    // Listeners attached or detached meanwhile change the next broadcast, not this one.
    std::vector<std::shared_ptr<DisplayObject>> receivers;
    collectListening(*this, type, receivers);
    for (const auto& node : receivers) {
        // Checked again at dispatch time, because an earlier receiver's listener may have taken
        // this node off the stage.
        if (node->get_stage() != this) continue;
        Event event(type);
        // The qualified call runs the EventDispatcher version and bypasses any override in derived
        // classes.
        node->EventDispatcher::dispatchEvent(event);
    }
}

}  // namespace aster
