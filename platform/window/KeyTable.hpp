#pragma once

#include <cstdint>
#include <optional>

#include "platform/events/KeyboardEvent.hpp"

namespace aster {

struct KeyInfo {
    int keyCode = 0;
    /// The character the key produces on a US layout, 0 for none; 0 for a shifted digit or
    /// punctuation key, whose character the layout decides.
    uint32_t charCode = 0;
    KeyLocation location = KeyLocation::STANDARD;
    /// The key types text (a letter, digit, punctuation, space or keypad character): the
    /// window's text input for a press carries the character the layout and modifiers make.
    bool typesText = false;

    bool operator==(const KeyInfo&) const = default;
};

/// The one table from SDL key symbols to the classic key codes the engine's keyboard expects
/// (A = 65, ENTER = 13, LEFT = 37, F1 = 112, NUMPAD 0 = 96, ...).
class KeyTable {
public:
    /// The key code, character and location of an SDL key symbol under the SDL modifier bits in
    /// force; nullopt for a key the table does not list.
    [[nodiscard]] static std::optional<KeyInfo> translate(int32_t sdlKey, uint16_t sdlModifiers);
};

}  // namespace aster
