/*
 * Implements sub-state requests and the per-step walk down a state's chain of sub-states.
 * `openSubState` and `closeSubState` only record a request. `tryUpdate`, called on the top state,
 * updates each state in the chain unless its open sub-state covers it, applies that state's
 * pending request through `resetSubState`, then moves on to whichever sub-state is open
 * afterwards. `draw` and `destroy` pass down the same chain.
 */
#include "engine/core/NxState.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/NxSubState.hpp"

namespace nova {

NxState::NxState(int32_t maxSize) : NxTypedGroup<NxBasic>(maxSize) {}

void NxState::openSubState(const std::shared_ptr<NxSubState>& requested) {
    if (requested) {
        // A destroyed sub-state has no members left and would show as an empty screen.
        if (!requested->members) throw NxError("Cannot open a destroyed sub-state.");
        // A state in its own chain would make the chain endless: every update would loop forever.
        for (NxState* link = this; link;) {
            if (link == requested.get()) throw NxError("Cannot open a sub-state over itself.");
            auto* sub = dynamic_cast<NxSubState*>(link);
            auto parent = sub ? sub->_parentState.lock() : nullptr;
            // The walk climbs only while the parent still has this link as its open sub-state; a
            // closed sub-state's stale parent link ends it.
            link = parent && parent->subState.get() == sub ? parent.get() : nullptr;
        }
    }
    // Also set for an empty request: `resetSubState` then closes the open sub-state and installs
    // none, so `openSubState(nullptr)` acts as a close.
    _requestSubStateReset = true;
    _requestedSubState = requested;
}

void NxState::closeSubState() { _requestSubStateReset = true; }

void NxState::startOutro(const std::function<void()>& onOutroComplete) {
    if (onOutroComplete) onOutroComplete();
}

void NxState::onResize(int32_t, int32_t) {}

NxColor NxState::get_bgColor() { return NxG::cameras->get_bgColor(); }

NxColor NxState::set_bgColor(NxColor color) {
    NxG::cameras->set_bgColor(color);
    return color;
}

bool NxState::switchTo(const std::shared_ptr<NxState>&) { return true; }

void NxState::resetSubState() {
    if (auto closing = subState) {
        if (closing->closeCallback) closing->closeCallback();
        if (_subStateClosed) _subStateClosed->dispatch(closing);
        // Reopening the open sub-state must not leave a destroyed one on screen.
        if (destroySubStates && closing != _requestedSubState) closing->destroy();
    }
    // The closing callbacks above run while `subState` still names the closing sub-state.
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    if (auto opening = subState) {
        if (!persistentUpdate) NxG::inputs->onStateSwitch();
        // Set on every opening so the sub-state's `close` can find this parent.
        opening->_parentState = std::static_pointer_cast<NxState>(weak_from_this().lock());
        // A sub-state reopened without having been destroyed keeps what its first `create` built.
        if (!opening->_created) {
            opening->_created = true;
            opening->create();
        }
        if (opening->openCallback) opening->openCallback();
        if (_subStateOpened) _subStateOpened->dispatch(opening);
    }
}

void NxState::tryUpdate(double elapsed) {
    NxState* state = this;
    // Holds the sub-state being stepped: its parent may let go of it meanwhile.
    std::shared_ptr<NxState> held;
    while (state) {
        // A covered state is not stepped unless `persistentUpdate` is set, but its pending request
        // is still applied below.
        if (state->persistentUpdate || !state->subState) state->update(elapsed);
        if (state->_requestSubStateReset) {
            state->_requestSubStateReset = false;
            state->resetSubState();
        }
        // Read after the reset, so a sub-state opened in this step is also updated in this step.
        held = state->subState;
        state = held.get();
    }
}

void NxState::draw() {
    if (persistentDraw || !subState) NxTypedGroup<NxBasic>::draw();
    if (auto open = subState) open->draw();
}

void NxState::destroy() {
    _subStateOpened = NxDestroyUtil::destroy(_subStateOpened);
    _subStateClosed = NxDestroyUtil::destroy(_subStateClosed);
    // The open sub-state is destroyed whatever `destroySubStates` says.
    if (auto open = subState) {
        open->destroy();
        subState = nullptr;
    }
    NxTypedGroup<NxBasic>::destroy();
}

std::shared_ptr<NxState::SubStateSignal> NxState::get_subStateOpened() {
    if (!_subStateOpened) _subStateOpened = std::make_shared<SubStateSignal>();
    return _subStateOpened;
}

std::shared_ptr<NxState::SubStateSignal> NxState::get_subStateClosed() {
    if (!_subStateClosed) _subStateClosed = std::make_shared<SubStateSignal>();
    return _subStateClosed;
}

}  // namespace nova
