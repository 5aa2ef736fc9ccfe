#pragma once

#include <memory>

#include "engine/core/INxSprite.hpp"
#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/foundation/NxRange.hpp"

namespace nova {

/// What an emitter sets on a particle beside the sprite's own properties: its life span and the
/// start and end values its properties move between. The ranges are empty after `destroy`.
class INxParticle : public INxSprite {
public:
    using PointRange = NxRange<std::shared_ptr<NxPoint>>;
    using FloatRange = NxRange<double>;
    using ColorRange = NxRange<NxColor>;

    /// Called by the emitter once the particle is launched.
    virtual void onEmit() = 0;

    /// Seconds; 0 never dies of age.
    double lifespan = 0;
    bool autoUpdateHitbox = false;
    std::shared_ptr<PointRange> velocityRange;
    std::shared_ptr<FloatRange> angularVelocityRange;
    std::shared_ptr<PointRange> scaleRange;
    std::shared_ptr<FloatRange> alphaRange;
    std::shared_ptr<ColorRange> colorRange;
    std::shared_ptr<PointRange> dragRange;
    std::shared_ptr<PointRange> accelerationRange;
    std::shared_ptr<FloatRange> elasticityRange;
};

}  // namespace nova
