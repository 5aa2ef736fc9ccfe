/*
 * Implements an invisible, screen-fixed area. Each update polls its status from the mouse and
 * touches on every camera, and a stage release listener added on the first update with a backend
 * delivers the click. A release acts only on an area that the last poll left PRESSED.
 */
#include "engine/ui/NxClickArea.hpp"

#include <utility>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/input/NxInputState.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/input/NxTouch.hpp"
#include "engine/input/NxTouchManager.hpp"
#include "platform/app/Lib.hpp"

namespace nova {

NxClickArea::NxClickArea(double X, double Y, double Width, double Height, std::function<void()> OnUp)
    : NxObject(X, Y) {
    set_width(Width);
    set_height(Height);
    onUp = std::move(OnUp);
    // A scroll factor of 0 keeps the area fixed on screen whatever the camera scroll.
    scrollFactor->set_x(0);
    scrollFactor->set_y(0);
}

std::shared_ptr<NxClickArea> NxClickArea::create(double X, double Y, double Width, double Height,
                                                 std::function<void()> OnUp) {
    return std::make_shared<NxClickArea>(X, Y, Width, Height, std::move(OnUp));
}

void NxClickArea::destroy() {
    stageReleases.clear();
    onUp = nullptr;
    NxObject::destroy();
}

void NxClickArea::update(double elapsed) {
    // Without a backend, this check repeats on every update until one exists.
    if (!_initialized && aster::Lib::hasBackend()) {
        // The area is held for the call: `onUp` may let go of the last other reference to it.
        std::weak_ptr<NxBasic> self = weak_from_this();
        stageReleases.listen(
            [self](aster::Event& event) {
                // The weak handle lets an area that has been freed ignore releases instead of
                // being kept alive by the listener.
                if (auto owner = self.lock()) static_cast<NxClickArea*>(owner.get())->onMouseUp(event);
            },
            true);
        _initialized = true;
    }
    NxObject::update(elapsed);
    updateButton();
}

bool NxClickArea::updateButtonStatus(const std::shared_ptr<NxPoint>& point,
                                     const std::shared_ptr<NxCamera>& camera, bool justPressed) {
    if (!overlapsPoint(point, true, camera)) return true;
    if (justPressed) {
        status = PRESSED;
    } else if (status == NORMAL) {
        status = HIGHLIGHT;
    }
    return false;
}

void NxClickArea::updateButton() {
    bool goOn = true;
    const auto cameraList = get_cameras();
    // Copies: an action may change the lists while they are walked.
    const auto cameras = cameraList ? *cameraList : NxCameraList{};
    for (const auto& camera : cameras) {
        if (!camera) continue;
        if (NxG::mouse) {
            NxG::mouse->getWorldPosition(camera, _point);
            const auto left = NxMouseButton::getByID(NxMouseButton::kLeft);
            const bool justPressed = left && left->current == NxInputState::JUST_PRESSED;
            if (!updateButtonStatus(_point, camera, justPressed)) goOn = false;
        }
        if (NxG::touches) {
            const auto touches = NxG::touches->list;
            for (const auto& touch : touches) {
                if (!touch) continue;
                touch->getWorldPosition(camera, _point);
                const bool justPressed = touch->input && touch->input->current == NxInputState::JUST_PRESSED;
                if (!updateButtonStatus(_point, camera, justPressed)) goOn = false;
            }
        }
        // Once any pointer overlaps on this camera, later cameras are skipped and the status stays
        // as set.
        if (!goOn) return;
    }
    // This is reached only when no pointer overlapped on any camera, which also cancels a press
    // that slid off the area.
    status = NORMAL;
}

void NxClickArea::onMouseUp(aster::Event&) {
    if (!exists || !visible || !active || status != PRESSED) return;
    // A copy: the action may destroy the area, which empties `onUp` while it runs.
    if (const auto action = onUp) action();
    // Resetting after the action means a second release without a new press does nothing.
    status = NORMAL;
}

}  // namespace nova
