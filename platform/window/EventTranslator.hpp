#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/app/InputRouter.hpp"
#include "platform/window/KeyTable.hpp"

union SDL_Event;

namespace aster {

/// Turns SDL events into the shared InputRouter calls, so window input takes the same road as
/// injected input.
///
/// Typed characters: SDL reports the press of a key that types text, then the text the layout
/// and modifiers made of it ("!" for Shift+1 on one layout, "é" on another). The press is held
/// back until the next event: when that is its text, "keyDown" carries the text's first
/// character; otherwise (Control held, text input off) the key's own character from the table,
/// and a text that still comes right after it does not repeat that character.
/// The rest of the text (further characters of a composed text, the text of a key the table
/// does not list) goes out as key presses of code 0 (`InputRouter::textInput`). So a listener
/// that reads "keyDown" sees each typed character once; "textInput" still reports the whole
/// text, for a listener that reads that instead.
class EventTranslator {
public:
    enum class Outcome { DELIVERED, IGNORED, QUIT };

    explicit EventTranslator(InputRouter& router) : router(router) {}

    /// `windowWidth` and `windowHeight` scale finger positions, which arrive as fractions of the
    /// window; `modState` is SDL's modifier state, for pointer events that carry none.
    Outcome deliver(const SDL_Event& event, int windowWidth, int windowHeight, uint16_t modState);
    /// Sends a key press still held back for its text; the back-end calls it once SDL's queue
    /// is empty, since a press and its text are queued together.
    void flush();

    /// The touch point id a finger holds until it lifts, -1 when it holds none.
    [[nodiscard]] int touchPointOf(int64_t fingerId) const;

private:
    struct HeldKey {
        int32_t sdlKey;
        KeyInfo key;
        KeyModifiers modifiers;
    };

    Outcome deliverFinger(const SDL_Event& event, int windowWidth, int windowHeight);
    Outcome deliverWindow(const SDL_Event& event);
    Outcome deliverText(const std::string& text, std::optional<uint32_t> sentBeforeText);
    void sendKeyDown(const HeldKey& held, uint32_t charCode);

    InputRouter& router;
    std::optional<HeldKey> heldKey;
    /// The character of a press just sent without its text (the queue ran dry first): when
    /// that text is the very next event, its first character is not sent a second time.
    std::optional<uint32_t> flushedCharacter;
    /// The character each key down was sent with: its "keyUp" carries the same, so that a
    /// listener that tells keys apart by the pair sees the same key go up.
    std::map<int32_t, uint32_t> downCharacters;
    /// Wheel events carry no position; they go where the pointer was last seen.
    double pointerX = 0;
    double pointerY = 0;
    /// SDL finger ids are 64-bit and arbitrary; each live finger gets the smallest free small id.
    std::map<int64_t, int> fingers;
};

}  // namespace aster
