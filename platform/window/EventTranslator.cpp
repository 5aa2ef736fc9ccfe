/*
 * Turns SDL events into InputRouter calls, keeping a little state between events. A press of a
 * text-typing key is held until the next event: its own text gives the press its first character,
 * and anything else makes flush send it with the table's character and remember that character, so
 * that text arriving right after does not repeat it. Each key down's character is stored for its
 * key up. The last pointer position serves wheel events, and each live finger holds a small touch
 * point id from its down to its lift.
 */
#include "platform/window/EventTranslator.hpp"

#include <SDL2/SDL_events.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "platform/app/Multitouch.hpp"
#include "platform/text/Utf8.hpp"

namespace aster {

namespace {
// Either side's modifier key counts.
KeyModifiers modifiersFrom(uint16_t modState) {
    KeyModifiers modifiers;
    modifiers.ctrlKey = (modState & KMOD_CTRL) != 0;
    modifiers.altKey = (modState & KMOD_ALT) != 0;
    modifiers.shiftKey = (modState & KMOD_SHIFT) != 0;
    return modifiers;
}

// Buttons other than left, middle and right report false, so their events are ignored.
bool buttonOf(uint8_t sdlButton, MouseButton& button) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: button = MouseButton::LEFT; return true;
        case SDL_BUTTON_MIDDLE: button = MouseButton::MIDDLE; return true;
        case SDL_BUTTON_RIGHT: button = MouseButton::RIGHT; return true;
        default: return false;
    }
}
}  // namespace

EventTranslator::Outcome EventTranslator::deliver(const SDL_Event& event, int windowWidth, int windowHeight,
                                                  uint16_t modState) {
    // A held press has no text coming once anything else arrives.
    if (heldKey && event.type != SDL_TEXTINPUT) flush();
    // Only the very next event may be the text of a press that went out without it.
    const std::optional<uint32_t> sentBeforeText = std::exchange(flushedCharacter, std::nullopt);
    switch (event.type) {
        case SDL_QUIT: return Outcome::QUIT;
        case SDL_MOUSEMOTION:
            pointerX = event.motion.x;
            pointerY = event.motion.y;
            router.mouseMove(pointerX, pointerY, modifiersFrom(modState));
            return Outcome::DELIVERED;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton button;
            if (!buttonOf(event.button.button, button)) return Outcome::IGNORED;
            pointerX = event.button.x;
            pointerY = event.button.y;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                router.mouseDown(button, pointerX, pointerY, modifiersFrom(modState));
            } else {
                router.mouseUp(button, pointerX, pointerY, modifiersFrom(modState));
            }
            return Outcome::DELIVERED;
        }
        case SDL_MOUSEWHEEL: {
            int delta = event.wheel.y;
            // Flipped wheels are negated so a positive delta means the same direction either way.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            // Sideways scrolling has no wheel event of its own.
            if (delta == 0) return Outcome::IGNORED;
            router.mouseWheel(pointerX, pointerY, delta, modifiersFrom(modState));
            return Outcome::DELIVERED;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto key = KeyTable::translate(event.key.keysym.sym, event.key.keysym.mod);
            // Keys the table does not list produce no key events; their text still arrives as text
            // input.
            if (!key) return Outcome::IGNORED;
            const KeyModifiers modifiers = modifiersFrom(event.key.keysym.mod);
            const int32_t sdlKey = event.key.keysym.sym;
            if (event.type == SDL_KEYDOWN) {
                const HeldKey held{sdlKey, *key, modifiers};
                // A second text-typing press never overwrites the first: it is not a text event,
                // so flush sent the first at the top.
                if (key->typesText) {
                    heldKey = held;
                } else {
                    sendKeyDown(held, key->charCode);
                }
            } else {
                // A key up with no recorded down uses the table's character.
                uint32_t charCode = key->charCode;
                if (const auto down = downCharacters.find(sdlKey); down != downCharacters.end()) {
                    charCode = down->second;
                    downCharacters.erase(down);
                }
                router.keyUp(key->keyCode, charCode, key->location, modifiers);
            }
            return Outcome::DELIVERED;
        }
        case SDL_TEXTINPUT: {
            // The buffer is fixed-size and need not be terminated when full.
            const std::size_t length = strnlen(event.text.text, sizeof event.text.text);
            // The flushed character is passed only if this text is the very next event.
            return deliverText(std::string(event.text.text, length), sentBeforeText);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return deliverFinger(event, windowWidth, windowHeight);
        case SDL_WINDOWEVENT: return deliverWindow(event);
        default: return Outcome::IGNORED;
    }
}

// Does nothing without a held press, so calling it on every empty queue costs nothing.
void EventTranslator::flush() {
    if (!heldKey) return;
    const HeldKey held = *heldKey;
    heldKey.reset();
    sendKeyDown(held, held.key.charCode);
    // A press with character 0 leaves nothing to skip in later text.
    if (held.key.charCode != 0) flushedCharacter = held.key.charCode;
}

void EventTranslator::sendKeyDown(const HeldKey& held, uint32_t charCode) {
    // A repeated press of the same key replaces the stored character.
    downCharacters[held.sdlKey] = charCode;
    router.keyDown(held.key.keyCode, charCode, held.key.location, held.modifiers);
}

EventTranslator::Outcome EventTranslator::deliverText(const std::string& text,
                                                      std::optional<uint32_t> sentBeforeText) {
    // An empty text means no character for the held press, which goes out with the table's
    // instead.
    if (text.empty()) {
        flush();
        return Outcome::IGNORED;
    }
    // decode yields at least one code point for any non-empty string, so front is always valid.
    const char32_t first = Utf8::decode(text).front();
    std::size_t carried = 0;
    if (heldKey) {
        const HeldKey held = *heldKey;
        heldKey.reset();
        sendKeyDown(held, first);
        carried = 1;
    } else if (sentBeforeText == first) {
        // The text of a press sent without waiting any longer: its character went out already.
        carried = 1;
    }
    // carried tells the router how many leading characters already went out as "keyDown", 0 or 1.
    router.textInput(text, carried);
    return Outcome::DELIVERED;
}

int EventTranslator::touchPointOf(int64_t fingerId) const {
    const auto found = fingers.find(fingerId);
    return found == fingers.end() ? -1 : found->second;
}

// Finger coordinates come in as fractions of the window: x 0.25 in an 800-pixel window is 200.
EventTranslator::Outcome EventTranslator::deliverFinger(const SDL_Event& event, int windowWidth,
                                                        int windowHeight) {
    // Any finger event marks touch as supported, even one ignored below.
    Multitouch::setTouchSupport(true);
    const double x = static_cast<double>(event.tfinger.x) * windowWidth;
    const double y = static_cast<double>(event.tfinger.y) * windowHeight;
    const double pressure = event.tfinger.pressure;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(pressure)) return Outcome::IGNORED;
    const int64_t finger = event.tfinger.fingerId;
    int id = touchPointOf(finger);
    // A down for a finger that already holds an id begins its touch again under the same id.
    if (event.type == SDL_FINGERDOWN) {
        if (id < 0) {
            // New fingers get ids only in touch-point input mode.
            if (Multitouch::get_inputMode() != MultitouchInputMode::TOUCH_POINT) return Outcome::IGNORED;
            std::set<int> taken;
            for (const auto& [held, point] : fingers) taken.insert(point);
            // Smallest free id: with 0 and 2 held, the new finger gets 1.
            id = 0;
            while (taken.count(id)) ++id;
            fingers.emplace(finger, id);
        }
        router.touchBegin(id, x, y, pressure);
        return Outcome::DELIVERED;
    }
    // Moves and lifts of a finger whose touch never began here mean nothing to the display list.
    if (id < 0) return Outcome::IGNORED;
    if (event.type == SDL_FINGERMOTION) {
        router.touchMove(id, x, y, pressure);
    } else {
        // Freed before touchEnd, so the id can be reused by the next finger down.
        fingers.erase(finger);
        router.touchEnd(id, x, y, pressure);
    }
    return Outcome::DELIVERED;
}

EventTranslator::Outcome EventTranslator::deliverWindow(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // data1 and data2 are the window's new width and height.
            router.resize(event.window.data1, event.window.data2);
            return Outcome::DELIVERED;
        case SDL_WINDOWEVENT_FOCUS_GAINED: router.focus(true); return Outcome::DELIVERED;
        case SDL_WINDOWEVENT_FOCUS_LOST: router.focus(false); return Outcome::DELIVERED;
        case SDL_WINDOWEVENT_LEAVE: router.mouseLeave(); return Outcome::DELIVERED;
        default: return Outcome::IGNORED;
    }
}

}  // namespace aster
