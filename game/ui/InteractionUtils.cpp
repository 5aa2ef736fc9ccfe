/*
 * Answers pointer questions from the engine's global touch manager and mouse, either of which may
 * be absent. Touches are checked first, and the left mouse button is consulted only when no touch
 * applies.
 */
#include "game/ui/InteractionUtils.hpp"

#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/input/NxTouch.hpp"
#include "engine/input/NxTouchManager.hpp"

namespace game {

namespace {
[[nodiscard]] nova::NxInputState leftButtonState() {
    const auto& mouse = nova::NxG::mouse;
    // A missing mouse or left button reads as RELEASED, so both queries then report false for the
    // mouse side.
    return mouse && mouse->_leftButton ? mouse->_leftButton->current : nova::NxInputState::RELEASED;
}
}  // namespace

bool InteractionUtils::justClicked() {
    const auto& touches = nova::NxG::touches;
    if (touches && !touches->justStarted()->empty()) return true;
    return leftButtonState() == nova::NxInputState::JUST_PRESSED;
}

bool InteractionUtils::isHeld() {
    const auto& touches = nova::NxG::touches;
    if (touches && !touches->list.empty()) return true;
    const auto state = leftButtonState();
    return state == nova::NxInputState::PRESSED || state == nova::NxInputState::JUST_PRESSED;
}

std::shared_ptr<nova::NxPoint> InteractionUtils::clickPoint(std::shared_ptr<nova::NxPoint> point) {
    // The first touch wins over the mouse; the touch query runs only when the manager exists.
    if (const auto touch = nova::NxG::touches ? nova::NxG::touches->getFirst() : nullptr) {
        return touch->getPosition(std::move(point));
    }
    if (nova::NxG::mouse) return nova::NxG::mouse->getPosition(std::move(point));
    // With neither input the given point comes back untouched, or a fresh pooled point when none
    // was given.
    return point ? point : nova::NxPoint::get();
}

}  // namespace game
