#pragma once

#include <memory>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

/// One image effect of an effect sprite's chain. `active` and `offset` are read afresh at each use.
class INxEffect : public INxDestroyable {
public:
    /// Advances the effect by `elapsed` seconds.
    virtual void update(double elapsed) = 0;
    /// The image to show in place of `bitmapData`: the one given or a new one; the effect decides.
    virtual std::shared_ptr<aster::BitmapData> apply(const std::shared_ptr<aster::BitmapData>& bitmapData) = 0;
    /// Whether the effect takes part in update and apply.
    [[nodiscard]] virtual bool get_active() const = 0;
    /// The shift of the returned image's top-left corner from the given one's, or none.
    [[nodiscard]] virtual std::shared_ptr<NxPoint> get_offset() const = 0;
};

}  // namespace nova
