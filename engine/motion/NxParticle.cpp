/*
 * A particle's lifetime. `create` builds it in two phases, and `initParticle` puts all eight
 * ranges in one block with each range handle pointing into it. Each `update` ages the particle,
 * then moves every active range by the share of the life that update covered, before the sprite's
 * own update moves it. `destroy` hands back the point objects of the four point ranges and drops
 * every handle, so the block is freed once the last handle goes.
 */
#include "engine/motion/NxParticle.hpp"

#include "engine/foundation/NxDestroyUtil.hpp"

namespace nova {

namespace {

/// The eight ranges in one allocation. Every update reads each of them, and thousands of
/// particles do not stay in the cache between frames: as objects of their own they would cost
/// eight fetches from memory, packed they take five lines.
struct Ranges {
    // Velocity, drag and acceleration run from (0, 0) to (0, 0), and scale from (1, 1) to (1, 1),
    // until an emitter sets other values.
    Ranges()
        : velocity(NxPoint::get(0, 0), NxPoint::get(0, 0)),
          scale(NxPoint::get(1, 1), NxPoint::get(1, 1)),
          drag(NxPoint::get(0, 0), NxPoint::get(0, 0)),
          acceleration(NxPoint::get(0, 0), NxPoint::get(0, 0)) {}

    INxParticle::PointRange velocity;
    INxParticle::PointRange scale;
    INxParticle::PointRange drag;
    INxParticle::PointRange acceleration;
    INxParticle::FloatRange angularVelocity{0.0};
    INxParticle::FloatRange alpha{1.0};
    INxParticle::FloatRange elasticity{0.0};
    INxParticle::ColorRange color{NxColor::WHITE};
};

// A null handle is skipped, so a second `destroy` hands nothing back twice.
void putPoints(std::shared_ptr<INxParticle::PointRange>& range) {
    if (!range) return;
    range->start = NxDestroyUtil::put(range->start);
    range->end = NxDestroyUtil::put(range->end);
    range = nullptr;
}

// Adds `share` of (end - start) on each axis to the current value, not a fresh value from start.
// For example, x going from 0 to 100 over a 2 s life with 0.5 s updates gives a delta of 0.25 and
// adds 25 per update.
void addShare(NxPoint& value, const INxParticle::PointRange& range, double share) {
    value.set_x(value.x + (range.end->x - range.start->x) * share);
    value.set_y(value.y + (range.end->y - range.start->y) * share);
}

}  // namespace

std::shared_ptr<NxParticle> NxParticle::create() {
    std::shared_ptr<NxParticle> particle(new NxParticle());
    particle->initParticle();
    return particle;
}

void NxParticle::initParticle() {
    initSprite(0, 0, std::nullopt);
    const auto ranges = std::make_shared<Ranges>();
    // Aliasing constructor: the handle shares ownership of the whole `Ranges` block but points at
    // one member of it.
    velocityRange = std::shared_ptr<PointRange>(ranges, &ranges->velocity);
    angularVelocityRange = std::shared_ptr<FloatRange>(ranges, &ranges->angularVelocity);
    scaleRange = std::shared_ptr<PointRange>(ranges, &ranges->scale);
    alphaRange = std::shared_ptr<FloatRange>(ranges, &ranges->alpha);
    colorRange = std::shared_ptr<ColorRange>(ranges, &ranges->color);
    dragRange = std::shared_ptr<PointRange>(ranges, &ranges->drag);
    accelerationRange = std::shared_ptr<PointRange>(ranges, &ranges->acceleration);
    elasticityRange = std::shared_ptr<FloatRange>(ranges, &ranges->elasticity);
    set_exists(false);
}

void NxParticle::destroy() {
    putPoints(velocityRange);
    putPoints(scaleRange);
    putPoints(dragRange);
    putPoints(accelerationRange);
    angularVelocityRange = nullptr;
    alphaRange = nullptr;
    colorRange = nullptr;
    elasticityRange = nullptr;
    NxSprite::destroy();
}

void NxParticle::update(double elapsed) {
    // With a life span of 0 the age never grows from 0, and the death test below is skipped, so
    // such a particle lives until it is killed from outside.
    if (age < lifespan) age += elapsed;

    if (age >= lifespan && lifespan != 0) {
        kill();
    } else {
        // A life span of 0 has no share to hand out: the ranges stay at their launch values
        // instead of running off with an infinite step.
        _delta = lifespan != 0 ? elapsed / lifespan : 0;
        // `percent` is absolute rather than stepwise, so colour is recomputed from start and end
        // each update instead of being accumulated.
        percent = lifespan != 0 ? age / lifespan : 0;

        if (velocityRange && velocityRange->active) addShare(*velocity, *velocityRange, _delta);
        if (angularVelocityRange && angularVelocityRange->active)
            angularVelocity += (angularVelocityRange->end - angularVelocityRange->start) * _delta;
        if (scaleRange && scaleRange->active) {
            addShare(*scale, *scaleRange, _delta);
            // The hitbox is kept in step with the grown scale when auto-update is on.
            if (autoUpdateHitbox) updateHitbox();
        }
        if (alphaRange && alphaRange->active) set_alpha(alpha + (alphaRange->end - alphaRange->start) * _delta);
        if (colorRange && colorRange->active)
            set_color(NxColor::mixColors(colorRange->start, colorRange->end, percent));
        if (dragRange && dragRange->active) addShare(*drag, *dragRange, _delta);
        if (accelerationRange && accelerationRange->active) addShare(*acceleration, *accelerationRange, _delta);
        if (elasticityRange && elasticityRange->active)
            elasticity += (elasticityRange->end - elasticityRange->start) * _delta;
    }

    // This runs on the dying update too, so the particle still makes its last sprite step after
    // `kill`.
    NxSprite::update(elapsed);
}

// `percent` and `_delta` keep their old values until the next update recomputes them.
void NxParticle::reset(double X, double Y) {
    NxSprite::reset(X, Y);
    age = 0;
    set_visible(true);
}

}  // namespace nova
