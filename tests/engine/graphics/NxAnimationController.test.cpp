/*
 * Tests NxAnimationController on sprites with a given number of 16 by 16 frames. add stores a
 * named animation whose list keeps only frame indices the sprite has, and it stores nothing when
 * none remain. set_frameIndex wraps large values and reports through the callback. Further cases
 * cover play with an unknown name or with none, replays and how their flips mark the sprite dirty,
 * and switching from one animation to another. The last tests cover loading new frames, destroying
 * the sprite and asking for frame durations.
 */
#include "engine/graphics/NxAnimationController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/graphics/NxAnimation.hpp"
#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxFramesCollection.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

namespace nova {
namespace {

class NxAnimationControllerTest : public test::GraphicsFixture {
protected:
    static std::shared_ptr<NxSprite> spriteWith(int frames) {
        auto sprite = NxSprite::create();
        sprite->loadGraphic(NxGraphic::fromRectangle(16 * frames, 16, 0xFFFFFFFF, true), true, 16, 16);
        return sprite;
    }
};

// Indices at or past the frame count, and negatives, are dropped; order and repeats are kept. An
// empty result stores no animation.
TEST_F(NxAnimationControllerTest, AddKeepsOnlyFramesTheSpriteHas) {
    struct Case {
        const char* name;
        std::vector<int32_t> given;
        std::optional<std::vector<int32_t>> stored;
    };
    const Case cases[] = {
        {"past the end", {0, 1, 5}, std::vector<int32_t>{0, 1}},
        {"all past the end", {7, 8}, std::nullopt},
        {"negative", {-1, 2, -4, 3}, std::vector<int32_t>{2, 3}},
        {"only negative", {-1}, std::nullopt},
        {"empty", {}, std::nullopt},
        {"order and repeats kept", {3, 0, 3}, std::vector<int32_t>{3, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = spriteWith(4);
        const std::vector<int32_t> callers = c.given;
        // The arguments after name and list are frame rate 12, not looped, flipX true and flipY
        // false.
        sprite->animation->add("a", callers, 12, false, true, false);
        EXPECT_EQ(callers, c.given) << "the caller's list is not changed";
        const auto found = sprite->animation->_animations.find("a");
        if (!c.stored) {
            EXPECT_EQ(found, sprite->animation->_animations.end());
        } else {
            ASSERT_NE(found, sprite->animation->_animations.end());
            EXPECT_EQ(found->second->frames, *c.stored);
            EXPECT_EQ(found->second->frameRate, 12);
            EXPECT_FALSE(found->second->looped);
            EXPECT_TRUE(found->second->flipX);
            // parent is the controller that owns the animation.
            EXPECT_EQ(found->second->parent, sprite->animation.get());
        }
        sprite->destroy();
    }
    auto bare = NxSprite::create();
    // A sprite with no graphic has no frames, so even index 0 is dropped.
    bare->animation->add("a", {0});
    EXPECT_TRUE(bare->animation->_animations.empty()) << "a sprite without frames takes none";
    bare->destroy();
}

TEST_F(NxAnimationControllerTest, AddUnderATakenNameReplacesTheAnimation) {
    auto sprite = spriteWith(4);
    sprite->animation->add("a", {0, 1});
    const auto first = sprite->animation->_animations.at("a");
    // The new animation replaces the old one under the same name, so a held pointer still refers
    // to the old animation.
    sprite->animation->add("a", {2, 3}, 5);
    EXPECT_NE(sprite->animation->_animations.at("a"), first);
    EXPECT_EQ(sprite->animation->_animations.at("a")->frames, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(sprite->animation->_animations.at("a")->frameRate, 5);
    sprite->destroy();
}

TEST_F(NxAnimationControllerTest, TheFrameIndexWrapsAndTellsTheCallback) {
    struct Case {
        int32_t set;
        int32_t stored;
        int shownFrame;
    };
    // With 4 frames, 6 wraps to 2 and 4 wraps to 0. Any negative is stored as -1 and the sprite
    // shows frame 0.
    const Case cases[] = {{2, 2, 2}, {6, 2, 2}, {-1, -1, 0}, {-5, -1, 0}, {4, 0, 0}};
    auto sprite = spriteWith(4);
    std::vector<std::string> log;
    sprite->animation->callback = [&log](const std::optional<std::string>& name, int32_t number, int32_t index) {
        log.push_back(name.value_or("-") + " " + std::to_string(number) + " " + std::to_string(index));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        log.clear();
        EXPECT_EQ(sprite->animation->set_frameIndex(c.set), c.stored);
        EXPECT_EQ(sprite->animation->frameIndex, c.stored);
        EXPECT_EQ(shown(*sprite), c.shownFrame);
        // The callback has no name; it gets the stored value as both number and index.
        EXPECT_EQ(log, std::vector<std::string>{"- " + std::to_string(c.stored) + " " + std::to_string(c.stored)});
    }
    auto bare = NxSprite::create();
    bare->animation->callback = sprite->animation->callback;
    log.clear();
    // Without frames it returns -1, changes nothing and does not call the callback.
    EXPECT_EQ(bare->animation->set_frameIndex(3), -1) << "no frames: nothing changes";
    EXPECT_TRUE(log.empty());
    bare->destroy();
    sprite->destroy();
}

TEST_F(NxAnimationControllerTest, PlayingAnUnknownNameLeavesTheCurrentAnimation) {
    auto sprite = spriteWith(4);
    sprite->animation->add("walk", {0, 1}, 10);
    // All of ghost's frames are past the end, so add stores nothing and the name stays unknown.
    sprite->animation->add("ghost", {7, 8}, 10);
    sprite->animation->play("walk");
    const auto walk = sprite->animation->_curAnim;
    sprite->animation->play("ghost");
    EXPECT_EQ(sprite->animation->_curAnim, walk);
    EXPECT_FALSE(walk->paused);
    sprite->destroy();
}

TEST_F(NxAnimationControllerTest, PlayingNothingStopsAndForgetsButKeepsTheFrame) {
    auto sprite = spriteWith(4);
    sprite->animation->add("walk", {2, 3}, 10);
    sprite->animation->play("walk");
    const auto walk = sprite->animation->_curAnim;
    // std::nullopt stops the current animation and forgets it; later updates leave the shown frame
    // where it was.
    sprite->animation->play(std::nullopt);
    EXPECT_EQ(sprite->animation->_curAnim, nullptr);
    EXPECT_TRUE(walk->finished);
    EXPECT_TRUE(walk->paused);
    EXPECT_EQ(shown(*sprite), 2);
    sprite->animation->update(1);
    EXPECT_EQ(shown(*sprite), 2);
    sprite->destroy();
}

TEST_F(NxAnimationControllerTest, ReplayingComparesTheFlipsWithNone) {
    // Replaying the running animation shows no new frame, so only its flips can mark the sprite.
    struct Case {
        const char* name;
        bool flipX;
        bool flipY;
        bool dirty;
    };
    const Case cases[] = {{"plain", false, false, false}, {"flipped across", true, false, true},
                          {"flipped upside down", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = spriteWith(4);
        sprite->animation->add("a", {0, 1}, 10, true, c.flipX, c.flipY);
        sprite->animation->play("a");
        // Cleared after the first play so that only the replay can set dirty.
        sprite->dirty = false;
        sprite->animation->play("a");
        EXPECT_EQ(sprite->dirty, c.dirty);
        sprite->destroy();
    }
}

TEST_F(NxAnimationControllerTest, PlayingAnotherAnimationStopsTheFirst) {
    auto sprite = spriteWith(4);
    sprite->animation->add("a", {0, 1}, 10);
    sprite->animation->add("b", {2, 3}, 10);
    sprite->animation->play("a");
    const auto a = sprite->animation->_curAnim;
    sprite->animation->play("b");
    EXPECT_TRUE(a->finished);
    EXPECT_TRUE(a->paused);
    // b shows its first entry, frame 2.
    EXPECT_EQ(shown(*sprite), 2);
    // 0.15 exceeds b's 0.1 s frame, so the sprite's own update moves b one step.
    sprite->update(0.15);
    EXPECT_EQ(shown(*sprite), 3) << "the sprite's update steps the animation";
    sprite->destroy();
}

TEST_F(NxAnimationControllerTest, NewFramesClearTheAnimations) {
    auto sprite = spriteWith(4);
    sprite->animation->add("a", {0, 1}, 10);
    sprite->animation->play("a");
    const auto a = sprite->animation->_curAnim;
    // Set so the test can show that destroy keeps it.
    sprite->animation->finishCallback = [](const std::string&) {};
    // Loading a new graphic replaces the frames, so the controller clears its animations and
    // resets the frame index to 0.
    sprite->loadGraphic(NxGraphic::fromRectangle(32, 16, 0xFF000000, true), true, 16, 16);
    EXPECT_TRUE(sprite->animation->_animations.empty());
    EXPECT_EQ(sprite->animation->_curAnim, nullptr);
    // A destroyed animation has no parent and an empty frame list.
    EXPECT_EQ(a->parent, nullptr) << "cleared animations are destroyed";
    EXPECT_TRUE(a->frames.empty());
    EXPECT_EQ(sprite->animation->frameIndex, 0);
    // This copy keeps the controller alive so it can be inspected after the sprite is destroyed.
    const auto controller = sprite->animation;
    sprite->destroy();
    EXPECT_EQ(controller->_sprite, nullptr);
    EXPECT_EQ(controller->callback, nullptr);
    EXPECT_NE(controller->finishCallback, nullptr) << "destroy keeps the finish callback";
}

TEST_F(NxAnimationControllerTest, FrameDurationsComeFromTheSpritesFrames) {
    auto sprite = spriteWith(4);
    sprite->frames->frames[2]->duration = 0.25;
    // getFrameDuration reads the duration set on the sprite's frame. Untimed frames and the
    // out-of-range indices 9 and -1 give 0.
    EXPECT_EQ(sprite->animation->getFrameDuration(2), 0.25);
    EXPECT_EQ(sprite->animation->getFrameDuration(1), 0);
    EXPECT_EQ(sprite->animation->getFrameDuration(9), 0);
    EXPECT_EQ(sprite->animation->getFrameDuration(-1), 0);
    sprite->destroy();
}

}  // namespace
}  // namespace nova
