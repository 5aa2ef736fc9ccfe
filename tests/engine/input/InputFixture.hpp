#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxState.hpp"
#include "tests/engine/core/GameFixture.hpp"

namespace nova::test {

/// A state whose every update calls back into the test, so a test sees what game code sees.
class HookState : public NxState {
public:
    explicit HookState(std::function<void()>* hook) : hook(hook) {}
    void update(double elapsed) override {
        NxState::update(elapsed);
        if (hook && *hook) (*hook)();
    }
    std::function<void()>* hook;
};

/// A running game whose state reports each step through `onStep`. At the default rates one
/// `step()` is one platform frame of 17 ms, which runs exactly one update step.
class InputFixture : public GameFixture {
protected:
    void start(int32_t width = 853, int32_t height = 480, int32_t updateRate = 60, int32_t drawRate = 60) {
        startGame([this] { return std::make_shared<HookState>(&onStep); }, updateRate, drawRate, width,
                  height);
        ASSERT_TRUE(NxG::camera);
    }

    /// One frame; checks that it ran exactly one update step.
    void step() {
        int steps = 0;
        auto user = onStep;
        onStep = [&] {
            ++steps;
            if (user) user();
        };
        frame(17);
        onStep = user;
        ASSERT_EQ(steps, 1) << "a 17 ms frame should run one step";
    }

    std::function<void()> onStep;
};

}  // namespace nova::test
