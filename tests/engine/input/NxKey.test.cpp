/*
 * Checks NxKey's name-to-code map against a 99-row table, and drives an NxKeyboard through a
 * headless backend to test its four key lists. Each row, built by the K macro, ties a name to its
 * code, its NxKey constant and the NxKeyList getter of that name. The map tests and the getter
 * tests therefore walk the same rows. Key events go in through backend.keyDown and keyUp, and
 * keys->update() advances edge states between them, while ANY and NONE summarise whole lists.
 */
#include "engine/input/NxKey.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input/NxKeyList.hpp"
#include "engine/input/NxKeyboard.hpp"
#include "platform/app/HeadlessBackend.hpp"

using namespace nova;

namespace {

// One table row; getter points to a const, argument-free NxKeyList member returning bool, applied
// with .* to any of the keyboard's four lists.
struct NamedKey {
    const char* name;
    int32_t code;
    int32_t constant;
    bool (NxKeyList::*getter)() const;
};

// The key-name table as published, row by row, with the constant and the key-list getter that
// must carry each name.
#define K(name, code) {#name, code, NxKey::name, &NxKeyList::get_##name}
// K stringizes the name and forms NxKey::name and &NxKeyList::get_name from it, so a row whose
// constant or getter is absent fails to compile.
const NamedKey kNamedKeys[] = {
    K(A, 65), K(B, 66), K(C, 67), K(D, 68), K(E, 69), K(F, 70), K(G, 71), K(H, 72), K(I, 73),
    K(J, 74), K(K, 75), K(L, 76), K(M, 77), K(N, 78), K(O, 79), K(P, 80), K(Q, 81), K(R, 82),
    K(S, 83), K(T, 84), K(U, 85), K(V, 86), K(W, 87), K(X, 88), K(Y, 89), K(Z, 90),
    K(ZERO, 48), K(ONE, 49), K(TWO, 50), K(THREE, 51), K(FOUR, 52),
    K(FIVE, 53), K(SIX, 54), K(SEVEN, 55), K(EIGHT, 56), K(NINE, 57),
    K(PAGEUP, 33), K(PAGEDOWN, 34), K(HOME, 36), K(END, 35), K(INSERT, 45), K(ESCAPE, 27),
    K(MINUS, 189), K(PLUS, 187), K(DELETE, 46), K(BACKSPACE, 8), K(LBRACKET, 219), K(RBRACKET, 221),
    K(BACKSLASH, 220), K(CAPSLOCK, 20), K(SCROLL_LOCK, 145), K(NUMLOCK, 144), K(SEMICOLON, 186),
    K(QUOTE, 222), K(ENTER, 13), K(SHIFT, 16), K(COMMA, 188), K(PERIOD, 190), K(SLASH, 191),
    K(GRAVEACCENT, 192), K(CONTROL, 17), K(ALT, 18), K(SPACE, 32), K(UP, 38), K(DOWN, 40),
    K(LEFT, 37), K(RIGHT, 39), K(TAB, 9), K(WINDOWS, 15), K(MENU, 302), K(PRINTSCREEN, 301),
    K(BREAK, 19),
    K(F1, 112), K(F2, 113), K(F3, 114), K(F4, 115), K(F5, 116), K(F6, 117),
    K(F7, 118), K(F8, 119), K(F9, 120), K(F10, 121), K(F11, 122), K(F12, 123),
    K(NUMPADZERO, 96), K(NUMPADONE, 97), K(NUMPADTWO, 98), K(NUMPADTHREE, 99), K(NUMPADFOUR, 100),
    K(NUMPADFIVE, 101), K(NUMPADSIX, 102), K(NUMPADSEVEN, 103), K(NUMPADEIGHT, 104), K(NUMPADNINE, 105),
    K(NUMPADMINUS, 109), K(NUMPADPLUS, 107), K(NUMPADPERIOD, 110), K(NUMPADMULTIPLY, 106),
    K(NUMPADSLASH, 111),
};
#undef K

class KeyListTest : public ::testing::Test {
protected:
    // A letter reported without its character is one of the pairs the keyboard corrects, so
    // letters carry theirs, as the platform sends them.
    static uint32_t charFor(int32_t code) {
        // A (65) is sent with 97 and Z (90) with 122; every other code is sent with 0.
        return code >= 65 && code <= 90 ? static_cast<uint32_t>(code + 32) : 0;
    }
    void down(int32_t code) { backend.keyDown(code, charFor(code)); }
    void up(int32_t code) { backend.keyUp(code, charFor(code)); }

    // Declared before keys so the backend exists when the keyboard is built; building one with no
    // backend throws, as NeedsAPlatformStage shows.
    aster::HeadlessBackend backend;
    std::shared_ptr<NxKeyboard> keys = std::make_shared<NxKeyboard>();
};

}  // namespace

// 100 entries are the 99 rows plus ANY at -2; each row checks both the map value and the NxKey
// constant against its code.
TEST(NxKey, TheNameMapHoldsExactlyThePublishedTableAndAny) {
    const auto& map = NxKey::fromStringMap();
    EXPECT_EQ(map.size(), 100u);
    ASSERT_EQ(std::size(kNamedKeys), 99u);
    ASSERT_TRUE(map.contains("ANY"));
    EXPECT_EQ(map.at("ANY"), -2);
    for (const auto& key : kNamedKeys) {
        SCOPED_TRACE(key.name);
        ASSERT_TRUE(map.contains(key.name));
        EXPECT_EQ(map.at(key.name), key.code);
        EXPECT_EQ(key.constant, key.code);
    }
}

// Lookups are exact: lower- and mixed-case spellings of table names miss, as do names with no row.
// NONE (-1) is a constant but has no map entry.
TEST(NxKey, NamesOutsideTheTableHaveNoEntry) {
    const auto& map = NxKey::fromStringMap();
    for (const char* name : {"NONE", "a", "shift", "Escape", "F13", "NUMPADENTER", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(map.contains(name));
    }
    EXPECT_EQ(NxKey::ANY, -2);
    EXPECT_EQ(NxKey::NONE, -1);
}

TEST(NxKey, EveryCodeOfTheTableIsDistinct) {
    std::set<int32_t> codes;
    for (const auto& [name, code] : NxKey::fromStringMap()) {
        // insert returns false in .second when the code is already present, so each repeat is
        // reported under the name that repeats it.
        EXPECT_TRUE(codes.insert(code).second) << name << " repeats " << code;
    }
}

TEST(NxKey, ConvertsToAndFromItsCode) {
    const NxKey key = NxKey::NUMPADMINUS;
    EXPECT_EQ(static_cast<int32_t>(key), 109);
    // NxKey converts implicitly to int32_t, so it can stand in a vector<int32_t> beside a bare
    // constant; a default NxKey holds NONE.
    const std::vector<int32_t> codes{NxKey(NxKey::PLUS), NxKey::NUMPADPLUS};
    EXPECT_EQ(codes, (std::vector<int32_t>{187, 107}));
    EXPECT_EQ(static_cast<int32_t>(NxKey()), NxKey::NONE);
}

// For each row, pressing makes the key pressed and just pressed but not released, and only its own
// getter of the pressed list answers true. Its release shows in justReleased at once. Two more
// steps bring it to released with no edge, so the next row starts from rest.
TEST_F(KeyListTest, EachNamedGetterAnswersForItsOwnKeyOnly) {
    for (const auto& key : kNamedKeys) {
        SCOPED_TRACE(key.name);
        down(key.code);
        EXPECT_TRUE(((*keys->pressed).*key.getter)());
        EXPECT_TRUE(((*keys->justPressed).*key.getter)());
        EXPECT_FALSE(((*keys->released).*key.getter)());
        // Exactly one key is down, so every other getter of the pressed list is false.
        int pressedGetters = 0;
        for (const auto& other : kNamedKeys) pressedGetters += ((*keys->pressed).*other.getter)() ? 1 : 0;
        EXPECT_EQ(pressedGetters, 1);
        // One step between press and release, so the two do not fall between the same pair of
        // steps.
        keys->update();
        up(key.code);
        EXPECT_TRUE(((*keys->justReleased).*key.getter)());
        keys->update();
        keys->update();
        EXPECT_TRUE(((*keys->released).*key.getter)());
        EXPECT_FALSE(((*keys->justReleased).*key.getter)());
    }
}

// At rest every key is up: pressed and both edge lists are empty (NONE true), and released holds
// every key (ANY true).
TEST_F(KeyListTest, AtRestOnlyTheReleasedListHasAnyKey) {
    EXPECT_TRUE(keys->pressed->get_NONE());
    EXPECT_TRUE(keys->released->get_ANY());
    EXPECT_FALSE(keys->released->get_NONE());
    EXPECT_FALSE(keys->pressed->get_ANY());
    EXPECT_FALSE(keys->justPressed->get_ANY());
    EXPECT_FALSE(keys->justReleased->get_ANY());
    EXPECT_TRUE(keys->justPressed->get_NONE());
    EXPECT_TRUE(keys->justReleased->get_NONE());
}

// Each row applies one action, then checks the ANY summaries. An edge survives one step: A is
// still just pressed after the first STEP and not after the second. Pressing B renews justPressed.
// Releasing A while B is held sets justReleased while pressed stays true. After B's release,
// pressed stays empty.
TEST_F(KeyListTest, AnyFollowsTheEdgeStepsOfOneKeyAndAnother) {
    enum Action { DOWN_A, UP_A, DOWN_B, UP_B, STEP };
    const struct {
        Action action;
        bool pressedAny, justPressedAny, justReleasedAny;
    } steps[] = {
        {DOWN_A, true, true, false},  {STEP, true, true, false},     {STEP, true, false, false},
        {DOWN_B, true, true, false},  {UP_A, true, true, true},      {STEP, true, true, true},
        {STEP, true, false, false},   {UP_B, false, false, true},    {STEP, false, false, true},
        {STEP, false, false, false},
    };
    int index = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(index++);
        switch (s.action) {
            case DOWN_A: down(NxKey::A); break;
            case UP_A: up(NxKey::A); break;
            case DOWN_B: down(NxKey::B); break;
            case UP_B: up(NxKey::B); break;
            case STEP: keys->update(); break;
        }
        EXPECT_EQ(keys->pressed->get_ANY(), s.pressedAny);
        EXPECT_EQ(keys->pressed->get_NONE(), !s.pressedAny);
        EXPECT_EQ(keys->justPressed->get_ANY(), s.justPressedAny);
        EXPECT_EQ(keys->justReleased->get_ANY(), s.justReleasedAny);
        EXPECT_EQ(keys->justReleased->get_NONE(), !s.justReleasedAny);
        // With 99 keys some key is always up, and a just-released key counts as released.
        EXPECT_TRUE(keys->released->get_ANY());
    }
}

// With all 99 keys down, released holds none; releasing NUMPADSLASH, the last row, puts one key
// back into it.
TEST_F(KeyListTest, ReleasedIsEmptyOnlyWhileEveryKeyIsDown) {
    for (const auto& key : kNamedKeys) down(key.code);
    EXPECT_TRUE(keys->released->get_NONE());
    EXPECT_FALSE(keys->released->get_ANY());
    keys->update();
    up(NxKey::NUMPADSLASH);
    EXPECT_TRUE(keys->released->get_ANY());
    EXPECT_TRUE(keys->released->get_NUMPADSLASH());
}

// Null entries at both ends of _keyListArray must be passed over by update, reset and the list
// summaries. reset turns the held Q into a just-released key, so pressed is empty and justReleased
// has a key.
TEST_F(KeyListTest, EmptySlotsInTheKeyArrayAreSkipped) {
    keys->_keyListArray.insert(keys->_keyListArray.begin(), nullptr);
    keys->_keyListArray.push_back(nullptr);
    down(NxKey::Q);
    keys->update();
    EXPECT_TRUE(keys->pressed->get_ANY());
    EXPECT_FALSE(keys->justReleased->get_ANY());
    keys->reset();
    EXPECT_TRUE(keys->justReleased->get_ANY());
    EXPECT_TRUE(keys->pressed->get_NONE());
}
