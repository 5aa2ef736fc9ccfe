/*
 * Checks NxInputText, an editable text field that reacts to keys and clicks only while focused and
 * reports edits through callback as "text:action". The fixture starts a game the size of the
 * headless stage, so stage and game pixels match. make() adds one field at (100, 100) whose
 * callback records each call into calls. The tests cover the key table, filters and forced case,
 * the maximum length, code-point editing, keys shared with the sound front-end's volume controls,
 * clicks and focus, caret blinking, lines, the background and border, character boxes, and the
 * shared caret graphic.
 */
#include "engine/ui/NxInputText.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/core/NxState.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/foundation/NxRegex.hpp"
#include "engine/foundation/NxTimer.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/text/TextField.hpp"
#include "tests/engine/core/GameFixture.hpp"

using namespace nova;

namespace {

// These are the platform key codes the tests send. kLetterA is used together with any character
// code to type that character.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDelete = 46;
constexpr int kLetterA = 65;

/// A game as large as the headless stage, so stage and game pixels are the same, with one field.
class NxInputTextTest : public nova::test::GameFixture {
protected:
    void SetUp() override {
        // The two frames after the start leave the game with a current state to add fields to.
        startGame(nullptr, 60, 60, aster::HeadlessBackend::kDefaultWidth, aster::HeadlessBackend::kDefaultHeight);
        frame(0);
        frame(17);
        ASSERT_TRUE(NxG::game->_state);
    }
    void TearDown() override {
        // Destroying the field here means a failed assertion cannot leave it listening to keys in
        // the next test.
        if (field) field->destroy();
        field = nullptr;
    }

    NxInputText& make(const std::string& text = "", NxColor background = 0xFFFFFFFF) {
        field = NxInputText::create(100, 100, 150, text, 8, 0xFF000000, background);
        // Each call is recorded as text, then ":", then the action, so a whole sequence of calls
        // compares as a vector.
        field->callback = [this](const std::string& t, const std::string& action) {
            calls.push_back(t + ":" + action);
        };
        NxG::game->_state->add(field);
        return *field;
    }

    void key(int keyCode, uint32_t charCode = 0) { backend.keyDown(keyCode, charCode); }
    void type(const std::string& ascii) {
        // Every character is sent as key code 65 with its byte as the character code, so "a1b"
        // sends 'a', '1' and 'b'.
        for (char c : ascii) key(kLetterA, static_cast<unsigned char>(c));
    }
    /// A left click at a game point, one update while the button is just pressed.
    void click(double x, double y) {
        backend.mouseMove(x, y);
        backend.mouseDown(x, y);
        // One frame runs while the button is down, so the update sees the just-pressed state
        // before the release.
        frame(17);
        backend.mouseUp(x, y);
        frame(17);
    }
    /// A game x over the middle of character `index`.
    double xOver(int index) {
        const auto box = field->getCharBoundaries(index);
        // Takes the middle of the character's box in field coordinates, adds the field's x, and
        // subtracts 2 and the horizontal scroll to get the game x to click.
        return field->x + box->x + box->width / 2 - 2 - field->textField->get_scrollH();
    }

    std::shared_ptr<NxInputText> field;
    std::vector<std::string> calls;
};

// caret is the index before the key, text and caretAfter are the state after it, and calls holds
// the callback lines that the key causes.
struct KeyCase {
    const char* name;
    int caret;
    int keyCode;
    uint32_t charCode;
    std::string text;
    int caretAfter;
    std::vector<std::string> calls;
};

TEST_F(NxInputTextTest, TheKeyTable) {
    // Example: in "abc" with the caret at 3, backspace removes 'c', which leaves "ab" with the
    // caret at 2 and one "ab:backspace" call. Enter calls with "enter" and leaves the text alone.
    // Escape, backslash and keys without a character change nothing and call nothing, and neither
    // do edits at the edge of the text.
    const KeyCase cases[] = {
        {"backspace", 3, kBackspace, 8, "ab", 2, {"ab:backspace"}},
        {"backspace in the middle", 1, kBackspace, 8, "bc", 0, {"bc:backspace"}},
        {"backspace at the start", 0, kBackspace, 8, "abc", 0, {}},
        {"delete", 1, kDelete, 127, "ac", 1, {"ac:delete"}},
        {"delete at the end", 3, kDelete, 127, "abc", 3, {}},
        {"enter", 1, kEnter, 13, "abc", 1, {"abc:enter"}},
        {"left", 2, kLeft, 0, "abc", 1, {}},
        {"left at the start", 0, kLeft, 0, "abc", 0, {}},
        {"right", 2, kRight, 0, "abc", 3, {}},
        {"right at the end", 3, kRight, 0, "abc", 3, {}},
        {"home", 2, kHome, 0, "abc", 0, {}},
        {"end", 1, kEnd, 0, "abc", 3, {}},
        {"shift", 1, 16, 0, "abc", 1, {}},
        {"control", 1, 17, 0, "abc", 1, {}},
        {"escape", 1, 27, 27, "abc", 1, {}},
        {"backslash", 1, 220, '\\', "abc", 1, {}},
        {"a typed character at the caret", 1, 88, 'x', "axbc", 2, {"axbc:input"}},
        {"a key without a character", 1, 112, 0, "abc", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        make("abc");
        field->set_hasFocus(true);
        field->set_caretIndex(c.caret);
        key(c.keyCode, c.charCode);
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->caretIndex, c.caretAfter);
        EXPECT_EQ(calls, c.calls);
        field->destroy();
        field = nullptr;
    }
}

TEST_F(NxInputTextTest, OnlyAFieldOfSeveralLinesTakesTheTabCharacter) {
    struct Case {
        int32_t lines;
        const char* text;
        int caretAfter;
        std::vector<std::string> calls;
    };
    // A one-line field ignores Tab entirely. With two lines, Tab is inserted like any other typed
    // character.
    const Case cases[] = {
        {1, "abc", 1, {}},
        {2, "a\tbc", 2, {"a\tbc:input"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        calls.clear();
        make("abc");
        field->set_lines(c.lines);
        field->set_hasFocus(true);
        field->set_caretIndex(1);
        key(9, 9);  // Tab, with the character the platform gives it
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->caretIndex, c.caretAfter);
        EXPECT_EQ(calls, c.calls);
        field->destroy();
        field = nullptr;
    }
}

TEST_F(NxInputTextTest, KeysDoNothingWhileUnfocused) {
    make("abc");
    // Every key is sent with the character 'q', yet the unfocused field neither types it nor gets
    // focus.
    for (int code : {kBackspace, kDelete, kEnter, kHome, kLetterA}) key(code, 'q');
    EXPECT_EQ(field->text, "abc");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(field->hasFocus);
}

TEST_F(NxInputTextTest, EveryFieldOnTheStageHearsTheKeyButOnlyTheFocusedOneActs) {
    make("one");
    // This second field is never added to the state, yet it still takes the '!' typed while it has
    // focus.
    const auto other = NxInputText::create(0, 0, 100, std::string("two"));
    other->set_hasFocus(true);
    type("!");
    EXPECT_EQ(field->text, "one");
    EXPECT_EQ(other->text, "two!");
    other->destroy();
}

struct FilterCase {
    const char* name;
    int32_t filterMode;
    int32_t forceCase;
    const char* text;
    const char* filtered;
};

TEST_F(NxInputTextTest, ChangingTheFilterOrCaseRefiltersTheWholeText) {
    // Modes 0 to 3 mean no filter, letters, digits, and letters with digits. Forced case 1 is
    // upper and 2 is lower. The two-byte é counts as neither letter nor digit for the filters, and
    // upper case leaves it as it is.
    const FilterCase cases[] = {
        {"no filter", 0, 0, "Ab1 \xC3\xA9!", "Ab1 \xC3\xA9!"},
        {"letters", 1, 0, "Ab1 \xC3\xA9!z", "Abz"},
        {"digits", 2, 0, "Ab1 \xC3\xA9!9", "19"},
        {"letters and digits", 3, 0, "Ab1 \xC3\xA9!", "Ab1"},
        {"upper case leaves other characters whole", 0, 1, "ab\xC3\xA9z", "AB\xC3\xA9Z"},
        {"lower case", 0, 2, "AB1c", "ab1c"},
        {"upper case then letters", 1, 1, "ab-c", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.text);
        // Case is forced before the filter is applied, so in "upper case then letters" "ab-c"
        // becomes "AB-C" and then "ABC".
        field->set_forceCase(c.forceCase);
        field->set_filterMode(c.filterMode);
        EXPECT_EQ(field->text, c.filtered);
        EXPECT_EQ(field->textField->get_text(), c.filtered);
        field->destroy();
        field = nullptr;
    }
}

TEST_F(NxInputTextTest, TypedCharactersPassThroughCaseAndFilter) {
    make("");
    field->set_hasFocus(true);
    field->set_filterMode(NxInputText::ONLY_ALPHA);
    field->set_forceCase(NxInputText::UPPER_CASE);
    type("a1b");
    EXPECT_EQ(field->text, "AB");
    // The removed digit called nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:input", "AB:input"}));
}

TEST_F(NxInputTextTest, ACustomPatternRemovesItsMatches) {
    make("education");
    // The pattern's matches are removed from the text. With no pattern, the custom mode leaves
    // "abc" as it is.
    field->customFilterPattern = std::make_shared<NxRegex>("[aeiou]", "g");
    field->set_filterMode(NxInputText::CUSTOM_FILTER);
    EXPECT_EQ(field->text, "dctn");
    field->customFilterPattern = nullptr;
    field->set_text("abc");
    field->set_filterMode(NxInputText::CUSTOM_FILTER);
    EXPECT_EQ(field->text, "abc");
}

TEST_F(NxInputTextTest, AnUnknownFilterModeIsAnError) {
    make("abc");
    try {
        field->set_filterMode(7);
        FAIL() << "no error";
    } catch (const NxError& error) {
        EXPECT_STREQ(error.what(), "NxInputText: Unknown filterMode (7)");
    }
    // -1 + 1 is 0, the no-filter mode. After the error the field still works and its text is
    // unchanged.
    field->set_filterMode(-1 + 1);
    EXPECT_EQ(field->text, "abc");
}

TEST_F(NxInputTextTest, TypingStopsOneShortOfTheMaximumLength) {
    make("");
    field->set_hasFocus(true);
    // With a maximum of 15, typing stops at 14 characters. set_text is not limited, but setting
    // the maximum again cuts the 20 characters to exactly 15.
    field->set_maxLength(15);
    type("abcdefghijklmnopqrst");
    EXPECT_EQ(field->text, "abcdefghijklmn");
    EXPECT_EQ(calls.size(), 14u);
    // Code is not limited.
    field->set_text("abcdefghijklmnopqrst");
    EXPECT_EQ(field->text.size(), 20u);
    field->set_maxLength(15);
    EXPECT_EQ(field->text, "abcdefghijklmno");
}

// The sound front-end's volume keys act on a key's release; a press the focused field took as
// text is the player's name, not a command.
TEST_F(NxInputTextTest, AKeyTheFocusedFieldTakesAsTextDoesNotAlsoWorkTheVolume) {
    struct Case {
        const char* what;
        int keyCode;
        std::function<void(NxInputText&)> setup;
        bool focused;
        const char* text;
        bool muted;
        double volume;
    };
    // muteKeys is set to 48 and 96 for each case. A focused field that takes the key as text
    // blocks the volume command even when its filter or the length limit drops the character.
    // Without focus, 48 mutes and 189 lowers the volume from 0.5 to 0.4. The field does not type
    // the mute key 13, so 13 still mutes.
    const Case cases[] = {
        {"0 is typed, not a mute", 48, nullptr, true, "0", false, 0.5},
        {"keypad 0 likewise", 96, nullptr, true, "0", false, 0.5},
        {"- is typed, not a volume step", 189, nullptr, true, "-", false, 0.5},
        {"keypad -", 109, nullptr, true, "-", false, 0.5},
        {"= is typed, not a volume step", 187, nullptr, true, "=", false, 0.5},
        {"keypad +", 107, nullptr, true, "+", false, 0.5},
        {"a character the filter drops was still typed", 189,
         [](NxInputText& f) { f.set_filterMode(NxInputText::ONLY_ALPHA); }, true, "", false, 0.5},
        {"a character over the length limit was still typed", 48, [](NxInputText& f) { f.set_maxLength(1); },
         true, "", false, 0.5},
        {"without focus 0 mutes", 48, nullptr, false, "", true, 0.5},
        {"without focus - lowers the volume", 189, nullptr, false, "", false, 0.4},
        {"a mute key the field does not type still mutes", 13,
         [](NxInputText&) { NxG::sound->muteKeys = std::vector<int32_t>{13}; }, true, "", true, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (field) field->destroy();
        make("");
        NxG::sound->muteKeys = std::vector<int32_t>{48, 96};
        NxG::sound->muted = false;
        NxG::sound->set_volume(0.5);
        field->set_hasFocus(c.focused);
        if (c.setup) c.setup(*field);
        backend.keyDown(c.keyCode);
        frame(17);
        backend.keyUp(c.keyCode);
        frame(17);
        frame(17);
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(NxG::sound->muted, c.muted);
        EXPECT_NEAR(NxG::sound->volume, c.volume, 1e-9);
    }
}

TEST_F(NxInputTextTest, AKeyTakenAsTextIsACommandKeyAgainAtItsNextPress) {
    make("");
    NxG::sound->muted = false;
    field->set_hasFocus(true);
    // The press is typed while the field is focused. Focus is lost before the release, and that
    // release still does not mute. Only the next fresh press and release of the same key mutes.
    backend.keyDown(48);
    field->set_hasFocus(false);
    frame(17);
    backend.keyUp(48);
    frame(17);
    EXPECT_FALSE(NxG::sound->muted) << "the press was typed while the field had focus";
    backend.keyDown(48);
    frame(17);
    backend.keyUp(48);
    frame(17);
    EXPECT_TRUE(NxG::sound->muted);
    EXPECT_EQ(field->text, "0");
}

TEST_F(NxInputTextTest, AMaximumOfZeroEmptiesTheTextAndThenLimitsNothing) {
    make("abc");
    field->set_hasFocus(true);
    // A maximum of zero first empties the text and then lets all 26 typed letters through.
    field->set_maxLength(0);
    EXPECT_EQ(field->text, "");
    type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(field->text.size(), 26u);
}

TEST_F(NxInputTextTest, CharactersAreCodePointsNeverPartsOfASequence) {
    const std::string e = "\xC3\xA9";           // é, two bytes
    const std::string smile = "\xE2\x98\xBA";   // U+263A, three bytes
    make("h" + e + "llo");
    field->set_hasFocus(true);
    // Caret indexes count code points: caret 2 in "héllo" sits after the é, so backspace removes
    // both of its bytes and leaves the caret at 1.
    field->set_caretIndex(2);
    key(kBackspace);
    EXPECT_EQ(field->text, "hllo");
    EXPECT_EQ(field->caretIndex, 1);
    // The three-byte U+263A is inserted as one character, which moves the caret from 1 to 2. Left
    // then Delete removes it whole.
    key(kLetterA, 0x263A);
    EXPECT_EQ(field->text, "h" + smile + "llo");
    EXPECT_EQ(field->caretIndex, 2);
    key(kLeft);
    key(kDelete);
    EXPECT_EQ(field->text, "hllo");
    EXPECT_EQ(field->_charBoundaries.size(), 4u);

    field->set_text(e + e + e);
    EXPECT_EQ(field->textLength(), 3);
    field->set_maxLength(4);
    key(kEnd);
    // With three characters and a maximum of 4, typing stops one short of the maximum, so the 'x'
    // is refused.
    key(kLetterA, 'x');
    EXPECT_EQ(field->text, e + e + e) << "3 + 1 reaches the maximum of 4";
    field->set_maxLength(2);
    EXPECT_EQ(field->text, e + e);
    // The insert index counts code points, so index 1 falls between the two é rather than inside
    // one.
    EXPECT_EQ(NxInputText::insertSubstring(e + e, smile, 1), e + smile + e);
    EXPECT_EQ(NxInputText::insertSubstring(e + e, smile, 2), e + e + smile);
}

TEST_F(NxInputTextTest, AnEditAfterCodeShortenedTheTextWorksAtTheEndOfTheText) {
    make("abcdef");
    field->set_hasFocus(true);
    ASSERT_EQ(field->caretIndex, 6);
    // The text is shortened while the caret is still at 6. Backspace then works at the new end,
    // giving "a" with the caret at 1. A caret set past the end reads -1, and typing then appends
    // to the end.
    field->set_text("ab");
    key(kBackspace);
    EXPECT_EQ(field->text, "a");
    EXPECT_EQ(field->caretIndex, 1);
    field->set_caretIndex(40);
    ASSERT_EQ(field->caretIndex, -1);
    type("z");
    EXPECT_EQ(field->text, "az");
    field->set_text("");
    key(kDelete);
    key(kBackspace);
    EXPECT_EQ(field->text, "");
}

TEST_F(NxInputTextTest, TheFirstClickPutsTheCaretAtTheEndAndASecondUnderTheCharacter) {
    int gained = 0;
    int lost = 0;
    make("hello");
    field->focusGained = [&] { ++gained; };
    field->focusLost = [&] { ++lost; };
    // The first click gives focus and puts the caret at the end (5), firing focusGained once.
    // Later clicks move the caret under the character, to 0 at the left edge, or to 5 past the
    // text. A click outside loses focus once, and a second click outside does not fire focusLost
    // again.
    click(xOver(1), 105);
    EXPECT_TRUE(field->hasFocus);
    EXPECT_EQ(field->caretIndex, 5);
    EXPECT_EQ(gained, 1);
    click(xOver(1), 105);
    EXPECT_EQ(field->caretIndex, 1);
    EXPECT_EQ(gained, 1);
    click(field->x, 105);
    EXPECT_EQ(field->caretIndex, 0);
    click(field->x + 140, 105);
    EXPECT_EQ(field->caretIndex, 5) << "beyond the text: after the last character";
    click(10, 10);
    EXPECT_FALSE(field->hasFocus);
    EXPECT_EQ(lost, 1);
    click(20, 10);
    EXPECT_EQ(lost, 1);
}

TEST_F(NxInputTextTest, TheCaretBlinksWhileFocusedAndHidesWithoutFocus) {
    make("abc");
    EXPECT_FALSE(field->caret->visible);
    field->set_hasFocus(true);
    EXPECT_TRUE(field->caret->visible);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        // 33 frames of 17 ms make 561 ms, so each sample falls just after one more toggle and the
        // caret alternates, starting hidden.
        for (int f = 0; f < 33; ++f) frame(17);  // 0.55 s: just past each toggle
        seen.push_back(field->caret->visible);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    const auto timer = field->_caretTimer;
    field->set_hasFocus(false);
    EXPECT_FALSE(field->caret->visible);
    // Losing focus hides the caret and finishes its blink timer, so the 60 later frames never show
    // it again.
    EXPECT_TRUE(timer->finished);
    for (int f = 0; f < 60; ++f) frame(17);
    EXPECT_FALSE(field->caret->visible);
}

TEST_F(NxInputTextTest, SettingLinesTurnsWrappingOnAndZeroIsIgnored) {
    make("abc");
    // Zero is returned but ignored: lines stays 1 and wrapping stays off. Any count above 1 turns
    // on both wrapping and multiline.
    EXPECT_EQ(field->set_lines(0), 0);
    EXPECT_EQ(field->lines, 1);
    EXPECT_FALSE(field->textField->get_wordWrap());
    field->set_lines(3);
    EXPECT_EQ(field->lines, 3);
    EXPECT_TRUE(field->textField->get_wordWrap());
    EXPECT_TRUE(field->textField->multiline);
    field->set_lines(1);
    EXPECT_FALSE(field->textField->multiline);
}

TEST_F(NxInputTextTest, ABackgroundColourOfZeroMeansNoBackgroundAndNoBorder) {
    make("abc", 0);
    EXPECT_FALSE(field->background);
    EXPECT_EQ(field->backgroundSprite, nullptr);
    EXPECT_EQ(field->fieldBorderSprite, nullptr);
    field->destroy();
    make("abc");
    ASSERT_TRUE(field->backgroundSprite);
    ASSERT_TRUE(field->fieldBorderSprite);
    // The border is one pixel wider than the background on each side and follows the field when
    // set_x moves it.
    EXPECT_EQ(field->fieldBorderSprite->x, field->x - 1);
    EXPECT_EQ(field->fieldBorderSprite->width, field->backgroundSprite->width + 2);
    field->set_x(50);
    EXPECT_EQ(field->backgroundSprite->x, 50);
    EXPECT_EQ(field->fieldBorderSprite->x, 49);
}

TEST_F(NxInputTextTest, TheCharacterBoxesSpanTheMeasuredText) {
    make("abcd");
    ASSERT_EQ(field->_charBoundaries.size(), 4u);
    // The boxes start at x 2 and follow one another with no gap, so together they span the
    // measured text width. An index past the end gives the last box's position, and -1 gives none.
    double right = 2;
    for (int i = 0; i < 4; ++i) {
        const auto box = field->getCharBoundaries(i);
        ASSERT_TRUE(box);
        EXPECT_DOUBLE_EQ(box->x, right);
        EXPECT_GT(box->width, 0);
        right = box->x + box->width;
    }
    EXPECT_DOUBLE_EQ(right - 2, field->textField->get_textWidth());
    EXPECT_EQ(field->getCharBoundaries(9)->x, field->getCharBoundaries(3)->x);
    EXPECT_FALSE(field->getCharBoundaries(-1));
    const auto kept = field->_charBoundaries[0];
    field->set_text("xy");
    EXPECT_EQ(field->_charBoundaries.size(), 2u);
    EXPECT_EQ(field->_charBoundaries[0], kept) << "boxes are reused";
}

TEST_F(NxInputTextTest, TheCaretSharesOneCachedGraphicPerForm) {
    make("abc");
    const auto other = NxInputText::create(0, 0, 100, std::string("x"));
    ASSERT_TRUE(field->caret->graphic);
    EXPECT_EQ(field->caret->graphic, other->caret->graphic);
    // -16777216 is the text colour 0xFF000000 read as a signed 32-bit value. Fields with the same
    // caret form share one cached graphic under this key.
    EXPECT_EQ(*field->caret->graphic->key, "caret1x10c:-16777216b:NONE,1,-16777216");
    other->destroy();
}

TEST_F(NxInputTextTest, ADestroyedFieldLetsGoOfItsCaretGraphic) {
    make("abc");
    const auto other = NxInputText::create(0, 0, 100, std::string("x"));
    const auto caret = field->caret->graphic;
    ASSERT_TRUE(caret && caret->key);
    // Destroying the other field lowers the graphic's use count by one. Destroying the last field
    // that uses it must remove its key from the bitmap cache.
    const int32_t uses = caret->get_useCount();
    other->destroy();
    EXPECT_EQ(caret->get_useCount(), uses - 1);
    field->destroy();
    field = nullptr;
    EXPECT_EQ(NxG::bitmap->_cache.count(*caret->key), 0u) << "a caret no field shows stays cached for good";
}

}  // namespace
