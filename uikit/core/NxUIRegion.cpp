/*
 * Builds invisible rectangular regions: create gives the sprite a transparent 1 x 1 graphic and
 * then stretches it to at least 1 x 1 (asked 0 x 20 gives 1 x 20), while resize applies any size
 * as given.
 */
#include "uikit/core/NxUIRegion.hpp"

#include <algorithm>

namespace nova {

std::shared_ptr<NxUIRegion> NxUIRegion::create(double X, double Y, double W, double H) {
    std::shared_ptr<NxUIRegion> made(new NxUIRegion());
    made->initSprite(X, Y, std::nullopt);
    made->makeGraphic(1, 1, 0x00000000);
    made->set_width(std::max(1.0, W));
    made->set_height(std::max(1.0, H));
    return made;
}

void NxUIRegion::resize(double W, double H) {
    set_width(W);
    set_height(H);
}

}  // namespace nova
