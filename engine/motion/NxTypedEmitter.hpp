#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <type_traits>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxTypedGroup.hpp"
#include "engine/foundation/NxBounds.hpp"
#include "engine/foundation/NxDestroyUtil.hpp"
#include "engine/foundation/NxPointRangeBounds.hpp"
#include "engine/foundation/NxRandom.hpp"
#include "engine/foundation/NxRangeBounds.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/motion/INxParticle.hpp"
#include "engine/motion/NxEmitterMode.hpp"
#include "engine/motion/NxParticle.hpp"

namespace nova {

/// A group of particles launched from a rectangle, all at once (an explosion) or one per
/// `frequency` seconds. Each launch draws the particle's life span and the start and end of
/// every animated property from the emitter's ranges, on `NxG::random`, in a fixed order; a
/// range whose ends are equal costs no draw. Launches recycle dead particles, and a full
/// bounded group hands its particles out in turn, alive or not.
///
/// Constructed not existing: it neither updates nor draws until `start`.
template <class T>
class NxTypedEmitter : public NxTypedGroup<T> {
    static_assert(std::is_base_of_v<NxSprite, T> && std::is_base_of_v<INxParticle, T>,
                  "particles are sprites that implement INxParticle");

public:
    using Group = NxTypedGroup<T>;
    using typename Group::Factory;
    using FloatBounds = NxBounds<double>;
    using FloatRangeBounds = NxRangeBounds<double>;
    using ColorRangeBounds = NxRangeBounds<NxColor>;

    explicit NxTypedEmitter(double X = 0, double Y = 0, int32_t Size = 0);
    ~NxTypedEmitter() override = default;

    /// Sets the group's size to Quantity (surplus particles are destroyed), then adds Quantity
    /// new particles, each a solid Width x Height rectangle of Color.
    NxTypedEmitter& makeParticles(int32_t Width = 2, int32_t Height = 2, NxColor Color = NxColor::WHITE,
                                  int32_t Quantity = 50);
    /// Quantity adds to what an unfinished run has left; 0 means every particle for an
    /// explosion and no limit for a continuous run.
    NxTypedEmitter& start(bool Explode = true, double Frequency = 0.1, int32_t Quantity = 0);
    std::shared_ptr<T> emitParticle();
    void explode();
    void emitContinuously(double elapsed);
    void emitParticleContinuously();
    /// Stops launching; the emitter kills itself once its timer passes `lifespan->max`.
    void onFinished();

    void update(double elapsed) override;
    void kill() override;
    void destroy() override;

    /// Makes each new particle; never empty.
    Factory particleClass = [] { return std::shared_ptr<T>(T::create()); };
    bool emitting = false;
    /// Seconds between launches of a continuous run; 0 or less is one per update.
    double frequency = 0.1;
    std::optional<aster::BlendMode> blend;
    /// The launch rectangle.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    NxEmitterMode launchMode = NxEmitterMode::CIRCLE;
    bool keepScaleRatio = false;
    /// Launch and end velocity in SQUARE mode; its `active` switches velocity on in both modes.
    std::shared_ptr<NxPointRangeBounds> velocity = std::make_shared<NxPointRangeBounds>(-100, -100, 100, 100);
    /// CIRCLE mode: launch and end speed.
    std::shared_ptr<FloatRangeBounds> speed = std::make_shared<FloatRangeBounds>(0, 100);
    std::shared_ptr<FloatRangeBounds> angularAcceleration = std::make_shared<FloatRangeBounds>(0);
    std::shared_ptr<FloatRangeBounds> angularDrag = std::make_shared<FloatRangeBounds>(0);
    std::shared_ptr<FloatRangeBounds> angularVelocity = std::make_shared<FloatRangeBounds>(0);
    /// Degrees; with `ignoreAngularVelocity` its end range gives the angle at the end of life.
    std::shared_ptr<FloatRangeBounds> angle = std::make_shared<FloatRangeBounds>(0);
    bool ignoreAngularVelocity = false;
    /// CIRCLE mode, degrees: 0 towards +x, 90 down the screen.
    std::shared_ptr<FloatBounds> launchAngle = std::make_shared<FloatBounds>(-180, 180);
    /// Seconds; `max` also times the emitter's own end after it finished.
    std::shared_ptr<FloatBounds> lifespan = std::make_shared<FloatBounds>(3);
    std::shared_ptr<NxPointRangeBounds> scale = std::make_shared<NxPointRangeBounds>(1, 1, 1, 1, 1, 1, 1, 1);
    std::shared_ptr<FloatRangeBounds> alpha = std::make_shared<FloatRangeBounds>(1, 1, 1, 1);
    std::shared_ptr<ColorRangeBounds> color =
        std::make_shared<ColorRangeBounds>(NxColor::WHITE, NxColor::WHITE, NxColor::WHITE, NxColor::WHITE);
    std::shared_ptr<NxPointRangeBounds> drag = std::make_shared<NxPointRangeBounds>(0, 0, 0, 0, 0, 0, 0, 0);
    std::shared_ptr<NxPointRangeBounds> acceleration = std::make_shared<NxPointRangeBounds>(0, 0, 0, 0, 0, 0, 0, 0);
    std::shared_ptr<FloatRangeBounds> elasticity = std::make_shared<FloatRangeBounds>(0, 0, 0, 0);
    bool immovable = false;
    bool autoUpdateHitbox = false;
    int32_t allowCollisions = 0;

    int32_t _quantity = 0;
    bool _explode = true;
    double _timer = 0;
    int32_t _counter = 0;
    /// The last launch vector computed in CIRCLE mode.
    std::shared_ptr<NxPoint> _point = NxPoint::get(0, 0);
    bool _waitForKill = false;

private:
    /// How many slots ahead of the one updating the emitter asks for a particle's own lines, then
    /// for the objects it points to, then for its ranges' points: with thousands of particles
    /// none of them is still cached from the last frame, and an update waiting for each in turn
    /// takes twice as long.
    static constexpr int32_t kFetchObject = 8;
    static constexpr int32_t kFetchParts = 4;
    static constexpr int32_t kFetchPoints = 2;
    static constexpr std::size_t kLine = 64;

    /// Always inlined: GCC takes a function that only prefetches for one without effect and
    /// drops the calls to it.
    [[gnu::always_inline]] void fetchAhead(int32_t slot) const;
    static double draw(double a, double b) { return NxG::random->float_(a, b); }
    /// Both coordinates within 1e-7.
    static bool samePoint(const NxPoint& a, const NxPoint& b) {
        return std::abs(a.x - b.x) <= 1e-7 && std::abs(a.y - b.y) <= 1e-7;
    }
    /// start.x, start.y, end.x, end.y, in that order.
    static void drawPoints(const NxPointRangeBounds& bounds, INxParticle::PointRange& range) {
        range.start->set_x(draw(bounds.start.min->x, bounds.start.max->x));
        range.start->set_y(draw(bounds.start.min->y, bounds.start.max->y));
        range.end->set_x(draw(bounds.end.min->x, bounds.end.max->x));
        range.end->set_y(draw(bounds.end.min->y, bounds.end.max->y));
    }
};

using NxEmitter = NxTypedEmitter<NxParticle>;

template <class T>
NxTypedEmitter<T>::NxTypedEmitter(double X, double Y, int32_t Size) : Group(Size), x(X), y(Y) {
    this->set_exists(false);
}

template <class T>
NxTypedEmitter<T>& NxTypedEmitter<T>::makeParticles(int32_t Width, int32_t Height, NxColor Color,
                                                   int32_t Quantity) {
    this->set_maxSize(Quantity);
    for (int32_t i = 0; i < Quantity; ++i) {
        std::shared_ptr<T> particle = particleClass();
        particle->makeGraphic(Width, Height, Color);
        this->add(particle);
    }
    return *this;
}

template <class T>
NxTypedEmitter<T>& NxTypedEmitter<T>::start(bool Explode, double Frequency, int32_t Quantity) {
    this->set_exists(true);
    this->set_visible(true);
    frequency = Frequency;
    _explode = Explode;
    emitting = true;
    _quantity += Quantity;
    _counter = 0;
    _timer = 0;
    _waitForKill = false;
    return *this;
}

template <class T>
void NxTypedEmitter<T>::update(double elapsed) {
    if (emitting) {
        if (_explode)
            explode();
        else
            emitContinuously(elapsed);
    } else if (_waitForKill) {
        _timer += elapsed;
        if (lifespan->max > 0 && _timer > lifespan->max) {
            kill();
            return;
        }
    }
    // The group's update, fetching the particles a few slots ahead meanwhile.
    this->eachMember([this, elapsed](const std::shared_ptr<T>& member, int32_t slot) {
        fetchAhead(slot);
        if (member->exists && member->active) member->update(elapsed);
    });
}

template <class T>
inline void NxTypedEmitter<T>::fetchAhead(int32_t slot) const {
    const auto& slots = *this->members;
    const auto at = [&slots](int32_t index) -> const T* {
        const auto i = static_cast<std::size_t>(index);
        return i < slots.size() ? slots[i].get() : nullptr;
    };
    const auto fetch = [](const auto&... pointers) { (__builtin_prefetch(std::to_address(pointers)), ...); };
    if (const T* p = at(slot + kFetchObject)) {
        const char* bytes = reinterpret_cast<const char*>(p);
        for (std::size_t line = 0; line < sizeof(T); line += kLine) __builtin_prefetch(bytes + line);
    }
    // Its lines asked for earlier, the particle's pointers are at hand to follow.
    if (const T* p = at(slot + kFetchParts)) {
        fetch(p->velocityRange, p->angularVelocityRange, p->scaleRange, p->alphaRange, p->colorRange,
              p->dragRange, p->accelerationRange, p->elasticityRange, p->velocity, p->acceleration, p->drag,
              p->maxVelocity, p->last, p->scale, p->animation);
    }
    if (const T* p = at(slot + kFetchPoints)) {
        for (const auto* range : {p->velocityRange.get(), p->scaleRange.get(), p->dragRange.get(),
                                  p->accelerationRange.get()})
            if (range && range->active) fetch(range->start, range->end);
    }
}

template <class T>
void NxTypedEmitter<T>::explode() {
    int32_t amount = _quantity;
    if (amount <= 0 || amount > this->length) amount = this->length;
    for (int32_t i = 0; i < amount; ++i) emitParticle();
    onFinished();
}

template <class T>
void NxTypedEmitter<T>::emitContinuously(double elapsed) {
    if (frequency <= 0) {
        emitParticleContinuously();
        return;
    }
    _timer += elapsed;
    while (_timer > frequency) {
        _timer -= frequency;
        emitParticleContinuously();
    }
}

template <class T>
void NxTypedEmitter<T>::emitParticleContinuously() {
    emitParticle();
    ++_counter;
    if (_quantity > 0 && _counter >= _quantity) onFinished();
}

template <class T>
void NxTypedEmitter<T>::onFinished() {
    emitting = false;
    _waitForKill = true;
    _quantity = 0;
}

template <class T>
void NxTypedEmitter<T>::kill() {
    emitting = false;
    _waitForKill = false;
    Group::kill();
}

template <class T>
void NxTypedEmitter<T>::destroy() {
    velocity = NxDestroyUtil::destroy(velocity);
    scale = NxDestroyUtil::destroy(scale);
    drag = NxDestroyUtil::destroy(drag);
    acceleration = NxDestroyUtil::destroy(acceleration);
    _point = NxDestroyUtil::put(_point);
    blend.reset();
    speed = nullptr;
    angularAcceleration = nullptr;
    angularDrag = nullptr;
    angularVelocity = nullptr;
    angle = nullptr;
    launchAngle = nullptr;
    lifespan = nullptr;
    alpha = nullptr;
    color = nullptr;
    elasticity = nullptr;
    Group::destroy();
}

template <class T>
std::shared_ptr<T> NxTypedEmitter<T>::emitParticle() {
    std::shared_ptr<T> particle = this->template recycle<T>(particleClass);
    INxParticle& p = *particle;

    particle->reset(0, 0);
    particle->set_blend(blend);
    particle->set_immovable(immovable);
    particle->set_allowCollisions(allowCollisions);
    p.autoUpdateHitbox = autoUpdateHitbox;

    if (lifespan->active) p.lifespan = draw(lifespan->min, lifespan->max);
    const bool lives = p.lifespan > 0;

    if (velocity->active) {
        auto& range = *p.velocityRange;
        if (launchMode == NxEmitterMode::CIRCLE) {
            const double a = (launchAngle->active ? draw(launchAngle->min, launchAngle->max) : 0) *
                             std::numbers::pi / 180;
            const double s0 = draw(speed->start.min, speed->start.max);
            _point->set(std::cos(a) * s0, std::sin(a) * s0);
            particle->velocity->set(_point->x, _point->y);
            range.start->set(_point->x, _point->y);
            const double s1 = draw(speed->end.min, speed->end.max);
            _point->set(std::cos(a) * s1, std::sin(a) * s1);
            range.end->set(_point->x, _point->y);
        } else {
            drawPoints(*velocity, range);
            particle->velocity->set(range.start->x, range.start->y);
        }
        range.active = lives && !samePoint(*range.start, *range.end);
    } else {
        p.velocityRange->active = false;
    }

    p.angularVelocityRange->active = lives;
    if (!ignoreAngularVelocity) {
        if (angularAcceleration->active)
            particle->angularAcceleration = draw(angularAcceleration->start.min, angularAcceleration->start.max);
        if (angularVelocity->active) {
            p.angularVelocityRange->start = draw(angularVelocity->start.min, angularVelocity->start.max);
            p.angularVelocityRange->end = draw(angularVelocity->end.min, angularVelocity->end.max);
            particle->angularVelocity = p.angularVelocityRange->start;
        }
        if (angularDrag->active) particle->angularDrag = draw(angularDrag->start.min, angularDrag->start.max);
    } else if (angularVelocity->active) {
        const double e = draw(angle->end.min, angle->end.max);
        const double s = draw(angle->start.min, angle->start.max);
        const double l = draw(lifespan->min, lifespan->max);
        // No life to turn over: an infinite speed would leave the angle undefined.
        particle->angularVelocity = l != 0 ? (e - s) / l : 0;
        p.angularVelocityRange->active = false;
    }

    if (angle->active) particle->set_angle(draw(angle->start.min, angle->start.max));

    if (scale->active) {
        const double sx = draw(scale->start.min->x, scale->start.max->x);
        const double sy = keepScaleRatio ? sx : draw(scale->start.min->y, scale->start.max->y);
        const double ex = draw(scale->end.min->x, scale->end.max->x);
        const double ey = keepScaleRatio ? ex : draw(scale->end.min->y, scale->end.max->y);
        auto& range = *p.scaleRange;
        range.start->set(sx, sy);
        range.end->set(ex, ey);
        range.active = lives && !samePoint(*range.start, *range.end);
        particle->scale->set(sx, sy);
        if (p.autoUpdateHitbox) particle->updateHitbox();
    } else {
        p.scaleRange->active = false;
    }

    if (alpha->active) {
        auto& range = *p.alphaRange;
        range.start = draw(alpha->start.min, alpha->start.max);
        range.end = draw(alpha->end.min, alpha->end.max);
        range.active = lives && range.start != range.end;
        particle->set_alpha(range.start);
    } else {
        p.alphaRange->active = false;
    }

    if (color->active) {
        auto& range = *p.colorRange;
        range.start = NxG::random->color(color->start.min, color->start.max);
        range.end = NxG::random->color(color->end.min, color->end.max);
        range.active = lives && range.start != range.end;
        particle->set_color(range.start);
    } else {
        p.colorRange->active = false;
    }

    if (drag->active) {
        auto& range = *p.dragRange;
        drawPoints(*drag, range);
        range.active = lives && !samePoint(*range.start, *range.end);
        particle->drag->set(range.start->x, range.start->y);
    } else {
        p.dragRange->active = false;
    }

    if (acceleration->active) {
        auto& range = *p.accelerationRange;
        drawPoints(*acceleration, range);
        range.active = lives && !samePoint(*range.start, *range.end);
        particle->acceleration->set(range.start->x, range.start->y);
    } else {
        p.accelerationRange->active = false;
    }

    if (elasticity->active) {
        auto& range = *p.elasticityRange;
        range.start = draw(elasticity->start.min, elasticity->start.max);
        range.end = draw(elasticity->end.min, elasticity->end.max);
        range.active = lives && range.start != range.end;
        particle->elasticity = range.start;
    } else {
        p.elasticityRange->active = false;
    }

    const double px = draw(x, x + width);
    particle->set_x(px - particle->width / 2);
    const double py = draw(y, y + height);
    particle->set_y(py - particle->height / 2);

    if (particle->animation && particle->animation->_curAnim) particle->animation->_curAnim->restart();

    p.onEmit();
    return particle;
}

extern template class NxTypedEmitter<NxParticle>;

}  // namespace nova
