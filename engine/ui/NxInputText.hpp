#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/NxText.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "platform/geom/Rectangle.hpp"

namespace aster {
class DisplayObject;
class Event;
}  // namespace aster

namespace nova {

class NxRect;
class NxRegex;
class NxTimer;

/// A one-line (or wrapped) text-entry field: the text plus a caret, a background and a border.
/// A click on it takes the keyboard focus, a click elsewhere drops it; while focused it reads
/// the stage's "keyDown" events, filters, cases and limits what is typed and tells `callback`
/// of every change with an action word ("input", "backspace", "delete", "enter").
///
/// Characters are code points: lengths, `caretIndex` and `maxLength` count them, and an edit
/// never cuts inside a UTF-8 sequence.
///
/// Make one with `create`; a subclass builds in two phases like `NxText`.
class NxInputText : public NxText {
public:
    using Callback = std::function<void(const std::string& text, const std::string& action)>;

    static constexpr int32_t NO_FILTER = 0;
    static constexpr int32_t ONLY_ALPHA = 1;
    static constexpr int32_t ONLY_NUMERIC = 2;
    static constexpr int32_t ONLY_ALPHANUMERIC = 3;
    static constexpr int32_t CUSTOM_FILTER = 4;
    static constexpr int32_t ALL_CASES = 0;
    static constexpr int32_t UPPER_CASE = 1;
    static constexpr int32_t LOWER_CASE = 2;

    /// A background colour of 0 gives a field without background and border.
    [[nodiscard]] static std::shared_ptr<NxInputText> create(double X = 0, double Y = 0, int32_t Width = 150,
                                                             std::optional<std::string> Text = std::nullopt,
                                                             int32_t TextSize = 8, NxColor TextColor = 0xFF000000,
                                                             NxColor BackgroundColor = 0xFFFFFFFF,
                                                             bool EmbeddedFont = true);
    ~NxInputText() override = default;

    std::string set_text(const std::string& Text) override;
    double set_size(double Size) override;
    double set_x(double value) override;
    double set_y(double value) override;
    void calcFrame(bool RunOnCpp = false) override;
    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    /// Tells `callback`, when set, of the current text and the action.
    virtual void onChange(const std::string& action);

    int32_t set_caretIndex(int32_t value);
    bool set_hasFocus(bool value);
    /// Cuts a longer text to `value` characters (0 empties it).
    int32_t set_maxLength(int32_t value);
    /// 0 is ignored; more than 1 wraps.
    int32_t set_lines(int32_t value);
    /// Re-filters the current text; throws NxError for a mode outside 0 to 4.
    int32_t set_filterMode(int32_t value);
    int32_t set_forceCase(int32_t value);
    NxColor set_caretColor(NxColor value);
    int32_t set_caretWidth(int32_t value);
    NxColor set_backgroundColor(NxColor value);
    bool set_passwordMode(bool value);
    [[nodiscard]] bool get_passwordMode() const;

    /// The stage's "keyDown" listener; acts only while focused. True when the field took the
    /// key as text (a typed character, kept or not by the filter and the length limit): the
    /// keyboard then counts that press as no command key, so it does not also work the volume.
    bool onKeyDown(int32_t keyCode, uint32_t charCode);
    /// Case, then the filter mode; throws NxError "NxInputText: Unknown filterMode (N)".
    [[nodiscard]] std::string filter(const std::string& text) const;
    /// `insert` put before character `index` of `source`.
    [[nodiscard]] static std::string insertSubstring(const std::string& source, const std::string& insert,
                                                     int32_t index);
    /// The character index under the mouse.
    [[nodiscard]] int32_t getCaretIndex();
    /// The character index at x in the field's own coordinates; y is not used.
    [[nodiscard]] int32_t getCharIndexAtPoint(double X, double Y);
    /// A copy of box `index` (the last box beyond the end); none without boxes or below 0.
    [[nodiscard]] std::optional<aster::Rectangle> getCharBoundaries(int32_t index) const;
    void prepareCharBoundaries(int32_t count);
    /// Scrolls so that the caret's character stays in view.
    void onSetTextCheck();
    /// "left", "center", "right" or "justify".
    [[nodiscard]] std::string getAlignStr() const;
    void toggleCaret(NxTimer& timer);
    void drawSprite(const std::shared_ptr<NxSprite>& sprite);
    /// Length of the text in characters.
    [[nodiscard]] int32_t textLength() const;

    /// Its matches are removed in CUSTOM_FILTER mode, with its own flags ("g" for every match).
    std::shared_ptr<NxRegex> customFilterPattern;
    Callback callback;
    bool background = false;
    /// Written through the setters named after them.
    NxColor caretColor = 0xFF000000;
    int32_t caretWidth = 1;
    bool hasFocus = false;
    /// 0 to the text length (length + 1 is taken as the end); -1 invalid.
    int32_t caretIndex = 0;
    std::function<void()> focusGained;
    std::function<void()> focusLost;
    int32_t forceCase = ALL_CASES;
    /// Typing stops while the result would reach it; 0 no limit.
    int32_t maxLength = 0;
    int32_t lines = 1;
    int32_t filterMode = NO_FILTER;
    NxColor fieldBorderColor = 0xFF000000;
    int32_t fieldBorderThickness = 1;
    NxColor backgroundColor = 0xFFFFFFFF;
    std::shared_ptr<NxSprite> backgroundSprite;
    std::shared_ptr<NxTimer> _caretTimer;
    std::shared_ptr<NxSprite> caret;
    std::shared_ptr<NxSprite> fieldBorderSprite;
    /// One box per character, in the text field's coordinates; pooled and reused.
    std::vector<std::shared_ptr<NxRect>> _charBoundaries;
    int32_t lastScroll = 0;

protected:
    NxInputText() = default;
    /// The second phase of construction.
    void initInputText(double X, double Y, int32_t Width, const std::optional<std::string>& Text, int32_t TextSize,
                       NxColor TextColor, NxColor BackgroundColor, bool EmbeddedFont);

private:
    /// The caret index moved into the text when code shortened the text under it.
    void clampCaretToText();
    [[nodiscard]] int32_t caretHeight() const;

    std::weak_ptr<aster::DisplayObject> _keyStage;
    aster::ListenerId _keyListener = 0;
};

}  // namespace nova
