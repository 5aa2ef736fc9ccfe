/*
 * Checks InputFrontEnd, which keeps an ordered list of input managers, first on its own and then
 * as NxG::inputs inside a running headless game. The bare tests build lists from Recorder and its
 * subclasses, which write each call as "name.call" into a shared Log, so the order in which the
 * front end reaches its managers can be compared as plain strings. The game tests use GameFixture
 * to start a game, run frames and switch states, then read the engine's own keyboard, mouse and
 * touch managers and the calls that reach added recorders.
 */
#include "engine/core/frontEnds/InputFrontEnd.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/input/NxKeyboard.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxTouchManager.hpp"

using namespace nova;
using nova::test::GameFixture;
using nova::test::RecordingState;

namespace {

using Log = std::vector<std::string>;

/// An input manager that writes what is asked of it into a log, under its name.
class Recorder : public INxInputManager {
public:
    // A null log turns every note into a no-op, which the tests that only compare list contents
    // rely on.
    Recorder(Log* log, std::string name) : log(log), name(std::move(name)) {}
    void reset() override { note("reset"); }
    void update() override { note("update"); }
    void onFocus() override { note("onFocus"); }
    void onFocusLost() override { note("onFocusLost"); }
    void destroy() override { note("destroy"); }
    void note(const std::string& what) {
        if (log) log->push_back(name + "." + what);
    }
    Log* log;
    std::string name;
};

// A separate class, so the front end accepts it next to a Recorder; it takes Recorder's
// constructor unchanged.
class OtherRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

// A third class, so the replace test can list three managers that do not refuse each other.
class ThirdRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

}  // namespace

namespace elsewhere {
/// Same short class name as the one above, in another namespace.
class Recorder : public nova::INxInputManager {
public:
    // Every call is empty; the class is here only for its short name, which matches the
    // anonymous-namespace Recorder.
    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};
}  // namespace elsewhere

// Walks add through each case: a new class is listed, a second object of a listed class is
// refused, a class sharing the short name "Recorder" from another namespace is refused too, and
// re-adding a listed object does not list it twice. In each case add returns its argument, so a
// refusal cannot be told from the return value; only the list shows it.
TEST(InputFrontEnd, AddsOneObjectPerClassAndAlwaysGivesTheArgumentBack) {
    InputFrontEnd inputs;
    EXPECT_TRUE(inputs.resetOnStateSwitch);
    const auto first = std::make_shared<Recorder>(nullptr, "first");
    const auto second = std::make_shared<Recorder>(nullptr, "second");
    const auto other = std::make_shared<OtherRecorder>(nullptr, "other");
    const auto namesake = std::make_shared<elsewhere::Recorder>();

    EXPECT_EQ(inputs.add(first), first);
    EXPECT_EQ(inputs.add(second), second) << "refused, but the caller gets its own object back";
    EXPECT_EQ(inputs.add(other), other);
    EXPECT_EQ(inputs.add(namesake), namesake) << "classes are told apart by their short names only";
    EXPECT_EQ(inputs.add(first), first);
    // An empty pointer comes back empty and leaves the list as it was.
    EXPECT_EQ(inputs.add(std::shared_ptr<Recorder>()), nullptr) << "an empty reference is not listed";

    const std::vector<std::shared_ptr<INxInputManager>> expected = {first, other};
    EXPECT_EQ(inputs.list, expected);
}

// replace swaps a listed object for another at the same index, so a, b, c becomes a, b2, c.
TEST(InputFrontEnd, ReplaceKeepsThePlaceAndRefusesAnUnlistedObject) {
    InputFrontEnd inputs;
    const auto a = inputs.add(std::make_shared<Recorder>(nullptr, "a"));
    const auto b = inputs.add(std::make_shared<OtherRecorder>(nullptr, "b"));
    const auto c = inputs.add(std::make_shared<ThirdRecorder>(nullptr, "c"));
    const auto replacement = std::make_shared<OtherRecorder>(nullptr, "b2");

    EXPECT_EQ(inputs.replace(b, replacement), replacement);
    EXPECT_EQ(inputs.list, (std::vector<std::shared_ptr<INxInputManager>>{a, replacement, c}));

    const auto stranger = std::make_shared<Recorder>(nullptr, "stranger");
    // Each refused replace returns an empty pointer and leaves the list exactly as before, as the
    // final check confirms.
    EXPECT_EQ(inputs.replace(b, stranger), nullptr) << "b is no longer listed";
    EXPECT_EQ(inputs.replace(nullptr, stranger), nullptr);
    EXPECT_EQ(inputs.replace(a, std::shared_ptr<Recorder>()), nullptr) << "an empty reference takes no place";
    EXPECT_EQ(inputs.list, (std::vector<std::shared_ptr<INxInputManager>>{a, replacement, c}));
}

// onStateSwitch resets the managers only while resetOnStateSwitch is set, visiting them in list
// order (a before b); reset itself runs regardless of the flag.
TEST(InputFrontEnd, ResetReachesEveryManagerInOrderAndOnlyWhenAskedAtASwitch) {
    struct Case {
        bool resetOnStateSwitch;
        Log expected;
    };
    const Case cases[] = {{true, {"a.reset", "b.reset"}}, {false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resetOnStateSwitch);
        Log log;
        InputFrontEnd inputs;
        inputs.add(std::make_shared<Recorder>(&log, "a"));
        inputs.add(std::make_shared<OtherRecorder>(&log, "b"));
        inputs.resetOnStateSwitch = c.resetOnStateSwitch;
        inputs.onStateSwitch();
        EXPECT_EQ(log, c.expected);
        log.clear();
        inputs.reset();
        EXPECT_EQ(log, (Log{"a.reset", "b.reset"})) << "an explicit reset ignores the flag";
    }
}

// start launches a game on a RecordingState and runs one 17 ms frame, so the engine has its state
// and input managers in place before a test touches NxG::inputs.
class InputFrontEndGameTest : public GameFixture {
protected:
    void start() {
        startGame([] { return std::make_shared<RecordingState>(); });
        frame(17);
    }
};

TEST_F(InputFrontEndGameTest, TheEngineListsKeyboardMouseAndTouchInThatOrder) {
    start();
    const std::vector<std::shared_ptr<INxInputManager>> expected = {NxG::keys, NxG::mouse, NxG::touches};
    EXPECT_EQ(NxG::inputs->list, expected);
    ASSERT_NE(NxG::keys, nullptr);
    ASSERT_NE(NxG::mouse, nullptr);
    ASSERT_NE(NxG::touches, nullptr);

    // A second keyboard is handed back but not listed.
    const auto second = std::make_shared<NxKeyboard>();
    // NxG::keys is already an NxKeyboard, so a second keyboard is refused by class yet still
    // returned.
    EXPECT_EQ(NxG::inputs->add(second), second);
    EXPECT_EQ(NxG::inputs->list, expected);
}

// Both recorders share a class, so only the first is listed; the frame then calls update on listed
// managers only, and the engine's own managers write nothing to this log.
TEST_F(InputFrontEndGameTest, OnlyListedManagersAreStepped) {
    start();
    Log log;
    NxG::inputs->add(std::make_shared<Recorder>(&log, "listed"));
    NxG::inputs->add(std::make_shared<Recorder>(&log, "refused"));
    frame(17);
    EXPECT_EQ(log, (Log{"listed.update"}));
}

TEST_F(InputFrontEndGameTest, AStateSwitchResetsTheManagersUnlessTurnedOff) {
    struct Case {
        bool resetOnStateSwitch;
        Log expected;
    };
    const Case cases[] = {{true, {"a.reset", "b.reset"}}, {false, {}}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resetOnStateSwitch);
        Log log;
        // Cutting the list back to the engine's three managers drops the previous case's
        // recorders, so a and b are listed afresh rather than refused by class, and only this
        // case's log is written to.
        NxG::inputs->list.resize(3);  // keyboard, mouse, touch
        NxG::inputs->add(std::make_shared<Recorder>(&log, "a"));
        NxG::inputs->add(std::make_shared<OtherRecorder>(&log, "b"));
        NxG::inputs->resetOnStateSwitch = c.resetOnStateSwitch;
        // The switch runs during the following frame, which is why a frame is stepped before the
        // log is read.
        NxG::switchState(std::make_shared<RecordingState>());
        frame(17);
        // The recorders also log update each frame, so only the reset entries are kept for
        // comparison.
        Log resets;
        for (const auto& entry : log)
            if (entry.find(".reset") != std::string::npos) resets.push_back(entry);
        EXPECT_EQ(resets, c.expected);
    }
}
