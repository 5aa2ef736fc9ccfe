/*
 * Checks the four-state input model, which holds a current state and the state seen at the last
 * update, driven by press, release, releaseAtOnce, update and reset. trace turns a string of
 * operations into a record of current/last after each one, and the sequence table compares whole
 * records, so a failure shows the step where the states go wrong. The other tests set current and
 * last directly to check single transitions, the unseen-press query, hasState matching and the
 * interface's boolean properties.
 */
#include "engine/input/NxInput.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace nova;

namespace {

const char* code(NxInputState state) {
    switch (state) {
        case NxInputState::JUST_RELEASED:
            return "JR";
        case NxInputState::RELEASED:
            return "RE";
        case NxInputState::PRESSED:
            return "PR";
        case NxInputState::JUST_PRESSED:
            return "JP";
    }
    return "??";
}

/// Runs the operations ('D' press, 'U' release, 'A' release at once, 'u' update, 'R' reset;
/// blanks ignored) and writes "current/last" after each one.
std::string trace(const std::string& ops) {
    NxInput input(7);
    std::ostringstream out;
    for (char op : ops) {
        switch (op) {
            case 'D':
                input.press();
                break;
            case 'U':
                input.release();
                break;
            case 'A':
                input.releaseAtOnce();
                break;
            case 'u':
                input.update();
                break;
            case 'R':
                input.reset();
                break;
            default:
                // Blanks jump past the output below, so only real operations add a pair.
                continue;
        }
        // tellp is 0 only before the first pair is written, so the separator falls only between
        // pairs.
        out << (out.tellp() > 0 ? " " : "") << code(input.current) << "/" << code(input.last);
    }
    return out.str();
}

struct SequenceCase {
    const char* name;
    const char* ops;
    const char* expected;
};

// Reading the first row: press gives JP/RE, the first update copies current into last (JP/JP), the
// next update advances to PR/PR, release gives JR/PR, then updates give JR/JR and RE/RE. A release
// while the press is still unseen is held back: "D U u u u" stays JP through the first update and
// only then reaches JR, so even a quick click shows for one step.
const SequenceCase kSequences[] = {
    {"click over four steps", "D u u U u u", "JP/RE JP/JP PR/PR JR/PR JR/JR RE/RE"},
    {"two downs before an update never show just pressed", "D D u", "JP/RE PR/JP PR/PR"},
    {"down and up before an update show one just-pressed step, then one just-released step", "D U u u u",
     "JP/RE JP/RE JP/JP JR/JR RE/RE"},
    {"a repeated up of a quick click changes nothing", "D U U u u u", "JP/RE JP/RE JP/RE JP/JP JR/JR RE/RE"},
    {"down, up, down before an update is one press, held", "D U D u u", "JP/RE JP/RE JP/JR JP/JP PR/PR"},
    {"a click during the just-pressed step of a quick click is just pressed again", "D U u D u u",
     "JP/RE JP/RE JP/JP JP/JR JP/JP PR/PR"},
    {"up, down, up on a held input before an update shows the new press first", "D u u U D U u u",
     "JP/RE JP/JP PR/PR JR/PR JP/JR JP/JR JP/JP JR/JR"},
    {"two downs and an up before an update still show just released only", "D D U u u",
     "JP/RE PR/JP JR/PR JR/JR RE/RE"},
    {"reset of a quick click drops its release", "D U R u u", "JP/RE JP/RE RE/RE RE/RE RE/RE"},
    {"a release at once of an unseen press is just released", "D A u u", "JP/RE JR/JP JR/JR RE/RE"},
    {"a release at once after a quick click's step ends it without a second edge", "D U u A u",
     "JP/RE JP/RE JP/JP RE/JR RE/RE"},
    {"a release at once of a held input is just released", "D u u A u", "JP/RE JP/JP PR/PR JR/PR JR/JR"},
    {"up then down on a held input is just pressed again", "D u u U D u u",
     "JP/RE JP/JP PR/PR JR/PR JP/JR JP/JP PR/PR"},
    {"release at rest makes no edge", "U u", "RE/RE RE/RE"},
    {"release during the just-released step goes to rest", "D u U u U", "JP/RE JP/JP JR/JP JR/JR RE/JR"},
    {"reset of a just-pressed input skips the release edge", "D R u", "JP/RE RE/RE RE/RE"},
    {"reset of a held input skips the release edge", "D u u R u", "JP/RE JP/JP PR/PR RE/RE RE/RE"},
    {"press during the just-pressed step holds", "D u D u", "JP/RE JP/JP PR/JP PR/PR"},
    {"updates at rest change nothing", "u u", "RE/RE RE/RE"},
};

TEST(NxInput, EventAndStepSequences) {
    for (const auto& c : kSequences) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trace(c.ops), c.expected);
    }
}

// pressUnseen is true from a press until the next update: "D" and "D U" are true, "D u" is false.
// A second press ("D D") has already moved to PRESSED and reset clears it, so both are false. A
// fresh press on a held input after its release ("D u u U D") is unseen again.
TEST(NxInput, APressIsUnseenFromItsDownUntilTheNextUpdate) {
    struct Case {
        const char* ops;
        bool unseen;
    };
    const Case cases[] = {
        {"", false},    {"D", true},        {"D U", true},     {"D u", false},     {"D U u", false},
        {"D D", false}, {"D u u U D", true}, {"D u U", false}, {"D U u D", true}, {"D R", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ops);
        NxInput input(7);
        for (char op : std::string(c.ops)) {
            if (op == 'D') input.press();
            if (op == 'U') input.release();
            if (op == 'u') input.update();
            if (op == 'R') input.reset();
        }
        EXPECT_EQ(input.pressUnseen(), c.unseen);
    }
}

// From the released states, press gives JP and release gives RE. From the pressed states, press
// gives PR and release gives JR. In every case last keeps the earlier state, because only update
// copies it.
TEST(NxInput, PressAndReleaseFromEveryState) {
    struct Case {
        NxInputState before, afterPress, afterRelease;
    };
    const Case cases[] = {
        {NxInputState::RELEASED, NxInputState::JUST_PRESSED, NxInputState::RELEASED},
        {NxInputState::JUST_RELEASED, NxInputState::JUST_PRESSED, NxInputState::RELEASED},
        {NxInputState::PRESSED, NxInputState::PRESSED, NxInputState::JUST_RELEASED},
        {NxInputState::JUST_PRESSED, NxInputState::PRESSED, NxInputState::JUST_RELEASED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(code(c.before));
        // Each state as a step has seen it (after an update `last` equals `current`).
        NxInput pressed(1);
        // Setting both fields to the same value models a state that an update has already seen.
        pressed.current = pressed.last = c.before;
        pressed.press();
        EXPECT_EQ(pressed.current, c.afterPress);
        EXPECT_EQ(pressed.last, c.before);

        NxInput released(1);
        released.current = released.last = c.before;
        released.release();
        EXPECT_EQ(released.current, c.afterRelease);
        EXPECT_EQ(released.last, c.before);
    }
}

// hasState lets each edge state also answer for its steady state: JR counts as RE and JP counts as
// PR, but not the other way round.
TEST(NxInput, HasStateMatchesEdgesWithTheirSteadyState) {
    const NxInputState all[] = {NxInputState::JUST_RELEASED, NxInputState::RELEASED, NxInputState::PRESSED,
                                NxInputState::JUST_PRESSED};
    // Rows: current state; columns: the state asked, in the order of `all`.
    struct Row {
        NxInputState current;
        bool answers[4];
    };
    const Row rows[] = {
        {NxInputState::JUST_RELEASED, {true, true, false, false}},
        {NxInputState::RELEASED, {false, true, false, false}},
        {NxInputState::PRESSED, {false, false, true, false}},
        {NxInputState::JUST_PRESSED, {false, false, true, true}},
    };
    for (const auto& row : rows) {
        NxInput input(0);
        input.current = row.current;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(code(row.current)) + " asked " + code(all[i]));
            EXPECT_EQ(input.hasState(all[i]), row.answers[i]);
        }
        // The integers 3 and -2 match none of the four states, so every current state answers
        // false for them.
        EXPECT_FALSE(input.hasState(static_cast<NxInputState>(3)));
        EXPECT_FALSE(input.hasState(static_cast<NxInputState>(-2)));
    }
}

// pressed is true in both PR and JP, justReleased only in JR and justPressed only in JP. They are
// read through an INxInput reference, so the interface's accessors are the ones checked.
TEST(NxInput, PropertiesFollowTheCurrentState) {
    struct Case {
        NxInputState current;
        bool justReleased, pressed, justPressed;
    };
    const Case cases[] = {
        {NxInputState::JUST_RELEASED, true, false, false},
        {NxInputState::RELEASED, false, false, false},
        {NxInputState::PRESSED, false, true, false},
        {NxInputState::JUST_PRESSED, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(code(c.current));
        NxInput input(0);
        input.current = c.current;
        const INxInput& asInterface = input;
        EXPECT_EQ(asInterface.get_justReleased(), c.justReleased);
        EXPECT_EQ(asInterface.get_pressed(), c.pressed);
        EXPECT_EQ(asInterface.get_justPressed(), c.justPressed);
    }
}

}  // namespace
