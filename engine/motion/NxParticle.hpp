#pragma once

#include <memory>

#include "engine/core/NxSprite.hpp"
#include "engine/motion/INxParticle.hpp"

namespace nova {

/// A sprite that lives for `lifespan` seconds after each launch, moving every active range from
/// its start to its end value on the way, and dies on the update that reaches its life span.
/// Made without a graphic and not existing; emitters launch and reuse it.
class NxParticle : public NxSprite, public INxParticle {
public:
    [[nodiscard]] static std::shared_ptr<NxParticle> create();
    ~NxParticle() override = default;

    void destroy() override;
    void update(double elapsed) override;
    /// The object reset, then a fresh age and visible.
    void reset(double X, double Y) override;
    void onEmit() override {}

    bool set_active(bool value) override { return NxSprite::set_active(value); }
    bool set_visible(bool value) override { return NxSprite::set_visible(value); }
    double set_x(double value) override { return NxSprite::set_x(value); }
    double set_y(double value) override { return NxSprite::set_y(value); }
    [[nodiscard]] double get_x() const override { return x; }
    [[nodiscard]] double get_y() const override { return y; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_scrollFactor() const override { return scrollFactor; }

    /// Seconds since the launch.
    double age = 0;
    /// `age` / `lifespan` as of the last update.
    double percent = 0;
    /// The share of the life the last update covered.
    double _delta = 0;

protected:
    /// Plain fields only; a subclass's factory runs `initParticle` once the particle is owned.
    NxParticle() = default;
    /// The second phase: the sprite at (0, 0) without a graphic, the ranges, not existing.
    void initParticle();
};

}  // namespace nova
