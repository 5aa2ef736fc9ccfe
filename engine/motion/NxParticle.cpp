#include "engine/motion/NxParticle.hpp"

#include "engine/foundation/NxDestroyUtil.hpp"

namespace nova {

namespace {

std::shared_ptr<INxParticle::PointRange> pointRange(double x, double y) {
    return std::make_shared<INxParticle::PointRange>(NxPoint::get(x, y), NxPoint::get(x, y));
}

void putPoints(std::shared_ptr<INxParticle::PointRange>& range) {
    if (!range) return;
    range->start = NxDestroyUtil::put(range->start);
    range->end = NxDestroyUtil::put(range->end);
    range = nullptr;
}

void addShare(NxPoint& value, const INxParticle::PointRange& range, double share) {
    value.set_x(value.x + (range.end->x - range.start->x) * share);
    value.set_y(value.y + (range.end->y - range.start->y) * share);
}

/// Starts moving the objects into the cache; an empty pointer is ignored.
template <class... P>
void prefetch(const P&... pointers) {
    (__builtin_prefetch(pointers.get()), ...);
}

}  // namespace

std::shared_ptr<NxParticle> NxParticle::create() {
    std::shared_ptr<NxParticle> particle(new NxParticle());
    particle->initParticle();
    return particle;
}

void NxParticle::initParticle() {
    initSprite(0, 0, std::nullopt);
    velocityRange = pointRange(0, 0);
    angularVelocityRange = std::make_shared<FloatRange>(0.0);
    scaleRange = pointRange(1, 1);
    alphaRange = std::make_shared<FloatRange>(1.0);
    colorRange = std::make_shared<ColorRange>(NxColor::WHITE);
    dragRange = pointRange(0, 0);
    accelerationRange = pointRange(0, 0);
    elasticityRange = std::make_shared<FloatRange>(0.0);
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
    // Each range and motion point is an object of its own, and thousands of particles do not
    // stay in the cache between frames: asking for them all at once overlaps the fetches that
    // the reads below would otherwise wait for one by one.
    prefetch(velocityRange, angularVelocityRange, scaleRange, alphaRange, colorRange, dragRange,
             accelerationRange, elasticityRange, velocity, acceleration, drag, maxVelocity, last, scale,
             animation);
    for (const PointRange* range :
         {velocityRange.get(), scaleRange.get(), dragRange.get(), accelerationRange.get()})
        if (range) prefetch(range->start, range->end);
    if (age < lifespan) age += elapsed;

    if (age >= lifespan && lifespan != 0) {
        kill();
    } else {
        // A life span of 0 has no share to hand out: the ranges stay at their launch values
        // instead of running off with an infinite step.
        _delta = lifespan != 0 ? elapsed / lifespan : 0;
        percent = lifespan != 0 ? age / lifespan : 0;

        if (velocityRange && velocityRange->active) addShare(*velocity, *velocityRange, _delta);
        if (angularVelocityRange && angularVelocityRange->active)
            angularVelocity += (angularVelocityRange->end - angularVelocityRange->start) * _delta;
        if (scaleRange && scaleRange->active) {
            addShare(*scale, *scaleRange, _delta);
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

    NxSprite::update(elapsed);
}

void NxParticle::reset(double X, double Y) {
    NxSprite::reset(X, Y);
    age = 0;
    set_visible(true);
}

}  // namespace nova
