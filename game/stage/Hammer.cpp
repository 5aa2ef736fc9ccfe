/*
 * The stage's cursor sprite, built through create so initHammer runs on an object already owned by
 * a shared pointer. Each update moves it onto the pointer through a reused point and then picks
 * the "up" or "down" animation from the click state.
 */
#include "game/stage/Hammer.hpp"

#include <string>

#include "engine/graphics/NxAnimationController.hpp"
#include "game/ui/InteractionUtils.hpp"

namespace game {

std::shared_ptr<Hammer> Hammer::create() {
    std::shared_ptr<Hammer> hammer(new Hammer());
    hammer->initHammer();
    return hammer;
}

void Hammer::initHammer() {
    // Made once here and passed back into clickPoint on every update, which fills it in.
    point = nova::NxPoint::get(0, 0);
    initSprite(0, 0, std::nullopt);
    loadGraphic(std::string(GRAPHIC), true, FRAME_WIDTH, FRAME_HEIGHT);
    // Shifts the drawing so the striking point of each frame sits on x and y, which follow the
    // pointer.
    offset->set(STRIKE_X, STRIKE_Y);
    animation->add("up", {0}, 12, false);
    animation->add("down", {1, 2}, 12, false);
    animation->play(std::string("up"));
}

void Hammer::update(double elapsed) {
    point = InteractionUtils::clickPoint(point);
    set_x(point->x);
    set_y(point->y);
    if (!InteractionUtils::isHeld()) animation->play(std::string("up"));
    // Forced: every new click restarts the swing from its first frame.
    if (InteractionUtils::justClicked()) animation->play(std::string("down"), true);
    NxSprite::update(elapsed);
}

}  // namespace game
