/*
 * Tests a particle that changes its values over its life by fixed increments. With a positive
 * lifespan, each update adds elapsed divided by lifespan of each active range's span to the
 * current value. Colour is the exception: it is set from the percent of life. The update on which
 * age reaches the lifespan kills the particle instead of adding a share. The fixture makes one
 * particle per test, launch resets it with every range inactive so a test turns on only what it
 * checks, and the destructor destroys it even after a test already has.
 */
#include "engine/motion/NxParticle.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/NxG.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

using namespace nova;

namespace {

class NxParticleTest : public nova::test::GraphicsFixture {
protected:
    // Runs after tests that already destroyed the particle, so a repeated destroy must be
    // harmless.
    ~NxParticleTest() override { particle->destroy(); }

    /// A launched particle of the given life, every range inactive.
    void launch(double lifespan) {
        // Reset comes first because it revives the particle and starts its age at zero.
        particle->reset(0, 0);
        particle->lifespan = lifespan;
        for (auto* range : {&particle->velocityRange->active, &particle->angularVelocityRange->active,
                            &particle->scaleRange->active, &particle->alphaRange->active,
                            &particle->colorRange->active, &particle->dragRange->active,
                            &particle->accelerationRange->active, &particle->elasticityRange->active})
            *range = false;
    }

    std::shared_ptr<NxParticle> particle = NxParticle::create();
};

TEST_F(NxParticleTest, ANewParticleDoesNotExistAndHoldsNeutralRanges) {
    EXPECT_FALSE(particle->exists);
    EXPECT_EQ(particle->x, 0);
    EXPECT_EQ(particle->lifespan, 0);
    EXPECT_EQ(particle->scaleRange->start->x, 1);
    EXPECT_EQ(particle->scaleRange->end->y, 1);
    EXPECT_EQ(particle->alphaRange->start, 1);
    EXPECT_EQ(static_cast<uint32_t>(particle->colorRange->end), 0xFFFFFFFFu);
    EXPECT_TRUE(particle->velocityRange->active);
    // The velocity range is active with distinct ends by default, which is why launch turns it
    // off.
    EXPECT_NE(particle->velocityRange->start, particle->velocityRange->end);
}

TEST_F(NxParticleTest, EachUpdateAddsItsShareAndTheUpdateReachingTheLifeKillsInstead) {
    launch(1);
    particle->alphaRange->start = 1;
    particle->alphaRange->end = 0;
    particle->alphaRange->active = true;
    particle->elasticityRange->start = 0;
    particle->elasticityRange->end = 2;
    particle->elasticityRange->active = true;
    particle->angularVelocityRange->start = 0;
    particle->angularVelocityRange->end = 40;
    particle->angularVelocityRange->active = true;
    // With lifespan 1, each 0.25 update is a quarter of life: alpha falls by 0.25 to 0.75,
    // elasticity rises by 0.5, and angular velocity rises by 10.
    particle->update(0.25);
    EXPECT_DOUBLE_EQ(particle->alpha, 0.75);
    EXPECT_DOUBLE_EQ(particle->_delta, 0.25);
    EXPECT_DOUBLE_EQ(particle->percent, 0.25);
    particle->update(0.25);
    particle->update(0.25);
    EXPECT_TRUE(particle->alive);
    EXPECT_DOUBLE_EQ(particle->alpha, 0.25);
    EXPECT_DOUBLE_EQ(particle->elasticity, 1.5);
    EXPECT_DOUBLE_EQ(particle->angularVelocity, 30);
    // The fourth update brings age to 1, the lifespan, so the particle dies and stops existing.
    particle->update(0.25);
    EXPECT_FALSE(particle->alive);
    EXPECT_FALSE(particle->exists);
    // The last share is not added.
    EXPECT_DOUBLE_EQ(particle->alpha, 0.25);
    EXPECT_DOUBLE_EQ(particle->elasticity, 1.5);
}

TEST_F(NxParticleTest, VelocityScaleDragAndAccelerationMoveByIncrements) {
    launch(2);
    particle->velocityRange->start->set(10, 0);
    particle->velocityRange->end->set(30, -20);
    particle->velocityRange->active = true;
    particle->velocity->set(10, 0);
    particle->scaleRange->start->set(1, 1);
    particle->scaleRange->end->set(3, 2);
    particle->scaleRange->active = true;
    particle->accelerationRange->start->set(0, 0);
    particle->accelerationRange->end->set(4, 8);
    particle->accelerationRange->active = true;
    // Lifespan 2 with 0.5 per update gives a share of 0.25. Scale grows by (2, 1) × 0.25 to (1.5,
    // 1.25), acceleration by (4, 8) × 0.25 to (1, 2), and velocity by (20, -20) × 0.25 to (15,
    // -5).
    particle->update(0.5);
    EXPECT_DOUBLE_EQ(particle->scale->x, 1.5);
    EXPECT_DOUBLE_EQ(particle->scale->y, 1.25);
    EXPECT_DOUBLE_EQ(particle->acceleration->x, 1);
    EXPECT_DOUBLE_EQ(particle->acceleration->y, 2);
    // The increment, then the motion integration with the new acceleration.
    EXPECT_DOUBLE_EQ(particle->velocity->x, 15 + 1 * 0.5);
    EXPECT_DOUBLE_EQ(particle->velocity->y, -5 + 2 * 0.5);
}

TEST_F(NxParticleTest, AutoUpdateHitboxFollowsTheScale) {
    particle->makeGraphic(4, 2);
    launch(1);
    particle->autoUpdateHitbox = true;
    particle->scaleRange->start->set(1, 1);
    particle->scaleRange->end->set(3, 3);
    particle->scaleRange->active = true;
    // Halfway through life the scale is 2, so the 4 by 2 graphic gives a hitbox of 8 by 4.
    particle->update(0.5);
    EXPECT_DOUBLE_EQ(particle->width, 8);
    EXPECT_DOUBLE_EQ(particle->height, 4);
}

TEST_F(NxParticleTest, TheColourIsSetFromThePercentOfLifeEachUpdate) {
    launch(4);
    particle->colorRange->start = 0xFF000000;
    particle->colorRange->end = 0x00FF8040;
    particle->colorRange->active = true;
    particle->update(1);
    // (end - start) * 0.25 + start, truncated per channel.
    EXPECT_EQ(static_cast<uint32_t>(particle->color), 0xBF3F2010u);
    particle->update(1);
    // At half life: alpha 255 - 127.5 and red 127.5 both truncate to 0x7F, green 0x80 / 2 is 0x40,
    // and blue 0x40 / 2 is 0x20.
    EXPECT_EQ(static_cast<uint32_t>(particle->color), 0x7F7F4020u);
}

TEST_F(NxParticleTest, ALifeOfZeroNeverEndsAndKeepsTheLaunchValues) {
    launch(0);
    particle->set_alpha(0.4);
    particle->alphaRange->start = 0.4;
    particle->alphaRange->end = 0;
    particle->alphaRange->active = true;
    // A thousand updates would pass any positive life; with zero, no age, share or percent is
    // added.
    for (int i = 0; i < 1000; ++i) particle->update(0.1);
    EXPECT_TRUE(particle->alive);
    EXPECT_EQ(particle->age, 0);
    EXPECT_DOUBLE_EQ(particle->alpha, 0.4);
    EXPECT_EQ(particle->_delta, 0);
    EXPECT_EQ(particle->percent, 0);
}

TEST_F(NxParticleTest, ResetRevivesAtThePlaceWithAFreshAge) {
    launch(1);
    particle->velocity->set(5, 5);
    particle->update(2);
    ASSERT_FALSE(particle->exists);
    particle->set_visible(false);
    // Reset works on a dead particle and makes a hidden one visible again.
    particle->reset(7, 8);
    EXPECT_TRUE(particle->exists);
    EXPECT_TRUE(particle->alive);
    EXPECT_TRUE(particle->visible);
    EXPECT_EQ(particle->age, 0);
    EXPECT_EQ(particle->x, 7);
    EXPECT_EQ(particle->y, 8);
    // Velocity left from before death is cleared too.
    EXPECT_EQ(particle->velocity->x, 0);
}

TEST_F(NxParticleTest, DestroyPutsTheRangePointsBack) {
    const auto start = particle->scaleRange->start;
    const auto end = particle->accelerationRange->end;
    particle->destroy();
    // Destroy sends the range points back to the pool and releases the range objects.
    EXPECT_TRUE(start->_inPool);
    EXPECT_TRUE(end->_inPool);
    EXPECT_EQ(particle->scaleRange, nullptr);
    EXPECT_EQ(particle->colorRange, nullptr);
    // A second destroy from the fixture is harmless.
}

}  // namespace
