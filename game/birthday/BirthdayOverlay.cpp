/*
 * Builds the birthday overlay: a red banner with an orange outline, centred across the screen, as
 * the group's only member, and a 200-particle confetti emitter placed in the caller's group rather
 * than the overlay. The emitter goes in before the caller adds the returned overlay, so the banner
 * is drawn above the confetti.
 */
#include "game/birthday/BirthdayOverlay.hpp"

#include <string>

#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextBorderStyle.hpp"
#include "engine/motion/NxTypedEmitter.hpp"

namespace game {

namespace {
constexpr double kScreenWidth = 1920;
constexpr int32_t kConfetti = 200;
}  // namespace

std::shared_ptr<BirthdayOverlay> BirthdayOverlay::create(nova::NxTypedGroup<nova::NxBasic>& target) {
    std::shared_ptr<BirthdayOverlay> overlay(new BirthdayOverlay());
    overlay->initSpriteGroup(0, 0, 0);

    const auto banner = nova::NxText::create(0, 0, 0, std::string(TEXT));
    banner->setFormat(std::string(FONT), 60, 0xFF0000, std::nullopt, nova::NxTextBorderStyle::OUTLINE, 0xFFFFA600);
    banner->set_borderSize(3);
    // Centred on 960, then moved 35 right: a banner 600 pixels wide gets x = 960 - 300 + 35 = 695.
    banner->set_x(kScreenWidth / 2 - banner->get_width() * 0.5 + 35);
    banner->set_y(50);
    overlay->add(banner);

    // Just above the top edge, anywhere across the screen.
    const auto confetti = std::make_shared<nova::NxEmitter>(0, -12, 0);
    confetti->width = kScreenWidth;
    // 200 particles, each a 5 x 5 white square; the colour range set below tints them.
    confetti->makeParticles(5, 5, 0xFFFFFFFF, kConfetti);
    confetti->launchAngle->set(90);
    confetti->angularVelocity->set(-180, 180, -90, 90);
    confetti->scale->set(5, 5, 8, 8);
    confetti->speed->set(100, 200);
    confetti->lifespan->set(10.8);
    confetti->color->set(0xFF000000, 0xFFFFFFFF);
    confetti->start(false, 0.1);
    target.add(confetti);
    return overlay;
}

}  // namespace game
