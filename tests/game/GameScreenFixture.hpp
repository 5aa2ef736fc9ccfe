#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Assets.hpp"
#include "tests/engine/input/InputFixture.hpp"

namespace game::test {

/// A running game of 853 x 480 (window pixels are game pixels) whose "default" library is the
/// one the build puts beside the program, so the game's pictures load by their ids.
class GameScreenFixture : public nova::test::InputFixture {
protected:
    GameScreenFixture() {
        aster::Assets::reset();
        aster::Assets::registerLibrary("default", std::string(TIBBO_GAME_DIR) + "/manifest/default.json");
    }
    ~GameScreenFixture() override { aster::Assets::reset(); }

    /// Pointer actions in one script, delivered at once: 'm' moves the mouse to (px, py), 'd'
    /// presses and 'u' releases its left button there; 'b' begins touch 1 at (px, py), 'v' moves
    /// it there, 'e' ends it; 's' runs one frame, which is one step.
    void act(const std::string& script) {
        for (char c : script) {
            switch (c) {
                case 'm': backend.mouseMove(px, py); break;
                case 'd': backend.mouseDown(px, py); break;
                case 'u': backend.mouseUp(px, py); break;
                case 'b': backend.touchBegin(1, px, py); break;
                case 'v': backend.touchMove(1, px, py); break;
                case 'e': backend.touchEnd(1, px, py); break;
                case 's': frame(17); break;
                default: FAIL() << "no action " << c;
            }
        }
    }

    /// Sets where the next actions happen, then runs them.
    void at(double x, double y, const std::string& script) {
        px = x;
        py = y;
        act(script);
    }

    double px = 0;
    double py = 0;
};

}  // namespace game::test
