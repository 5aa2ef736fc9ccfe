#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/NxObject.hpp"

namespace nova {

/// Base of a tile map: an immovable object of the tilemap kind whose point tests go through a
/// tile lookup that a subclass supplies. Without one, every point test throws NxError
/// "getTileIndexByCoords must be implemented".
class NxBaseTilemap : public NxObject {
public:
    [[nodiscard]] static std::shared_ptr<NxBaseTilemap> create();
    ~NxBaseTilemap() override = default;

    void destroy() override;
    /// In screen space the point is taken into the world by subtracting the camera's scroll
    /// (the main camera when none is given); the caller's point is left as it was. A weak point
    /// goes back to its pool once the lookup is over, also when it throws.
    bool overlapsPoint(const std::shared_ptr<NxPoint>& point, bool inScreenSpace = false,
                       const std::shared_ptr<NxCamera>& camera = nullptr) override;

    /// The index of the tile under a world point. Throws here; subclasses supply it.
    virtual int32_t getTileIndexByCoords(const std::shared_ptr<NxPoint>& coord);
    /// Looks the tile up first, so it throws until `getTileIndexByCoords` is supplied. The base
    /// knows no tile's collision flags and answers false.
    virtual bool tileAtPointAllowsCollisions(const std::shared_ptr<NxPoint>& point);

    std::vector<std::shared_ptr<NxObject>> _tileObjects;
    std::vector<int32_t> _data;

protected:
    NxBaseTilemap();
    /// The second phase, once owned: the object at (0, 0) without size, then the map's flags.
    void initTilemap();
};

}  // namespace nova
