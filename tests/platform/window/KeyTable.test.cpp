/*
 * Checks KeyTable::translate, which maps an SDL keycode and modifier mask to a KeyInfo of classic
 * key code, character code, location and whether the key types text, or to nullopt for keys it
 * does not list. A table of known keys fixes exact results. Sweeps over every SDL keycode and
 * several modifier sets then check rules no single row can: letters keep a character, no result
 * matches a pair the engine's keyboard reads as another key, each key code the engine names is
 * reachable, and HeadlessBackend::charCodeOf agrees with the table's characters.
 */
#include "platform/window/KeyTable.hpp"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "platform/app/HeadlessBackend.hpp"

namespace aster {
// gtest calls this to print KeyInfo values in failure messages, so a mismatch shows its fields
// instead of raw bytes; "types text" appears only when set.
void PrintTo(const KeyInfo& key, std::ostream* out) {
    *out << "{keyCode " << key.keyCode << ", charCode " << key.charCode << ", location "
         << static_cast<int>(key.location) << (key.typesText ? ", types text" : "") << "}";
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

// Each row gives an SDL key, a modifier mask and the expected key code, character, location and,
// when a fourth value true is present, that the key types text. Caps Lock and Shift cancel each
// other for letters, keypad digits and period give a character only with Num Lock, Delete gives
// 127, '+' shares code 187 with '=', and Shift on a digit or punctuation key gives character 0
// while still typing text.
const KeyCase kKnown[] = {
    {"a", SDLK_a, KMOD_NONE, {65, 'a', STANDARD, true}},
    {"Shift+a", SDLK_a, KMOD_LSHIFT, {65, 'A', STANDARD, true}},
    {"Caps+a", SDLK_a, KMOD_CAPS, {65, 'A', STANDARD, true}},
    {"Caps+Shift+a", SDLK_a, KMOD_CAPS | KMOD_RSHIFT, {65, 'a', STANDARD, true}},
    {"z", SDLK_z, KMOD_NONE, {90, 'z', STANDARD, true}},
    {"0", SDLK_0, KMOD_NONE, {48, '0', STANDARD, true}},
    {"9", SDLK_9, KMOD_NONE, {57, '9', STANDARD, true}},
    // What Shift+1 types depends on the layout; the text event carries it.
    {"Shift+1", SDLK_1, KMOD_LSHIFT, {49, 0, STANDARD, true}},
    {"Enter", SDLK_RETURN, KMOD_NONE, {13, 13, STANDARD}},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, {13, 13, NUM_PAD}},
    {"Escape", SDLK_ESCAPE, KMOD_NONE, {27, 27, STANDARD}},
    {"Shift+Space", SDLK_SPACE, KMOD_LSHIFT, {32, 32, STANDARD, true}},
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
    {"minus", SDLK_MINUS, KMOD_NONE, {189, '-', STANDARD, true}},
    {"equals", SDLK_EQUALS, KMOD_NONE, {187, '=', STANDARD, true}},
    {"plus key", SDLK_PLUS, KMOD_NONE, {187, '+', STANDARD, true}},
    {"keypad 0", SDLK_KP_0, KMOD_NUM, {96, '0', NUM_PAD, true}},
    {"keypad 1", SDLK_KP_1, KMOD_NUM, {97, '1', NUM_PAD, true}},
    {"keypad 9", SDLK_KP_9, KMOD_NUM, {105, '9', NUM_PAD, true}},
    {"keypad 5 without Num Lock", SDLK_KP_5, KMOD_NONE, {101, 0, NUM_PAD}},
    {"keypad minus", SDLK_KP_MINUS, KMOD_NONE, {109, '-', NUM_PAD, true}},
    {"keypad plus", SDLK_KP_PLUS, KMOD_NONE, {107, '+', NUM_PAD, true}},
    {"keypad multiply", SDLK_KP_MULTIPLY, KMOD_NONE, {106, '*', NUM_PAD, true}},
    {"keypad period", SDLK_KP_PERIOD, KMOD_NUM, {110, '.', NUM_PAD, true}},
    {"keypad period without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, {110, 0, NUM_PAD}},
    {"keypad divide", SDLK_KP_DIVIDE, KMOD_NONE, {111, '/', NUM_PAD, true}},
    {"Page Up", SDLK_PAGEUP, KMOD_NONE, {33, 0, STANDARD}},
    {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, {34, 0, STANDARD}},
    {"End", SDLK_END, KMOD_NONE, {35, 0, STANDARD}},
    {"Home", SDLK_HOME, KMOD_NONE, {36, 0, STANDARD}},
    {"Insert", SDLK_INSERT, KMOD_NONE, {45, 0, STANDARD}},
    {"Delete", SDLK_DELETE, KMOD_NONE, {46, 127, STANDARD}},
    {"Caps Lock", SDLK_CAPSLOCK, KMOD_NONE, {20, 0, STANDARD}},
    {"Num Lock", SDLK_NUMLOCKCLEAR, KMOD_NUM, {144, 0, STANDARD}},
    {"Scroll Lock", SDLK_SCROLLLOCK, KMOD_NONE, {145, 0, STANDARD}},
    {"Pause", SDLK_PAUSE, KMOD_NONE, {19, 0, STANDARD}},
    {"Print Screen", SDLK_PRINTSCREEN, KMOD_NONE, {301, 0, STANDARD}},
    {"context menu", SDLK_APPLICATION, KMOD_NONE, {302, 0, STANDARD}},
    {"left system key", SDLK_LGUI, KMOD_NONE, {15, 0, KeyLocation::LEFT}},
    {"right system key", SDLK_RGUI, KMOD_NONE, {15, 0, KeyLocation::RIGHT}},
    {"semicolon", SDLK_SEMICOLON, KMOD_NONE, {186, ';', STANDARD, true}},
    {"comma", SDLK_COMMA, KMOD_NONE, {188, ',', STANDARD, true}},
    {"period", SDLK_PERIOD, KMOD_NONE, {190, '.', STANDARD, true}},
    {"slash", SDLK_SLASH, KMOD_NONE, {191, '/', STANDARD, true}},
    {"Shift+slash", SDLK_SLASH, KMOD_LSHIFT, {191, 0, STANDARD, true}},
    {"back quote", SDLK_BACKQUOTE, KMOD_NONE, {192, '`', STANDARD, true}},
    {"left bracket", SDLK_LEFTBRACKET, KMOD_NONE, {219, '[', STANDARD, true}},
    {"backslash", SDLK_BACKSLASH, KMOD_NONE, {220, '\\', STANDARD, true}},
    {"right bracket", SDLK_RIGHTBRACKET, KMOD_NONE, {221, ']', STANDARD, true}},
    {"quote", SDLK_QUOTE, KMOD_NONE, {222, '\'', STANDARD, true}},
    {"Shift+quote", SDLK_QUOTE, KMOD_LSHIFT, {222, 0, STANDARD, true}},
};
}  // namespace

TEST(KeyTable, GivesTheClassicCodeCharacterAndLocation) {
    for (const auto& c : kKnown) {
        SCOPED_TRACE(c.name);
        // Comparing against an optional makes a key missing from the table fail as nullopt against
        // the expected value.
        EXPECT_EQ(KeyTable::translate(c.key, c.modifiers), std::optional<KeyInfo>(c.expected));
    }
}

TEST(KeyTable, KeysItDoesNotListGiveNothing) {
    // Unlisted keys, including SDLK_UNKNOWN, F16 and keypad equals, must give nullopt, not a
    // KeyInfo with zero codes.
    for (SDL_Keycode key : {SDLK_UNKNOWN, SDLK_F16, SDLK_MUTE, SDLK_KP_EQUALS, SDLK_AUDIOPLAY, SDLK_MODE}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(KeyTable::translate(key, KMOD_NONE), std::nullopt);
    }
}

// The engine's keyboard reads a letter key with no character as a different key (charCode 0 with
// key code 69 means "no key", with 80..90 the F-keys), so a letter must never lose its character.
TEST(KeyTable, EveryLetterKeepsItsCharacterUnderEveryModifier) {
    // Control, Alt and Num Lock are included because none of them may strip a letter's character
    // either.
    const uint16_t modifierSets[] = {KMOD_NONE, KMOD_LCTRL, KMOD_RALT, KMOD_LSHIFT | KMOD_LCTRL, KMOD_CAPS | KMOD_LALT,
                                     KMOD_NUM};
    for (int i = 0; i < 26; ++i) {
        for (uint16_t modifiers : modifierSets) {
            SCOPED_TRACE(testing::Message() << char('a' + i) << " with modifiers " << modifiers);
            // SDL's letter keycodes are the consecutive lowercase ASCII codes, so SDLK_a + i is
            // the i-th letter.
            const auto key = KeyTable::translate(SDLK_a + i, modifiers);
            ASSERT_TRUE(key.has_value());
            EXPECT_EQ(key->keyCode, 65 + i);
            // Either case passes here; which one Shift and Caps Lock choose is fixed by the
            // known-key table.
            EXPECT_TRUE(key->charCode == uint32_t('a' + i) || key->charCode == uint32_t('A' + i));
        }
    }
}

namespace {
// Every SDL key symbol there is: the characters, then one per scan code.
std::vector<SDL_Keycode> everySdlKey() {
    std::vector<SDL_Keycode> keys;
    // SDL's character keycodes below 128 are their ASCII values; every other key is its scan code
    // with SDL's scancode flag set, so the two parts never overlap.
    for (SDL_Keycode key = 0; key < 128; ++key) keys.push_back(key);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        keys.push_back(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(scancode)));
    }
    return keys;
}
}  // namespace

// The engine's keyboard reads these (character, key code) pairs as other keys; they come from
// platforms that report some keys oddly, and no key of this table may produce one by accident.
TEST(KeyTable, NoKeyUnderAnyModifiersGivesAPairTheKeyboardReadsAsAnotherKey) {
    // Each pair is {charCode, keyCode}, the order the check below builds from a result.
    std::set<std::pair<uint32_t, int>> corrected = {
        {0, 64},    {0, 65},    {0, 67},    {0, 69},   {0, 73},   {0, 266},  {123, 222}, {125, 187},
        {126, 233}, {48, 224},  {49, 38},   {50, 233}, {51, 34},  {52, 222}, {53, 40},   {54, 189},
        {55, 232},  {56, 95},   {57, 231},  {43, 75},  {45, 77},  {47, 79},  {46, 78},   {42, 74},
    };
    for (int keyCode = 80; keyCode <= 90; ++keyCode) corrected.insert({0, keyCode});
    for (int i = 0; i <= 9; ++i) corrected.insert({48u + i, 64 + i});
    // The 24 listed pairs plus 11 F-key codes and 10 digit pairs make 45; the size check catches a
    // duplicated or mistyped literal that would silently shrink the set.
    ASSERT_EQ(corrected.size(), 45u);

    // Shift, Caps Lock and Num Lock appear alone and together so characters that exist only under
    // them are swept too.
    const uint16_t modifierSets[] = {KMOD_NONE, KMOD_LSHIFT, KMOD_CAPS, KMOD_NUM, KMOD_LCTRL | KMOD_RALT,
                                     KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM};
    int listed = 0;
    for (SDL_Keycode key : everySdlKey()) {
        for (uint16_t modifiers : modifierSets) {
            const auto info = KeyTable::translate(key, modifiers);
            if (!info) continue;
            ++listed;
            EXPECT_FALSE(corrected.contains({info->charCode, info->keyCode}))
                << "SDL key " << key << " with modifiers " << modifiers << " gives " << info->charCode << "_"
                << info->keyCode;
        }
    }
    // Fails if nothing was translated, which would let the collision check pass without checking
    // anything.
    EXPECT_GT(listed, 0);
}

// The codes of every key the engine's keyboard names; a code no SDL key gives is a dead key.
TEST(KeyTable, EveryKeyCodeTheEngineNamesComesFromSomeKey) {
    std::set<int> wanted = {33,  34,  36,  35,  45,  27,  189, 187, 46, 8,  219, 221, 220, 20,
                            145, 144, 186, 222, 13,  16,  188, 190, 191, 192, 17, 18, 32,  38,
                            40,  37,  39,  9,   15,  302, 301, 19,  109, 107, 110, 106, 111};
    for (int code = 65; code <= 90; ++code) wanted.insert(code);   // A to Z
    for (int code = 48; code <= 57; ++code) wanted.insert(code);   // ZERO to NINE
    for (int code = 112; code <= 123; ++code) wanted.insert(code); // F1 to F12
    for (int code = 96; code <= 105; ++code) wanted.insert(code);  // NUMPADZERO to NUMPADNINE
    // 41 listed codes plus 26 letters, 10 digits, 12 F-keys and 10 keypad digits make 99.
    ASSERT_EQ(wanted.size(), 99u);

    std::set<int> given;
    for (SDL_Keycode key : everySdlKey()) {
        // Num Lock is on so keypad keys are read in their digit state; only key codes are
        // gathered.
        if (const auto info = KeyTable::translate(key, KMOD_NUM)) given.insert(info->keyCode);
    }
    // Only wanted codes are checked, so a key giving a code outside the list is not a failure
    // here.
    for (int code : wanted) EXPECT_TRUE(given.contains(code)) << "no SDL key gives key code " << code;
}

// Injected keys without a character take the one the window gives the same key, so headless play
// and a real keyboard reach the engine alike. Shifted digits and punctuation take their character
// from the layout's text, not from the table (EventTranslator's tests compare those).
TEST(KeyTable, TheHeadlessBackEndGivesTheSameCharacterAsTheWindowForEveryKey) {
    int compared = 0;
    for (SDL_Keycode key : everySdlKey()) {
        // '+' has a key of its own on some layouts but shares its code with '='; Enter on the
        // keypad shares Enter's code and character.
        if (key == SDLK_PLUS) continue;
        for (const bool shift : {false, true}) {
            // Num Lock stays on in both passes so keypad digits carry characters to compare; only
            // Shift differs, and only Shift is handed to the headless back end below.
            const auto info = KeyTable::translate(key, shift ? KMOD_NUM | KMOD_LSHIFT : KMOD_NUM);
            // Keys the table does not list are skipped, as are keys that type text with character
            // 0, whose character comes from the layout's text.
            if (!info || (info->typesText && info->charCode == 0)) continue;
            ++compared;
            aster::KeyModifiers modifiers;
            modifiers.shiftKey = shift;
            EXPECT_EQ(aster::HeadlessBackend::charCodeOf(info->keyCode, modifiers), info->charCode)
                << "SDL key " << key << (shift ? " with Shift" : "") << ", key code " << info->keyCode;
        }
    }
    // More than 180 comparisons shows the skips left most of the table covered.
    EXPECT_GT(compared, 180);
}
