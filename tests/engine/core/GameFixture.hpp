#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"

namespace nova::test {

/// A state that records what the loop does to it.
class RecordingState : public NxState {
public:
    explicit RecordingState(std::vector<std::string>* log = nullptr, std::string name = "state")
        : log(log), name(std::move(name)) {}

    void create() override { note("create"); }
    void update(double elapsed) override {
        ++updates;
        lastElapsed = elapsed;
    }
    void draw() override { ++draws; }
    void destroy() override {
        note("destroy");
        NxState::destroy();
    }
    void onResize(int32_t width, int32_t height) override {
        note("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void onFocus() override { note("onFocus"); }
    void onFocusLost() override { note("onFocusLost"); }

    void note(const std::string& what) {
        if (log) log->push_back(name + "." + what);
    }

    std::vector<std::string>* log;
    std::string name;
    int updates = 0;
    int draws = 0;
    double lastElapsed = 0;
};

/// A headless platform and a fresh set of engine statics for each test.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() { NxG::restoreProgramStart(); }
    ~GameFixture() override {
        // Let go of the game before the platform drops the stage that owns it.
        NxG::restoreProgramStart();
    }

    /// Creates the game object and puts it on the stage, as the application does.
    std::shared_ptr<NxGame> startGame(NxStateFactory initial, int32_t updateRate = 60, int32_t drawRate = 60,
                                      int32_t width = 1920, int32_t height = 1080) {
        game = std::make_shared<NxGame>(width, height, std::move(initial), updateRate, drawRate, true);
        aster::Lib::current()->addChild(game);
        return game;
    }

    /// Empties `log`, then records every life-cycle signal into it by name.
    void recordSignals() {
        log.clear();
        auto& s = *NxG::signals;
        const std::pair<const char*, std::shared_ptr<NxSignal0>> plain[] = {
            {"preStateSwitch", s.preStateSwitch}, {"postStateSwitch", s.postStateSwitch},
            {"preGameReset", s.preGameReset},     {"postGameReset", s.postGameReset},
            {"preGameStart", s.preGameStart},     {"postGameStart", s.postGameStart},
            {"preUpdate", s.preUpdate},           {"postUpdate", s.postUpdate},
            {"preDraw", s.preDraw},               {"postDraw", s.postDraw},
            {"focusGained", s.focusGained},       {"focusLost", s.focusLost},
        };
        for (const auto& [name, signal] : plain) {
            std::string label = name;
            signal->add([this, label] { log.push_back(label); });
        }
        s.preStateCreate->add([this](std::shared_ptr<NxState>) { log.push_back("preStateCreate"); });
        s.gameResized->add([this](int32_t w, int32_t h) {
            log.push_back("gameResized " + std::to_string(w) + "x" + std::to_string(h));
        });
    }

    /// Advances the clock and runs one platform frame.
    void frame(int milliseconds) {
        backend.advance(milliseconds);
        backend.frame();
    }

    aster::HeadlessBackend backend;
    std::shared_ptr<NxGame> game;
    std::vector<std::string> log;
};

}  // namespace nova::test
