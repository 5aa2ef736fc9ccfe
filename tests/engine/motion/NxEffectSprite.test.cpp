/*
 * Tests for a sprite that draws another sprite's current frame through a list of effects. SetUp
 * makes a target sprite and TearDown destroys it, because the effect sprite leaves its target
 * alive. Each test builds its own effect sprite around that target and destroys it itself. Draw
 * copies the target's frame, passes it through each active effect in list order, and adds their
 * offsets into the shift used for the screen position. Update and destroy walk the same list, and
 * turning effects off gives the plain, unshifted frame.
 */
#include "engine/motion/NxEffectSprite.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/graphics/NxAnimationController.hpp"
#include "engine/motion/NxOutlineEffect.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/engine/input/InputFixture.hpp"

using namespace nova;

namespace {

/// An effect that returns the image it is given and records what is asked of it.
class RecordingEffect : public INxEffect {
public:
    // The log is borrowed, not owned, so it must outlive the effect; the fixture's log member
    // does. The offset point comes from NxPoint::get and is handed back on destroy.
    explicit RecordingEffect(std::vector<std::string>* log, std::string name, double dx = 0, double dy = 0)
        : log(log), name(std::move(name)), offset(NxPoint::get(dx, dy)) {}
    void destroy() override {
        log->push_back(name + ".destroy");
        // Hands the offset point back through NxDestroyUtil::put and stores what put returns in
        // place of the released point.
        offset = NxDestroyUtil::put(offset);
    }
    void update(double) override { log->push_back(name + ".update"); }
    std::shared_ptr<aster::BitmapData> apply(const std::shared_ptr<aster::BitmapData>& bitmap) override {
        log->push_back(name + ".apply");
        // Returning the input unchanged keeps the picture the target's own, so a test can check
        // only call order and offsets.
        return bitmap;
    }
    [[nodiscard]] bool get_active() const override { return active; }
    [[nodiscard]] std::shared_ptr<NxPoint> get_offset() const override { return offset; }

    std::vector<std::string>* log;
    std::string name;
    std::shared_ptr<NxPoint> offset;
    // Tests clear this to show that an inactive effect is neither updated nor applied, yet is
    // still destroyed.
    bool active = true;
};

class NxEffectSpriteTest : public nova::test::InputFixture {
protected:
    void SetUp() override {
        start();
        target = NxSprite::create(500, 400);
        // A 4 by 3 frame of opaque red, the colour the tests look for in the drawn result.
        target->makeGraphic(4, 3, 0xFFFF0000, true);
    }
    void TearDown() override { target->destroy(); }

    // Wraps the target in one normal outline of opaque white with the given thickness and places
    // it at (100, 50), so screen positions can be checked against the effect offset.
    std::shared_ptr<NxEffectSprite> outlined(int32_t thickness) {
        auto sprite = NxEffectSprite::create(
            target, {std::make_shared<NxOutlineEffect>(NxOutlineMode::NORMAL, 0xFFFFFFFF, thickness)});
        sprite->setPosition(100, 50);
        return sprite;
    }

    std::shared_ptr<NxSprite> target;
    std::vector<std::string> log;
};

TEST_F(NxEffectSpriteTest, AnOutlineGrowsThePictureAndShiftsItUpAndLeft) {
    auto sprite = outlined(5);
    sprite->draw();
    const auto pixels = sprite->get_pixels();
    ASSERT_TRUE(pixels);
    // With thickness 5, a 4 by 3 frame grows by 5 on every side: 4 + 10 = 14 wide and 3 + 10 = 13
    // high.
    EXPECT_EQ(pixels->width(), 14);
    EXPECT_EQ(pixels->height(), 13);
    EXPECT_EQ(sprite->_effectOffset->x, -5);
    EXPECT_EQ(sprite->_effectOffset->y, -5);
    // The target's picture lands exactly at the sprite's position.
    EXPECT_EQ(pixels->getPixel32(5, 5), 0xFFFF0000);
    EXPECT_EQ(pixels->getPixel32(0, 0), 0xFFFFFFFF);
    const auto at = sprite->getScreenPosition(nullptr, NxG::camera);
    // The sprite at (100, 50), shifted by the offset (-5, -5), lands at (95, 45). The band reaches
    // 5 pixels up and left, and the target's pixels stay at the sprite's position.
    EXPECT_EQ(at->x, 95);
    EXPECT_EQ(at->y, 45);
    // Returns to the pool the point that getScreenPosition took from it.
    at->put();
    sprite->destroy();
}

TEST_F(NxEffectSpriteTest, WithEffectsOffItShowsThePlainFrameUnshiftedInTheSameBitmap) {
    auto sprite = outlined(5);
    sprite->draw();
    // The first draw with effects makes the 14 by 13 outlined picture. Turning effects off must
    // bring back the 4 by 3 frame and a zero offset.
    sprite->effectsEnabled = false;
    sprite->draw();
    const auto plain = sprite->get_pixels();
    EXPECT_EQ(plain->width(), 4);
    EXPECT_EQ(plain->height(), 3);
    EXPECT_EQ(sprite->_effectOffset->x, 0);
    EXPECT_EQ(sprite->_effectOffset->y, 0);
    sprite->draw();
    // A further plain draw reuses the same bitmap rather than making another.
    EXPECT_EQ(sprite->get_pixels(), plain);
    EXPECT_EQ(plain->getPixel32(3, 2), 0xFFFF0000);
    sprite->destroy();
}

TEST_F(NxEffectSpriteTest, InactiveEffectsAreSkippedAndActiveOffsetsAddUp) {
    auto a = std::make_shared<RecordingEffect>(&log, "a", 2, 3);
    auto b = std::make_shared<RecordingEffect>(&log, "b", -1, 10);
    auto c = std::make_shared<RecordingEffect>(&log, "c", 100, 100);
    c->active = false;
    // c sits between a and b to show that skipping it keeps the order of the others.
    auto sprite = NxEffectSprite::create(target, {a, c, b});
    sprite->update(0.1);
    sprite->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "a.apply", "b.apply"}));
    EXPECT_EQ(sprite->_effectOffset->x, 1);
    // Only a and b count: (2 + -1, 3 + 10) gives (1, 13), and c's (100, 100) is left out.
    EXPECT_EQ(sprite->_effectOffset->y, 13);

    log.clear();
    sprite->effectsEnabled = false;
    sprite->update(0.1);
    sprite->draw();
    // With effects off, neither update nor draw reaches any effect, active or not.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sprite->_effectOffset->x, 0);

    log.clear();
    sprite->destroy();
    // Destroy reaches every effect in list order, the inactive c included.
    EXPECT_EQ(log, (std::vector<std::string>{"a.destroy", "c.destroy", "b.destroy"}));
    EXPECT_TRUE(sprite->effects.empty());
    EXPECT_EQ(sprite->target, nullptr);
    EXPECT_EQ(sprite->_effectOffset, nullptr);
    // The target belongs to its maker.
    EXPECT_TRUE(target->exists);
}

TEST_F(NxEffectSpriteTest, AdvancesAManyFramedTargetsAnimationOncePerUpdate) {
    auto strip = NxSprite::create();
    // An 8 by 4 green bitmap cut into 4 by 4 frames gives two frames.
    strip->loadGraphic(std::make_shared<aster::BitmapData>(8, 4, true, 0xFF00FF00), true, 4, 4);
    ASSERT_EQ(strip->numFrames, 2);
    strip->animation->add("spin", {0, 1}, 1.0);
    strip->animation->play("spin");
    auto sprite = NxEffectSprite::create(strip);
    // At one frame per second, 1.5 seconds moves the animation from frame 0 to frame 1.
    sprite->update(1.5);
    EXPECT_EQ(strip->animation->frameIndex, 1);
    sprite->updateTargetAnimation = false;
    // With updateTargetAnimation off, the target's animation is left where it was.
    sprite->update(1.5);
    EXPECT_EQ(strip->animation->frameIndex, 1);
    sprite->destroy();
    strip->destroy();
}

TEST_F(NxEffectSpriteTest, FollowsTheTargetsCurrentFrame) {
    auto sprite = NxEffectSprite::create(target);
    sprite->draw();
    EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0), 0xFFFF0000);
    target->get_pixels()->setPixel32(0, 0, 0xFF0000FF);
    // Setting dirty is what makes the next draw copy the changed pixel instead of the earlier
    // frame.
    target->dirty = true;
    sprite->draw();
    EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0), 0xFF0000FF);
    sprite->destroy();
}

TEST_F(NxEffectSpriteTest, RepeatedDrawsKeepTheGraphicsCacheFromGrowing) {
    auto sprite = outlined(5);
    sprite->draw();
    // Measured after the first draw, so only the repeated draws are compared.
    const auto before = NxG::bitmap->_cache.size();
    for (int i = 0; i < 5; ++i) sprite->draw();
    EXPECT_EQ(NxG::bitmap->_cache.size(), before);
    sprite->destroy();
}

}  // namespace
