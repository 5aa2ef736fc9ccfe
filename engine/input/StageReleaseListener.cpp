#include "engine/input/StageReleaseListener.hpp"

#include <utility>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/SignalFrontEnd.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/input/NxTouch.hpp"
#include "engine/input/NxTouchManager.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/events/TouchEvent.hpp"

namespace nova {

namespace {
// Whether the pointer that `release` lets go of holds a press no step has seen yet. The
// pointer's own manager may hear the release before or after this listener; either way the
// press is still just pressed and unseen.
bool endsUnseenPress(const aster::Event& release) {
    if (const auto* touchEvent = dynamic_cast<const aster::TouchEvent*>(&release)) {
        if (!NxG::touches) return false;
        const auto found = NxG::touches->_touchesCache.find(touchEvent->touchPointID);
        if (found == NxG::touches->_touchesCache.end() || !found->second) return false;
        const auto& input = found->second->input;
        return input && input->pressUnseen();
    }
    const auto left = NxMouseButton::getByID(NxMouseButton::kLeft);
    return left && left->pressUnseen();
}
}  // namespace

void StageReleaseListener::listen(Listener onRelease, bool touches) {
    clear();
    listener = std::move(onRelease);
    stageListeners.setTarget(aster::Lib::stage().shared_from_this());
    const auto forward = [this](aster::Event& event) { this->onRelease(event); };
    stageListeners.add(aster::MouseEvent::MOUSE_UP, forward);
    if (touches) stageListeners.add(aster::TouchEvent::TOUCH_END, forward);
}

void StageReleaseListener::clear() {
    stageListeners.clear();
    stopWaiting();
    listener = nullptr;
}

void StageReleaseListener::onRelease(aster::Event& event) {
    if (endsUnseenPress(event) && NxG::signals) {
        // One held-back release is enough: the objects only ask whether one came.
        if (heldBack) return;
        heldBack = event.type;
        auto signal = NxG::signals->postUpdate;
        waiting = std::make_shared<StageReleaseListener*>(this);
        stepListener = NxCallback<>([reach = std::weak_ptr<StageReleaseListener*>(waiting)] {
            if (const auto self = reach.lock()) (*self)->afterStep();
        });
        signal->add(stepListener);
        stepSignal = signal;
        return;
    }
    // A copy runs: the listener may clear this object, or let go of its owner.
    if (const auto call = listener) call(event);
}

void StageReleaseListener::afterStep() {
    if (!heldBack) return;
    aster::Event release(*heldBack);
    stopWaiting();
    if (const auto call = listener) call(release);
}

void StageReleaseListener::stopWaiting() {
    if (const auto signal = stepSignal.lock(); signal && stepListener) signal->remove(stepListener);
    stepSignal.reset();
    stepListener = nullptr;
    waiting.reset();
    heldBack.reset();
}

}  // namespace nova
