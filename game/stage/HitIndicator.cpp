/*
 * The floating score or miss text. It is built through create and taken from the stage's pool.
 * score and miss set the colour and text, then show centres it and starts animate. animate chains
 * a rise tween and a fade tween. The final kill leaves the indicator dead, so the pool can revive
 * it for a later strike.
 */
#include "game/stage/HitIndicator.hpp"

#include <string>

#include "engine/motion/NxEase.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/TweenOptions.hpp"

namespace game {

namespace {
constexpr double kRise = 100;
constexpr double kRiseSeconds = 0.8;
constexpr double kFadeSeconds = 0.2;
}  // namespace

std::shared_ptr<HitIndicator> HitIndicator::create() {
    std::shared_ptr<HitIndicator> indicator(new HitIndicator());
    indicator->initText(0, 0, 0, std::nullopt, 8, true);
    indicator->setFormat(std::string(FONT), SIZE);
    return indicator;
}

void HitIndicator::score(double X, double Y, int32_t points) {
    set_color(points > 0 ? POSITIVE_COLOR : NEGATIVE_COLOR);
    // to_string already writes the minus sign, so only positive values need a "+". Zero shows as
    // "0" in magenta.
    set_text(points > 0 ? "+" + std::to_string(points) : std::to_string(points));
    show(X, Y);
}

void HitIndicator::miss(double X, double Y) {
    set_color(NEGATIVE_COLOR);
    set_text("miss");
    show(X, Y);
}

void HitIndicator::show(double X, double Y) {
    // Measured after set_text, so the centring uses the new text's width. A 120 px wide text at X
    // 500 gets x 440.
    set_x(X - get_width() * 0.5);
    set_y(Y);
    animate();
}

void HitIndicator::animate() {
    // A revived indicator ended its last life at alpha 0.
    set_alpha(1);
    // Weak: a tween outliving the indicator (a state switch) must not keep it alive.
    const std::weak_ptr<HitIndicator> self = std::static_pointer_cast<HitIndicator>(shared_from_this());
    auto rise = std::make_shared<nova::TweenOptions>();
    rise->ease = nova::NxEase::expoOut;
    // The fade is only created when the rise completes, so the two run one after the other, never
    // together.
    rise->onComplete = [self](nova::NxTween&) {
        const auto indicator = self.lock();
        if (!indicator) return;
        auto fade = std::make_shared<nova::TweenOptions>();
        fade->onComplete = [self](nova::NxTween&) {
            if (const auto done = self.lock()) done->kill();
        };
        nova::NxTween::tween(indicator, {{"alpha", 0.0}}, kFadeSeconds, fade);
    };
    // The rise target is taken from the current y. An indicator shown at y 300 rises to 200.
    nova::NxTween::tween(shared_from_this(), {{"y", y - kRise}}, kRiseSeconds, rise);
}

}  // namespace game
