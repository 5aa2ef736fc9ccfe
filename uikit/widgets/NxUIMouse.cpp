#include "uikit/widgets/NxUIMouse.hpp"

#include "engine/core/NxG.hpp"

namespace nova {

NxUIMouse::NxUIMouse(std::shared_ptr<aster::Sprite> cursorContainer) : NxMouse(std::move(cursorContainer)) {}

void NxUIMouse::update() {
    const int32_t parkedX = _globalScreenX;
    const int32_t parkedY = _globalScreenY;
    updatePointer();
    if (!updateGlobalScreenPosition) {
        _globalScreenX = parkedX;
        _globalScreenY = parkedY;
        // Positions left at the real pointer would put a parked press somewhere else for
        // `overlaps` and the pressed position, which read them, than for the buttons, which read
        // the pair.
        if (NxG::camera) updatePositions();
    }
    updateButtons();
}

}  // namespace nova
