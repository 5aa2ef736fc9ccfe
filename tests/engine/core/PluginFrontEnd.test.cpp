/*
 * Tests the plugin front-end: the engine starts with its timer, tween and mouse-event managers
 * listed in that order, and adding a plugin whose class is already listed hands it back without
 * listing it. Listed plugins are updated before the state and drawn after it, each following its
 * exists, active and visible flags. The fixture starts the game at 50 updates per second. Its
 * `step` runs one 20 ms frame and returns that frame's log, keeping only the plugins' entries and
 * the state's update.
 */
#include "engine/core/frontEnds/PluginFrontEnd.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/foundation/NxTimer.hpp"
#include "engine/foundation/NxTimerManager.hpp"
#include "engine/input/NxMouseEvent.hpp"
#include "engine/input/NxMouseEventManager.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/NxTweenManager.hpp"

using namespace nova;
using nova::test::GameFixture;
using nova::test::RecordingState;

namespace {

using Log = std::vector<std::string>;

/// A plugin that logs its updates and draws under its name.
class LoggingPlugin : public NxBasic {
public:
    // The log is borrowed from the fixture, not owned by the plugin.
    LoggingPlugin(Log* log, std::string name) : log(log), name(std::move(name)) {}
    // std::to_string prints a double with six decimals, so a 0.02 s step is logged as "0.020000".
    void update(double elapsed) override {
        log->push_back(name + ".update " + std::to_string(elapsed));
        NxBasic::update(elapsed);
    }
    void draw() override { log->push_back(name + ".draw"); }
    Log* log;
    std::string name;
};

// A distinct class with the same behaviour, so it can be listed next to a LoggingPlugin without
// being taken for a duplicate.
class OtherPlugin : public LoggingPlugin {
public:
    using LoggingPlugin::LoggingPlugin;
};

/// A state that logs its own update, to place the plugins' updates in the step.
class LoggingState : public RecordingState {
public:
    // The "state" prefix is what `step` filters on.
    explicit LoggingState(Log* log) : RecordingState(log, "state") {}
    void update(double elapsed) override {
        // The entry is written before delegating, so it marks where in the step the state's update
        // falls relative to the plugins.
        note("update");
        RecordingState::update(elapsed);
    }
};

class PluginFrontEndTest : public GameFixture {
protected:
    /// 50 updates per second: each step is exactly 0.02 s.
    void start() {
        startGame([this] { return std::make_shared<LoggingState>(&log); }, 50, 50);
        // One frame is run and its entries discarded, so each test's log starts from a running
        // game.
        frame(20);
        log.clear();
    }
    /// One frame with exactly one step.
    Log step() {
        log.clear();
        // At 50 updates per second a 20 ms frame holds exactly one 0.02 s step.
        frame(20);
        Log seen;
        for (const auto& entry : log)
            if (entry.rfind("state.", 0) != 0 || entry == "state.update") seen.push_back(entry);
        return seen;
    }
};

}  // namespace

TEST_F(PluginFrontEndTest, StartUpListsTheTimerTweenAndMouseEventManagersInOrder) {
    start();
    const auto& list = NxG::plugins->list;
    // Exactly three at start-up, so the first plugin a test adds lands at index 3.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<NxTimerManager>(list[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<NxTweenManager>(list[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<NxMouseEventManager>(list[2]), nullptr);
    // The listed managers are the very instances the engine exposes globally.
    EXPECT_EQ(list[0], NxTimer::globalManager);
    EXPECT_EQ(list[1], NxTween::globalManager);
    EXPECT_EQ(list[2], NxMouseEvent::globalManager);
}

TEST_F(PluginFrontEndTest, ASecondPluginOfAClassIsHandedBackButNotListed) {
    start();
    const auto first = std::make_shared<LoggingPlugin>(&log, "first");
    const auto second = std::make_shared<LoggingPlugin>(&log, "second");
    const auto timers = std::make_shared<NxTimerManager>();
    EXPECT_EQ(NxG::plugins->add(first), first);
    EXPECT_EQ(NxG::plugins->add(second), second);
    // Same class as the listed timer manager, so it is returned but not listed.
    EXPECT_EQ(NxG::plugins->add(timers), timers);
    ASSERT_EQ(NxG::plugins->list.size(), 4u);
    EXPECT_EQ(NxG::plugins->list[3], first);
    EXPECT_EQ(NxG::plugins->list[0], NxTimer::globalManager) << "the engine's timer manager stays";
    // Only "first" appears: the unlisted "second" is neither updated nor drawn.
    EXPECT_EQ(step(), (Log{"first.update 0.020000", "state.update", "first.draw"}));
    timers->destroy();
}

TEST_F(PluginFrontEndTest, PluginsAreUpdatedAndDrawnByTheirFlags) {
    struct Case {
        const char* name;
        bool exists, active, visible;
        Log expected;
    };
    const Case cases[] = {
        {"all on", true, true, true, {"p.update 0.020000", "state.update", "p.draw"}},
        {"inactive: drawn only", true, false, true, {"state.update", "p.draw"}},
        {"invisible: updated only", true, true, false, {"p.update 0.020000", "state.update"}},
        {"not existing: neither", false, true, true, {"state.update"}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cutting back to the three engine managers drops the previous case's "p", so each case
        // adds its own "p" as the only LoggingPlugin.
        NxG::plugins->list.resize(3);
        auto plugin = NxG::plugins->add(std::make_shared<LoggingPlugin>(&log, "p"));
        // With exists off, the plugin is neither updated nor drawn, whatever the other two flags
        // say.
        plugin->set_exists(c.exists);
        plugin->set_active(c.active);
        plugin->set_visible(c.visible);
        EXPECT_EQ(step(), c.expected);
    }
}

TEST_F(PluginFrontEndTest, PluginsRunInListOrderBeforeTheState) {
    start();
    NxG::plugins->add(std::make_shared<LoggingPlugin>(&log, "a"));
    NxG::plugins->add(std::make_shared<OtherPlugin>(&log, "b"));
    // Both updates come before the state's and both draws after it, each in the order the plugins
    // were added.
    EXPECT_EQ(step(), (Log{"a.update 0.020000", "b.update 0.020000", "state.update", "a.draw", "b.draw"}));
}
