#include "platform/window/KeyTable.hpp"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace aster {
void PrintTo(const KeyInfo& key, std::ostream* out) {
    *out << "{keyCode " << key.keyCode << ", charCode " << key.charCode << ", location "
         << static_cast<int>(key.location) << "}";
}
}  // namespace aster

using aster::KeyInfo;
using aster::KeyLocation;
using aster::KeyTable;

namespace {
struct KeyCase {
    const char* name;
    SDL_Keycode key;
    uint16_t modifiers;
    KeyInfo expected;
};

constexpr auto STANDARD = KeyLocation::STANDARD;
constexpr auto NUM_PAD = KeyLocation::NUM_PAD;

const KeyCase kKnown[] = {
    {"a", SDLK_a, KMOD_NONE, {65, 'a', STANDARD}},
    {"Shift+a", SDLK_a, KMOD_LSHIFT, {65, 'A', STANDARD}},
    {"Caps+a", SDLK_a, KMOD_CAPS, {65, 'A', STANDARD}},
    {"Caps+Shift+a", SDLK_a, KMOD_CAPS | KMOD_RSHIFT, {65, 'a', STANDARD}},
    {"z", SDLK_z, KMOD_NONE, {90, 'z', STANDARD}},
    {"0", SDLK_0, KMOD_NONE, {48, '0', STANDARD}},
    {"9", SDLK_9, KMOD_NONE, {57, '9', STANDARD}},
    // What Shift+1 types depends on the layout; the text event carries it.
    {"Shift+1", SDLK_1, KMOD_LSHIFT, {49, 0, STANDARD}},
    {"Enter", SDLK_RETURN, KMOD_NONE, {13, 13, STANDARD}},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, {13, 13, NUM_PAD}},
    {"Escape", SDLK_ESCAPE, KMOD_NONE, {27, 27, STANDARD}},
    {"Shift+Space", SDLK_SPACE, KMOD_LSHIFT, {32, 32, STANDARD}},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8, 8, STANDARD}},
    {"Tab", SDLK_TAB, KMOD_NONE, {9, 9, STANDARD}},
    {"Left", SDLK_LEFT, KMOD_NONE, {37, 0, STANDARD}},
    {"Up", SDLK_UP, KMOD_NONE, {38, 0, STANDARD}},
    {"Right", SDLK_RIGHT, KMOD_NONE, {39, 0, STANDARD}},
    {"Down", SDLK_DOWN, KMOD_NONE, {40, 0, STANDARD}},
    {"F1", SDLK_F1, KMOD_NONE, {112, 0, STANDARD}},
    {"F12", SDLK_F12, KMOD_NONE, {123, 0, STANDARD}},
    {"F13", SDLK_F13, KMOD_NONE, {124, 0, STANDARD}},
    {"F15", SDLK_F15, KMOD_NONE, {126, 0, STANDARD}},
    {"left Shift", SDLK_LSHIFT, KMOD_LSHIFT, {16, 0, KeyLocation::LEFT}},
    {"right Shift", SDLK_RSHIFT, KMOD_RSHIFT, {16, 0, KeyLocation::RIGHT}},
    {"left Control", SDLK_LCTRL, KMOD_NONE, {17, 0, KeyLocation::LEFT}},
    {"right Control", SDLK_RCTRL, KMOD_NONE, {17, 0, KeyLocation::RIGHT}},
    {"left Alt", SDLK_LALT, KMOD_NONE, {18, 0, KeyLocation::LEFT}},
    {"right Alt", SDLK_RALT, KMOD_NONE, {18, 0, KeyLocation::RIGHT}},
    {"minus", SDLK_MINUS, KMOD_NONE, {189, '-', STANDARD}},
    {"equals", SDLK_EQUALS, KMOD_NONE, {187, '=', STANDARD}},
    {"plus key", SDLK_PLUS, KMOD_NONE, {187, '+', STANDARD}},
    {"keypad 0", SDLK_KP_0, KMOD_NUM, {96, '0', NUM_PAD}},
    {"keypad 1", SDLK_KP_1, KMOD_NUM, {97, '1', NUM_PAD}},
    {"keypad 9", SDLK_KP_9, KMOD_NUM, {105, '9', NUM_PAD}},
    {"keypad 5 without Num Lock", SDLK_KP_5, KMOD_NONE, {101, 0, NUM_PAD}},
    {"keypad minus", SDLK_KP_MINUS, KMOD_NONE, {109, '-', NUM_PAD}},
    {"keypad plus", SDLK_KP_PLUS, KMOD_NONE, {107, '+', NUM_PAD}},
};
}  // namespace

TEST(KeyTable, GivesTheClassicCodeCharacterAndLocation) {
    for (const auto& c : kKnown) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyTable::translate(c.key, c.modifiers), std::optional<KeyInfo>(c.expected));
    }
}

TEST(KeyTable, KeysItDoesNotListGiveNothing) {
    for (SDL_Keycode key : {SDLK_UNKNOWN, SDLK_F16, SDLK_HOME, SDLK_CAPSLOCK, SDLK_KP_PERIOD, SDLK_LGUI}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(KeyTable::translate(key, KMOD_NONE), std::nullopt);
    }
}

// The engine's keyboard reads a letter key with no character as a different key (charCode 0 with
// key code 69 means "no key", with 80..90 the F-keys), so a letter must never lose its character.
TEST(KeyTable, EveryLetterKeepsItsCharacterUnderEveryModifier) {
    const uint16_t modifierSets[] = {KMOD_NONE, KMOD_LCTRL, KMOD_RALT, KMOD_LSHIFT | KMOD_LCTRL, KMOD_CAPS | KMOD_LALT,
                                     KMOD_NUM};
    for (int i = 0; i < 26; ++i) {
        for (uint16_t modifiers : modifierSets) {
            SCOPED_TRACE(testing::Message() << char('a' + i) << " with modifiers " << modifiers);
            const auto key = KeyTable::translate(SDLK_a + i, modifiers);
            ASSERT_TRUE(key.has_value());
            EXPECT_EQ(key->keyCode, 65 + i);
            EXPECT_TRUE(key->charCode == uint32_t('a' + i) || key->charCode == uint32_t('A' + i));
        }
    }
}
