/*
 * Builds a one-pixel white sprite fixed to the screen and draws it stretched across each camera's
 * view inside the margins.
 */
#include "engine/ui/NxBGSprite.hpp"

#include "engine/core/NxCamera.hpp"

namespace nova {

std::shared_ptr<NxBGSprite> NxBGSprite::create() {
    std::shared_ptr<NxBGSprite> sprite(new NxBGSprite());
    sprite->initSprite(0, 0, std::nullopt);
    sprite->makeGraphic(1, 1, 0xFFFFFFFF, true, "bg_graphic_");
    // A scroll factor of 0 keeps the sprite from moving with the camera.
    sprite->scrollFactor->set(0, 0);
    return sprite;
}

void NxBGSprite::draw() {
    const auto list = get_cameras();
    if (!list) return;
    for (const auto& camera : *list) {
        if (!camera || !camera->visible || !camera->exists) continue;
        _matrix.identity();
        // Scaling the 1 x 1 pixel fills the area: a 640 x 480 camera with margins 10 and 0 gets a
        // 620 x 480 rectangle.
        _matrix.scale(camera->width - 2 * camera->viewMarginX, camera->height - 2 * camera->viewMarginY);
        camera->drawPixels(frame, get_pixels(), _matrix, colorTransform);
    }
}

}  // namespace nova
