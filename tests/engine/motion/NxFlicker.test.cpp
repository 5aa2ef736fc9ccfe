/*
 * Tests that a flicker record only refers to its object, timer and callbacks. The object and timer
 * are held weakly. Destroy clears all four references without calling a callback, stopping the
 * timer or changing the object, however often it is called.
 */
#include "engine/motion/NxFlicker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/NxG.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/foundation/NxTimer.hpp"
#include "engine/foundation/NxTimerManager.hpp"

using namespace nova;

namespace {

// True when both weak references have expired and neither callback is set, which is the state a
// new or destroyed record should be in.
bool allEmpty(const NxFlicker& flicker) {
    return flicker.object.expired() && flicker.timer.expired() && !flicker.completionCallback &&
           !flicker.progressCallback;
}

TEST(NxFlicker, ANewRecordRefersToNothingAndSurvivesDestroy) {
    NxFlicker flicker;
    EXPECT_TRUE(allEmpty(flicker));
    flicker.destroy();
    flicker.destroy();
    EXPECT_TRUE(allEmpty(flicker));
}

TEST(NxFlicker, DestroyLetsGoWithoutStoppingTheTimerOrTouchingTheObject) {
    // Resets the global program state so the timer here starts from a known clock; the same call
    // at the end restores it for later tests.
    NxG::restoreProgramStart();
    auto manager = std::make_shared<NxTimerManager>();
    auto timer = std::make_shared<NxTimer>(manager);
    int ticks = 0;
    timer->start(0.1, [&](NxTimer&) { ++ticks; }, 0);
    auto object = NxObject::create(3, 4, 5, 6);
    int calls = 0;

    NxFlicker flicker;
    flicker.object = object;
    flicker.timer = timer;
    flicker.completionCallback = [&](NxFlicker&) { ++calls; };
    flicker.progressCallback = [&](NxFlicker&) { ++calls; };

    flicker.destroy();
    flicker.destroy();

    EXPECT_TRUE(allEmpty(flicker));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(timer->active);
    EXPECT_TRUE(std::count(manager->_timers.begin(), manager->_timers.end(), timer) == 1);
    // One manager update of 0.1 seconds fires the timer once, showing that destroy left it running
    // and registered.
    manager->update(0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(object->exists);
    EXPECT_EQ(object->x, 3);
    EXPECT_EQ(object->width, 5);
    manager->destroy();
    NxG::restoreProgramStart();
}

TEST(NxFlicker, DoesNotKeepItsObjectOrTimerAlive) {
    NxFlicker flicker;
    {
        auto object = NxObject::create();
        auto timer = std::make_shared<NxTimer>(nullptr);
        flicker.object = object;
        flicker.timer = timer;
    }
    // The weak references expire as soon as the scoped owners are gone.
    EXPECT_TRUE(flicker.object.expired());
    EXPECT_TRUE(flicker.timer.expired());
}

}  // namespace
