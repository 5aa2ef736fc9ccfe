#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game::test {

/// A running game on a 1920 x 1080 window, so window pixels are game pixels.
class CreditsFixture : public GameScreenFixture {
protected:
    void SetUp() override {
        backend.resize(1920, 1080);
        start(1920, 1080);
        step();
    }

    /// The pointer moved over the middle of `sprite`, one step.
    void hover(const nova::NxSprite& sprite) {
        at(sprite.x + sprite.get_width() / 2, sprite.y + sprite.get_height() / 2, "ms");
    }
    /// A press and release over the middle of `sprite`, a step after each.
    void click(const nova::NxSprite& sprite) {
        at(sprite.x + sprite.get_width() / 2, sprite.y + sprite.get_height() / 2, "msdsus");
    }

    [[nodiscard]] const std::vector<std::string>& opened() const { return backend.openedURLs(); }
};

}  // namespace game::test
