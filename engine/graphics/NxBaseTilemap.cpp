#include "engine/graphics/NxBaseTilemap.hpp"

#include <utility>

#include "engine/core/NxCamera.hpp"
#include "engine/foundation/NxError.hpp"

namespace nova {

namespace {
constexpr int32_t kTilemapType = 3;
constexpr const char* kNoLookup = "getTileIndexByCoords must be implemented";

/// Gives a point back when the scope ends, however it ends: a lookup that throws must not keep a
/// pooled point out of its pool.
class PutOnExit {
public:
    PutOnExit(std::shared_ptr<NxPoint> point, bool onlyWeak) : point(std::move(point)), onlyWeak(onlyWeak) {}
    ~PutOnExit() {
        if (onlyWeak)
            point->putWeak();
        else
            point->put();
    }
    PutOnExit(const PutOnExit&) = delete;
    PutOnExit& operator=(const PutOnExit&) = delete;

private:
    std::shared_ptr<NxPoint> point;
    bool onlyWeak;
};
}  // namespace

NxBaseTilemap::NxBaseTilemap() : NxObject(kDeferInit) {}

std::shared_ptr<NxBaseTilemap> NxBaseTilemap::create() {
    std::shared_ptr<NxBaseTilemap> map(new NxBaseTilemap());
    map->initTilemap();
    return map;
}

void NxBaseTilemap::initTilemap() {
    _tileObjects.clear();
    initObject(0, 0, 0, 0);
    novaType = kTilemapType;
    set_immovable(true);
    set_moves(false);
}

void NxBaseTilemap::destroy() {
    _data.clear();
    NxObject::destroy();
}

int32_t NxBaseTilemap::getTileIndexByCoords(const std::shared_ptr<NxPoint>&) {
    throw NxError(kNoLookup);
}

bool NxBaseTilemap::tileAtPointAllowsCollisions(const std::shared_ptr<NxPoint>& point) {
    getTileIndexByCoords(point);
    return false;
}

bool NxBaseTilemap::overlapsPoint(const std::shared_ptr<NxPoint>& point, bool inScreenSpace,
                                  const std::shared_ptr<NxCamera>& camera) {
    if (!point) throw NxError("NxBaseTilemap.overlapsPoint: point is null");
    const PutOnExit putPoint(point, true);
    if (!inScreenSpace) return tileAtPointAllowsCollisions(point);

    const auto& cam = resolveCamera(camera);
    // A copy: the caller's point may be one that lives on, such as a pointer's position.
    auto world = NxPoint::get(point->x - cam->scroll->x, point->y - cam->scroll->y);
    const PutOnExit putWorld(world, false);
    return tileAtPointAllowsCollisions(world);
}

}  // namespace nova
