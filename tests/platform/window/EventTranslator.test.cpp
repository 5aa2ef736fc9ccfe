/*
 * Tests EventTranslator, which turns SDL events into events on the headless back-end's stage. The
 * fixture listens on the stage for every event type the translator can send and logs each as one
 * text line, so a test compares the log with the expected sequence. Every event goes through send,
 * which passes a fixed 800 x 400 window and a modifier state and returns the Outcome. A key press
 * is held until its text input, another event or a flush, so tests flush to release it. Multitouch
 * state is static and reset around every test.
 */
#include "platform/window/EventTranslator.hpp"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Multitouch.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/events/TextEvent.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/window/KeyTable.hpp"

using aster::Event;
using aster::EventTranslator;
using aster::KeyboardEvent;
using aster::MouseEvent;
using aster::Multitouch;
using aster::MultitouchInputMode;
using aster::TouchEvent;
using Outcome = EventTranslator::Outcome;

namespace {
// Finger positions arrive as fractions of the window, so 0.5 across becomes 400 and 0.25 down
// becomes 100.
constexpr int kWidth = 800;
constexpr int kHeight = 400;

// Everything the stage hears, one line per event.
class EventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Multitouch is static: a mode set by one test would otherwise carry into the next.
        Multitouch::reset();
        // All eight mouse types share one formatter.
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::MIDDLE_MOUSE_DOWN,
                                 MouseEvent::MIDDLE_MOUSE_UP, MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP,
                                 MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_WHEEL}) {
            backend.stage().addEventListener(type, [this](Event& e) { mouse(e); });
        }
        for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
            backend.stage().addEventListener(type, [this](Event& e) {
                const auto& key = e.as<KeyboardEvent>();
                // Logged as "type keyCode/charCode" plus shift and ctrl, the only modifiers key
                // tests check.
                log.push_back(e.type + " " + std::to_string(key.keyCode) + "/" + std::to_string(key.charCode) +
                              (key.shiftKey ? " shift" : "") + (key.ctrlKey ? " ctrl" : ""));
            });
        }
        for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END}) {
            backend.stage().addEventListener(type, [this](Event& e) {
                const auto& touch = e.as<TouchEvent>();
                // Logged as "type #id x,y", with "primary" for the primary touch point.
                log.push_back(e.type + " #" + std::to_string(touch.touchPointID) + " " + number(touch.stageX) + "," +
                              number(touch.stageY) + (touch.isPrimaryTouchPoint ? " primary" : ""));
            });
        }
        backend.stage().addEventListener(aster::TextEvent::TEXT_INPUT, [this](Event& e) {
            log.push_back("text [" + e.as<aster::TextEvent>().text + "]");
        });
        // These carry nothing the tests check beyond their type.
        for (const char* type : {Event::RESIZE, Event::ACTIVATE, Event::DEACTIVATE, MouseEvent::MOUSE_LEAVE}) {
            backend.stage().addEventListener(type, [this](Event& e) { log.push_back(e.type); });
        }
    }
    void TearDown() override { Multitouch::reset(); }

    // Default stream formatting prints 400.0 as "400", as the expected lines are written.
    static std::string number(double value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    void mouse(Event& e) {
        const auto& m = e.as<MouseEvent>();
        std::string line = e.type + " " + number(m.stageX) + "," + number(m.stageY);
        // Only the wheel's delta is shown; modifiers follow in the order ctrl, alt, shift.
        if (e.type == MouseEvent::MOUSE_WHEEL) line += " delta " + std::to_string(m.delta);
        if (m.ctrlKey) line += " ctrl";
        if (m.altKey) line += " alt";
        if (m.shiftKey) line += " shift";
        log.push_back(line);
    }

    // Mouse events take their modifiers from modState; key events from keysym.mod.
    Outcome send(const SDL_Event& event, uint16_t modState = KMOD_NONE) {
        return translator.deliver(event, kWidth, kHeight, modState);
    }

    // Each builder zero-fills the whole event and sets only the fields the translator reads.
    static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        // Pressure is set so the finger looks like a real touch; tests never check it.
        e.tfinger.pressure = 1;
        return e;
    }
    static SDL_Event window(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    }

    aster::HeadlessBackend backend{kWidth, kHeight};
    // Declared after backend, so members are initialised in that order and the translator is built
    // from a live input.
    EventTranslator translator{backend.input()};
    std::vector<std::string> log;
};
}  // namespace

// Left and right modifier keys both count: KMOD_LCTRL logs ctrl, KMOD_RALT alt, KMOD_LSHIFT shift.
// Button-up events sent with none log none.
TEST_F(EventTranslatorTest, MouseButtonsBecomeTheirOwnEventsWithTheModifiersHeld) {
    send(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), KMOD_LCTRL);
    send(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21));
    send(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 12, 22), KMOD_RALT);
    send(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 13, 23));
    send(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 14, 24), KMOD_LSHIFT);
    send(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 15, 25));
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown 10,20 ctrl", "mouseUp 11,21", "middleMouseDown 12,22 alt",
                                             "middleMouseUp 13,23", "rightMouseDown 14,24 shift",
                                             "rightMouseUp 15,25"}));
}

// Only left, middle and right buttons map to stage events.
TEST_F(EventTranslatorTest, ExtraMouseButtonsAreIgnored) {
    EXPECT_EQ(send(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5)), Outcome::IGNORED);
    EXPECT_EQ(send(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2, 5, 5)), Outcome::IGNORED);
    EXPECT_TRUE(log.empty());
}

// A wheel event has no position here, so the translator uses the last one seen from motion or a
// button. The flipped direction negates the delta: 2 becomes -2.
TEST_F(EventTranslatorTest, TheWheelTurnsWhereThePointerWasLastSeen) {
    send(motion(100, 50));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    send(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    send(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40));
    send(wheel);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseMove 100,50", "mouseWheel 100,50 delta 2", "rightMouseDown 30,40",
                                             "mouseWheel 30,40 delta -2"}));
}

// Only vertical scrolling maps to a wheel event.
TEST_F(EventTranslatorTest, SidewaysScrollingSendsNoWheelEvent) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.x = 3;
    EXPECT_EQ(send(wheel), Outcome::IGNORED);
    EXPECT_TRUE(log.empty());
}

// Shift and F1 type no text and go out at once; Shift+A waits, is released by the repeat with the
// table's character 65, and the repeat is released by the key-up.
TEST_F(EventTranslatorTest, KeysArriveWithTheirClassicCodesAndRepeatsAsFurtherKeyDowns) {
    send(key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT));
    send(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT);
    repeat.key.repeat = 1;
    send(repeat);
    send(key(SDL_KEYUP, SDLK_a, KMOD_LSHIFT | KMOD_LCTRL));
    send(key(SDL_KEYDOWN, SDLK_F1));
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown 16/0 shift", "keyDown 65/65 shift", "keyDown 65/65 shift",
                                             "keyUp 65/65 shift ctrl", "keyDown 112/0"}));
}

// Keys missing from KeyTable produce no event at all, not one with code zero.
TEST_F(EventTranslatorTest, KeysOutsideTheTableSendNothing) {
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_MUTE)), Outcome::IGNORED);
    EXPECT_EQ(send(key(SDL_KEYUP, SDLK_UNKNOWN)), Outcome::IGNORED);
    EXPECT_TRUE(log.empty());
}

// The first text is five UTF-8 bytes plus a terminator.
TEST_F(EventTranslatorTest, TextIsReadOnlyWithinItsBufferEvenWhenTheBufferIsFull) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::memcpy(text.text.text, "\xC3\xA9t\xC3\xA9", 6);
    send(text);
    // A full buffer has no terminator, and nothing after it is ours to read.
    std::memset(&text, 'x', sizeof text);
    text.type = SDL_TEXTINPUT;
    send(text);
    std::vector<std::string> texts;
    // Text with no held press also logs code-zero key events, so only the text lines are compared.
    for (const auto& line : log) {
        if (line.starts_with("text ")) texts.push_back(line);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "text [\xC3\xA9t\xC3\xA9]");
    // Exactly the buffer's length is read, stopping at its end.
    EXPECT_EQ(texts[1], "text [" + std::string(sizeof text.text.text, 'x') + "]");
}

// what labels the trace; key and mod make the press; text is what SDL sends after it; heard is the
// expected log.
struct TypingCase {
    const char* what;
    SDL_Keycode key;
    uint16_t mod;
    const char* text;
    std::vector<std::string> heard;
};

// What SDL sends for a key that types: the press, then the text the layout made of it. The
// press carries that text's character; the text still follows as a whole.
TEST_F(EventTranslatorTest, AKeyThatTypesCarriesTheCharacterOfTheTextThatFollowsIt) {
    // The press's charCode comes from the text, e.g. Shift+1 gives keyCode 49 with charCode 33.
    // When the text holds more than one character, the first goes with the press and each further
    // one becomes its own code-zero key-down and key-up before the text event.
    const TypingCase cases[] = {
        {"Shift+1 on a US layout", SDLK_1, KMOD_LSHIFT, "!", {"keyDown 49/33 shift", "text [!]"}},
        {"Shift+minus", SDLK_MINUS, KMOD_RSHIFT, "_", {"keyDown 189/95 shift", "text [_]"}},
        {"Shift+2", SDLK_2, KMOD_LSHIFT, "@", {"keyDown 50/64 shift", "text [@]"}},
        {"Shift+slash", SDLK_SLASH, KMOD_LSHIFT, "?", {"keyDown 191/63 shift", "text [?]"}},
        {"a letter", SDLK_a, KMOD_NONE, "a", {"keyDown 65/97", "text [a]"}},
        {"a layout whose 2 key types an accented letter", SDLK_2, KMOD_NONE, "\xC3\xA9",
         {"keyDown 50/233", "text [\xC3\xA9]"}},
        {"AltGr+e typing the euro sign", SDLK_e, KMOD_RALT, "\xE2\x82\xAC", {"keyDown 69/8364", "text [\xE2\x82\xAC]"}},
        {"a dead accent that does not combine: its character, then the key's", SDLK_s, KMOD_NONE, "\xC2\xB4s",
         {"keyDown 83/180", "keyDown 0/115", "keyUp 0/115", "text [\xC2\xB4s]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        send(key(SDL_KEYDOWN, c.key, c.mod));
        EXPECT_TRUE(log.empty()) << "the press waits for its text";
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // Copying at most size - 1 keeps the zero-filled last byte as the terminator.
        std::strncpy(text.text.text, c.text, sizeof text.text.text - 1);
        EXPECT_EQ(send(text), Outcome::DELIVERED);
        EXPECT_EQ(log, c.heard);
        // Flushing after the text must send nothing more.
        translator.flush();
        EXPECT_EQ(log, c.heard) << "a press that had its text is not sent again";
    }
}

// The charCode remembered from the key-down is reused by its key-up. A key-up whose key never went
// down here takes the table's character, 50 for the 2 key.
TEST_F(EventTranslatorTest, TheKeyUpCarriesTheCharacterItsKeyDownWasSentWith) {
    send(key(SDL_KEYDOWN, SDLK_1, KMOD_LSHIFT));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "!");
    send(text);
    // Shift may be let go first; the key going up is still the one that went down.
    send(key(SDL_KEYUP, SDLK_1));
    send(key(SDL_KEYUP, SDLK_2));
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown 49/33 shift", "text [!]", "keyUp 49/33", "keyUp 50/50"}));
}

// Ctrl+C's key-up releases its press with the table's 99. Shift+1, whose table character is 0, is
// released by the mouse move. Z waits until the first flush; the second flush sends nothing.
TEST_F(EventTranslatorTest, APressWithoutTextTakesTheTablesCharacterWhenAnythingElseComesOrTheQueueIsEmpty) {
    send(key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL));
    send(key(SDL_KEYUP, SDLK_c, KMOD_LCTRL));
    send(key(SDL_KEYDOWN, SDLK_1, KMOD_LSHIFT));
    send(motion(3, 4));
    send(key(SDL_KEYDOWN, SDLK_z));
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown 67/99 ctrl", "keyUp 67/99 ctrl", "keyDown 49/0 shift",
                                             "mouseMove 3,4"}));
    translator.flush();
    translator.flush();
    EXPECT_EQ(log.back(), "keyDown 90/122");
    EXPECT_EQ(log.size(), 5u);
}

// Should a platform queue a press's text only after the queue ran dry, the press has gone out
// with the table's character; its text must not type that character again.
TEST_F(EventTranslatorTest, TextArrivingRightAfterItsPressWasSentDoesNotRepeatItsCharacter) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    send(key(SDL_KEYDOWN, SDLK_a));
    translator.flush();
    std::strcpy(text.text.text, "a");
    send(text);
    // Shift+1 went out without a character: its late text types it.
    send(key(SDL_KEYDOWN, SDLK_1, KMOD_LSHIFT));
    translator.flush();
    std::strcpy(text.text.text, "!");
    send(text);
    // Anything in between: the text is new typing.
    send(key(SDL_KEYDOWN, SDLK_b));
    send(motion(1, 1));
    std::strcpy(text.text.text, "b");
    send(text);
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown 65/97", "text [a]", "keyDown 49/0 shift", "keyDown 0/33",
                                             "keyUp 0/33", "text [!]", "keyDown 66/98", "mouseMove 1,1",
                                             "keyDown 0/98", "keyUp 0/98", "text [b]"}));
}

// Return types no text, so it goes out at once with 13/13. Its later two-character text becomes
// one code-zero pair per character, in order, then the text event.
TEST_F(EventTranslatorTest, KeysThatTypeNoTextAreSentAtOnceAndLeaveTheTextToKeyPressesOfCodeZero) {
    // An input method commits its text after the Enter that confirmed it.
    send(key(SDL_KEYDOWN, SDLK_RETURN));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xBC\xC3\x9F");
    send(text);
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown 13/13", "keyDown 0/252", "keyUp 0/252", "keyDown 0/223",
                                             "keyUp 0/223", "text [\xC3\xBC\xC3\x9F]"}));
}

// Headless tests type as a window with a US layout does, so they reach the engine alike.
TEST_F(EventTranslatorTest, TheHeadlessBackEndGivesWhatAUSLayoutTypesUnderShift) {
    struct Shifted {
        SDL_Keycode key;
        const char* text;
    };
    const Shifted usLayout[] = {
        {SDLK_1, "!"}, {SDLK_2, "@"}, {SDLK_3, "#"}, {SDLK_4, "$"},          {SDLK_5, "%"},
        {SDLK_6, "^"}, {SDLK_7, "&"}, {SDLK_8, "*"}, {SDLK_9, "("},          {SDLK_0, ")"},
        {SDLK_MINUS, "_"}, {SDLK_EQUALS, "+"}, {SDLK_SEMICOLON, ":"}, {SDLK_COMMA, "<"},
        {SDLK_PERIOD, ">"}, {SDLK_SLASH, "?"}, {SDLK_BACKQUOTE, "~"}, {SDLK_LEFTBRACKET, "{"},
        {SDLK_BACKSLASH, "|"}, {SDLK_RIGHTBRACKET, "}"}, {SDLK_QUOTE, "\""},
    };
    aster::KeyModifiers shift;
    shift.shiftKey = true;
    for (const auto& c : usLayout) {
        SCOPED_TRACE(c.text);
        std::optional<uint32_t> sent;
        // Added per case and removed by id, so only this press's charCode is kept.
        const auto id = backend.stage().addEventListener(
            KeyboardEvent::KEY_DOWN, [&](Event& e) { sent = e.as<KeyboardEvent>().charCode; });
        send(key(SDL_KEYDOWN, c.key, KMOD_LSHIFT));
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::strcpy(text.text.text, c.text);
        send(text);
        backend.stage().removeEventListener(KeyboardEvent::KEY_DOWN, id);
        const auto info = aster::KeyTable::translate(c.key, KMOD_LSHIFT);
        ASSERT_TRUE(info && sent);
        EXPECT_EQ(*sent, static_cast<uint32_t>(c.text[0]));
        EXPECT_EQ(aster::HeadlessBackend::charCodeOf(info->keyCode, shift), *sent);
    }
}

// The first two ids share their low 32 bits yet get touch points 0 and 1. Point 0 is freed when
// the first finger lifts and reused by the third, logged without "primary" while point 1 is still
// down. Positions: (0.5, 0.25) becomes 400,100; (0.25, 0.5) becomes 200,200; (0, 1) becomes 0,400.
TEST_F(EventTranslatorTest, FingersAreScaledToTheWindowAndGetSmallIdsThatAreReused) {
    // Ids that differ only above 32 bits must still be two fingers.
    const SDL_FingerID first = (SDL_FingerID(1) << 32) + 7;
    const SDL_FingerID second = 7;
    const SDL_FingerID third = -5;
    send(finger(SDL_FINGERDOWN, first, 0.5f, 0.25f));
    send(finger(SDL_FINGERDOWN, second, 0.25f, 0.5f));
    send(finger(SDL_FINGERMOTION, first, 0.75f, 0.25f));
    send(finger(SDL_FINGERUP, first, 0.75f, 0.25f));
    send(finger(SDL_FINGERDOWN, third, 0, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"touchBegin #0 400,100 primary", "touchBegin #1 200,200",
                                             "touchMove #0 600,100 primary", "touchEnd #0 600,100 primary",
                                             "touchBegin #0 0,400"}));
    // A finger that is no longer down maps to -1.
    EXPECT_EQ(translator.touchPointOf(first), -1);
    EXPECT_EQ(translator.touchPointOf(second), 1);
    EXPECT_EQ(translator.touchPointOf(third), 0);
    EXPECT_TRUE(Multitouch::get_supportsTouchEvents());
}

// Finger 3 has no touch point, so its move and lift have nothing to refer to.
TEST_F(EventTranslatorTest, MovesAndLiftsOfAFingerThatNeverWentDownHereSendNothing) {
    EXPECT_EQ(send(finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f)), Outcome::IGNORED);
    EXPECT_EQ(send(finger(SDL_FINGERUP, 3, 0.5f, 0.5f)), Outcome::IGNORED);
    EXPECT_TRUE(log.empty());
}

// Finger 1 begins under the mode left by reset. Under NONE or GESTURE new fingers are ignored, yet
// finger 1's lift still ends its touch.
TEST_F(EventTranslatorTest, OutsideTouchPointModeNewFingersSendNothingButStartedTouchesStillEnd) {
    send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Multitouch::set_inputMode(MultitouchInputMode::NONE);
    EXPECT_EQ(send(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f)), Outcome::IGNORED);
    send(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    Multitouch::set_inputMode(MultitouchInputMode::GESTURE);
    EXPECT_EQ(send(finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f)), Outcome::IGNORED);
    EXPECT_EQ(log, (std::vector<std::string>{"touchBegin #0 400,200 primary", "touchEnd #0 400,200 primary"}));
}

// A NaN x or infinite y is refused before any touch point is given out, so finger 1 still maps to
// -1.
TEST_F(EventTranslatorTest, AFingerAtANonFinitePositionIsDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(send(finger(SDL_FINGERDOWN, 1, nan, 0.5f)), Outcome::IGNORED);
    EXPECT_EQ(send(finger(SDL_FINGERDOWN, 1, 0.5f, inf)), Outcome::IGNORED);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(translator.touchPointOf(1), -1);
}

// SIZE_CHANGED resizes the stage to data1 x data2 and sends resize. Focus changes become
// deactivate and activate, leaving becomes mouseLeave, and exposure is ignored.
TEST_F(EventTranslatorTest, WindowEventsResizeTheStageAndMoveFocus) {
    send(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 576));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(window(SDL_WINDOWEVENT_LEAVE));
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_EXPOSED)), Outcome::IGNORED);
    EXPECT_EQ(log, (std::vector<std::string>{"resize", "deactivate", "activate", "mouseLeave"}));
    EXPECT_EQ(backend.stage().get_stageWidth(), 1024);
    EXPECT_EQ(backend.stage().get_stageHeight(), 576);
}

// Quit is returned to the caller as Outcome::QUIT and sends nothing to the stage.
TEST_F(EventTranslatorTest, AQuitRequestIsReportedNotDelivered) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), Outcome::QUIT);
    EXPECT_TRUE(log.empty());
}
