/*
 * Drives a demo screen. `create` builds twelve tinted squares with fixed velocities and spins, a
 * title text, a three-frame looping sprite and a marker. `update` lets the base state move
 * everything first. It then reverses any square's velocity component that still points out of the
 * game area, moves the marker under the mouse, and advances the marker's tint on each fresh left
 * click. `movers` and `marker` are filled in `create`, so `create` must run before `update`.
 */
#include "game/DemoState.hpp"

#include <array>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"

namespace game {

namespace {
constexpr std::array<uint32_t, 4> kTints = {0xFFE8453C, 0xFFF2B134, 0xFF3DA35D, 0xFF2F6FD6};
}  // namespace

void DemoState::create() {
    nova::NxState::create();
    set_bgColor(0xFF1B2A41);

    for (int i = 0; i < 12; ++i) {
        // Start positions step 130 along x and cycle over five rows 50 apart; for example, i = 7
        // starts at (1070, 300).
        auto sprite = nova::NxSprite::create(160.0 + 130 * i, 200.0 + 50 * (i % 5));
        sprite->makeGraphic(96, 96, 0xFFFFFFFF);
        // Tints cycle through four colours, so squares 0, 4 and 8 share one.
        sprite->set_color(kTints[static_cast<std::size_t>(i) % kTints.size()]);
        sprite->velocity->set(140.0 + 20 * (i % 4), 110.0 - 15 * (i % 3));
        sprite->angularVelocity = 45.0 + 10 * i;
        movers.push_back(sprite);
        add(sprite);
    }

    auto label = nova::NxText::create(60, 40, 0, "Tibbo Plim", 64);
    label->setFormat(std::nullopt, 64, 0xFFFFFFFF, std::nullopt, nova::NxTextBorderStyle::OUTLINE,
                     0xFF000000);
    add(label);

    auto button = nova::NxSprite::create(1700, 60);
    button->loadGraphic(std::string("nova/images/ui/button.png"), true, 80, 20);
    button->scale->set(2, 2);
    button->animation->add("cycle", {0, 1, 2}, 3);
    button->animation->play("cycle");
    add(button);

    marker = nova::NxSprite::create();
    marker->makeGraphic(40, 40, 0xFFFFFFFF);
    add(marker);
}

void DemoState::update(double elapsed) {
    nova::NxState::update(elapsed);
    for (const auto& sprite : movers) {
        // Bounce inside the game area.
        if ((sprite->x < 0 && sprite->velocity->x < 0) ||
            (sprite->x + sprite->width > nova::NxG::width && sprite->velocity->x > 0))
            sprite->velocity->set_x(-sprite->velocity->x);
        if ((sprite->y < 0 && sprite->velocity->y < 0) ||
            (sprite->y + sprite->height > nova::NxG::height && sprite->velocity->y > 0))
            sprite->velocity->set_y(-sprite->velocity->y);
    }
    // Skipped when no mouse exists; the click test also guards against a missing left button.
    if (auto mouse = nova::NxG::mouse) {
        marker->setPosition(mouse->x - marker->width / 2, mouse->y - marker->height / 2);
        if (mouse->_leftButton && mouse->_leftButton->get_justPressed()) {
            // Wraps around after the fourth tint, back to index 0.
            markerColor = (markerColor + 1) % kTints.size();
            marker->set_color(kTints[markerColor]);
        }
    }
}

}  // namespace game
