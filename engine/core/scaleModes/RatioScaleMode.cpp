#include "engine/core/scaleModes/RatioScaleMode.hpp"

#include <cmath>

#include "engine/core/NxG.hpp"

namespace nova {

RatioScaleMode::RatioScaleMode(bool fillScreen) : fillScreen(fillScreen) {}

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
    // The ratios are compared and applied as products of whole numbers: exact, and free of the
    // division by zero that a window or game with a zero side would cause.
    const double gameWidth = NxG::width;
    const double gameHeight = NxG::height;
    bool fitWidth = static_cast<double>(width) * gameHeight < static_cast<double>(height) * gameWidth;
    if (fillScreen) fitWidth = !fitWidth;
    if (fitWidth) {
        gameSize->set_x(width);
        gameSize->set_y(gameWidth == 0 ? 0 : std::floor(gameSize->x * gameHeight / gameWidth));
    } else {
        gameSize->set_y(height);
        gameSize->set_x(gameHeight == 0 ? 0 : std::floor(gameSize->y * gameWidth / gameHeight));
    }
}

}  // namespace nova
