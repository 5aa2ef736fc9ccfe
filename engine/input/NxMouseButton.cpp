/*
 * Keeps one mouse button's state on top of `NxInput`. Stage listeners press and release it only
 * while the global mouse exists and is enabled. Each `update` steps the base state, then records
 * the screen position and game tick of a fresh press, and on a fresh release queues a swipe from
 * that point to the current screen position. `getByID` maps the three ids to the buttons of
 * `NxG::mouse`.
 */
#include "engine/input/NxMouseButton.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxSwipe.hpp"

namespace nova {

namespace {
bool mouseEnabled() {
    return NxG::mouse && NxG::mouse->enabled;
}
int32_t gameTicks() {
    return NxG::game ? NxG::game->ticks : 0;
}
}  // namespace

NxMouseButton::NxMouseButton(int32_t id) : NxInput(id), justPressedPosition(NxPoint::get()) {}

std::shared_ptr<NxMouseButton> NxMouseButton::getByID(int32_t id) {
    if (!NxG::mouse) return nullptr;
    switch (id) {
        case kLeft:
            return NxG::mouse->_leftButton;
        case kMiddle:
            return NxG::mouse->_middleButton;
        case kRight:
            return NxG::mouse->_rightButton;
        default:
            return nullptr;
    }
}

void NxMouseButton::onDown(const aster::Event*) {
    if (mouseEnabled()) press();
}

void NxMouseButton::onUp(const aster::Event*) {
    if (mouseEnabled()) release();
}

void NxMouseButton::update() {
    NxInput::update();
    if (current == NxInputState::JUST_PRESSED) {
        // The point is recreated here if `destroy` returned it to the pool.
        if (!justPressedPosition) justPressedPosition = NxPoint::get();
        const auto& mouse = NxG::mouse;
        justPressedPosition->set_x(mouse ? mouse->screenX : 0);
        justPressedPosition->set_y(mouse ? mouse->screenY : 0);
        justPressedTimeInTicks = gameTicks();
    } else if (current == NxInputState::JUST_RELEASED) {
        // Without a mouse the swipe ends at a new point from the pool.
        auto end = NxG::mouse ? NxG::mouse->getScreenPosition() : NxPoint::get();
        NxG::swipes.push_back(
            std::make_shared<NxSwipe>(ID, justPressedPosition, end, justPressedTimeInTicks));
    }
}

void NxMouseButton::destroy() {
    justPressedPosition = NxDestroyUtil::put(justPressedPosition);
}

}  // namespace nova
