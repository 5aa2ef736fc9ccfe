/*
 * Steps one pressable input through released, just-pressed, pressed and just-released states.
 * Platform callbacks call press and release, and update ages the edge states once per step. A
 * release that arrives while the press is still unseen is parked in releasePending until update
 * has let one step see JUST_PRESSED.
 */
#include "engine/input/NxInput.hpp"

namespace nova {

using enum NxInputState;

void NxInput::press() {
    // A press after a held-back release is a new press: the release goes first.
    if (releasePending) applyPendingRelease();
    last = current;
    // A repeated press while the input is down stays PRESSED; only a press from up produces the
    // edge.
    current = (current == PRESSED || current == JUST_PRESSED) ? PRESSED : JUST_PRESSED;
}

void NxInput::release() {
    if (releasePending) return;
    // A press no step has seen yet (a quick click or tap) keeps its just-pressed step; the release
    // waits for the update after that step.
    if (pressUnseen()) {
        releasePending = true;
        return;
    }
    last = current;
    // A release from down gives the JUST_RELEASED edge. A release while already up just stays
    // RELEASED.
    current = (current == PRESSED || current == JUST_PRESSED) ? JUST_RELEASED : RELEASED;
}

void NxInput::releaseAtOnce() {
    if (releasePending) applyPendingRelease();
    last = current;
    current = (current == PRESSED || current == JUST_PRESSED) ? JUST_RELEASED : RELEASED;
}

void NxInput::update() {
    // For a quick click, press sets JUST_PRESSED and the release is held. The first update only
    // copies JUST_PRESSED into last, so that step sees JUST_PRESSED. The next update applies the
    // release, and that step sees JUST_RELEASED.
    if (releasePending && last == JUST_PRESSED) applyPendingRelease();
    // Once last equals an edge state, a step has already seen it, so the edge decays to its steady
    // state.
    if (last == JUST_RELEASED && current == JUST_RELEASED) {
        current = RELEASED;
        last = RELEASED;
    } else if (last == JUST_PRESSED && current == JUST_PRESSED) {
        current = PRESSED;
        last = PRESSED;
    } else {
        last = current;
    }
}

void NxInput::applyPendingRelease() {
    releasePending = false;
    last = current;
    current = (current == PRESSED || current == JUST_PRESSED) ? JUST_RELEASED : RELEASED;
}

void NxInput::reset() {
    // Dropping the pending release keeps a later update from replaying it after the reset.
    releasePending = false;
    current = RELEASED;
    last = RELEASED;
}

bool NxInput::hasState(NxInputState state) const {
    switch (state) {
        case JUST_RELEASED:
            return current == JUST_RELEASED;
        case RELEASED:
            return current == RELEASED || current == JUST_RELEASED;
        case PRESSED:
            return current == PRESSED || current == JUST_PRESSED;
        case JUST_PRESSED:
            return current == JUST_PRESSED;
        default:
            return false;
    }
}

bool NxInput::pressUnseen() const {
    // An unseen press is JUST_PRESSED that no update has yet copied into last.
    return current == JUST_PRESSED && last != JUST_PRESSED;
}

bool NxInput::get_justReleased() const {
    return current == JUST_RELEASED;
}
bool NxInput::get_pressed() const {
    return current == PRESSED || current == JUST_PRESSED;
}
bool NxInput::get_justPressed() const {
    return current == JUST_PRESSED;
}

}  // namespace nova
