/*
 * Checks the overlay that BirthdayOverlay::create builds over a running game state at 1920 × 1080.
 * The overlay's own group holds one banner text. The confetti emitter goes into the state's
 * members, ahead of the overlay itself. The fixture starts the game, steps once, then creates the
 * overlay and adds it, so every test sees exactly those two state members. The confetti test
 * checks the emitter's settings, then steps a second's worth of frames and counts the living
 * particles.
 */
#include "game/birthday/BirthdayOverlay.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/NxG.hpp"
#include "engine/graphics/NxText.hpp"
#include "engine/graphics/NxTextBorderStyle.hpp"
#include "engine/motion/NxTypedEmitter.hpp"
#include "platform/text/TextFormat.hpp"
#include "tests/game/GameScreenFixture.hpp"

namespace game {
namespace {

/// The overlay built over a running game's state, as the menu builds it.
class BirthdayOverlayTest : public test::GameScreenFixture {
protected:
    // create already puts the emitter into the state, so after adding the overlay the state has
    // two members with the emitter first.
    void SetUp() override {
        start(1920, 1080);
        step();
        state = nova::NxG::get_state();
        overlay = BirthdayOverlay::create(*state);
        state->add(overlay);
        ASSERT_EQ(state->members->size(), 2u);
        emitter = std::dynamic_pointer_cast<nova::NxEmitter>((*state->members)[0]);
        ASSERT_TRUE(emitter) << "the confetti goes to the target group, before the overlay";
    }

    // A particle counts only when it is non-null, exists and is alive; each bool adds 0 or 1.
    [[nodiscard]] int32_t living() const {
        int32_t count = 0;
        for (const auto& particle : *emitter->members) count += particle && particle->exists && particle->alive;
        return count;
    }

    std::shared_ptr<nova::NxState> state;
    std::shared_ptr<BirthdayOverlay> overlay;
    std::shared_ptr<nova::NxEmitter> emitter;
};

TEST_F(BirthdayOverlayTest, TheBannerIsCentred35RightOfTheMiddleNearTheTop) {
    ASSERT_EQ(overlay->group->members->size(), 1u);
    const auto banner = std::dynamic_pointer_cast<nova::NxText>((*overlay->group->members)[0]);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text, "HAPPY BIRTHDAY TIBBO!");
    EXPECT_GT(banner->get_width(), 0);
    // The banner's centre sits 35 right of 960: a banner 800 wide has its x at 960 - 400 + 35 =
    // 595.
    EXPECT_DOUBLE_EQ(banner->x, 960 - banner->get_width() * 0.5 + 35);
    EXPECT_DOUBLE_EQ(banner->y, 50);
    EXPECT_EQ(banner->borderStyle, nova::NxTextBorderStyle::OUTLINE);
    // The cast compares the full ARGB value, with its opaque alpha.
    EXPECT_EQ(static_cast<uint32_t>(banner->borderColor), 0xFFFFA600u);
    EXPECT_DOUBLE_EQ(banner->borderSize, 3);
    ASSERT_TRUE(banner->_defaultFormat);
    EXPECT_EQ(banner->_defaultFormat->size, 60);
    // The text format's colour has no alpha byte, unlike the border colour.
    EXPECT_EQ(banner->_defaultFormat->color, 0xFF0000u);
}

TEST_F(BirthdayOverlayTest, TheConfettiStreamsFromAboveTheWholeWidth) {
    // The pool holds 200 particles, however many are living at once.
    EXPECT_EQ(emitter->members->size(), 200u);
    EXPECT_DOUBLE_EQ(emitter->x, 0);
    EXPECT_DOUBLE_EQ(emitter->y, -12);
    EXPECT_DOUBLE_EQ(emitter->width, 1920);
    EXPECT_DOUBLE_EQ(emitter->height, 0);
    EXPECT_TRUE(emitter->emitting);
    EXPECT_FALSE(emitter->_explode) << "a steady stream, not one burst";
    // One particle every 0.1 s that lives 10.8 s gives about 108 alive at once, which stays under
    // the 200 in the pool.
    EXPECT_DOUBLE_EQ(emitter->frequency, 0.1);
    EXPECT_DOUBLE_EQ(emitter->lifespan->min, 10.8);
    EXPECT_DOUBLE_EQ(emitter->lifespan->max, 10.8);
    // An angle of 90 points straight down the screen, which the later check of velocity x near 0
    // confirms.
    EXPECT_DOUBLE_EQ(emitter->launchAngle->min, 90);
    EXPECT_DOUBLE_EQ(emitter->launchAngle->max, 90);
    const auto& spin = *emitter->angularVelocity;
    EXPECT_EQ((std::array{spin.start.min, spin.start.max, spin.end.min, spin.end.max}),
              (std::array<double, 4>{-180, 180, -90, 90}));
    const auto& speed = *emitter->speed;
    EXPECT_EQ((std::array{speed.start.min, speed.start.max, speed.end.min, speed.end.max}),
              (std::array<double, 4>{100, 200, 100, 200}));
    const auto& scale = *emitter->scale;
    EXPECT_EQ((std::array{scale.start.min->x, scale.start.min->y, scale.start.max->x, scale.start.max->y,
                          scale.end.min->x, scale.end.min->y, scale.end.max->x, scale.end.max->y}),
              (std::array<double, 8>{5, 5, 8, 8, 5, 5, 8, 8}));
    const auto& colour = *emitter->color;
    EXPECT_EQ((std::array{static_cast<uint32_t>(colour.start.min), static_cast<uint32_t>(colour.start.max),
                          static_cast<uint32_t>(colour.end.min), static_cast<uint32_t>(colour.end.max)}),
              (std::array<uint32_t, 4>{0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));

    // No particle is out before the first step.
    EXPECT_EQ(living(), 0);
    // Sixty steps are taken as one second of play, so at one per tenth of a second nine or ten are
    // out.
    for (int i = 0; i < 60; ++i) step();
    // One a tenth of a second: about ten after a second of steps, not all 200 at once.
    EXPECT_GE(living(), 9);
    EXPECT_LE(living(), 10);
    // Particles that don't exist are skipped, since their fields aren't checked.
    for (const auto& particle : *emitter->members) {
        if (!particle->exists) continue;
        EXPECT_GE(particle->x, 0);
        EXPECT_LE(particle->x, 1920);
        EXPECT_GT(particle->velocity->y, 0) << "falling";
        EXPECT_NEAR(particle->velocity->x, 0, 1e-9);
    }
}

}  // namespace
}  // namespace game
