/*
 * Checks how NxTouchManager turns stage touch events into NxTouch objects, steps them through
 * their input states, makes NxSwipe objects on release and returns finished touches to a pool.
 * Events add or update touches as soon as the backend sends them, while state changes and pooling
 * happen during steps. The tests therefore mix direct reads after an event with per-step records
 * gathered by onStep. Later tests cover reuse of pooled and still-listed touches, state switches,
 * unknown IDs, coordinate conversion, listener removal and refusal of bad touches.
 */
#include "engine/input/NxTouchManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "InputFixture.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/input/NxSwipe.hpp"
#include "engine/input/NxTouch.hpp"
#include "platform/app/Multitouch.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/TouchEvent.hpp"

using namespace nova;

namespace {

class NxTouchManagerTest : public nova::test::InputFixture {
protected:
    void SetUp() override {
        start();
        // Copies NxG::swipes once per step, so swipesPerStep[i] holds the swipes of step i and
        // survives later steps.
        onStep = [this] { swipesPerStep.push_back(NxG::swipes); };
    }

    NxTouchManager& touches() { return *NxG::touches; }

    std::vector<std::vector<std::shared_ptr<NxSwipe>>> swipesPerStep;
};

TEST_F(NxTouchManagerTest, ATouchLivesThroughItsStepsAndIsThenPooled) {
    backend.touchBegin(4, 120, 60, 0.5);
    // The touch exists right after the begin event, before any step, with its ID, pressure and
    // world x already set.
    auto touch = touches().getFirst();
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->input->ID, 4);
    EXPECT_DOUBLE_EQ(touch->pressure, 0.5);
    EXPECT_EQ(touch->x, 120);

    struct Row {
        const char* moment;
        void (*event)(aster::HeadlessBackend&);
        NxInputState state;
        bool listed;
        std::size_t swipes;
        bool justStarted;
    };
    // One row per step. A touch stays listed for one step after its JUST_RELEASED step and is
    // pooled on the next, and only the lifting step holds a swipe.
    const Row rows[] = {
        {"first step", nullptr, NxInputState::JUST_PRESSED, true, 0, true},
        {"held", nullptr, NxInputState::PRESSED, true, 0, false},
        {"moved", [](aster::HeadlessBackend& b) { b.touchMove(4, 200, 90); }, NxInputState::PRESSED, true, 0,
         false},
        {"lifted", [](aster::HeadlessBackend& b) { b.touchEnd(4, 200, 90); }, NxInputState::JUST_RELEASED,
         true, 1, false},
        {"released, still first", nullptr, NxInputState::RELEASED, true, 0, false},
        {"pooled", nullptr, NxInputState::RELEASED, false, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.moment);
        if (row.event) row.event(backend);
        step();
        EXPECT_EQ(touch->input->current, row.state);
        EXPECT_EQ(touches().getFirst() == touch, row.listed);
        EXPECT_EQ(touches()._touchesCache.count(4), row.listed ? 1u : 0u);
        EXPECT_EQ(swipesPerStep.back().size(), row.swipes);
        // justStarted is non-empty only on the first step, while the touch is JUST_PRESSED.
        EXPECT_EQ(!touches().justStarted()->empty(), row.justStarted);
    }
    ASSERT_EQ(touches()._inactiveTouches.size(), 1u);
    EXPECT_EQ(touches()._inactiveTouches[0], touch);

    // Index 3 is the lifting step, the fourth step of the run.
    const auto& swipe = *swipesPerStep[3][0];
    EXPECT_EQ(swipe.ID, 4);
    // The swipe holds the touch's own justPressedPosition object, not a copy.
    EXPECT_EQ(swipe.startPosition, touch->justPressedPosition);
    EXPECT_DOUBLE_EQ(swipe.startPosition->x, 120);
    EXPECT_DOUBLE_EQ(swipe.startPosition->y, 60);
    EXPECT_DOUBLE_EQ(swipe.endPosition->x, 200);
    EXPECT_DOUBLE_EQ(swipe.endPosition->y, 90);
    // The press step and the lifting step are three steps apart, at 17 ticks each.
    EXPECT_EQ(swipe._endTimeInTicks - swipe._startTimeInTicks, 3 * 17);
}

TEST_F(NxTouchManagerTest, TheNextFingerReusesTheMostRecentlyPooledTouch) {
    backend.touchBegin(1, 10, 10);
    backend.touchBegin(2, 20, 20);
    step();
    auto first = touches().list[0];
    auto second = touches().list[1];
    backend.touchEnd(1, 10, 10);
    step();
    step();
    backend.touchEnd(2, 20, 20);
    step();
    step();
    step();  // second pooled, after first
    // Touch 1 was pooled one step before touch 2. The next begin takes the touch pooled last and
    // leaves touch 1 in the pool.
    ASSERT_EQ(touches()._inactiveTouches.size(), 2u);
    EXPECT_TRUE(touches().list.empty());

    // A begin event takes a touch from the pool at once, before any step. It rebinds the touch to
    // the new ID and drops the old ID from _touchesCache.
    backend.touchBegin(9, 30, 40, 0.25);
    ASSERT_EQ(touches().list.size(), 1u);
    auto reused = touches().list[0];
    EXPECT_EQ(reused, second);
    EXPECT_EQ(reused->input->ID, 9);
    EXPECT_EQ(reused->input->current, NxInputState::JUST_PRESSED);
    EXPECT_DOUBLE_EQ(reused->pressure, 0.25);
    EXPECT_EQ(reused->x, 30);
    EXPECT_EQ(touches()._touchesCache.at(9), reused);
    EXPECT_EQ(touches()._touchesCache.count(2), 0u);
    ASSERT_EQ(touches()._inactiveTouches.size(), 1u);
    EXPECT_EQ(touches()._inactiveTouches[0], first);
}

TEST_F(NxTouchManagerTest, AShortTapIsJustStartedForOneStepThenSwipesFromWhereItBegan) {
    std::vector<std::size_t> started;
    std::vector<NxInputState> states;
    onStep = [&] {
        swipesPerStep.push_back(NxG::swipes);
        started.push_back(touches().justStarted()->size());
        auto first = touches().getFirst();
        states.push_back(first ? first->input->current : NxInputState::RELEASED);
    };
    // Begin and end arrive before the same step, so the first step still shows JUST_PRESSED and
    // the release takes effect on the next step.
    backend.touchBegin(3, 50, 70);
    backend.touchEnd(3, 50, 70);
    step();
    const int32_t tapTicks = game->ticks;
    step();
    step();
    step();
    EXPECT_EQ(states, (std::vector<NxInputState>{NxInputState::JUST_PRESSED, NxInputState::JUST_RELEASED,
                                                 NxInputState::RELEASED, NxInputState::RELEASED}));
    EXPECT_EQ(started, (std::vector<std::size_t>{1, 0, 0, 0}));
    EXPECT_TRUE(touches().list.empty()) << "pooled on the fourth step";
    // The swipe appears in step 2 but starts at the tick of step 1, when the touch was
    // JUST_PRESSED.
    ASSERT_EQ(swipesPerStep[0].size(), 0u);
    ASSERT_EQ(swipesPerStep[1].size(), 1u);
    EXPECT_EQ(swipesPerStep[2].size(), 0u);
    const auto& swipe = *swipesPerStep[1][0];
    EXPECT_EQ(swipe.ID, 3);
    EXPECT_DOUBLE_EQ(swipe.startPosition->x, 50);
    EXPECT_DOUBLE_EQ(swipe.startPosition->y, 70);
    EXPECT_EQ(swipe._startTimeInTicks, tapTicks);
    EXPECT_DOUBLE_EQ(swipe.endPosition->x, 50);
    EXPECT_DOUBLE_EQ(swipe.endPosition->y, 70);
}

TEST_F(NxTouchManagerTest, AShortTapOfARecycledTouchSwipesFromItsOwnStartNotThePreviousFingers) {
    backend.touchBegin(1, 15, 25);
    step();
    backend.touchEnd(1, 15, 25);
    step();
    step();
    step();
    ASSERT_EQ(touches()._inactiveTouches.size(), 1u);
    // Touch 1's pooled object is reused for ID 2. Its start position and time must come from this
    // tap, not from the earlier finger at (15, 25).
    backend.touchBegin(2, 80, 90);
    backend.touchEnd(2, 80, 90);
    step();
    const int32_t tapTicks = game->ticks;
    EXPECT_TRUE(swipesPerStep.back().empty());
    step();
    ASSERT_EQ(swipesPerStep.back().size(), 1u);
    const auto& swipe = *swipesPerStep.back()[0];
    EXPECT_EQ(swipe.ID, 2);
    EXPECT_DOUBLE_EQ(swipe.startPosition->x, 80);
    EXPECT_DOUBLE_EQ(swipe.startPosition->y, 90);
    EXPECT_EQ(swipe._startTimeInTicks, tapTicks);
}

TEST_F(NxTouchManagerTest, ATapThenAFingerDownAgainBeforeAStepIsOneTouchHeld) {
    backend.touchBegin(5, 40, 40);
    backend.touchEnd(5, 40, 40);
    // A second begin for ID 5 before any step follows the pending end. The result is one touch
    // that is simply held and never swipes.
    backend.touchBegin(5, 60, 60);
    step();
    step();
    ASSERT_EQ(touches().list.size(), 1u);
    EXPECT_EQ(touches().list[0]->input->current, NxInputState::PRESSED);
    for (const auto& swipes : swipesPerStep) EXPECT_TRUE(swipes.empty());
}

TEST_F(NxTouchManagerTest, TwoFingersLiftedTogetherSwipeInReverseListOrder) {
    backend.touchBegin(11, 1, 1);
    backend.touchBegin(22, 2, 2);
    step();
    backend.touchEnd(11, 1, 1);
    backend.touchEnd(22, 2, 2);
    step();
    ASSERT_EQ(swipesPerStep[1].size(), 2u);
    // Both swipes are made on the same step, the later-listed touch first.
    EXPECT_EQ(swipesPerStep[1][0]->ID, 22);
    EXPECT_EQ(swipesPerStep[1][1]->ID, 11);
}

TEST_F(NxTouchManagerTest, MouseSwipesComeBeforeTouchSwipesInAStep) {
    backend.touchBegin(5, 1, 1);
    backend.mouseDown(1, 1);
    step();
    backend.touchEnd(5, 1, 1);
    backend.mouseUp(1, 1);
    step();
    ASSERT_EQ(swipesPerStep[1].size(), 2u);
    // The mouse swipe carries ID −1 and comes ahead of the touch swipe.
    EXPECT_EQ(swipesPerStep[1][0]->ID, -1);
    EXPECT_EQ(swipesPerStep[1][1]->ID, 5);
}

TEST_F(NxTouchManagerTest, AStateSwitchPoolsEveryFingerWithoutASwipeAndLaterEventsAreIgnored) {
    backend.touchBegin(7, 10, 10);
    step();
    // Switching state empties the list and the cache and pools the held finger as RELEASED. The
    // later move and end for ID 7 find no listed touch and are dropped.
    NxG::switchState(std::make_shared<nova::test::HookState>(&onStep));
    step();
    EXPECT_TRUE(touches().list.empty());
    EXPECT_TRUE(touches()._touchesCache.empty());
    ASSERT_EQ(touches()._inactiveTouches.size(), 1u);
    EXPECT_EQ(touches()._inactiveTouches[0]->input->current, NxInputState::RELEASED);
    backend.touchMove(7, 30, 30);
    backend.touchEnd(7, 30, 30);
    step();
    step();
    EXPECT_TRUE(touches().list.empty());
    for (const auto& swipes : swipesPerStep) EXPECT_TRUE(swipes.empty());
}

TEST_F(NxTouchManagerTest, ABeginForAListedReleasedTouchReusesIt) {
    backend.touchBegin(6, 10, 10);
    step();
    backend.touchEnd(6, 10, 10);
    step();
    step();
    auto touch = touches().getFirst();
    ASSERT_EQ(touch->input->current, NxInputState::RELEASED);
    // A begin for an ID whose touch is still listed but RELEASED reuses that same object, instead
    // of taking one from the pool or adding another.
    backend.touchBegin(6, 40, 40, 0.75);
    step();
    EXPECT_EQ(touches().list.size(), 1u);
    EXPECT_EQ(touches().getFirst(), touch);
    EXPECT_EQ(touch->input->current, NxInputState::JUST_PRESSED);
    EXPECT_DOUBLE_EQ(touch->pressure, 0.75);
    EXPECT_EQ(touch->x, 40);
    EXPECT_TRUE(touches()._inactiveTouches.empty());
}

TEST_F(NxTouchManagerTest, EventsForUnknownIdsAreIgnored) {
    // A move and an end for an ID never begun neither create a touch nor put anything in the pool.
    backend.touchMove(99, 5, 5);
    backend.touchEnd(99, 5, 5);
    step();
    EXPECT_TRUE(touches().list.empty());
    EXPECT_TRUE(touches()._inactiveTouches.empty());
}

TEST_F(NxTouchManagerTest, JustStartedFillsAGivenArrayAfterEmptyingIt) {
    backend.touchBegin(1, 1, 1);
    step();
    backend.touchBegin(2, 2, 2);
    backend.touchBegin(3, 3, 3);
    step();
    // The given list starts with all three listed touches and a null. justStarted empties it
    // first, so only the two JUST_PRESSED touches remain.
    auto given = std::make_shared<NxTouchManager::TouchList>(touches().list);
    given->push_back(nullptr);
    auto result = touches().justStarted(given);
    EXPECT_EQ(result, given);
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ((*result)[0]->input->ID, 2);
    EXPECT_EQ((*result)[1]->input->ID, 3);
    // Called without a list, justStarted returns a list of its own rather than the last one given.
    EXPECT_NE(touches().justStarted(), given);
}

TEST_F(NxTouchManagerTest, WorldPositionIsNotRecomputedWhenTheCameraScrollsUnderAStillFinger) {
    backend.touchBegin(1, 100, 100);
    step();
    // Scrolling the camera under a still finger leaves its stored x at 100. The next move event
    // recomputes it: 101 + 300 = 401.
    NxG::camera->scroll->set(300, 0);
    step();
    step();
    EXPECT_EQ(touches().getFirst()->x, 100);
    backend.touchMove(1, 101, 100);
    EXPECT_EQ(touches().getFirst()->x, 401);
}

TEST_F(NxTouchManagerTest, StagePositionsAreTruncatedAndDividedByTheScale) {
    // Stage coordinates are truncated toward zero: 33.9 gives 33 and −0.5 gives 0.
    backend.touchBegin(1, 33.9, -0.5);
    EXPECT_EQ(touches().getFirst()->screenX, 33);
    EXPECT_EQ(touches().getFirst()->screenY, 0);
}

TEST_F(NxTouchManagerTest, TheConstructorAsksForTouchPointEvents) {
    // The manager's limit matches the platform's, and building the manager switched the platform
    // to touch-point input mode.
    EXPECT_EQ(NxTouchManager::maxTouchPoints, aster::Multitouch::get_maxTouchPoints());
    EXPECT_EQ(aster::Multitouch::get_inputMode(), aster::MultitouchInputMode::TOUCH_POINT);
}

TEST_F(NxTouchManagerTest, ADestroyedManagerNoLongerHearsTheStage) {
    backend.touchBegin(1, 1, 1);
    auto touch = touches().getFirst();
    // destroy clears each touch's input and start point and removes the three stage listeners.
    // Later events add nothing, and the next step makes no swipe.
    touches().destroy();
    EXPECT_FALSE(touch->input);
    EXPECT_FALSE(touch->justPressedPosition);
    for (const char* type :
         {aster::TouchEvent::TOUCH_BEGIN, aster::TouchEvent::TOUCH_MOVE, aster::TouchEvent::TOUCH_END})
        EXPECT_FALSE(backend.stage().hasEventListener(type)) << type;
    backend.touchBegin(2, 5, 5);
    backend.touchEnd(1, 1, 1);
    EXPECT_TRUE(touches().list.empty());
    step();
    EXPECT_TRUE(swipesPerStep.back().empty());
}

TEST_F(NxTouchManagerTest, AddingANullOrDestroyedTouchIsRefusedAndLeavesTheListAlone) {
    // A destroyed touch is refused just like null. add throws NxError before the list or the cache
    // changes.
    auto destroyed = std::make_shared<NxTouch>(0, 0, 8);
    destroyed->destroy();
    const std::shared_ptr<NxTouch> refused[] = {nullptr, destroyed};
    for (const auto& touch : refused) {
        SCOPED_TRACE(touch ? "destroyed" : "null");
        EXPECT_THROW(touches().add(touch), NxError);
        EXPECT_TRUE(touches().list.empty());
        EXPECT_TRUE(touches()._touchesCache.empty());
    }
    // The passes that read every listed touch still run.
    step();
    EXPECT_TRUE(touches().justStarted()->empty());
}

TEST(NxTouchManagerLifetime, AManagerDroppedWithoutDestroyStopsListening) {
    NxG::restoreProgramStart();
    aster::HeadlessBackend backend;
    // There is no destroy call here. Dropping the last shared_ptr alone must remove the
    // TOUCH_BEGIN listener from the stage.
    auto manager = std::make_shared<NxTouchManager>();
    manager = nullptr;
    backend.touchBegin(1, 1, 1);
    EXPECT_FALSE(backend.stage().hasEventListener(aster::TouchEvent::TOUCH_BEGIN));
}

class NxTouchScaleTest : public nova::test::InputFixture {};

TEST_F(NxTouchScaleTest, ATouchIsMeasuredInGamePixels) {
    // 426 x 240 in the 853 x 480 window: scale 2, the game one pixel in from the left.
    start(426, 240);
    backend.touchBegin(1, 302, 99);
    const auto touch = NxG::touches->getFirst();
    // The x offset comes off before dividing: (302 − 1) / 2 = 150.5, truncated to 150. y has no
    // offset, so 99 / 2 = 49.5 gives 49.
    EXPECT_EQ(touch->_globalScreenX, 150);
    EXPECT_EQ(touch->_globalScreenY, 49);
    EXPECT_EQ(touch->x, 150);
}

}  // namespace
