/*
 * Tests NxKeyboard alone and inside a running game. It checks the one input per named key, how
 * reported (key code, character) pairs resolve to keys, and the enabled flag. It also covers reset
 * and focus handling, status queries, key arrays, default prevention on the stage and how
 * listening ends. Events flow from HeadlessBackend through the platform stage to onKeyDown and
 * onKeyUp, which set a key's current state; update() advances edges. Tests read _keyListArray and
 * _keyListMap directly. A keyboard must be built while a backend exists, which the fixture's field
 * order ensures.
 */
#include "engine/input/NxKeyboard.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxState.hpp"
#include "engine/input/NxKey.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"
#include "tests/engine/core/GameFixture.hpp"

using namespace nova;
using enum NxInputState;

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    static uint32_t charFor(int32_t code) {
        return code >= 65 && code <= 90 ? static_cast<uint32_t>(code + 32) : 0;
    }
    void down(int32_t code) { backend.keyDown(code, charFor(code)); }
    void up(int32_t code) { backend.keyUp(code, charFor(code)); }

    /// The codes of the keys that are not at rest.
    std::set<int32_t> movedKeys() const {
        std::set<int32_t> moved;
        for (const auto& input : keys->_keyListArray) {
            if (input->current != RELEASED || input->last != RELEASED) moved.insert(input->ID);
        }
        return moved;
    }

    // at() throws std::out_of_range for a code with no input, so this suits named keys only.
    NxInputState stateOf(int32_t code) const { return keys->_keyListMap.at(code)->current; }

    aster::HeadlessBackend backend;
    std::shared_ptr<NxKeyboard> keys = std::make_shared<NxKeyboard>();
};

/// Counts what reaches the handlers, to see whether the stage still calls them.
class CountingKeyboard : public NxKeyboard {
public:
    // Counts each call, then forwards to the base handler, so key states change as for a plain
    // keyboard.
    void onKeyDown(aster::KeyboardEvent& event) override {
        ++downs;
        NxKeyboard::onKeyDown(event);
    }
    void onKeyUp(aster::KeyboardEvent& event) override {
        ++ups;
        NxKeyboard::onKeyUp(event);
    }
    int downs = 0;
    int ups = 0;
};

}  // namespace

// The expected codes are every map value but ANY. Array and map must hold the same input objects,
// each under its own ID and starting RELEASED.
TEST_F(KeyboardTest, HasOneInputPerNamedKeyUnderItsCode) {
    std::set<int32_t> expected;
    for (const auto& [name, code] : NxKey::fromStringMap()) {
        if (code != NxKey::ANY) expected.insert(code);
    }
    ASSERT_EQ(keys->_keyListArray.size(), 99u);
    ASSERT_EQ(keys->_keyListMap.size(), 99u);
    std::set<int32_t> ids;
    for (const auto& input : keys->_keyListArray) {
        ids.insert(input->ID);
        EXPECT_EQ(keys->_keyListMap.at(input->ID), input) << input->ID;
        EXPECT_EQ(input->current, RELEASED);
    }
    EXPECT_EQ(ids, expected);
}

// Resolution depends on the pair, not the key code alone. Key code 65 is END with character 0,
// NUMPADONE with 49, and A with 97 or 65; (0, 69) moves no key. Each case presses, checks that
// only the expected key moved, steps, and releases with the same pair. Two more steps then return
// every key to rest for the next case.
TEST_F(KeyboardTest, ReportedPairsResolveToTheKeysTheyStandFor) {
    const struct {
        uint32_t charCode;
        int keyCode;
        int32_t key;  // NONE: no key moves
    } cases[] = {
        // The correction table.
        {0, 64, NxKey::INSERT}, {0, 65, NxKey::END}, {0, 67, NxKey::PAGEDOWN}, {0, 69, NxKey::NONE},
        {0, 73, NxKey::PAGEUP}, {0, 266, NxKey::DELETE}, {123, 222, NxKey::LBRACKET},
        {125, 187, NxKey::RBRACKET}, {126, 233, NxKey::GRAVEACCENT}, {0, 80, NxKey::F1}, {0, 81, NxKey::F2},
        {0, 82, NxKey::F3}, {0, 83, NxKey::F4}, {0, 84, NxKey::F5}, {0, 85, NxKey::F6}, {0, 86, NxKey::F7},
        {0, 87, NxKey::F8}, {0, 88, NxKey::F9}, {0, 89, NxKey::F10}, {0, 90, NxKey::F11}, {48, 224, NxKey::ZERO},
        {49, 38, NxKey::ONE}, {50, 233, NxKey::TWO}, {51, 34, NxKey::THREE}, {52, 222, NxKey::FOUR},
        {53, 40, NxKey::FIVE},
        {54, 189, NxKey::SIX}, {55, 232, NxKey::SEVEN}, {56, 95, NxKey::EIGHT}, {57, 231, NxKey::NINE},
        {48, 64, NxKey::NUMPADZERO}, {49, 65, NxKey::NUMPADONE}, {50, 66, NxKey::NUMPADTWO},
        {51, 67, NxKey::NUMPADTHREE}, {52, 68, NxKey::NUMPADFOUR}, {53, 69, NxKey::NUMPADFIVE},
        {54, 70, NxKey::NUMPADSIX}, {55, 71, NxKey::NUMPADSEVEN}, {56, 72, NxKey::NUMPADEIGHT},
        {57, 73, NxKey::NUMPADNINE}, {43, 75, NxKey::NUMPADPLUS}, {45, 77, NxKey::NUMPADMINUS},
        {47, 79, NxKey::SLASH}, {46, 78, NxKey::NUMPADPERIOD}, {42, 74, NxKey::NUMPADMULTIPLY},
        // Pairs outside it keep their key code.
        {97, 65, NxKey::A}, {65, 65, NxKey::A}, {0, 38, NxKey::UP}, {49, 49, NxKey::ONE}, {0, 112, NxKey::F1},
        {0, 123, NxKey::F12}, {47, 111, NxKey::NUMPADSLASH}, {47, 191, NxKey::SLASH},
        {48, 96, NxKey::NUMPADZERO},
        {0, 16, NxKey::SHIFT}, {13, 13, NxKey::ENTER}, {0, 302, NxKey::MENU},
        // Codes with no key.
        {0, 0, NxKey::NONE}, {0, 124, NxKey::NONE}, {0, -7, NxKey::NONE}, {0, 266 + 1, NxKey::NONE},
    };
    // The first block of cases lists 45 distinct pairs, as many as the correction table holds.
    EXPECT_EQ(keys->_nativeCorrection.size(), 45u);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.charCode) + "_" + std::to_string(c.keyCode));
        // Sent with the case's own character rather than through charFor.
        backend.keyDown(c.keyCode, c.charCode);
        std::set<int32_t> expected;
        if (c.key != NxKey::NONE) expected.insert(c.key);
        EXPECT_EQ(movedKeys(), expected);
        if (c.key != NxKey::NONE) {
            EXPECT_EQ(stateOf(c.key), JUST_PRESSED);
        }
        // The release of the same pair reaches the same key.
        keys->update();
        backend.keyUp(c.keyCode, c.charCode);
        if (c.key != NxKey::NONE) {
            EXPECT_EQ(stateOf(c.key), JUST_RELEASED);
        }
        keys->update();
        keys->update();
        EXPECT_TRUE(movedKeys().empty());
    }
}

// While disabled, A's release and B's press change nothing, yet steps still advance A from just
// pressed to pressed. Once re-enabled, the next release applies to the A the keyboard still holds.
TEST_F(KeyboardTest, WhileDisabledEventsChangeNoKeyButStepsStillAdvance) {
    down(NxKey::A);
    keys->enabled = false;
    up(NxKey::A);
    down(NxKey::B);
    EXPECT_EQ(stateOf(NxKey::A), JUST_PRESSED);
    EXPECT_EQ(stateOf(NxKey::B), RELEASED);
    keys->update();
    keys->update();
    EXPECT_EQ(stateOf(NxKey::A), PRESSED);
    EXPECT_EQ(movedKeys(), std::set<int32_t>{NxKey::A});

    keys->enabled = true;
    up(NxKey::A);
    EXPECT_EQ(stateOf(NxKey::A), JUST_RELEASED);
}

// Runs reset and onFocusLost, through a member pointer, on a fresh keyboard in four starting
// situations. A key still down, whether just pressed or held two steps, becomes JUST_RELEASED. A
// key never pressed, or pressed and released before one step, ends RELEASED. A following step
// still shows the release edge only for the held key.
TEST_F(KeyboardTest, ResetAndFocusLossReleaseKeysInsteadOfClearingThem) {
    const struct {
        const char* name;
        void (NxKeyboard::*operation)();
    } operations[] = {{"reset", &NxKeyboard::reset}, {"onFocusLost", &NxKeyboard::onFocusLost}};
    const struct {
        int updatesAfterDown;  // -1: never pressed; -2: pressed, released and stepped once
        NxInputState after;
    } cases[] = {{0, JUST_RELEASED}, {2, JUST_RELEASED}, {-1, RELEASED}, {-2, RELEASED}};
    for (const auto& op : operations) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(op.name) + " after " + std::to_string(c.updatesAfterDown));
            keys = std::make_shared<NxKeyboard>();
            if (c.updatesAfterDown >= 0) {
                down(NxKey::SPACE);
                for (int i = 0; i < c.updatesAfterDown; ++i) keys->update();
            } else if (c.updatesAfterDown == -2) {
                down(NxKey::SPACE);
                up(NxKey::SPACE);
                keys->update();
            }
            ((*keys).*op.operation)();
            EXPECT_EQ(stateOf(NxKey::SPACE), c.after);
            // The step after a release of a held key sees it just released, then released.
            keys->update();
            EXPECT_EQ(keys->checkStatus(NxKey::SPACE, JUST_RELEASED), c.after == JUST_RELEASED);
            keys->update();
            EXPECT_EQ(stateOf(NxKey::SPACE), RELEASED);
        }
    }
}

TEST_F(KeyboardTest, FocusGainChangesNoKey) {
    down(NxKey::UP);
    keys->onFocus();
    EXPECT_EQ(stateOf(NxKey::UP), JUST_PRESSED);
}

// ANY and NONE are answered from the lists. At rest, NONE is true for PRESSED and JUST_RELEASED
// and false for RELEASED, since every key is released; ANY answers the reverse. With A down, A
// reads as pressed and just pressed at once. The cast values 3 and -2 lie outside the states and
// give false for every code.
TEST_F(KeyboardTest, CheckStatusAnswersPseudoKeysFromTheListsAndUnknownCodesFalse) {
    const auto outside = static_cast<NxInputState>(3);
    const auto below = static_cast<NxInputState>(-2);
    const struct {
        bool aDown;
        int32_t code;
        NxInputState state;
        bool expected;
    } cases[] = {
        {false, NxKey::ANY, PRESSED, false},      {false, NxKey::NONE, PRESSED, true},
        {false, NxKey::ANY, RELEASED, true},      {false, NxKey::NONE, RELEASED, false},
        {false, NxKey::ANY, JUST_PRESSED, false}, {false, NxKey::NONE, JUST_RELEASED, true},
        {true, NxKey::ANY, PRESSED, true},        {true, NxKey::NONE, PRESSED, false},
        {true, NxKey::ANY, JUST_PRESSED, true},   {true, NxKey::NONE, JUST_PRESSED, false},
        {true, NxKey::A, PRESSED, true},          {true, NxKey::A, JUST_PRESSED, true},
        {true, NxKey::A, RELEASED, false},        {false, NxKey::A, RELEASED, true},
        {true, NxKey::ANY, outside, false},       {true, NxKey::NONE, outside, false},
        {false, NxKey::NONE, below, false},       {true, NxKey::A, outside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " state " + std::to_string(static_cast<int>(c.state)) +
                     (c.aDown ? " with A down" : " at rest"));
        // A fresh keyboard per case, so A is down only where aDown says.
        keys = std::make_shared<NxKeyboard>();
        if (c.aDown) down(NxKey::A);
        EXPECT_EQ(keys->checkStatus(c.code, c.state), c.expected);
    }
    // Codes without a key are false whatever the state and whatever is held.
    for (const auto& key : keys->_keyListArray) key->press();
    for (int32_t code : {0, 1, 14, 124, 266, 1000, -3}) {
        for (auto state : {JUST_RELEASED, RELEASED, PRESSED, JUST_PRESSED}) {
            EXPECT_FALSE(keys->checkStatus(code, state)) << code;
            EXPECT_FALSE(keys->checkStatusUnsafe(code, state)) << code;
        }
    }
}

// The setup leaves NUMPADZERO just released and SHIFT just pressed. An array is true once any of
// its codes is in the state: mute through NUMPADZERO, unknownThenShift through SHIFT after
// skipping two keyless codes. NONE is false for both states because keys have moved. An empty
// array or a null pointer is false, and both overloads must agree.
TEST_F(KeyboardTest, KeyArraysAreTrueWhenAnyCodeInThemIs) {
    down(NxKey::NUMPADZERO);
    keys->update();
    up(NxKey::NUMPADZERO);
    down(NxKey::SHIFT);
    const std::vector<int32_t> mute{NxKey::ZERO, NxKey::NUMPADZERO};
    const std::vector<int32_t> volumeUp{NxKey::PLUS, NxKey::NUMPADPLUS};
    const std::vector<int32_t> unknownThenShift{0, 5000, NxKey::SHIFT};
    const std::vector<int32_t> anyKey{NxKey::ANY};
    const std::vector<int32_t> noKey{NxKey::NONE};
    const std::vector<int32_t> empty;
    const struct {
        const char* name;
        const std::vector<int32_t>* keys;
        NxInputState state;
        bool expected;
    } cases[] = {
        {"mute just released", &mute, JUST_RELEASED, true},
        {"mute pressed", &mute, PRESSED, false},
        {"volume up just released", &volumeUp, JUST_RELEASED, false},
        {"unknown codes then shift", &unknownThenShift, JUST_PRESSED, true},
        {"ANY just released", &anyKey, JUST_RELEASED, true},
        {"NONE pressed", &noKey, PRESSED, false},
        {"NONE just released", &noKey, JUST_RELEASED, false},
        {"empty", &empty, RELEASED, false},
        {"none", nullptr, RELEASED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys->checkKeyArrayState(c.keys, c.state), c.expected);
        if (c.keys) {
            EXPECT_EQ(keys->checkKeyArrayState(*c.keys, c.state), c.expected);
        }
    }
}

TEST_F(KeyboardTest, PreventDefaultKeysStopTheEventForLaterListenersEvenWhenDisabled) {
    int reachedLater = 0;
    // Added after the keyboard's own listener, so it runs only if the keyboard let the event
    // through.
    backend.stage().addEventListener(aster::KeyboardEvent::KEY_DOWN, [&](aster::Event&) { ++reachedLater; });
    // An event is stopped only when its pair resolves to a listed named key. 64 without a
    // character becomes INSERT and is stopped. (0, 69) resolves to NONE and (0, 0) to no key, so
    // listing NONE and 0 stops neither. The disabled SPACE is still stopped.
    keys->preventDefaultKeys = {NxKey::SPACE, NxKey::INSERT, NxKey::NONE, 0};
    const struct {
        bool enabled;
        uint32_t charCode;
        int keyCode;
        bool stopped;
    } cases[] = {
        {true, 32, NxKey::SPACE, true},
        {false, 32, NxKey::SPACE, true},
        {true, 0, 64, true},              // corrected to INSERT before the test
        {true, 0, NxKey::INSERT, true},
        {true, 97, NxKey::A, false},
        {true, 0, 69, false},             // resolves to NONE: no key, nothing stopped
        {true, 0, 0, false},              // listed, but no key has that code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.charCode) + "_" + std::to_string(c.keyCode) +
                     (c.enabled ? "" : " disabled"));
        keys->enabled = c.enabled;
        reachedLater = 0;
        backend.keyDown(c.keyCode, c.charCode);
        EXPECT_EQ(reachedLater, c.stopped ? 0 : 1);
    }
    // Only the first case moved SPACE; the disabled repeat was stopped but not applied, and no
    // step ran.
    EXPECT_EQ(stateOf(NxKey::SPACE), JUST_PRESSED);
}

// Press and release both land before the first step, yet the press still gets one just-pressed
// step. One just-released step follows, then rest.
TEST_F(KeyboardTest, AKeyTappedBetweenTwoStepsIsJustPressedForOneStepThenJustReleased) {
    down(NxKey::R);
    up(NxKey::R);
    const NxInputState expected[] = {JUST_PRESSED, JUST_RELEASED, RELEASED};
    for (const auto state : expected) {
        keys->update();
        EXPECT_EQ(stateOf(NxKey::R), state);
        EXPECT_EQ(keys->justPressed->get_R(), state == JUST_PRESSED);
        EXPECT_EQ(keys->justReleased->get_R(), state == JUST_RELEASED);
        EXPECT_EQ(keys->justPressed->get_ANY(), state == JUST_PRESSED);
    }
    EXPECT_EQ(movedKeys(), std::set<int32_t>{});
}

// Injected without a character, every key arrives as itself: a letter without its character
// would be read as another key (R as F3, E as no key at all).
TEST_F(KeyboardTest, EveryKeyInjectedWithoutACharacterCodeReachesItsOwnInput) {
    // For every key, sent with the backend's default character: a step after the press still shows
    // it just pressed. A step after the release still shows it just released, and a third step
    // leaves all keys at rest for the next.
    for (const auto& [name, code] : NxKey::fromStringMap()) {
        if (code == NxKey::ANY) continue;
        SCOPED_TRACE(name);
        backend.keyDown(code);
        EXPECT_EQ(movedKeys(), std::set<int32_t>{code});
        keys->update();
        EXPECT_TRUE(keys->checkStatus(code, JUST_PRESSED));
        backend.keyUp(code);
        keys->update();
        EXPECT_TRUE(keys->checkStatus(code, JUST_RELEASED));
        keys->update();
        EXPECT_EQ(movedKeys(), std::set<int32_t>{});
    }
}

// The fixture's keyboard hears the same events; only the counting one is destroyed. Afterwards
// neither handler runs, and queries answer as for unknown codes: ENTER is not even RELEASED,
// released has no key, and pressed reports NONE.
TEST_F(KeyboardTest, DestroyStopsListeningSoLaterEventsReachNothing) {
    auto counting = std::make_shared<CountingKeyboard>();
    backend.keyDown(NxKey::ENTER, 13);
    EXPECT_EQ(counting->downs, 1);
    counting->destroy();
    backend.keyDown(NxKey::ENTER, 13);
    backend.keyUp(NxKey::ENTER, 13);
    EXPECT_EQ(counting->downs, 1);
    EXPECT_EQ(counting->ups, 0);
    // With no keys left every query answers as for an unknown code, and the steps do nothing.
    counting->update();
    counting->reset();
    EXPECT_FALSE(counting->checkStatus(NxKey::ENTER, RELEASED));
    EXPECT_FALSE(counting->pressed->get_ENTER());
    EXPECT_FALSE(counting->released->get_ANY());
    EXPECT_TRUE(counting->pressed->get_NONE());
    // A second destroy finds nothing to release.
    counting->destroy();
    // The other keyboard of the fixture still hears the stage.
    EXPECT_EQ(stateOf(NxKey::ENTER), JUST_RELEASED);
}

TEST_F(KeyboardTest, ADroppedKeyboardNoLongerHearsTheStage) {
    auto counting = std::make_shared<CountingKeyboard>();
    std::weak_ptr<CountingKeyboard> watch = counting;
    // The weak pointer expiring shows the keyboard was freed; the event that follows must reach
    // only the fixture's keyboard.
    counting.reset();
    ASSERT_TRUE(watch.expired());
    // Would run the freed keyboard's handler if its listener had stayed on the stage.
    backend.keyDown(NxKey::ENTER, 13);
    EXPECT_EQ(stateOf(NxKey::ENTER), JUST_PRESSED);
}

// The backend and its stage end with the block while the keyboard lives on with its recorded
// state. It is then destroyed and dropped with no backend present.
TEST(NxKeyboard, OutlivingThePlatformStageIsSafe) {
    std::shared_ptr<NxKeyboard> keys;
    {
        aster::HeadlessBackend backend;
        keys = std::make_shared<NxKeyboard>();
        backend.keyDown(NxKey::TAB, 9);
    }
    EXPECT_TRUE(keys->checkStatus(NxKey::TAB, JUST_PRESSED));
    keys->destroy();
    keys.reset();
}

TEST(NxKeyboard, NeedsAPlatformStage) {
    // Outside any fixture no backend is installed, so building a keyboard throws aster::Error.
    ASSERT_FALSE(aster::Lib::hasBackend());
    EXPECT_THROW(NxKeyboard(), aster::Error);
}

namespace {

/// Notes, in every step, what the engine's keyboard says about A.
class KeyWatchState : public NxState {
public:
    // Records A after the base update; edges are tested before pressed, because a just-pressed key
    // also reads as pressed.
    void update(double elapsed) override {
        NxState::update(elapsed);
        if (NxG::keys->justPressed->get_A()) seen.push_back("justPressed");
        else if (NxG::keys->justReleased->get_A()) seen.push_back("justReleased");
        else if (NxG::keys->pressed->get_A()) seen.push_back("pressed");
        else seen.push_back("released");
    }
    std::vector<std::string> seen;
};

class KeyboardInGameTest : public test::GameFixture {};

}  // namespace

// The keyboard is NxG::keys and first in the input list. Each frame here gives the watching state
// one step. The first state records released, then justPressed and pressed while A is held. The
// second sees A just released once, then released, until the new key-down.
TEST_F(KeyboardInGameTest, IsTheFirstInputAndReleasesHeldKeysAcrossAStateSwitch) {
    auto first = std::make_shared<KeyWatchState>();
    startGame([first] { return first; });
    ASSERT_TRUE(NxG::keys);
    ASSERT_FALSE(NxG::inputs->list.empty());
    EXPECT_EQ(NxG::inputs->list.front(), NxG::keys);

    frame(0);
    backend.keyDown(NxKey::A, 97);
    frame(17);
    frame(17);
    auto second = std::make_shared<KeyWatchState>();
    NxG::switchState(second);
    frame(17);
    frame(17);
    frame(17);
    backend.keyDown(NxKey::A, 97);
    frame(17);
    EXPECT_EQ(first->seen, (std::vector<std::string>{"released", "justPressed", "pressed"}));
    // The platform sent no key-up: the switch released A, and only a new key-down presses it.
    EXPECT_EQ(second->seen,
              (std::vector<std::string>{"justReleased", "released", "released", "justPressed"}));
}
