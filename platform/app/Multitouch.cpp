/*
 * Keeps the touch-support flag and the input mode in one function-local static, and reset restores
 * both defaults by assigning a fresh State. The maximum number of touch points is a constant, not
 * part of this state.
 */
#include "platform/app/Multitouch.hpp"

#include <string>

#include "platform/Error.hpp"

namespace aster {

namespace {
struct State {
    bool supportsTouchEvents = false;
    MultitouchInputMode inputMode = MultitouchInputMode::TOUCH_POINT;
};

State& state() {
    static State instance;
    return instance;
}
}  // namespace

int Multitouch::get_maxTouchPoints() { return kDefaultMaxTouchPoints; }

bool Multitouch::get_supportsTouchEvents() { return state().supportsTouchEvents; }

MultitouchInputMode Multitouch::get_inputMode() { return state().inputMode; }

MultitouchInputMode Multitouch::set_inputMode(MultitouchInputMode value) {
    // Each valid enumerator returns from inside the switch. Only a value cast from an integer
    // outside the three falls through to the throw, leaving the mode unchanged;
    // static_cast<MultitouchInputMode>(5) is reported as 5.
    switch (value) {
        case MultitouchInputMode::GESTURE:
        case MultitouchInputMode::NONE:
        case MultitouchInputMode::TOUCH_POINT:
            state().inputMode = value;
            return value;
    }
    throw Error("Multitouch.inputMode: " + std::to_string(static_cast<int>(value)) +
                " is not an input mode");
}

void Multitouch::setTouchSupport(bool supported) { state().supportsTouchEvents = supported; }

void Multitouch::reset() { state() = State(); }

}  // namespace aster
