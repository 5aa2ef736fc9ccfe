/*
 * Fits the game area into the window. onMeasure resets the logical size to the initial one, then
 * sets game size, device size, scale and both offsets, and moves the game object last. The order
 * matters: scale reads gameSize together with NxG::width and NxG::height, and the offsets read
 * both sizes.
 */
#include "engine/core/scaleModes/BaseScaleMode.hpp"

#include <cmath>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"

namespace nova {

namespace {
// A game side of 0 gives a scale of 0 rather than a division by zero.
double perGamePixel(double windowPixels, int32_t gamePixels) {
    return gamePixels == 0 ? 0 : windowPixels / gamePixels;
}

// Half of the free space, rounded up also when the game overhangs the window.
double centred(double free) { return std::ceil(free * 0.5); }
}  // namespace

BaseScaleMode::BaseScaleMode()
    : deviceSize(NxPoint::get()), gameSize(NxPoint::get()), scale(NxPoint::get()), offset(NxPoint::get()) {}

void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
    // The reset comes first so that updateGameSize and the scale use the initial dimensions, not
    // ones changed earlier.
    NxG::width = NxG::initialWidth;
    NxG::height = NxG::initialHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
    // In this mode gameSize equals the window, so a window 1280 wide over a game 640 wide gives a
    // horizontal scale of 2.
    scale->set_x(perGamePixel(gameSize->x, NxG::width));
    scale->set_y(perGamePixel(gameSize->y, NxG::height));
    updateOffsetX();
    updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
    // Example: a window 800 wide and a game 601 wide leave 199 free, and centring gives ceil(99.5)
    // = 100.
    const double free = deviceSize->x - gameSize->x;
    switch (horizontalAlign) {
        case NxHorizontalAlign::LEFT: offset->set_x(0); break;
        case NxHorizontalAlign::CENTER: offset->set_x(centred(free)); break;
        case NxHorizontalAlign::RIGHT: offset->set_x(free); break;
    }
}

void BaseScaleMode::updateOffsetY() {
    const double free = deviceSize->y - gameSize->y;
    switch (verticalAlign) {
        case NxVerticalAlign::TOP: offset->set_y(0); break;
        case NxVerticalAlign::CENTER: offset->set_y(centred(free)); break;
        case NxVerticalAlign::BOTTOM: offset->set_y(free); break;
    }
}

void BaseScaleMode::updateGamePosition() {
    // Without a game object only the computed offsets are kept.
    if (!NxG::game) return;
    NxG::game->x = offset->x;
    NxG::game->y = offset->y;
}

}  // namespace nova
