/*
 * Tests tweens that move named numeric properties of an object and tweens that hand a plain number
 * to a callback. Values are written through the object's setters, dotted names step into nested
 * objects, start values are read when the delay ends and the last write is the exact end value.
 * Errors in property names are raised either when the tween is created or at its first update, and
 * the message names the property.
 */
#include "engine/motion/VarTween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxText.hpp"
#include "tests/engine/motion/TweenFixture.hpp"

using namespace nova;
using nova::test::Probe;
using nova::test::TweenFixture;

namespace {

class VarTweenTest : public TweenFixture {};

// y moves from 100 to 300 in one second, so each quarter second adds 50; the finished tween is
// removed from the manager.
TEST_F(VarTweenTest, MovesASpritesYInEqualSteps) {
    auto sprite = NxSprite::create(0, 100);
    NxTween::tween(sprite, {{"y", 300}}, 1);
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        manager->update(0.25);
        seen.push_back(sprite->y);
    }
    EXPECT_EQ(seen, (std::vector<double>{150, 200, 250, 300}));
    EXPECT_TRUE(manager->_tweens.empty());
}

TEST_F(VarTweenTest, WritesGoThroughTheSettersAndTheLastIsExact) {
    auto sprite = NxSprite::create();
    NxTween::tween(sprite, {{"alpha", 0}}, 0.5);
    manager->update(0.2);
    // Alpha goes from 1 to 0 in 0.5 s, so after 0.2 s it is 1 - 0.2 / 0.5 = 0.6.
    EXPECT_DOUBLE_EQ(sprite->alpha, 0.6);
    manager->update(0.3);
    EXPECT_EQ(sprite->alpha, 0);

    auto probe = std::make_shared<Probe>();
    probe->level = 0.5;
    // Halfway, level is 0.5 + (2 - 0.5) * 0.5 = 1.25, which the setter clamps to 1, and x gets a
    // single write of 5.
    NxTween::tween(probe, {{"level", 2}, {"x", 10}}, 1);
    manager->update(0.5);
    EXPECT_EQ(probe->level, 1) << "the clamping setter ran";
    EXPECT_EQ(probe->writes, (std::vector<double>{5}));
}

TEST_F(VarTweenTest, ADottedNameMovesTheNestedObject) {
    auto sprite = NxSprite::create();
    // Halfway, scale.x goes from 1 to 2 and offset.y from 0 to -2, while scale.y is left alone.
    NxTween::tween(sprite, {{"scale.x", 3}, {"offset.y", -4}}, 1);
    manager->update(0.5);
    EXPECT_EQ(sprite->scale->x, 2);
    EXPECT_EQ(sprite->scale->y, 1);
    EXPECT_EQ(sprite->offset->y, -2);
}

TEST_F(VarTweenTest, StartValuesAreReadWhenTheDelayIsOver) {
    auto probe = std::make_shared<Probe>();
    auto options = std::make_shared<TweenOptions>();
    options->startDelay = 1;
    NxTween::tween(probe, {{"x", 100}}, 1, options);
    manager->update(0.5);
    // Written during the delay, before the tween has read its start.
    probe->set_x(60);
    manager->update(0.5);
    EXPECT_EQ(probe->x, 60) << "nothing written in the update where the delay runs out";
    manager->update(0.5);
    // The start was read as 60 when the delay ended, so half a second later x is 60 + (100 - 60) *
    // 0.5 = 80.
    EXPECT_EQ(probe->x, 80) << "moved from the value it had when the delay ended";
    EXPECT_EQ(probe->writes, (std::vector<double>{60, 80}));
}

TEST_F(VarTweenTest, RepeatingTweensGoBackToTheSameStart) {
    struct Case {
        int32_t type;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {NxTween::LOOPING, {5, 10, 5, 10}},
        {NxTween::PINGPONG, {5, 10, 5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto probe = std::make_shared<Probe>();
        auto options = std::make_shared<TweenOptions>();
        options->type = c.type;
        NxTween::tween(probe, {{"x", 10}}, 1, options);
        std::vector<double> seen;
        for (int i = 0; i < 4; ++i) {
            manager->update(0.5);
            seen.push_back(probe->x);
        }
        EXPECT_EQ(seen, c.expected);
        // Removes this case's tween before the next one starts.
        manager->clear();
    }
}

TEST_F(VarTweenTest, ErrorsNameTheProperty) {
    auto probe = std::make_shared<Probe>();
    struct Case {
        const char* name;
        TweenValues values;
        bool atCreation;
        const char* message;
    };
    // Paths through a null object or through a number fail at creation; missing properties and
    // non-numeric ones fail only at the first update.
    const Case cases[] = {
        {"a path through an empty object", {{"inner.x", 1}}, true,
         "The object does not have the property \"inner\" in \"inner.x\""},
        {"a path through a number", {{"x.y.z", 1}}, true, "The object does not have the property \"x\" in \"x.y.z\""},
        {"a missing property", {{"missing", 1}}, false, "The object does not have the property \"missing\""},
        {"a missing nested property", {{"inner.z", 1}}, false, "The object does not have the property \"z\""},
        {"a text", {{"label", 1}}, false, "The property \"label\" is not numeric."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->clear();
        // inner is null only for the cases that fail at creation.
        probe->inner = c.atCreation ? nullptr : std::make_shared<NxPoint>();
        try {
            NxTween::tween(probe, c.values, 1);
            EXPECT_FALSE(c.atCreation) << "no error at creation";
            EXPECT_EQ(manager->_tweens.size(), 1u);
            manager->update(0.5);
            ADD_FAILURE() << "no error at the first update";
        } catch (const NxError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            // A tween that fails at creation is never added; one that fails at its first update
            // stays in the manager.
            EXPECT_EQ(manager->_tweens.size(), c.atCreation ? 0u : 1u) << "a failed creation adds nothing";
        }
    }
    // The last case leaves its failing tween in the manager, so the next update throws again.
    EXPECT_THROW(manager->update(0.5), NxError) << "a failing first record fails again at the next update";
}

TEST_F(VarTweenTest, AnEmptyObjectFailsWhenTheStartValuesAreTaken) {
    // A null object is accepted at creation and fails only when the first update reads the start
    // values.
    NxTween::tween(nullptr, {{"x", 1}}, 1);
    try {
        manager->update(0.5);
        ADD_FAILURE() << "no error";
    } catch (const NxError& e) {
        EXPECT_EQ(std::string(e.what()), "The object does not have the property \"x\"");
    }
}

TEST_F(VarTweenTest, ATextObjectsSizeTweensThroughItsSetter) {
    auto text = NxText::create(0, 0, 0, "hi", 8);
    NxTween::tween(text, {{"size", 16}}, 1);
    manager->update(0.5);
    // Halfway from 8 to 16 the size is 12, set through the text's setter.
    EXPECT_EQ(text->get_size(), 12);
}

TEST_F(VarTweenTest, DestroyLetsGoOfTheObject) {
    auto probe = std::make_shared<Probe>();
    auto tween = NxTween::tween(probe, {{"x", 1}}, 1);
    tween->destroy();
    EXPECT_EQ(tween->_object, nullptr);
    EXPECT_TRUE(tween->_propertyInfos.empty());
    // After destroy only the test's own pointer holds the probe.
    EXPECT_EQ(probe.use_count(), 1);
}

class NumTweenTest : public TweenFixture {};

TEST_F(NumTweenTest, HandsOnTheStartValueWhileWaitingAndTheEndExactly) {
    std::vector<double> seen;
    auto options = std::make_shared<TweenOptions>();
    options->startDelay = 1;
    // During the delay the callback gets the start value; the tween then runs from 1 to 0 over 2
    // s.
    NxTween::num(1, 0, 2, options, [&](double v) { seen.push_back(v); });
    for (int i = 0; i < 6; ++i) manager->update(0.5);
    // Two delay updates give 1, then each half second takes a quarter of the way: 0.75, 0.5, 0.25
    // and exactly 0.
    EXPECT_EQ(seen, (std::vector<double>{1, 1, 0.75, 0.5, 0.25, 0}));
}

TEST_F(NumTweenTest, AFadeGivesStartPlusRangeTimesScale) {
    std::vector<double> seen;
    auto options = std::make_shared<TweenOptions>();
    options->ease = NxEase::sineOut;
    auto tween = NxTween::num(0.8, 0.25, 1, options, [&](double v) { seen.push_back(v); });
    manager->update(0.5);
    ASSERT_EQ(seen.size(), 1u);
    // Halfway through a 0.8 to 0.25 fade, the value is 0.8 plus the range times sineOut(0.5), and
    // the tween's value field holds the same number.
    EXPECT_EQ(seen[0], 0.8 + (0.25 - 0.8) * NxEase::sineOut(0.5));
    EXPECT_EQ(tween->value, seen[0]);
    manager->update(0.5);
    EXPECT_EQ(seen.back(), 0.25);
}

TEST(NxTweenWithoutAGame, RefusesWithAClearError) {
    // Only the statics are restored and no tween manager is set up, so num is expected to throw
    // NxError.
    NxG::restoreProgramStart();
    EXPECT_THROW(NxTween::num(0, 1), NxError);
}

}  // namespace
