/*
 * Tests how a state opens, closes, replaces, keeps, nests and refuses sub-states, and how a
 * sub-state's background colour reaches its sprite or its cameras. A Host state and LoggedSub
 * sub-states push named entries into one shared Log. Probes in them log their update, draw and
 * destroy calls, and a recorder logs input resets, so each test compares the exact sequence that
 * one frame step produces. openSubState and closeSubState only record a request, and the parent
 * applies it at its next step, which is why most checks come after step(). The fixture turns off
 * the static background-sprite hooks so no sprite shows up in a log unless a test installs its
 * own, and it puts them back afterwards.
 */
#include "engine/core/NxSubState.hpp"

#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "Probes.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "platform/bitmap/BitmapData.hpp"

using namespace nova;
using namespace nova::test;

namespace {

/// A sub-state that logs its life and, once created, holds a probe "<name>.m".
class LoggedSub : public NxSubState {
public:
    // The colour goes to the NxSubState base. The two callbacks log "<name>.open" and
    // "<name>.close", which the logs show run before the parent's opened and closed signals.
    LoggedSub(Log* log, std::string name, NxColor color = 0) : NxSubState(color), log(log), name(std::move(name)) {
        openCallback = [this] { note("open"); };
        closeCallback = [this] { note("close"); };
    }
    void create() override {
        note("create");
        // Records the parent as seen from inside create, so a test can check that the parent link
        // is set before create runs.
        parentAtCreate = _parentState.lock().get();
        // The probe is added in create rather than in the constructor, so "<name>.m" entries
        // appear only after creation, and a kept sub-state that is reopened does not gain a second
        // probe.
        add(probe(*log, name + ".m"));
    }
    void destroy() override {
        note("destroy");
        // The base destroy must still run: the logs show it destroys the members after
        // "<name>.destroy", and it clears members, the callbacks and the parent link.
        NxSubState::destroy();
    }
    void note(const std::string& what) const { log->push_back(name + "." + what); }

    Log* log;
    std::string name;
    NxState* parentAtCreate = nullptr;  // not owning: the parent owns this sub-state
};

/// The current state: one probe "p".
class Host : public NxState {
public:
    explicit Host(Log* log) : log(log) {}
    // The probe logs "p.update", "p.draw" and "p.destroy", which show what the state below a
    // sub-state still does.
    void create() override { add(probe(*log, "p")); }
    Log* log;
};

class NxSubStateTest : public GameFixture {
protected:
    // Member initializers run before this body, so savedMake and savedPaint already hold the
    // engine's hooks when they are cleared here.
    NxSubStateTest() {
        NxSubState::makeBgSprite = nullptr;
        NxSubState::paintBgSprite = nullptr;
    }
    // Restores the hooks, including when a test replaced them before calling start().
    ~NxSubStateTest() override {
        NxSubState::makeBgSprite = savedMake;
        NxSubState::paintBgSprite = savedPaint;
    }

    /// Starts the game on a host whose opened and closed signals and input resets are logged.
    void start() {
        // Keeps the host so that tests can open sub-states on it and inspect its fields.
        startGame([this] { return host = std::make_shared<Host>(&log); });
        // Runs a first frame before the recorder and listeners are attached; whatever it logs is
        // dropped by the clear below.
        frame(0);
        // Appending the recorder makes every reset of the inputs show up as "inputs.reset" in the
        // log.
        NxG::inputs->list.push_back(std::make_shared<ResetRecorder>(&log));
        host->get_subStateOpened()->add([this](std::shared_ptr<NxSubState> s) { log.push_back("opened " + nameOf(s)); });
        host->get_subStateClosed()->add([this](std::shared_ptr<NxSubState> s) {
            // The suffix shows whether the closed signal fires after the sub-state's members are
            // gone; the expected logs never contain it, because "closed X" comes before
            // "X.destroy".
            log.push_back("closed " + nameOf(s) + (s->members ? "" : " (already destroyed)"));
        });
        log.clear();
    }

    // The engine's own background sprite, put back for the tests after these.
    const decltype(NxSubState::makeBgSprite) savedMake = NxSubState::makeBgSprite;
    const decltype(NxSubState::paintBgSprite) savedPaint = NxSubState::paintBgSprite;

    // The static cast assumes that every sub-state passing through the signals is a LoggedSub,
    // which holds in these tests.
    static std::string nameOf(const std::shared_ptr<NxSubState>& s) { return std::static_pointer_cast<LoggedSub>(s)->name; }
    std::shared_ptr<LoggedSub> sub(const std::string& name, NxColor color = 0) {
        return std::make_shared<LoggedSub>(&log, name, color);
    }
    /// One frame with exactly one step; returns what it logged.
    Log step() {
        log.clear();
        // Clears first so the returned log holds only this frame's entries.
        frame(17);
        return log;
    }

    std::shared_ptr<Host> host;
};

/// A fresh game per case of a table.
class SubRun : public NxSubStateTest {
public:
    // Each SubRun starts its own game, so every table case begins with no sub-state. TestBody is
    // empty because the object is only used inside another test.
    SubRun() { start(); }
    void TestBody() override {}
    using NxSubStateTest::host;
    using NxSubStateTest::step;
    using NxSubStateTest::sub;
};

}  // namespace

// Traces the first step: the parent updates, the inputs reset, then A is created and opened and
// its opened signal fires. A's members update in the same step, and drawing goes parent first,
// then sub-state.
TEST_F(NxSubStateTest, AnOpenedSubStateIsCreatedOpenedAndUpdatedAtTheNextStep) {
    start();
    auto a = sub("A");
    host->openSubState(a);
    // Nothing happens at request time; the request waits for the next step.
    EXPECT_EQ(log, Log{});
    EXPECT_FALSE(a->_created);
    EXPECT_EQ(host->subState, nullptr);
    EXPECT_EQ(step(), (Log{"p.update", "inputs.reset", "A.create", "A.open", "opened A", "A.m.update", "p.draw",
                           "A.m.draw"}));
    EXPECT_EQ(host->subState, a);
    EXPECT_EQ(a->parentAtCreate, host.get());
}

// persistentUpdate decides whether p still updates under an open sub-state, and persistentDraw
// whether it still draws. The inputs are reset on opening only when the state below stops
// updating.
TEST(NxSubState, PersistentFlagsDecideWhatTheStateBelowDoes) {
    struct Case {
        bool persistentUpdate, persistentDraw;
        bool inputsReset;  // by the opening
        Log openStep;
    };
    const Case cases[] = {
        {false, true, true, {"A.m.update", "p.draw", "A.m.draw"}},
        {true, true, false, {"p.update", "A.m.update", "p.draw", "A.m.draw"}},
        {false, false, true, {"A.m.update", "A.m.draw"}},
        {true, false, false, {"p.update", "A.m.update", "A.m.draw"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "persistentUpdate " << c.persistentUpdate << ", persistentDraw "
                                        << c.persistentDraw);
        SubRun run;
        run.host->persistentUpdate = c.persistentUpdate;
        run.host->persistentDraw = c.persistentDraw;
        run.host->openSubState(run.sub("A"));
        // The first step applies the opening and the second shows the steady state. For example,
        // with {false, true} the second step has no "p.update" but keeps "p.draw".
        const Log opening = run.step();
        EXPECT_EQ(std::count(opening.begin(), opening.end(), "inputs.reset"), c.inputsReset ? 1 : 0);
        EXPECT_EQ(run.step(), c.openStep);
    }
}

// An open followed by a close in the same frame leaves A open and created.
TEST_F(NxSubStateTest, ACloseRequestedAfterAnOpenDoesNotCancelIt) {
    start();
    auto a = sub("A");
    host->openSubState(a);
    host->closeSubState();
    step();
    EXPECT_EQ(host->subState, a);
    EXPECT_TRUE(a->_created);
}

// The request flag is set even though nothing is open, and the next step only clears it; the log
// shows a plain parent frame.
TEST_F(NxSubStateTest, ACloseWithNothingOpenOnlyClearsTheRequest) {
    start();
    host->closeSubState();
    EXPECT_TRUE(host->_requestSubStateReset);
    EXPECT_EQ(step(), (Log{"p.update", "p.draw"}));
    EXPECT_FALSE(host->_requestSubStateReset);
    EXPECT_EQ(host->subState, nullptr);
}

TEST_F(NxSubStateTest, OpeningBOverAEndsAFirst) {
    start();
    auto a = sub("A"), b = sub("B");
    host->openSubState(a);
    step();
    host->openSubState(b);
    // A is fully ended (close, closed signal, destroy, members destroyed) before B is created.
    // There is no "p.update" because A is still open when the step begins.
    EXPECT_EQ(step(), (Log{"A.close", "closed A", "A.destroy", "A.m.destroy", "inputs.reset", "B.create", "B.open",
                           "opened B", "B.m.update", "p.draw", "B.m.draw"}));
    // A destroyed sub-state has let go of its members, its callbacks and its parent.
    EXPECT_EQ(a->members, nullptr);
    EXPECT_EQ(a->openCallback, nullptr);
    EXPECT_TRUE(a->_parentState.expired());
}

TEST_F(NxSubStateTest, AKeptSubStateReopensWithoutBeingCreatedAgain) {
    start();
    // With destroySubStates off, closing only closes: no "A.destroy" follows.
    host->destroySubStates = false;
    auto a = sub("A");
    host->openSubState(a);
    step();
    host->closeSubState();
    EXPECT_EQ(step(), (Log{"A.close", "closed A", "p.draw"}));  // frozen until the close is applied
    EXPECT_TRUE(a->exists);
    EXPECT_EQ(a->_parentState.lock(), host);  // kept until the next opening
    host->openSubState(a);
    // The reopening skips "A.create". "p.update" is present because nothing is open when this step
    // starts.
    EXPECT_EQ(step(), (Log{"p.update", "inputs.reset", "A.open", "opened A", "A.m.update", "p.draw", "A.m.draw"}));
}

// A close() from a sub-state that is not the open one must not set the parent's request, whether
// that sub-state was open before or never opened.
TEST_F(NxSubStateTest, CloseFromASubStateThatIsNotTheOpenOneDoesNothing) {
    start();
    host->destroySubStates = false;
    auto a = sub("A"), b = sub("B");
    host->openSubState(a);
    step();
    host->openSubState(b);
    step();
    a->close();
    sub("never opened")->close();
    EXPECT_FALSE(host->_requestSubStateReset);
    step();
    EXPECT_EQ(host->subState, b);
    b->close();
    step();
    EXPECT_EQ(host->subState, nullptr);
}

TEST_F(NxSubStateTest, ASubStateOpenedAndClosedByMembersDuringUpdates) {
    start();
    auto a = sub("A");
    // The Actors log "<name>.update" and then run their action, so the open and the close here
    // happen in the middle of an update.
    auto opener = host->add(std::make_shared<Actor>(&log, "x"));
    auto closer = a->add(std::make_shared<Actor>(&log, "A.x"));
    opener->action = [this, a] { host->openSubState(a); };
    closer->action = [a] { a->close(); };
    // Opened after the state's own update and stepped in the same step.
    EXPECT_EQ(step(), (Log{"p.update", "x.update", "inputs.reset", "A.create", "A.open", "opened A", "A.x.update",
                           "A.m.update", "p.draw", "x.draw", "A.x.draw", "A.m.draw"}));
    // The close waits for the parent's next step, which still sees the sub-state open.
    EXPECT_EQ(step(), (Log{"A.close", "closed A", "A.destroy", "A.x.destroy", "A.m.destroy", "p.draw", "x.draw"}));
    // After the close takes effect the frame is the parent's alone again.
    EXPECT_EQ(step(), (Log{"p.update", "x.update", "p.draw", "x.draw"}));
}

TEST_F(NxSubStateTest, ReopeningTheOpenSubStateKeepsItAlive) {
    start();
    auto a = sub("A");
    host->openSubState(a);
    step();
    host->openSubState(a);
    // Reopening the open sub-state closes it and opens it again, but neither destroys it nor
    // creates it again, so its members survive.
    EXPECT_EQ(step(), (Log{"A.close", "closed A", "inputs.reset", "A.open", "opened A", "A.m.update", "p.draw",
                           "A.m.draw"}));
    EXPECT_NE(a->members, nullptr);
}

TEST_F(NxSubStateTest, ASwitchDestroysTheWholeOpenChainWithoutClosingIt) {
    start();
    auto a = sub("A"), a2 = sub("A2");
    host->openSubState(a);
    step();
    a->openSubState(a2);
    // A is stepped before its request is applied; A2 is then created and stepped at once.
    EXPECT_EQ(step(), (Log{"A.m.update", "inputs.reset", "A2.create", "A2.open", "A2.m.update", "p.draw", "A.m.draw",
                           "A2.m.draw"}));
    NxG::switchState(std::make_shared<NxState>());
    // The switch logs no close or closed entries. A's own destroy note comes first; the base
    // destroy then takes down the open A2 with its members before A's members, and the host goes
    // last.
    EXPECT_EQ(step(), (Log{"inputs.reset", "A.destroy", "A2.destroy", "A2.m.destroy", "A.m.destroy", "p.destroy"}));
    // The host's sub-state and both of its signals are released after the switch.
    EXPECT_EQ(host->subState, nullptr);
    EXPECT_EQ(host->_subStateOpened, nullptr);
    EXPECT_EQ(host->_subStateClosed, nullptr);
}

TEST_F(NxSubStateTest, BadOpeningsAreRefusedWithAClearError) {
    struct Case {
        const char* name;
        void (*arrange)(NxSubStateTest& t, LoggedSub& a, LoggedSub& b);
        const char* message;
    };
    start();
    auto a = sub("A"), b = sub("B");
    host->openSubState(a);
    step();
    a->openSubState(b);
    step();
    ASSERT_EQ(a->subState, b);
    // Clears the request flag first, so the check afterwards shows that a refused opening leaves
    // no pending request behind.
    auto refuse = [&](NxState& opener, const std::shared_ptr<NxSubState>& s, const char* message) {
        opener._requestSubStateReset = false;
        try {
            opener.openSubState(s);
            ADD_FAILURE() << "no error";
        } catch (const NxError& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_FALSE(opener._requestSubStateReset);
    };
    {
        SCOPED_TRACE("over itself");
        refuse(*a, a, "Cannot open a sub-state over itself.");
    }
    {
        SCOPED_TRACE("over one of the sub-states below which it is open");
        // B is open over A, so opening A from B would put A above itself.
        refuse(*b, a, "Cannot open a sub-state over itself.");
    }
    {
        SCOPED_TRACE("a destroyed sub-state");
        auto gone = sub("gone");
        // Destroyed before it was ever opened, so only the destroyed check can refuse it.
        gone->destroy();
        refuse(*host, gone, "Cannot open a destroyed sub-state.");
    }
}

TEST_F(NxSubStateTest, ItsBackgroundColourIsItsOwnAndGoesToItsBackgroundSprite) {
    std::vector<uint32_t> painted;
    // Both hooks are installed before start(), so the fixture's constructor has already cleared
    // them and these take their place.
    NxSubState::makeBgSprite = [this] { return std::shared_ptr<NxBasic>(probe(log, "bg")); };
    NxSubState::paintBgSprite = [&painted](NxBasic&, NxColor color) { painted.push_back(color); };
    start();
    ASSERT_TRUE(NxG::renderTile);
    const NxColor cameras = NxG::cameras->get_bgColor();
    auto a = sub("A");
    EXPECT_EQ(a->get_bgColor(), NxColor(0));
    EXPECT_EQ(a->set_bgColor(0x80FF0000), NxColor(0x80FF0000));
    EXPECT_EQ(a->get_bgColor(), NxColor(0x80FF0000));
    // The first entry, 0, comes from constructing A with the default colour; the second comes from
    // set_bgColor. The cameras' own colour stays as it was.
    EXPECT_EQ(painted, (std::vector<uint32_t>{0, 0x80FF0000}));
    EXPECT_EQ(NxG::cameras->get_bgColor(), cameras);

    host->openSubState(a);
    // "bg.draw" comes between the parent's draw and A's members, so the background covers the
    // state below but not the sub-state.
    EXPECT_EQ(step(), (Log{"p.update", "inputs.reset", "A.create", "A.open", "opened A", "A.m.update", "p.draw",
                           "bg.draw", "A.m.draw"}));
    a->destroy();
    EXPECT_EQ(a->_bgSprite, nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "bg.destroy"), 1);  // in no group, so the sub-state's own
}

TEST_F(NxSubStateTest, InBlitModeTheBackgroundFillsEveryCameraOfItsList) {
    NxSubState::makeBgSprite = [this] { return std::shared_ptr<NxBasic>(probe(log, "bg")); };
    start();
    // Blit mode with tile mode off: no sprite is made, and draw paints the camera buffers
    // directly.
    NxG::renderBlit = true;
    NxG::renderTile = false;
    auto list = std::make_shared<NxCameraList>();
    list->push_back(NxCamera::create(0, 0, 8, 8));
    list->push_back(NxCamera::create(0, 0, 4, 4));
    // Both cameras need a buffer for the pixel checks below.
    for (const auto& camera : *list) ASSERT_NE(camera->buffer, nullptr);
    auto a = sub("A", 0xFF336699);
    EXPECT_EQ(a->_bgSprite, nullptr);  // the sprite is tile mode's way
    a->set_cameras(list);
    a->draw();
    for (const auto& camera : *list) {
        // (0,0) and (3,3) both lie inside the smaller 4×4 camera, so both cameras must be filled
        // across that area.
        EXPECT_EQ(camera->buffer->getPixel32(0, 0), 0xFF336699u);
        EXPECT_EQ(camera->buffer->getPixel32(3, 3), 0xFF336699u);
    }
}
