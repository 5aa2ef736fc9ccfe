#include "platform/window/KeyTable.hpp"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_keycode.h>

#include <array>
#include <cstddef>

namespace aster {

namespace {
enum class CharRule : uint8_t {
    NONE,     // no character
    FIXED,    // the same character whatever the modifiers
    LETTER,   // lower case, upper case under Shift xor Caps Lock
    LAYOUT,   // the unshifted character; with Shift it depends on the layout, so none
    NUM_LOCK  // the character only while Num Lock is on
};

struct Entry {
    SDL_Keycode sdlKey;
    int keyCode;
    KeyLocation location;
    uint32_t character;
    CharRule rule;
};

constexpr std::size_t kEntryCount = 26 + 10 + 15 + 10 + 21 + 26;

constexpr std::array<Entry, kEntryCount> makeTable() {
    std::array<Entry, kEntryCount> table{};
    std::size_t n = 0;
    const auto add = [&](SDL_Keycode key, int code, KeyLocation location, uint32_t character, CharRule rule) {
        table[n++] = {key, code, location, character, rule};
    };
    for (int i = 0; i < 26; ++i) {
        add(SDLK_a + i, 65 + i, KeyLocation::STANDARD, static_cast<uint32_t>('a' + i), CharRule::LETTER);
    }
    for (int i = 0; i < 10; ++i) {
        add(SDLK_0 + i, 48 + i, KeyLocation::STANDARD, static_cast<uint32_t>('0' + i), CharRule::LAYOUT);
    }
    // F1..F12 and F13..F15 are two separate runs of SDL codes.
    for (int i = 0; i < 12; ++i) add(SDLK_F1 + i, 112 + i, KeyLocation::STANDARD, 0, CharRule::NONE);
    for (int i = 0; i < 3; ++i) add(SDLK_F13 + i, 124 + i, KeyLocation::STANDARD, 0, CharRule::NONE);
    // Keypad 1..9 are consecutive SDL codes but keypad 0 comes after them.
    add(SDLK_KP_0, 96, KeyLocation::NUM_PAD, '0', CharRule::NUM_LOCK);
    for (int i = 1; i < 10; ++i) {
        add(SDLK_KP_1 + (i - 1), 96 + i, KeyLocation::NUM_PAD, static_cast<uint32_t>('0' + i), CharRule::NUM_LOCK);
    }
    add(SDLK_KP_MINUS, 109, KeyLocation::NUM_PAD, '-', CharRule::FIXED);
    add(SDLK_KP_PLUS, 107, KeyLocation::NUM_PAD, '+', CharRule::FIXED);
    add(SDLK_KP_ENTER, 13, KeyLocation::NUM_PAD, 13, CharRule::FIXED);
    add(SDLK_RETURN, 13, KeyLocation::STANDARD, 13, CharRule::FIXED);
    add(SDLK_ESCAPE, 27, KeyLocation::STANDARD, 27, CharRule::FIXED);
    add(SDLK_SPACE, 32, KeyLocation::STANDARD, 32, CharRule::FIXED);
    add(SDLK_BACKSPACE, 8, KeyLocation::STANDARD, 8, CharRule::FIXED);
    add(SDLK_TAB, 9, KeyLocation::STANDARD, 9, CharRule::FIXED);
    add(SDLK_LEFT, 37, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_UP, 38, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_RIGHT, 39, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_DOWN, 40, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_LSHIFT, 16, KeyLocation::LEFT, 0, CharRule::NONE);
    add(SDLK_RSHIFT, 16, KeyLocation::RIGHT, 0, CharRule::NONE);
    add(SDLK_LCTRL, 17, KeyLocation::LEFT, 0, CharRule::NONE);
    add(SDLK_RCTRL, 17, KeyLocation::RIGHT, 0, CharRule::NONE);
    add(SDLK_LALT, 18, KeyLocation::LEFT, 0, CharRule::NONE);
    add(SDLK_RALT, 18, KeyLocation::RIGHT, 0, CharRule::NONE);
    add(SDLK_MINUS, 189, KeyLocation::STANDARD, '-', CharRule::LAYOUT);
    add(SDLK_EQUALS, 187, KeyLocation::STANDARD, '=', CharRule::LAYOUT);
    // Layouts with a key of its own for '+' report it apart from '='.
    add(SDLK_PLUS, 187, KeyLocation::STANDARD, '+', CharRule::LAYOUT);
    // Every key the engine's keyboard names has to arrive here, or its input can never move.
    add(SDLK_PAGEUP, 33, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_PAGEDOWN, 34, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_END, 35, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_HOME, 36, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_INSERT, 45, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_DELETE, 46, KeyLocation::STANDARD, 127, CharRule::FIXED);
    add(SDLK_CAPSLOCK, 20, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_NUMLOCKCLEAR, 144, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_SCROLLLOCK, 145, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_PAUSE, 19, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_PRINTSCREEN, 301, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_APPLICATION, 302, KeyLocation::STANDARD, 0, CharRule::NONE);
    add(SDLK_LGUI, 15, KeyLocation::LEFT, 0, CharRule::NONE);
    add(SDLK_RGUI, 15, KeyLocation::RIGHT, 0, CharRule::NONE);
    add(SDLK_SEMICOLON, 186, KeyLocation::STANDARD, ';', CharRule::LAYOUT);
    add(SDLK_COMMA, 188, KeyLocation::STANDARD, ',', CharRule::LAYOUT);
    add(SDLK_PERIOD, 190, KeyLocation::STANDARD, '.', CharRule::LAYOUT);
    add(SDLK_SLASH, 191, KeyLocation::STANDARD, '/', CharRule::LAYOUT);
    add(SDLK_BACKQUOTE, 192, KeyLocation::STANDARD, '`', CharRule::LAYOUT);
    add(SDLK_LEFTBRACKET, 219, KeyLocation::STANDARD, '[', CharRule::LAYOUT);
    add(SDLK_BACKSLASH, 220, KeyLocation::STANDARD, '\\', CharRule::LAYOUT);
    add(SDLK_RIGHTBRACKET, 221, KeyLocation::STANDARD, ']', CharRule::LAYOUT);
    add(SDLK_QUOTE, 222, KeyLocation::STANDARD, '\'', CharRule::LAYOUT);
    add(SDLK_KP_MULTIPLY, 106, KeyLocation::NUM_PAD, '*', CharRule::FIXED);
    add(SDLK_KP_PERIOD, 110, KeyLocation::NUM_PAD, '.', CharRule::NUM_LOCK);
    add(SDLK_KP_DIVIDE, 111, KeyLocation::NUM_PAD, '/', CharRule::FIXED);
    // A short count would leave zeroed entries that map SDLK_UNKNOWN; fail the build instead.
    if (n != kEntryCount) throw "the key table count is wrong";
    return table;
}

constexpr auto kTable = makeTable();

uint32_t characterOf(const Entry& entry, uint16_t modifiers) {
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    switch (entry.rule) {
        case CharRule::NONE: return 0;
        case CharRule::FIXED: return entry.character;
        case CharRule::LETTER: {
            const bool upper = shift != ((modifiers & KMOD_CAPS) != 0);
            return upper ? entry.character - 'a' + 'A' : entry.character;
        }
        case CharRule::LAYOUT: return shift ? 0 : entry.character;
        case CharRule::NUM_LOCK: return (modifiers & KMOD_NUM) != 0 ? entry.character : 0;
    }
    return 0;
}

// Control characters (Enter, Tab, Escape, Backspace, Delete) never come as text input, nor do
// the keypad's keys while Num Lock is off.
bool typesText(const Entry& entry, uint16_t modifiers) {
    switch (entry.rule) {
        case CharRule::NONE: return false;
        case CharRule::FIXED: return entry.character >= 32 && entry.character != 127;
        case CharRule::LETTER:
        case CharRule::LAYOUT: return true;
        case CharRule::NUM_LOCK: return (modifiers & KMOD_NUM) != 0;
    }
    return false;
}
}  // namespace

std::optional<KeyInfo> KeyTable::translate(int32_t sdlKey, uint16_t sdlModifiers) {
    for (const Entry& entry : kTable) {
        if (entry.sdlKey == sdlKey) {
            return KeyInfo{entry.keyCode, characterOf(entry, sdlModifiers), entry.location,
                           typesText(entry, sdlModifiers)};
        }
    }
    return std::nullopt;
}

}  // namespace aster
