/*
 * Tests NxState as the root group of a screen and the switching between states. A scene of logged
 * probes in nested groups shows the order of update, draw, kill, revive, recycle and destroy
 * calls. Each case of the table-driven test builds its own SceneRun, so every case starts from a
 * freshly started game. GuardedState shows how switchTo can refuse a switch and startOutro can
 * hold it back until its callback runs, with the new state taking over one step later.
 */
#include "engine/core/NxState.hpp"

#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "Probes.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"

using namespace nova;
using namespace nova::test;

namespace {

/// A screen of nested groups: a, inner{b, c (dead)}, d (inactive), e (invisible).
class SceneState : public NxState {
public:
    explicit SceneState(Log* log) : log(log) {}
    // c is killed right after being added, d only stops updating and e only stops drawing, so each
    // flag shows up in a different log.
    void create() override {
        add(probe(*log, "a"));
        auto inner = add(std::make_shared<LoggedGroup>(log, "inner"));
        inner->add(probe(*log, "b"));
        inner->add(probe(*log, "c"))->kill();
        add(probe(*log, "d"))->active = false;
        add(probe(*log, "e"))->visible = false;
    }
    bool set_exists(bool value) override {
        log->push_back(value ? "scene.exists" : "scene.gone");
        return NxState::set_exists(value);
    }
    Log* log;
};

class NxStateTest : public GameFixture {
protected:
    std::shared_ptr<SceneState> startScene() {
        // The factory stores the new scene before handing it over; the log is cleared afterwards
        // so creation entries do not appear in the expectations.
        startGame([this] { return scene = std::make_shared<SceneState>(&log); });
        log.clear();
        return scene;
    }
    std::shared_ptr<SceneState> scene;
};

/// One game running the scene, for a table whose every case needs a fresh game.
class SceneRun : public NxStateTest {
public:
    // Builds and starts a game on construction; the empty TestBody lets the table test create one
    // directly as a plain object, and the using-declarations expose the fixture's protected frame,
    // log and scene.
    SceneRun() { startScene(); }
    void TestBody() override {}
    using GameFixture::frame;
    using GameFixture::log;
    using NxStateTest::scene;
};

}  // namespace

TEST(NxState, MembersOfNestedGroupsFollowTheStateInOrder) {
    struct Case {
        const char* name;
        void (*act)(SceneRun& run, SceneState& s);
        Log log;
    };
    const Case cases[] = {
        {"a step and a draw", [](SceneRun& run, SceneState&) { run.frame(0); },
         {"a.update", "b.update", "e.update", "a.draw", "b.draw", "d.draw"}},
        {"kill: existing members, then the state", [](SceneRun&, SceneState& s) { s.kill(); },
         {"a.kill", "b.kill", "inner.gone", "d.kill", "e.kill", "scene.gone"}},
        {"revive after kill: missing members, at every depth",
         [](SceneRun& run, SceneState& s) {
             s.kill();
             run.log.clear();
             s.revive();
         },
         {"a.revive", "b.revive", "c.revive", "inner.exists", "d.revive", "e.revive", "scene.exists"}},
        {"revive passes over groups that exist", [](SceneRun&, SceneState& s) { s.revive(); }, {"scene.exists"}},
        {"recycle revives a killed member, which runs again",
         [](SceneRun& run, SceneState& s) {
             s.members->at(0)->kill();
             run.log.clear();
             s.recycle();
             run.frame(0);
         },
         {"a.revive", "a.update", "b.update", "e.update", "a.draw", "b.draw", "d.draw"}},
        {"a switch away destroys the state first, then its members",
         [](SceneRun& run, SceneState&) {
             NxG::switchState(std::make_shared<NxState>());
             run.frame(0);
         },
         {"scene.gone", "a.destroy", "inner.gone", "b.destroy", "c.destroy", "d.destroy", "e.destroy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRun run;
        c.act(run, *run.scene);
        EXPECT_EQ(run.log, c.log);
    }
}

// The setter returns the colour it set and applies it to both cameras; the getter reads the same
// value back.
TEST_F(NxStateTest, ItsBackgroundColourIsEveryCameras) {
    auto s = startScene();
    NxG::cameras->add(NxCamera::create(0, 0, 100, 100));
    ASSERT_EQ(NxG::cameras->list.size(), 2u);
    EXPECT_EQ(s->set_bgColor(0xFF123456), NxColor(0xFF123456));
    for (const auto& camera : NxG::cameras->list) EXPECT_EQ(camera->bgColor, NxColor(0xFF123456));
    EXPECT_EQ(s->get_bgColor(), NxColor(0xFF123456));
}

namespace {
/// A state that asks to be switched away from only on its own terms.
class GuardedState : public RecordingState {
public:
    using RecordingState::RecordingState;
    bool switchTo(const std::shared_ptr<NxState>& next) override {
        asked.push_back(next);
        return allow;
    }
    // With deferOutro the completion callback is kept in pending instead of being run, so the test
    // decides when the outro ends.
    void startOutro(const std::function<void()>& done) override {
        note("outro");
        if (deferOutro)
            pending = done;
        else
            RecordingState::startOutro(done);
    }
    bool allow = true;
    bool deferOutro = false;
    std::vector<std::shared_ptr<NxState>> asked;
    std::function<void()> pending;
};
}  // namespace

// The refused switch still asks switchTo once, with the next state, but leaves the log empty: no
// outro and no destroy or create.
TEST_F(NxStateTest, ARefusedSwitchLeavesTheStateCurrentAndPlaysNoOutro) {
    std::shared_ptr<GuardedState> guarded;
    startGame([&] { return guarded = std::make_shared<GuardedState>(&log, "guarded"); });
    guarded->allow = false;
    auto next = std::make_shared<RecordingState>(&log, "next");
    log.clear();
    NxG::switchState(next);
    frame(17);
    EXPECT_EQ(guarded->asked, (std::vector<std::shared_ptr<NxState>>{next}));
    EXPECT_EQ(NxG::get_state(), guarded);
    EXPECT_EQ(log, Log{});
}

// One step from frame(0) and two frame(17) steps make updates 3 while the outro is held. Calling
// pending only requests the switch; the next step destroys the old state, creates the new one and
// runs its first update and draw.
TEST_F(NxStateTest, TheNextStateBecomesCurrentAtTheStepAfterTheOutroEnds) {
    std::shared_ptr<GuardedState> guarded;
    startGame([&] { return guarded = std::make_shared<GuardedState>(&log, "guarded"); });
    guarded->deferOutro = true;
    auto next = std::make_shared<RecordingState>(&log, "next");
    frame(0);
    log.clear();
    NxG::switchState(next);
    frame(17);
    frame(17);
    EXPECT_EQ(NxG::get_state(), guarded);  // the exit effect still plays
    EXPECT_EQ(guarded->updates, 3);
    ASSERT_TRUE(guarded->pending);
    guarded->pending();
    EXPECT_EQ(NxG::get_state(), guarded);  // a request, not a switch
    frame(17);
    EXPECT_EQ(NxG::get_state(), next);
    EXPECT_EQ(log, (Log{"guarded.outro", "guarded.destroy", "next.create"}));
    EXPECT_EQ(next->updates, 1);
    EXPECT_EQ(next->draws, 1);
}

// switchState only queues the change; the next frame makes it current and runs its first update.
TEST_F(NxStateTest, WithoutAnExitEffectTheSwitchHappensAtTheVeryNextStep) {
    startGame(stateFactory<NxState>());
    auto first = NxG::get_state();
    auto next = std::make_shared<RecordingState>(&log, "next");
    NxG::switchState(next);
    EXPECT_EQ(NxG::get_state(), first);
    frame(0);
    EXPECT_EQ(NxG::get_state(), next);
    EXPECT_EQ(next->updates, 1);
}
