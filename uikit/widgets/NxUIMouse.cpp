#include "uikit/widgets/NxUIMouse.hpp"

namespace nova {

NxUIMouse::NxUIMouse(std::shared_ptr<aster::Sprite> cursorContainer) : NxMouse(std::move(cursorContainer)) {}

void NxUIMouse::update() {
    const int32_t parkedX = _globalScreenX;
    const int32_t parkedY = _globalScreenY;
    NxMouse::update();
    if (!updateGlobalScreenPosition) {
        _globalScreenX = parkedX;
        _globalScreenY = parkedY;
    }
}

}  // namespace nova
