#include "engine/core/NxCamera.hpp"

#include "platform/display/Sprite.hpp"

namespace nova {

std::shared_ptr<NxCamera> NxCamera::create(double x, double y, int32_t width, int32_t height, double zoom) {
    return std::make_shared<NxCamera>(x, y, width, height, zoom);
}

NxCamera::NxCamera(double, double, int32_t width, int32_t height, double)
    : width(width),
      height(height),
      canvas(std::make_shared<aster::Sprite>()),
      flashSprite(std::make_shared<aster::Sprite>()) {
    flashSprite->addChild(canvas);
}

void NxCamera::fill(uint32_t color, bool, double fxAlpha, aster::Graphics* graphics) {
    aster::Graphics& target = graphics ? *graphics : canvas->graphics;
    target.beginFill(color, fxAlpha);
    target.drawRect(0, 0, width, height);
    target.endFill();
}

}  // namespace nova
