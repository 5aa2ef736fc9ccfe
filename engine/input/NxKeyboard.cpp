/*
 * Builds the keyboard manager: it gives each named key its own input and routes every key event
 * through a table of (character code, key code) pairs before the key code is used. The constructor
 * fills `_keyListArray` and `_keyListMap` with the same inputs and creates the four query lists
 * through the factory passed to the base. `resolveKeyCode` then replaces the base's plain key code
 * for every press, release and prevent-default check.
 */
#include "engine/input/NxKeyboard.hpp"

#include "engine/input/NxKey.hpp"

namespace nova {

NxKeyboard::NxKeyboard()
    : NxKeyManager([](NxInputState state, NxKeyManager* manager) {
          return std::make_shared<NxKeyList>(state, manager);
      }) {
    for (const auto& [name, code] : NxKey::fromStringMap()) {
        // The pseudo-keys get no input, so `checkStatus` always answers them from the state lists
        // instead.
        if (code == NxKey::ANY || code == NxKey::NONE) continue;
        auto input = std::make_shared<NxInput>(code);
        _keyListArray.push_back(input);
        _keyListMap[code] = input;
    }

    // Some platforms report these keys under the codes of other keys; the character they carry
    // tells them apart.
    _nativeCorrection = {
        {"0_64", NxKey::INSERT},      {"0_65", NxKey::END},         {"0_67", NxKey::PAGEDOWN},
        {"0_69", NxKey::NONE},        {"0_73", NxKey::PAGEUP},      {"0_266", NxKey::DELETE},
        {"123_222", NxKey::LBRACKET}, {"125_187", NxKey::RBRACKET}, {"126_233", NxKey::GRAVEACCENT},
    };
    // Traced: "0_80" maps to 112 and "0_90" to 122; `emplace` leaves any pair already in the table
    // untouched.
    for (int32_t keyCode = 80; keyCode <= 90; ++keyCode) {
        _nativeCorrection.emplace("0_" + std::to_string(keyCode), keyCode + 32);
    }
    _nativeCorrection.insert({
        {"48_224", NxKey::ZERO},  {"49_38", NxKey::ONE},   {"50_233", NxKey::TWO},   {"51_34", NxKey::THREE},
        {"52_222", NxKey::FOUR},  {"53_40", NxKey::FIVE},  {"54_189", NxKey::SIX},   {"55_232", NxKey::SEVEN},
        {"56_95", NxKey::EIGHT},  {"57_231", NxKey::NINE},
    });
    // Traced: "48_64" maps to NUMPADZERO and "57_73" to NUMPADZERO + 9.
    for (int32_t i = 0; i <= 9; ++i) {
        const std::string pair = std::to_string(48 + i) + "_" + std::to_string(64 + i);
        _nativeCorrection.emplace(pair, NxKey::NUMPADZERO + i);
    }
    _nativeCorrection.insert({
        {"43_75", NxKey::NUMPADPLUS},
        {"45_77", NxKey::NUMPADMINUS},
        {"47_79", NxKey::SLASH},
        {"46_78", NxKey::NUMPADPERIOD},
        {"42_74", NxKey::NUMPADMULTIPLY},
    });
}

int32_t NxKeyboard::resolveKeyCode(const aster::KeyboardEvent& event) const {
    // Example: charCode 123 with keyCode 222 gives "123_222", which resolves to LBRACKET. A pair
    // mapped to NONE yields -1, which has no input, so that event presses, releases and prevents
    // nothing.
    const std::string pair = std::to_string(event.charCode) + "_" + std::to_string(event.keyCode);
    const auto found = _nativeCorrection.find(pair);
    return found == _nativeCorrection.end() ? event.keyCode : found->second;
}

}  // namespace nova
