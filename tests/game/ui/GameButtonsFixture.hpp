#pragma once

#include <memory>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/ui/NxTypedButton.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game::test {

using Status = nova::NxTypedButton<nova::NxSprite>;

/// A running game for the game's buttons, with labels made to measure.
class GameButtonsTest : public GameScreenFixture {
protected:
    void SetUp() override {
        start();
        step();
    }

    /// A plain sprite label of the given size.
    static std::shared_ptr<nova::NxSprite> label(double width, double height) {
        auto sprite = nova::NxSprite::create();
        sprite->makeGraphic(10, 10, 0xFF3366FF);
        sprite->set_width(width);
        sprite->set_height(height);
        return sprite;
    }

    template <class B>
    std::shared_ptr<B> place(std::shared_ptr<B> button, double x, double y) {
        button->setPosition(x, y);
        nova::NxG::get_state()->add(button);
        return button;
    }

    int clicks = 0;
};

}  // namespace game::test
