/*
 * Sets up the pointer with the cross as button and cursor, and each frame draws the rectangle of a
 * selection in progress.
 */
#include "engine/debug/interaction/tools/Pointer.hpp"

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/debug/interaction/Interaction.hpp"
#include "engine/debug/interaction/tools/GraphicCursorCross.hpp"
#include "engine/foundation/NxSpriteUtil.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Graphics.hpp"

namespace nova {

Pointer& Pointer::init(Interaction* brain) {
    Tool::init(brain);
    _name = "Pointer";
    setButton(GraphicCursorCross::asClass());
    setCursor(std::make_shared<GraphicCursorCross>(0, 0));
    return *this;
}

void Pointer::draw() {
    aster::Graphics* gfx = _brain ? _brain->getDebugGraphics() : nullptr;
    if (!gfx) return;
    // The area is in world coordinates; subtracting the camera scroll puts it on screen. The
    // surface is blitted even when no selection is happening.
    if (_selectionHappening && NxG::camera) {
        gfx->lineStyle(0.9, 0xBB0000);
        gfx->drawRect(_selectionArea->x - NxG::camera->scroll->x, _selectionArea->y - NxG::camera->scroll->y,
                      _selectionArea->width, _selectionArea->height);
    }
    Interaction::blitDebugGraphics();
}

}  // namespace nova
