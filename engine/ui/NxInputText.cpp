/*
 * Implements a text-entry field on top of NxText. The text lives in a platform TextField, and each
 * set_text measures every character into a pooled box in _charBoundaries; caret placement, click
 * hit-testing and horizontal scrolling all read those boxes. Keyboard input arrives through a
 * stage keyDown listener registered in initInputText. It edits the text through filter,
 * insertSubstring and set_text, then reports the change through onChange. Focus is decided each
 * frame in update from mouse clicks, and gaining or losing it starts or cancels the caret's blink
 * timer. calcFrame rebuilds the border, background and caret graphics and then re-places the
 * caret.
 */
#include "engine/ui/NxInputText.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/core/NxG.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxMath.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/foundation/NxRegex.hpp"
#include "engine/foundation/NxTimer.hpp"
#include "engine/graphics/NxTextAlign.hpp"
#include "engine/input/NxInputState.hpp"
#include "engine/input/NxKeyboard.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/text/StringTools.hpp"
#include "platform/text/TextField.hpp"
#include "platform/text/TextFormat.hpp"
#include "platform/text/Utf8.hpp"

namespace nova {

namespace {

// Compared against the keyCode of the stage's keyDown events in onKeyDown; charCode is read
// separately for the typed character.
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kEscape = 27;
constexpr int kBackslash = 220;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kBackspace = 8;
constexpr int kDelete = 46;
constexpr int kEnter = 13;

// Counts code points by decoding the whole string, so each call costs a pass over the text; UTF-8
// byte length would overcount any non-ASCII character.
int32_t lengthOf(std::string_view text) { return static_cast<int32_t>(aster::Utf8::decode(text).size()); }

/// The code points from `from`, `count` of them (to the end when negative).
std::string slice(const std::u32string& points, int32_t from, int32_t count = -1) {
    // Both ends are clamped into the text: for points "abcde", slice(points, 3, 10) gives "de" and
    // slice(points, 7) gives "", never an out-of-range substr.
    const auto size = static_cast<int32_t>(points.size());
    from = std::clamp(from, 0, size);
    const int32_t to = count < 0 ? size : std::min(size, from + count);
    return aster::Utf8::encode(std::u32string_view(points).substr(from, to - from));
}

/// The text without its character at `index`.
std::string without(const std::string& text, int32_t index) {
    // Works on decoded code points so a multi-byte character is removed whole; an index past the
    // end leaves the text unchanged because both slices clamp.
    const auto points = aster::Utf8::decode(text);
    return slice(points, 0, index) + slice(points, index + 1);
}

/// Standard decimal form of a float: no trailing ".0" for whole values.
std::string decimal(double value) {
    // Precision 15 keeps a value such as 1.5 printed as "1.5" and 2.0 as "2", so equal border
    // sizes always yield the same caret cache key.
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

}  // namespace

std::shared_ptr<NxInputText> NxInputText::create(double X, double Y, int32_t Width, std::optional<std::string> Text,
                                                 int32_t TextSize, NxColor TextColor, NxColor BackgroundColor,
                                                 bool EmbeddedFont) {
    // Built in two phases: the object must already be owned by a shared_ptr before initInputText,
    // which needs weak_from_this for its listeners.
    std::shared_ptr<NxInputText> field(new NxInputText());
    field->initInputText(X, Y, Width, Text, TextSize, TextColor, BackgroundColor, EmbeddedFont);
    return field;
}

void NxInputText::initInputText(double X, double Y, int32_t Width, const std::optional<std::string>& Text,
                                int32_t TextSize, NxColor TextColor, NxColor BackgroundColor, bool EmbeddedFont) {
    // The text is passed as nullopt here and set only at the end, after the caret, boxes and
    // listener exist, so set_text can measure and place the caret.
    initText(X, Y, Width, std::nullopt, TextSize, EmbeddedFont);
    set_backgroundColor(BackgroundColor);
    // A zero background colour gives neither a background sprite nor a border sprite, since both
    // are created only inside the check below.
    background = BackgroundColor != 0;
    set_color(TextColor);
    set_caretColor(TextColor);

    caret = NxSprite::create(0, 0);
    caret->makeGraphic(caretWidth, NxMath::wholePart(TextSize + 2.0), NxColor::WHITE);
    _caretTimer = std::make_shared<NxTimer>();
    // Called before any text exists, so the caret gets no position from a box yet; the later
    // set_text and calcFrame place it.
    set_caretIndex(0);
    set_hasFocus(false);

    if (background) {
        fieldBorderSprite = NxSprite::create(X, Y);
        backgroundSprite = NxSprite::create(X, Y);
    }

    textField->set_wordWrap(false);
    textField->multiline = false;
    lines = 1;
    calcFrame();

    auto& stage = aster::Lib::stage();
    _keyStage = stage.shared_from_this();
    // The listener holds only a weak pointer, so the stage does not keep the field alive; destroy
    // removes the listener through _keyListener and _keyStage.
    std::weak_ptr<NxInputText> weak = std::static_pointer_cast<NxInputText>(weak_from_this().lock());
    _keyListener = stage.addEventListener(aster::KeyboardEvent::KEY_DOWN, [weak](aster::Event& event) {
        const auto field = weak.lock();
        const auto* key = dynamic_cast<aster::KeyboardEvent*>(&event);
        // When onKeyDown reports the key as text, the global keyboard is told so and does not also
        // treat the press as a command key.
        if (field && key && field->onKeyDown(key->keyCode, key->charCode) && NxG::keys) NxG::keys->takeAsText(*key);
    });

    set_text(Text ? *Text : std::string());
    calcFrame();
}

int32_t NxInputText::textLength() const { return lengthOf(text); }

std::string NxInputText::set_text(const std::string& Text) {
    // The scroll is recorded before the text changes; onSetTextCheck starts from this value and
    // moves it only when the caret's box leaves the view.
    if (textField) lastScroll = static_cast<int32_t>(textField->get_scrollH());
    NxText::set_text(Text);
    if (textField) {
        // Each character is appended one at a time and the growing textWidth is read after each.
        // For example, widths 6 then 13 for "ab" give boxes at x 2 width 6 and x 8 width 7. The 2
        // is the field's inner gutter.
        const auto points = aster::Utf8::decode(Text);
        const auto count = static_cast<int32_t>(points.size());
        prepareCharBoundaries(count);
        textField->set_text("");
        double previous = 0;
        double lineHeight = 0;
        for (int32_t i = 0; i < count; ++i) {
            textField->appendText(aster::Utf8::encode(std::u32string(1, points[i])));
            const double w = textField->get_textWidth();
            // Every box takes the height measured after the first character, so all boxes share
            // one line height and a y of 2.
            if (i == 0) lineHeight = textField->get_textHeight();
            auto& box = *_charBoundaries[i];
            box.x = previous + 2;
            box.y = 2;
            box.width = w - previous;
            box.height = lineHeight;
            previous = w;
        }
        // The per-character appends leave partial text in the field, so the full text is set again
        // before scrolling is checked.
        textField->set_text(Text);
        onSetTextCheck();
    }
    return Text;
}

void NxInputText::prepareCharBoundaries(int32_t count) {
    // Surplus boxes go back to the NxRect pool and missing ones are taken from it, so the vector
    // always ends with exactly one box per code point.
    while (static_cast<int32_t>(_charBoundaries.size()) > count) {
        NxDestroyUtil::put(_charBoundaries.back());
        _charBoundaries.pop_back();
    }
    while (static_cast<int32_t>(_charBoundaries.size()) < count) _charBoundaries.push_back(NxRect::get(0, 0, 0, 0));
}

std::optional<aster::Rectangle> NxInputText::getCharBoundaries(int32_t index) const {
    // An index at or past the end returns the last box, which lets the caret sit after the final
    // character; an empty text returns nothing.
    if (_charBoundaries.empty() || index < 0) return std::nullopt;
    const auto& box = index >= static_cast<int32_t>(_charBoundaries.size()) ? _charBoundaries.back()
                                                                               : _charBoundaries[index];
    return aster::Rectangle(box->x, box->y, box->width, box->height);
}

void NxInputText::onSetTextCheck() {
    // A caret of -1 falls back to the last character, so the check still has a box to keep in
    // view.
    const auto box = getCharBoundaries(caretIndex == -1 ? textLength() - 1 : caretIndex);
    if (!box) return;
    const double fieldWidth = textField->get_width();
    int32_t s = lastScroll;
    // Example: field width 100, scroll 0, box right edge 110. Since 110 > 98, s becomes -(100 - 2
    // - 110) = 12, so the box's right edge lands at 98, just inside the field.
    if (box->right() > fieldWidth + lastScroll - 2) {
        s = -static_cast<int32_t>(fieldWidth - 2 - box->right());
    } else if (box->left() < lastScroll) {
        // A box left of the view scrolls so that it starts 2 pixels from the left edge.
        s = static_cast<int32_t>(box->left()) - 2;
    }
    textField->set_scrollH(s);
    calcFrame();
}

std::string NxInputText::getAlignStr() const {
    // Without a default format or alignment the field counts as left-aligned.
    if (!_defaultFormat || !_defaultFormat->align) return "left";
    return NxTextAlign::fromAster(_defaultFormat->align).value();
}

int32_t NxInputText::set_caretIndex(int32_t value) {
    // o is the horizontal offset of the text inside the field for its alignment. Example: right
    // alignment with field width 100 and text width 40 gives o = 56; centre alignment with scroll
    // 0 gives 29.
    double o = 0;
    const std::string align = getAlignStr();
    const double fieldWidth = textField ? textField->get_width() : 0;
    const double textWidth = textField ? textField->get_textWidth() : 0;
    const double scroll = textField ? textField->get_scrollH() : 0;
    if (align == "center") {
        o = (fieldWidth - 2 - textWidth) / 2 + scroll / 2;
        if (o <= 1) o = 0;
    } else if (align == "right") {
        o = std::max(0.0, fieldWidth - 2 - textWidth - 2);
    }

    caretIndex = value;
    const int32_t length = textLength();
    // Length + 1 is accepted and placed like the end; anything larger marks the caret invalid as
    // -1, which clampCaretToText later moves back to the end.
    if (value > length + 1) caretIndex = -1;
    if (!caret) return caretIndex;

    if (caretIndex != -1) {
        // Inside the text the caret stands at the left edge of its character; at the end it stands
        // at the right edge of the last character, and in an empty text at the inner gutter.
        if (caretIndex < length) {
            if (const auto box = getCharBoundaries(caretIndex)) {
                caret->set_x(box->left() + o + x);
                caret->set_y(box->top() + y);
            }
        } else if (const auto box = getCharBoundaries(caretIndex - 1)) {
            caret->set_x(box->right() + o + x);
            caret->set_y(box->top() + y);
        } else if (text.empty()) {
            caret->set_x(x + o + 2);
            caret->set_y(y + 2);
        }
    }
    // The box positions are unscrolled, so the scroll is subtracted; in a one-line field the caret
    // is then kept at most at the field's right edge minus 2.
    caret->set_x(caret->x - scroll);
    if (lines == 1 && caret->x + caret->width > x + get_width()) caret->set_x(x + get_width() - 2);
    return caretIndex;
}

bool NxInputText::set_hasFocus(bool value) {
    if (value) {
        if (!hasFocus) {
            // The blink timer captures only a weak pointer, so a pending tick on a destroyed field
            // does nothing.
            std::weak_ptr<NxInputText> weak = std::static_pointer_cast<NxInputText>(weak_from_this().lock());
            _caretTimer = std::make_shared<NxTimer>();
            _caretTimer->start(
                0.5,
                [weak](NxTimer& timer) {
                    if (const auto field = weak.lock()) field->toggleCaret(timer);
                },
                0);
            if (caret) caret->set_visible(true);
            // Gaining focus always moves the caret to the end of the text; update then overrides
            // this with the clicked index.
            set_caretIndex(textLength());
        }
    } else {
        if (caret) caret->set_visible(false);
        if (_caretTimer) _caretTimer->cancel();
    }
    // calcFrame runs only when focus actually changes, and before hasFocus is updated.
    if (value != hasFocus) calcFrame();
    hasFocus = value;
    return hasFocus;
}

void NxInputText::toggleCaret(NxTimer&) {
    if (caret) caret->set_visible(!caret->visible);
}

int32_t NxInputText::set_maxLength(int32_t value) {
    maxLength = value;
    // A negative value is treated as 0 and empties the text; a value of 0 with a longer text also
    // empties it.
    if (value < textLength()) set_text(slice(aster::Utf8::decode(text), 0, std::max(value, 0)));
    return maxLength;
}

int32_t NxInputText::set_lines(int32_t value) {
    // Zero returns at once and leaves wrapping and the line count unchanged.
    if (value == 0) return 0;
    textField->set_wordWrap(value > 1);
    textField->multiline = value > 1;
    lines = value;
    calcFrame();
    return lines;
}

int32_t NxInputText::set_filterMode(int32_t value) {
    filterMode = value;
    // The current text is re-filtered at once. An unknown mode is stored first and only then
    // throws from filter.
    set_text(filter(text));
    return filterMode;
}

int32_t NxInputText::set_forceCase(int32_t value) {
    forceCase = value;
    set_text(filter(text));
    return forceCase;
}

NxColor NxInputText::set_caretColor(NxColor value) {
    caretColor = value;
    // Only marks the field dirty; the caret graphic is rebuilt when calcFrame next runs.
    dirty = true;
    return caretColor;
}

int32_t NxInputText::set_caretWidth(int32_t value) {
    caretWidth = value;
    dirty = true;
    return caretWidth;
}

NxColor NxInputText::set_backgroundColor(NxColor value) {
    backgroundColor = value;
    calcFrame();
    return backgroundColor;
}

bool NxInputText::set_passwordMode(bool value) {
    textField->set_displayAsPassword(value);
    calcFrame();
    // Returns the requested value as given, without reading the text field's state back.
    return value;
}

bool NxInputText::get_passwordMode() const { return textField && textField->get_displayAsPassword(); }

double NxInputText::set_size(double Size) {
    NxText::set_size(Size);
    // Rebuilds the caret at one pixel wide and the new size plus 2 high.
    if (caret) caret->makeGraphic(1, NxMath::wholePart(std::trunc(Size) + 2), NxColor::WHITE);
    return Size;
}

double NxInputText::set_x(double value) {
    // The border sprite is offset by its thickness so that it frames the background on every side.
    if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_x(value - fieldBorderThickness);
    if (backgroundSprite && background) backgroundSprite->set_x(value);
    return NxText::set_x(value);
}

double NxInputText::set_y(double value) {
    if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_y(value - fieldBorderThickness);
    if (backgroundSprite && background) backgroundSprite->set_y(value);
    return NxText::set_y(value);
}

void NxInputText::onChange(const std::string& action) {
    if (callback) callback(text, action);
}

std::string NxInputText::filter(const std::string& source) const {
    // Case is forced first, so a lower-case letter survives ONLY_ALPHA and UPPER_CASE; each
    // pattern removes every character outside its class.
    std::string result = source;
    if (forceCase == UPPER_CASE) {
        result = aster::StringTools::toUpperCase(result);
    } else if (forceCase == LOWER_CASE) {
        result = aster::StringTools::toLowerCase(result);
    }
    switch (filterMode) {
        case NO_FILTER: return result;
        case ONLY_ALPHA: {
            static const NxRegex pattern("[^a-zA-Z]*", "g");
            return pattern.replace(result, "");
        }
        case ONLY_NUMERIC: {
            static const NxRegex pattern("[^0-9]*", "g");
            return pattern.replace(result, "");
        }
        case ONLY_ALPHANUMERIC: {
            static const NxRegex pattern("[^a-zA-Z0-9]*", "g");
            return pattern.replace(result, "");
        }
        case CUSTOM_FILTER:
            // Without a pattern there is nothing to remove.
            return customFilterPattern ? customFilterPattern->replace(result, "") : result;
        default: throw NxError("NxInputText: Unknown filterMode (" + std::to_string(filterMode) + ")");
    }
}

std::string NxInputText::insertSubstring(const std::string& source, const std::string& insert, int32_t index) {
    const auto points = aster::Utf8::decode(source);
    // An index equal to the length appends. Other indices split on code points, and an index past
    // the end also appends because the slices clamp.
    if (index == static_cast<int32_t>(points.size())) return source + insert;
    return slice(points, 0, index) + insert + slice(points, index);
}

void NxInputText::clampCaretToText() {
    const int32_t length = textLength();
    // Code may shorten the text under the caret; -1 comes from an index past the end.
    if (caretIndex > length || caretIndex < 0) set_caretIndex(length);
}

bool NxInputText::onKeyDown(int32_t keyCode, uint32_t charCode) {
    if (!hasFocus) return false;
    // Clamps the caret first, so the navigation and edit cases below may assume 0 ≤ caretIndex ≤
    // length.
    clampCaretToText();
    const int32_t length = textLength();
    switch (keyCode) {
        case kShift:
        case kControl:
        case kEscape:
        // Returning false lets the keyboard still treat these presses as commands.
        case kBackslash: return false;
        case kLeft:
            if (caretIndex > 0) {
                set_caretIndex(caretIndex - 1);
                // Re-setting the same text reruns onSetTextCheck, which scrolls the view to the
                // caret's new position.
                set_text(text);
            }
            return false;
        case kRight:
            if (caretIndex < length) {
                set_caretIndex(caretIndex + 1);
                set_text(text);
            }
            return false;
        case kEnd:
            set_caretIndex(length);
            set_text(text);
            return false;
        case kHome:
            set_caretIndex(0);
            set_text(text);
            return false;
        case kBackspace:
            if (caretIndex > 0) {
                // The caret moves first, and the character at its new index is then removed. For
                // example, "abc" with the caret at 2 becomes "ac" with the caret at 1.
                set_caretIndex(caretIndex - 1);
                set_text(without(text, caretIndex));
                onChange("backspace");
            }
            return false;
        case kDelete:
            // Delete removes the character under the caret and leaves the caret where it is.
            if (length > 0 && caretIndex < length) {
                set_text(without(text, caretIndex));
                onChange("delete");
            }
            return false;
        case kEnter: onChange("enter"); return false;
        default: break;
    }
    // Tab moves between widgets; a one-line field has no use for the character.
    if (charCode == 0 || (charCode == '\t' && lines <= 1)) return false;
    // The typed character passes through the same case and filter rules as set text; a rejected
    // one still returns true, so the key counts as consumed text.
    const std::string typed = filter(aster::Utf8::encode(std::u32string(1, static_cast<char32_t>(charCode))));
    if (typed.empty()) return true;
    // Example: with maxLength 5 and a 4-character text, 4 + 1 reaches 5, so the key is dropped.
    if (maxLength != 0 && length + lengthOf(typed) >= maxLength) return true;
    set_text(insertSubstring(text, typed, caretIndex));
    // The caret advances by one code point, which matches the one character typed.
    set_caretIndex(caretIndex + 1);
    onChange("input");
    return true;
}

int32_t NxInputText::getCaretIndex() {
    const auto point = NxG::mouse->getWorldPosition();
    // The mouse's world position is made relative to the field, and the pooled point is returned
    // to its pool after use.
    const int32_t index = getCharIndexAtPoint(point->x - x, point->y - y);
    point->put();
    return index;
}

int32_t NxInputText::getCharIndexAtPoint(double X, double) {
    // The scroll and the 2-pixel gutter are added so that X is in the same coordinates as the
    // boxes.
    X += textField->get_scrollH() + 2;
    const double fieldWidth = textField->get_width();
    const double textWidth = textField->get_textWidth();
    // The alignment shift applies only while the whole text fits; once it overflows, the text
    // starts at the left and is scrolled.
    if (!_charBoundaries.empty() && textWidth <= fieldWidth) {
        const std::string align = getAlignStr();
        if (align == "center") {
            X = X - fieldWidth / 2 + textWidth / 2;
        } else if (align == "right") {
            X = X - fieldWidth + textWidth;
        }
    }
    for (size_t i = 0; i < _charBoundaries.size(); ++i) {
        const auto& box = *_charBoundaries[i];
        if (box.x <= X && X <= box.x + box.width) return static_cast<int32_t>(i);
    }
    // A point right of all the text gives the length, which places the caret at the end; a point
    // in no box and not past the text gives 0.
    if (!_charBoundaries.empty() && X > textWidth) return static_cast<int32_t>(_charBoundaries.size());
    return 0;
}

void NxInputText::update(double elapsed) {
    NxText::update(elapsed);
    if (!NxG::mouse || !NxG::mouse->_leftButton) return;
    // Focus is decided only on the frame the left button goes down, not while it is held.
    if (NxG::mouse->_leftButton->current != NxInputState::JUST_PRESSED) return;
    const bool had = hasFocus;
    if (NxG::mouse->overlaps(std::static_pointer_cast<NxBasic>(shared_from_this()))) {
        set_caretIndex(getCaretIndex());
        set_hasFocus(true);
        // focusGained and focusLost fire only on a change of focus, not on each click.
        if (!had && focusGained) focusGained();
    } else {
        set_hasFocus(false);
        if (had && focusLost) focusLost();
    }
}

int32_t NxInputText::caretHeight() const { return static_cast<int32_t>(get_size()) + 2; }

void NxInputText::calcFrame(bool RunOnCpp) {
    NxText::calcFrame(RunOnCpp);

    if (fieldBorderSprite) {
        // The border sprite is a filled rectangle larger than the field by the thickness on every
        // side, drawn behind the background.
        const int32_t t = fieldBorderThickness;
        if (t > 0) {
            fieldBorderSprite->makeGraphic(static_cast<int32_t>(get_width() + 2 * t),
                                           static_cast<int32_t>(get_height() + 2 * t), fieldBorderColor);
            fieldBorderSprite->setPosition(x - t, y - t);
        } else if (t == 0) {
            fieldBorderSprite->set_visible(false);
        }
    }
    if (backgroundSprite) {
        if (background) {
            backgroundSprite->makeGraphic(static_cast<int32_t>(get_width()), static_cast<int32_t>(get_height()),
                                          backgroundColor);
            backgroundSprite->setPosition(x, y);
        } else {
            backgroundSprite->set_visible(false);
        }
    }
    if (!caret) return;

    int32_t cw = caretWidth;
    int32_t ch = caretHeight();
    // Both colours are forced to full alpha.
    const NxColor c = static_cast<uint32_t>(caretColor) | 0xFF000000u;
    const NxColor b = static_cast<uint32_t>(borderColor) | 0xFF000000u;
    // The key names every input to the caret graphic, so carets of equal size and style share one
    // cached graphic.
    const std::string key = "caret" + std::to_string(cw) + "x" + std::to_string(ch) +
                            "c:" + std::to_string(static_cast<int32_t>(static_cast<uint32_t>(c))) +
                            "b:" + nameOf(borderStyle) + "," + decimal(borderSize) + "," +
                            std::to_string(static_cast<int32_t>(static_cast<uint32_t>(b)));
    const auto fill = [this](double rx, double ry, double rw, double rh, NxColor colour) {
        if (const auto pixels = caret->get_pixels()) pixels->fillRect(aster::Rectangle(rx, ry, rw, rh), colour);
    };
    switch (borderStyle) {
        case NxTextBorderStyle::SHADOW:
            // Shadow: the bitmap grows by borderSize, a border-coloured copy is drawn at
            // (borderSize, borderSize) and the caret colour over it at the origin.
            cw += static_cast<int32_t>(borderSize);
            ch += static_cast<int32_t>(borderSize);
            caret->makeGraphic(cw, ch, 0x00000000, false, key);
            fill(borderSize, borderSize, caretWidth, caretHeight(), b);
            fill(0, 0, caretWidth, caretHeight(), c);
            caret->offset->set(0, 0);
            break;
        case NxTextBorderStyle::OUTLINE:
        case NxTextBorderStyle::OUTLINE_FAST:
            // Outline: the bitmap grows by twice borderSize, is filled with the border colour and
            // has the caret colour inset. For example, a 1×10 caret with border size 1 becomes
            // 3×12 with offset 1, 1.
            cw += static_cast<int32_t>(2 * borderSize);
            ch += static_cast<int32_t>(2 * borderSize);
            caret->makeGraphic(cw, ch, b, false, key);
            fill(borderSize, borderSize, caretWidth, caretHeight(), c);
            caret->offset->set(borderSize, borderSize);
            break;
        default:
            caret->makeGraphic(cw, ch, c, false, key);
            caret->offset->set(0, 0);
            break;
    }
    caret->set_width(cw);
    caret->set_height(ch);
    // Re-places the caret, since its size and offset may have changed.
    set_caretIndex(caretIndex);
}

void NxInputText::drawSprite(const std::shared_ptr<NxSprite>& sprite) {
    if (!sprite || !sprite->exists || !sprite->visible) return;
    // The hand-drawn sprites copy the field's scroll factor and cameras, so they move with the
    // text.
    sprite->scrollFactor = scrollFactor;
    sprite->set_cameras(get_cameras());
    sprite->draw();
}

void NxInputText::draw() {
    drawSprite(fieldBorderSprite);
    drawSprite(backgroundSprite);
    NxText::draw();
    // The caret's colour is reapplied when its colour differs from caretColor or its height
    // differs from the size plus 2.
    if (caret->color != caretColor || caret->height != caretHeight()) caret->set_color(caretColor);
    drawSprite(caret);
}

void NxInputText::destroy() {
    // The stage is held weakly; if it is already gone there is no listener to remove.
    if (const auto stage = _keyStage.lock()) stage->removeEventListener(aster::KeyboardEvent::KEY_DOWN, _keyListener);
    _keyStage.reset();
    backgroundSprite = NxDestroyUtil::destroy(backgroundSprite);
    fieldBorderSprite = NxDestroyUtil::destroy(fieldBorderSprite);
    // Drawn by hand, in no group: left alone it keeps its graphic in use.
    caret = NxDestroyUtil::destroy(caret);
    callback = nullptr;
    // The character boxes go back to the NxRect pool before NxText tears down the text field.
    NxDestroyUtil::putArray(_charBoundaries);
    NxText::destroy();
}

}  // namespace nova
