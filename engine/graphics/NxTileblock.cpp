/*
 * Builds a still map block in two phases: the object is allocated, then initTileblock places it,
 * gives it a transparent graphic of its own, and switches off updating and movement.
 */
#include "engine/graphics/NxTileblock.hpp"

#include <optional>

#include "engine/foundation/NxDestroyUtil.hpp"

namespace nova {

std::shared_ptr<NxTileblock> NxTileblock::create(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
    std::shared_ptr<NxTileblock> block(new NxTileblock());
    block->initTileblock(X, Y, Width, Height);
    return block;
}

void NxTileblock::initTileblock(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
    initSprite(X, Y, std::nullopt);
    makeGraphic(Width, Height, NxColor(0u), true);
    set_active(false);
    set_immovable(true);
    set_moves(false);
}

void NxTileblock::destroy() {
    // The tile sprite is destroyed before the sprite's own teardown runs.
    tileSprite = NxDestroyUtil::destroy(tileSprite);
    NxSprite::destroy();
}

}  // namespace nova
