#pragma once

#include <cstdint>
#include <map>
#include <string>

// Every named key with its code, in the order of the name map. One list feeds the constants, the
// name map and the per-key queries of the key lists, so the three cannot drift apart.
#define NOVA_KEY_TABLE(ENTRY)                                                                           \
    ENTRY(A, 65) ENTRY(B, 66) ENTRY(C, 67) ENTRY(D, 68) ENTRY(E, 69) ENTRY(F, 70) ENTRY(G, 71)          \
    ENTRY(H, 72) ENTRY(I, 73) ENTRY(J, 74) ENTRY(K, 75) ENTRY(L, 76) ENTRY(M, 77) ENTRY(N, 78)          \
    ENTRY(O, 79) ENTRY(P, 80) ENTRY(Q, 81) ENTRY(R, 82) ENTRY(S, 83) ENTRY(T, 84) ENTRY(U, 85)          \
    ENTRY(V, 86) ENTRY(W, 87) ENTRY(X, 88) ENTRY(Y, 89) ENTRY(Z, 90) ENTRY(ZERO, 48) ENTRY(ONE, 49)     \
    ENTRY(TWO, 50) ENTRY(THREE, 51) ENTRY(FOUR, 52) ENTRY(FIVE, 53) ENTRY(SIX, 54) ENTRY(SEVEN, 55)     \
    ENTRY(EIGHT, 56) ENTRY(NINE, 57) ENTRY(PAGEUP, 33) ENTRY(PAGEDOWN, 34) ENTRY(HOME, 36)              \
    ENTRY(END, 35) ENTRY(INSERT, 45) ENTRY(ESCAPE, 27) ENTRY(MINUS, 189) ENTRY(PLUS, 187)               \
    ENTRY(DELETE, 46) ENTRY(BACKSPACE, 8) ENTRY(LBRACKET, 219) ENTRY(RBRACKET, 221)                     \
    ENTRY(BACKSLASH, 220) ENTRY(CAPSLOCK, 20) ENTRY(SCROLL_LOCK, 145) ENTRY(NUMLOCK, 144)               \
    ENTRY(SEMICOLON, 186) ENTRY(QUOTE, 222) ENTRY(ENTER, 13) ENTRY(SHIFT, 16) ENTRY(COMMA, 188)         \
    ENTRY(PERIOD, 190) ENTRY(SLASH, 191) ENTRY(GRAVEACCENT, 192) ENTRY(CONTROL, 17) ENTRY(ALT, 18)      \
    ENTRY(SPACE, 32) ENTRY(UP, 38) ENTRY(DOWN, 40) ENTRY(LEFT, 37) ENTRY(RIGHT, 39) ENTRY(TAB, 9)       \
    ENTRY(WINDOWS, 15) ENTRY(MENU, 302) ENTRY(PRINTSCREEN, 301) ENTRY(BREAK, 19) ENTRY(F1, 112)         \
    ENTRY(F2, 113) ENTRY(F3, 114) ENTRY(F4, 115) ENTRY(F5, 116) ENTRY(F6, 117) ENTRY(F7, 118)           \
    ENTRY(F8, 119) ENTRY(F9, 120) ENTRY(F10, 121) ENTRY(F11, 122) ENTRY(F12, 123) ENTRY(NUMPADZERO, 96) \
    ENTRY(NUMPADONE, 97) ENTRY(NUMPADTWO, 98) ENTRY(NUMPADTHREE, 99) ENTRY(NUMPADFOUR, 100)             \
    ENTRY(NUMPADFIVE, 101) ENTRY(NUMPADSIX, 102) ENTRY(NUMPADSEVEN, 103) ENTRY(NUMPADEIGHT, 104)        \
    ENTRY(NUMPADNINE, 105) ENTRY(NUMPADMINUS, 109) ENTRY(NUMPADPLUS, 107) ENTRY(NUMPADPERIOD, 110)      \
    ENTRY(NUMPADMULTIPLY, 106) ENTRY(NUMPADSLASH, 111)

namespace nova {

/// A key code held by value; converts to and from its integer freely, so arrays of codes are
/// plain integers.
class NxKey {
public:
    constexpr NxKey() = default;
    constexpr NxKey(int32_t code) : value(code) {}

    constexpr operator int32_t() const { return value; }

    /// Pseudo-codes: any key at all, and no key.
    static constexpr int32_t ANY = -2;
    static constexpr int32_t NONE = -1;

#define NOVA_KEY_CONSTANT(name, code) static constexpr int32_t name = code;
    NOVA_KEY_TABLE(NOVA_KEY_CONSTANT)
#undef NOVA_KEY_CONSTANT

    /// Upper-case key name to code: every named key and "ANY", never "NONE". Built once, never
    /// changed; the keyboard makes one input per real key in it.
    [[nodiscard]] static const std::map<std::string, int32_t>& fromStringMap();

private:
    int32_t value = NONE;
};

}  // namespace nova
