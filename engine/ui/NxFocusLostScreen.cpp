#include "engine/ui/NxFocusLostScreen.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/NxAssets.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/foundation/NxMath.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Stage.hpp"

namespace nova {

NxFocusLostScreen::NxFocusLostScreen() {
    draw();
    auto logo = std::make_shared<aster::Sprite>();
    NxAssets::drawLogo(logo->graphics);
    logo->scaleX = 0.2;
    logo->scaleY = 0.2;
    logo->x = 5;
    logo->y = 5;
    logo->alpha = 0.35;
    addChild(logo);
    visible = false;
}

void NxFocusLostScreen::draw() {
    // The platform's stage, not this sprite's: the first draw runs before the screen is added.
    const aster::Stage& stage = aster::Lib::stage();
    const int32_t w = stage.get_stageWidth();
    const int32_t h = stage.get_stageHeight();

    graphics.clear();
    graphics.moveTo(0, 0);
    graphics.beginFill(0x000000, 0.5);
    graphics.drawRect(0, 0, w, h);
    graphics.endFill();

    const int32_t halfW = NxMath::wholePart(w * 0.5);
    const int32_t halfH = NxMath::wholePart(h * 0.5);
    const int32_t size = std::min(halfW, halfH) / 3;
    graphics.moveTo(halfW - size, halfH - size);
    graphics.beginFill(0xFFFFFF, 0.65);
    graphics.lineTo(halfW + size, halfH);
    graphics.lineTo(halfW - size, halfH + size);
    graphics.lineTo(halfW - size, halfH - size);
    graphics.endFill();

    // The game object sits at the scale mode's offset; the veil must start at the stage's corner.
    const auto& offset = NxG::scaleMode ? NxG::scaleMode->offset : nullptr;
    x = offset ? -offset->x : 0;
    y = offset ? -offset->y : 0;
}

}  // namespace nova
