/*
 * Tracks one finger. Stage events move it through setXY, which turns stage pixels into game pixels
 * and then into camera coordinates, while the manager's per-step update advances its input state.
 * On the step its input reads just pressed, it stores the screen position and tick. On the step it
 * reads just released, it appends a swipe built from those to NxG::swipes.
 */
#include "engine/input/NxTouch.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/input/NxSwipe.hpp"

namespace nova {

NxTouch::NxTouch(int32_t x, int32_t y, int32_t touchPointID, double pressure)
    : input(std::make_shared<NxInput>(touchPointID)), justPressedPosition(NxPoint::get(0, 0)) {
    setXY(x, y);
    this->pressure = pressure;
}

void NxTouch::setXY(int32_t stageX, int32_t stageY) {
    flashPoint.setTo(stageX, stageY);
    if (NxG::game) flashPoint = NxG::game->globalToLocal(flashPoint);
    const auto& scale = NxG::scaleMode ? NxG::scaleMode->scale : nullptr;
    // For example, a stage x that globalToLocal maps to 300, under a horizontal scale of 2,
    // becomes a global screen x of 150.
    _globalScreenX = toInt(scale ? flashPoint.x / scale->x : flashPoint.x);
    _globalScreenY = toInt(scale ? flashPoint.y / scale->y : flashPoint.y);
    // Without a camera (no game running) only the global position can be known.
    if (NxG::camera) updatePositions();
}

void NxTouch::recycle(int32_t stageX, int32_t stageY, int32_t touchPointID, double newPressure) {
    setXY(stageX, stageY);
    // A destroyed touch has no input, so recycling one rebuilds the input before the new ID is
    // set.
    if (!input) input = std::make_shared<NxInput>(touchPointID);
    input->ID = touchPointID;
    input->reset();
    pressure = newPressure;
}

void NxTouch::update() {
    if (!input) return;
    input->update();
    if (input->current == NxInputState::JUST_PRESSED) {
        if (!justPressedPosition) justPressedPosition = NxPoint::get();
        justPressedPosition->set_x(screenX);
        justPressedPosition->set_y(screenY);
        justPressedTimeInTicks = NxG::game ? NxG::game->ticks : 0;
    } else if (input->current == NxInputState::JUST_RELEASED) {
        // getScreenPosition with no arguments takes a fresh pooled point and the default camera,
        // and it throws NxError when there is no camera.
        NxG::swipes.push_back(std::make_shared<NxSwipe>(input->ID, justPressedPosition, getScreenPosition(),
                                                        justPressedTimeInTicks));
    }
}

void NxTouch::destroy() {
    input = nullptr;
    justPressedPosition = NxDestroyUtil::put(justPressedPosition);
}

bool NxTouch::get_justReleased() const {
    return input && input->current == NxInputState::JUST_RELEASED;
}

bool NxTouch::get_pressed() const {
    return input && (input->current == NxInputState::PRESSED || input->current == NxInputState::JUST_PRESSED);
}

bool NxTouch::get_justPressed() const {
    return input && input->current == NxInputState::JUST_PRESSED;
}

}  // namespace nova
