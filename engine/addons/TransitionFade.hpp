#pragma once

#include <memory>

#include "engine/addons/TransitionEffect.hpp"
#include "engine/motion/TweenValues.hpp"
#include "engine/ui/EmbeddedBitmapData.hpp"

namespace nova {

class NxGraphic;
class NxTween;
class NxRect;

/// The 318 x 128 white image whose alpha makes a soft edge at 45 degrees, opaque on the left.
class GraphicDiagonalGradient : public EmbeddedBitmapData<GraphicDiagonalGradient> {
public:
    using EmbeddedBitmapData::EmbeddedBitmapData;
    static constexpr const char* className = "nova.addons.transition._TransitionFade.GraphicDiagonalGradient";
    inline static std::string resourceName = embeddedBitmapName("nova.addons.transition._TransitionFade.GraphicDiagonalGradient");
};

/// The "fade" effect: one sprite, `back`, whose alpha (no direction), x (horizontal or diagonal)
/// or y (vertical) is tweened over the data's duration.
class TransitionFade : public TransitionEffect {
public:
    static constexpr const char* GRADIENT_ASSET = "nova/images/transitions/diagonal_gradient.png";

    [[nodiscard]] static std::shared_ptr<TransitionFade> create(const std::shared_ptr<TransitionData>& data);

    void start(EffectStatus status) override;
    void destroy() override;
    void finishTween(NxTween& tween);
    /// The start value goes into the sprite, the end value into `values`; sizes are `back`'s.
    void setTweenValues(bool isIn, double dirX, double dirY, const std::shared_ptr<NxSprite>& sprite,
                        TweenValues& values);
    [[nodiscard]] std::shared_ptr<NxSprite> makeSprite(double dirX, double dirY, const NxRect& region);
    /// The gradient stretched to 2.5 game widths by one game height, made once per game size and
    /// kept in the graphics cache; empty when the raw image is missing.
    [[nodiscard]] static std::shared_ptr<NxGraphic> getGradient();

    std::shared_ptr<NxSprite> back;

protected:
    TransitionFade() = default;
    void initFade(const std::shared_ptr<TransitionData>& data);
};

}  // namespace nova
