#include "engine/input/NxInput.hpp"

namespace nova {

using enum NxInputState;

void NxInput::press() {
    last = current;
    current = (current == PRESSED || current == JUST_PRESSED) ? PRESSED : JUST_PRESSED;
}

void NxInput::release() {
    last = current;
    current = (current == PRESSED || current == JUST_PRESSED) ? JUST_RELEASED : RELEASED;
}

void NxInput::update() {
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

void NxInput::reset() {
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
