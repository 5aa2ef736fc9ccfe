#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/NxSprite.hpp"

namespace nova {

/// A still block of a map: a sprite with a fully transparent graphic of its own, never updated
/// and never moved.
class NxTileblock : public NxSprite {
public:
    /// The graphic is cached under a fresh key ("<w>x<h>:0", then with a counter), so no two
    /// blocks share one. A size below 1 pixel throws aster::Error.
    [[nodiscard]] static std::shared_ptr<NxTileblock> create(int32_t X, int32_t Y, int32_t Width,
                                                             int32_t Height);
    ~NxTileblock() override = default;

    void destroy() override;

    /// Nothing in the engine sets it; destroyed with the block.
    std::shared_ptr<NxSprite> tileSprite;

protected:
    NxTileblock() = default;
    /// The second phase, once owned: place, make the graphic, freeze.
    void initTileblock(int32_t X, int32_t Y, int32_t Width, int32_t Height);
};

}  // namespace nova
