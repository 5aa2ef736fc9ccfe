/*
 * Tests the mouse event manager through an input fixture that feeds pointer, button, wheel and
 * touch input to a test backend and advances the game one step at a time. Each test registers
 * objects with callbacks that append "name.kind" labels to one shared log, then drives input,
 * steps, and drains the log with take() or taken() to compare the order and count of callbacks.
 * Input queued on the backend only reaches the manager on the next step, so every helper that
 * sends input also steps. The cases cover hit order among overlapping objects, object flags,
 * cameras, pixel tests, button lists, clicks and double clicks, state switches and the manager's
 * own lifetime.
 */
#include "engine/input/NxMouseEventManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InputFixture.hpp"
#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxObject.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/input/NxMouseButton.hpp"
#include "engine/input/NxMouseEvent.hpp"
#include "platform/bitmap/BitmapData.hpp"

using namespace nova;
using aster::MouseButton;
using Calls = std::vector<std::string>;

namespace {

// Shared fixture: the helpers write to and read from the one calls log, and every helper reaches
// the manager through the global instance checked in SetUp.
class MouseEventsTest : public nova::test::InputFixture {
protected:
    void SetUp() override {
        start();
        // Aborts the test when no global manager exists, since events() dereferences it without a
        // check.
        ASSERT_TRUE(NxMouseEvent::globalManager);
    }

    NxMouseEventManager& events() { return *NxMouseEvent::globalManager; }

    /// Registers the object; each of its callbacks logs "name.kind" and checks that it was
    /// handed this very object.
    std::shared_ptr<NxMouseEvent> watch(const std::string& name, const std::shared_ptr<NxObject>& object,
                                        bool mouseChildren = false, bool pixelPerfect = true,
                                        std::optional<std::vector<int32_t>> buttons = std::nullopt) {
        // Down, up, over and out go through add, while click, double, move and wheel are set as
        // fields afterwards, so every watched record logs all eight kinds. The record is returned
        // so a test can change its flags or replace a callback.
        auto record = events().add(object, note(name, "down", object), note(name, "up", object),
                                   note(name, "over", object), note(name, "out", object), mouseChildren, true,
                                   pixelPerfect, std::move(buttons));
        record->onMouseClick = note(name, "click", object);
        record->onMouseDoubleClick = note(name, "double", object);
        record->onMouseMove = note(name, "move", object);
        record->onMouseWheel = note(name, "wheel", object);
        return record;
    }

    NxMouseEventCallback note(const std::string& name, const std::string& kind,
                              const std::shared_ptr<NxObject>& expected) {
        // Weak: a callback that owned its object would keep it alive through its own record.
        return [this, label = name + "." + kind,
                expected = std::weak_ptr<NxObject>(expected)](const std::shared_ptr<NxObject>& object) {
            // Once the object is gone, lock() yields null, so a callback that fires for a dead
            // object fails here, and the label tells which callback fired.
            EXPECT_EQ(object, expected.lock()) << label;
            calls.push_back(label);
        };
    }

    /// The calls since the last look.
    Calls take() {
        Calls out;
        // Swapping with an empty vector leaves calls empty, so the next take sees only labels
        // logged after this one.
        out.swap(calls);
        return out;
    }

    /// How many of the calls since the last look were of this kind ("a.click").
    int taken(const std::string& label) {
        // Drains the whole log, so labels of other kinds logged in the same steps are discarded
        // too.
        const Calls seen = take();
        return static_cast<int>(std::count(seen.begin(), seen.end(), label));
    }

    void moveTo(double x, double y) {
        backend.mouseMove(x, y);
        step();
    }
    void press(double x, double y, MouseButton button = MouseButton::LEFT) {
        backend.mouseDown(x, y, button);
        step();
    }
    void release(double x, double y, MouseButton button = MouseButton::LEFT) {
        backend.mouseUp(x, y, button);
        step();
    }
    /// Returns the game ticks of the step that saw the release.
    int32_t click(double x, double y) {
        press(x, y);
        release(x, y);
        return game->ticks;
    }

    // Labels in the order the callbacks ran, across all records.
    Calls calls;
};

// A 100 by 100 box by default, so box(100, 100) spans 100 to 200 on both axes and (150, 150) is
// its centre.
std::shared_ptr<NxObject> box(double x, double y, double width = 100, double height = 100) {
    return NxObject::create(x, y, width, height);
}

TEST_F(MouseEventsTest, AClickOnOneObjectGivesOverDownUpClickThenOutWhenThePointerLeaves) {
    auto a = box(100, 100);
    watch("a", a);
    moveTo(150, 150);
    EXPECT_EQ(take(), (Calls{"a.over", "a.move"}));
    press(150, 150);
    EXPECT_EQ(take(), (Calls{"a.down"}));
    release(150, 150);
    EXPECT_EQ(take(), (Calls{"a.up", "a.click"}));
    // A step with no new input and no change under the pointer must log nothing.
    step();
    EXPECT_EQ(take(), Calls{}) << "nothing while the pointer rests";
    moveTo(300, 300);
    EXPECT_EQ(take(), (Calls{"a.out"}));
}

TEST_F(MouseEventsTest, AQuickClickBetweenTwoStepsGivesDownThenUpAndClick) {
    auto a = box(100, 100);
    watch("a", a);
    moveTo(150, 150);
    take();
    // Both edges are queued before a single step: the manager reports down on that step and up
    // with click on the next, so the short press is not lost.
    backend.mouseDown(150, 150);
    backend.mouseUp(150, 150);
    step();
    EXPECT_EQ(take(), (Calls{"a.down"}));
    step();
    EXPECT_EQ(take(), (Calls{"a.up", "a.click"}));
}

// The topmost record is tested first, and the scan goes on to the records below only while each
// hit record has mouseChildren set. The point (50, 50) lies inside all three boxes.
TEST_F(MouseEventsTest, OverlappingObjectsShareThePointerUpToTheFirstThatKeepsItsChildrenOut) {
    struct Case {
        const char* name;
        bool frontChildren;
        bool middleChildren;
        Calls overs;
    };
    // Registered back to front: the latest registration is the topmost.
    const Case cases[] = {
        {"front takes it", false, false, {"front.over"}},
        {"front lets it through to the middle", true, false, {"front.over", "middle.over"}},
        {"all let it through", true, true, {"front.over", "middle.over", "back.over"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty registry; the move to (500, 400) at the end leaves every
        // box, so its out callbacks are discarded and the next case starts with nothing under the
        // pointer.
        events().removeAll();
        watch("back", box(0, 0), false);
        watch("middle", box(10, 10), c.middleChildren);
        watch("front", box(20, 20), c.frontChildren);
        moveTo(50, 50);
        Calls overs;
        // Only over callbacks matter here; move labels for the same step are dropped.
        for (const auto& call : take())
            if (call.ends_with(".over")) overs.push_back(call);
        EXPECT_EQ(overs, c.overs);
        moveTo(500, 400);
        take();
    }
}

// Back spans 0 to 100 and front 50 to 150, so (75, 75) lies on both, and front, registered later,
// sits on top.
TEST_F(MouseEventsTest, OnlyTheFrontObjectGetsButtonClickAndWheelCallbacks) {
    auto back = box(0, 0);
    auto front = box(50, 50);
    watch("back", back);
    moveTo(75, 75);
    EXPECT_EQ(take(), (Calls{"back.over", "back.move"}));

    // Coming in front of an object that was under the pointer takes the pointer from it.
    watch("front", front);
    // A step without pointer motion still re-tests the hits, so the new front record takes the
    // pointer from back on this pass.
    step();
    EXPECT_EQ(take(), (Calls{"back.out", "front.over"}));

    press(75, 75);
    release(75, 75);
    backend.mouseWheel(75, 75, 3);
    step();
    EXPECT_EQ(take(), (Calls{"front.down", "front.up", "front.click", "front.wheel"}));
}

// The later record is tested first and misses (50, 50), since it spans 400 to 500; only a hit
// record without mouseChildren ends the scan, so back still gets its over.
TEST_F(MouseEventsTest, ARecordThatMissesDoesNotStopTheScanEvenWithoutChildren) {
    watch("back", box(0, 0));
    watch("elsewhere", box(400, 300), false);
    moveTo(50, 50);
    EXPECT_EQ(taken("back.over"), 1);
}

TEST_F(MouseEventsTest, AnObjectThatIsNotLiveOrNotEnabledIsNeverUnderThePointer) {
    struct Case {
        const char* flag;
        // Each case clears one flag, either on the record itself or on its object.
        void (*clear)(NxMouseEvent&);
    };
    const Case cases[] = {
        {"mouseEnabled", [](NxMouseEvent& r) { r.mouseEnabled = false; }},
        {"alive", [](NxMouseEvent& r) { r.object->alive = false; }},
        {"exists", [](NxMouseEvent& r) { r.object->exists = false; }},
        {"visible", [](NxMouseEvent& r) { r.object->visible = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        events().removeAll();
        // Parks the pointer off the box before the record exists, so the first half starts with
        // nothing under the pointer.
        moveTo(500, 400);

        // Off before the pointer arrives: no callback at all.
        auto record = watch("a", box(100, 100));
        c.clear(*record);
        moveTo(150, 150);
        click(150, 150);
        backend.mouseWheel(150, 150, 1);
        step();
        EXPECT_EQ(take(), Calls{});

        // Off while under the pointer: out on the next pass, and nothing after it.
        events().removeAll();
        record = watch("a", box(100, 100));
        step();
        EXPECT_EQ(take(), (Calls{"a.over"}));
        c.clear(*record);
        step();
        EXPECT_EQ(take(), (Calls{"a.out"}));
        click(150, 150);
        EXPECT_EQ(take(), Calls{});
    }
}

TEST_F(MouseEventsTest, ACallbackThatHidesItsObjectStopsTheLaterCallbacksOfThatPass) {
    auto a = box(100, 100);
    auto record = watch("a", a);
    // Replaces the logging over callback with one that also hides the object, to show that the
    // manager re-checks visibility between callbacks of one pass.
    record->onMouseOver = [this](const std::shared_ptr<NxObject>& object) {
        calls.push_back("a.over");
        object->visible = false;
    };
    moveTo(150, 150);
    EXPECT_EQ(take(), (Calls{"a.over"})) << "no move for an object hidden by its over callback";
    step();
    EXPECT_EQ(take(), (Calls{"a.out"}));
}

// Screen x maps to world x minus 400 here: 450 gives 50, inside the box at 0 to 100, and 599 gives
// 199, inside the box at 150 to 250. The screen point 50 gives world x -350, on the box at -400 to
// -300, yet lies outside the camera.
TEST_F(MouseEventsTest, APointerOutsideACamerasVisibleAreaHitsNothingInIt) {
    // A 200-pixel camera placed at x = 400 and showing the world from x = 0.
    auto camera = NxG::cameras->add(NxCamera::create(400, 0, 200, 200, 1), false);
    struct Case {
        double pointerX;
        double objectX;
        bool over;
    };
    const Case cases[] = {
        {450, 0, true},
        {401, 0, true},
        {599, 150, true},
        // Each of these world points lies on its object, but not inside the camera's view.
        {400, 0, false},    // the left edge: the visible area excludes its borders
        {600, 150, false},  // the right edge
        {50, -400, false},  // left of the camera altogether
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("pointer " + std::to_string(c.pointerX) + ", object " + std::to_string(c.objectX));
        events().removeAll();
        auto object = box(c.objectX, 0);
        // Limits the object to this one camera, so only hits through its view count.
        object->set_cameras(std::make_shared<NxCameraList>(NxCameraList{camera}));
        watch("a", object);
        moveTo(c.pointerX, 50);
        EXPECT_EQ(taken("a.over"), c.over ? 1 : 0);
    }
}

// The left camera maps screen x straight to world x. The right one starts at screen 400 and shows
// world x from -200, so world x is screen x minus 600: 750 gives 150, on the box at 100 to 200,
// and 450 gives -150, a miss. The cases run in order on one record, so each move flips between
// over and out.
TEST_F(MouseEventsTest, AnObjectOnTwoCamerasIsUnderThePointerThroughEither) {
    auto left = NxG::cameras->add(NxCamera::create(0, 0, 400, 480, 1), false);
    auto right = NxG::cameras->add(NxCamera::create(400, 0, 400, 480, 1), false);
    right->scroll->set(-200, 0);  // shows world x from -200
    auto object = box(100, 100);
    object->set_cameras(std::make_shared<NxCameraList>(NxCameraList{left, right}));
    watch("a", object);

    struct Case {
        double x;
        bool over;
    };
    const Case cases[] = {{150, true}, {300, false}, {750, true}, {450, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        moveTo(c.x, 150);
        const Calls seen = take();
        const bool isOver = std::count(seen.begin(), seen.end(), "a.over") == 1;
        const bool isOut = std::count(seen.begin(), seen.end(), "a.out") == 1;
        EXPECT_TRUE(c.over ? isOver : isOut);
    }
}

TEST_F(MouseEventsTest, ATouchCountsLikeTheMousePointer) {
    watch("a", box(100, 100));
    // Parks the mouse pointer off the box, so the over below can only come from the touch.
    moveTo(700, 400);
    take();
    backend.touchBegin(1, 150, 150);
    step();
    EXPECT_EQ(take(), (Calls{"a.over"}));
    backend.touchEnd(1, 150, 150);
    step();
    // The test steps three times after the touch ends before it expects the single out.
    step();
    step();
    EXPECT_EQ(take(), (Calls{"a.out"})) << "out once the touch is gone";
}

// Alpha-0 and alpha-1 pixels at full sprite alpha miss and hit. At half alpha, alpha 1 misses
// while alpha 2 and 255 hit, and at sprite alpha 0 even the opaque pixel misses. A record without
// pixelPerfect, or an object that is not a sprite, uses only its rectangle.
TEST_F(MouseEventsTest, PixelPerfectRecordsTestTheSpritesAlpha) {
    struct Case {
        const char* name;
        bool sprite;
        bool pixelPerfect;
        double alpha;
        int column;
        bool over;
    };
    const Case cases[] = {
        {"transparent pixel", true, true, 1, 0, false},
        {"alpha 1 pixel", true, true, 1, 1, true},
        {"alpha 1 pixel at half alpha", true, true, 0.5, 1, false},
        {"alpha 2 pixel at half alpha", true, true, 0.5, 2, true},
        {"opaque pixel at half alpha", true, true, 0.5, 3, true},
        {"opaque pixel at alpha 0", true, true, 0, 3, false},
        {"transparent pixel, rectangle test", true, false, 1, 0, true},
        {"not a sprite: rectangle test", false, true, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events().removeAll();
        moveTo(500, 400);
        std::shared_ptr<NxObject> object;
        if (c.sprite) {
            // Columns of alpha 0, 1, 2 and 255. A fresh one each time: the cache disposes a
            // graphic's bitmap when its last sprite goes.
            auto picture = std::make_shared<aster::BitmapData>(4, 4, true, 0xFFFFFFFF);
            for (int y = 0; y < 4; ++y) {
                picture->setPixel32(0, y, 0x00FFFFFF);
                picture->setPixel32(1, y, 0x01FFFFFF);
                picture->setPixel32(2, y, 0x02FFFFFF);
            }
            auto sprite = NxSprite::create(100, 100);
            sprite->set_pixels(picture);
            sprite->set_alpha(c.alpha);
            object = sprite;
        } else {
            object = box(100, 100, 4, 4);
        }
        auto record = watch("a", object, false, c.pixelPerfect);
        // The manager fills the record's sprite only when the registered object is a sprite.
        EXPECT_EQ(record->sprite != nullptr, c.sprite);
        // Aims at the chosen column, one row below the sprite's top edge at y 100.
        moveTo(100 + c.column, 101);
        EXPECT_EQ(taken("a.over"), c.over ? 1 : 0);
        // Drops the registration before destroying the object, so the next case begins with no
        // record and a fresh bitmap.
        events().removeAll();
        object->destroy();
    }
}

TEST_F(MouseEventsTest, DownAndUpFollowTheListedButtons) {
    struct Case {
        const char* name;
        std::optional<std::vector<int32_t>> buttons;
        std::vector<MouseButton> pressed;
        int calls;
    };
    // The cases tie -1 to the left button, -3 to the right and -2 to the middle. Each pressed
    // button that appears in the list gives one call, so pressing left and right gives two, and a
    // button listed twice gives two calls for one press.
    const Case cases[] = {
        {"default: left", std::nullopt, {MouseButton::LEFT}, 1},
        {"default ignores right", std::nullopt, {MouseButton::RIGHT}, 0},
        {"left or right: left", std::vector<int32_t>{-1, -3}, {MouseButton::LEFT}, 1},
        {"left or right: right", std::vector<int32_t>{-1, -3}, {MouseButton::RIGHT}, 1},
        {"left or right: both at once",
         std::vector<int32_t>{-1, -3},
         {MouseButton::LEFT, MouseButton::RIGHT},
         2},
        {"left or right: middle", std::vector<int32_t>{-1, -3}, {MouseButton::MIDDLE}, 0},
        {"middle listed twice", std::vector<int32_t>{-2, -2}, {MouseButton::MIDDLE}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events().removeAll();
        watch("a", box(100, 100), false, true, c.buttons);
        moveTo(150, 150);
        take();
        for (auto button : c.pressed) backend.mouseDown(150, 150, button);
        step();
        EXPECT_EQ(taken("a.down"), c.calls);
        for (auto button : c.pressed) backend.mouseUp(150, 150, button);
        step();
        EXPECT_EQ(taken("a.up"), c.calls);
    }
}

TEST_F(MouseEventsTest, AClickNeedsThePressAndTheReleaseOverTheObject) {
    struct Case {
        const char* name;
        double pressX, middleX, releaseX;
        int clicks;
    };
    // The pointer is pressed at pressX, moved to middleX and released at releaseX, all at y 150;
    // only the press and release positions decide the click.
    const Case cases[] = {
        {"press and release over it", 150, 150, 150, 1},
        {"leaving and coming back between", 150, 400, 150, 1},
        {"released elsewhere", 150, 150, 400, 0},
        {"pressed elsewhere", 400, 150, 150, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events().removeAll();
        watch("a", box(100, 100));
        press(c.pressX, 150);
        moveTo(c.middleX, 150);
        release(c.releaseX, 150);
        EXPECT_EQ(taken("a.click"), c.clicks);
        // An extra step between cases, after the log was drained, so each case's input is handled
        // apart from the next.
        step();
    }
}

TEST_F(MouseEventsTest, TwoClicksMakeADoubleClickOnlyWithinTheDelayBetweenReleases) {
    struct Case {
        int gap;
        int doubles;
    };
    const Case cases[] = {{100, 1}, {500, 1}, {501, 0}, {900, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        events().removeAll();
        watch("a", box(100, 100));
        moveTo(150, 150);
        take();
        const int32_t first = click(150, 150);
        // Ticks here are milliseconds of 17 per step. For a gap of 100, this frame advances 66,
        // and the click's press and release steps add 34, so the two releases are 100 ticks apart.
        // The 500 and 501 cases place the limit exactly.
        frame(c.gap - 34);  // no input: one step; the two 17 ms frames of the click follow
        const int32_t second = click(150, 150);
        ASSERT_EQ(second - first, c.gap) << "the test's own timing";
        const Calls seen = take();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.click"), 2);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.double"), c.doubles);
        if (c.doubles) {
            EXPECT_EQ(seen.back(), "a.double") << "the click is reported before the double click";
        }
        // A long idle frame so no case's last click can pair with the next case's first.
        frame(1000);
    }
}

TEST_F(MouseEventsTest, ADoubleClickIsNotRememberedSoAThirdClickStartsANewPair) {
    watch("a", box(100, 100));
    moveTo(150, 150);
    take();
    // Four clicks two steps apart: pairing restarts after each double, so only the second and
    // fourth report one.
    int doubles[4] = {};
    for (int& d : doubles) {
        click(150, 150);
        d = taken("a.double");
    }
    EXPECT_EQ(doubles[0], 0);
    EXPECT_EQ(doubles[1], 1);
    EXPECT_EQ(doubles[2], 0);
    EXPECT_EQ(doubles[3], 1);
}

TEST_F(MouseEventsTest, AClickElsewhereInBetweenBreaksADoubleClick) {
    struct Case {
        const char* name;
        double elsewhereX;
    };
    // Box b spans 300 to 400, so x 350 clicks b and x 500 clicks nothing.
    const Case cases[] = {{"on empty space", 500}, {"on another object", 350}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events().removeAll();
        watch("a", box(100, 100));
        watch("b", box(300, 100));
        click(150, 150);
        click(c.elsewhereX, 150);
        click(150, 150);
        const Calls seen = take();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.click"), 2);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.double"), 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "b.double"), 0);
        frame(1000);
    }
}

TEST_F(MouseEventsTest, AStateSwitchDropsEveryRegistrationWithoutOutCallbacks) {
    // The button stays down across the switch, so the release below is a real edge.
    NxG::inputs->resetOnStateSwitch = false;
    auto a = box(100, 100);
    auto record = watch("a", a);
    press(150, 150);
    EXPECT_EQ(take(), (Calls{"a.over", "a.move", "a.down"}));

    NxG::switchState(std::make_shared<nova::test::HookState>(&onStep));
    step();
    EXPECT_EQ(take(), Calls{}) << "no out for the object under the pointer";
    EXPECT_TRUE(events()._list.empty());
    // The switch clears each record's object and callbacks as well as the list, not only the
    // manager's references to the records.
    EXPECT_FALSE(record->object);
    EXPECT_FALSE(record->onMouseClick);

    // Registered again after the switch: the press before it no longer makes a click.
    watch("a", a);
    release(150, 150);
    EXPECT_EQ(take(), (Calls{"a.over", "a.up"}));
}

TEST_F(MouseEventsTest, AStateSwitchBetweenTwoClicksGivesNoDoubleClick) {
    auto a = box(100, 100);
    watch("a", a);
    click(150, 150);
    NxG::switchState(std::make_shared<nova::test::HookState>(&onStep));
    step();
    watch("a", a);
    click(150, 150);
    const Calls seen = take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.click"), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.double"), 0);
}

// With the mouse disabled, every pass reports over again and down, wheel and move are ignored.
// Once re-enabled, one over comes on the first step and nothing on the second; disabled again, out
// repeats on each pass.
TEST_F(MouseEventsTest, WhileTheMouseIsDisabledOnlyOverAndOutRunAndOnEveryPass) {
    watch("a", box(100, 100));
    NxG::mouse->enabled = false;
    moveTo(150, 150);
    step();
    backend.mouseDown(150, 150);
    backend.mouseWheel(150, 150, 2);
    step();
    EXPECT_EQ(take(), (Calls{"a.over", "a.over", "a.over"}));

    NxG::mouse->enabled = true;
    step();
    step();
    EXPECT_EQ(take(), (Calls{"a.over"})) << "the over list is refreshed again";

    NxG::mouse->enabled = false;
    moveTo(400, 400);
    step();
    EXPECT_EQ(take(), (Calls{"a.out", "a.out"}));
}

TEST_F(MouseEventsTest, MoveRunsOnlyOnStepsWhereThePointerMoved) {
    watch("a", box(100, 100));
    moveTo(150, 150);
    // The first move both enters the box and moves, so one move is logged.
    EXPECT_EQ(taken("a.move"), 1);
    step();
    EXPECT_EQ(taken("a.move"), 0);
    moveTo(160, 150);
    EXPECT_EQ(taken("a.move"), 1);
}

TEST_F(MouseEventsTest, ACallbackMayEmptyTheRegistryInTheMiddleOfAPass) {
    auto back = box(100, 100);
    auto front = box(100, 100);
    watch("back", back);
    // Front lets the pointer through to back, so both are hit and both would get down in the same
    // pass.
    auto record = watch("front", front, true);
    record->onMouseDown = [this](const std::shared_ptr<NxObject>&) {
        calls.push_back("front.down");
        // Empties the registry from inside the pass, which the manager must survive without
        // running the remaining records.
        events().removeAll();
    };
    moveTo(150, 150);
    take();
    press(150, 150);
    EXPECT_EQ(take(), (Calls{"front.down"})) << "the back record was destroyed before its turn";
    release(150, 150);
    step();
    EXPECT_EQ(take(), Calls{});
    EXPECT_TRUE(events()._list.empty());
}

TEST_F(MouseEventsTest, RegistrationRefusesANullOrAlreadyRegisteredObject) {
    auto a = box(0, 0);
    // Registering with only an object gives the left button as the default list, and get returns
    // that same record.
    auto record = events().add(a);
    EXPECT_EQ(events().get(a), record);
    EXPECT_EQ(record->mouseButtons, std::vector<int32_t>{NxMouseButton::kLeft});
    struct Case {
        std::shared_ptr<NxObject> object;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "Cannot register a null object for mouse events."},
        {a, "The object is already registered for mouse events."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            events().add(c.object);
            ADD_FAILURE() << "no error";
        } catch (const NxError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // Neither failed add changed the list: only the first registration remains.
    EXPECT_EQ(events()._list.size(), 1u);
}

TEST_F(MouseEventsTest, ADestroyedManagerNoLongerListensForStateSwitches) {
    // A manager separate from the global one, owned only by this test.
    auto manager = std::make_shared<NxMouseEventManager>();
    auto record = manager->add(box(0, 0));
    // The pre-switch signal empties this manager's list and clears its records' objects too.
    NxG::signals->preStateSwitch->dispatch();
    EXPECT_TRUE(manager->_list.empty());
    EXPECT_FALSE(record->object) << "emptied by the switch";

    manager->add(box(0, 0));
    // Destroying empties the list and clears _point; the dispatch after it must not touch the
    // manager, and later registrations throw.
    manager->destroy();
    EXPECT_TRUE(manager->_list.empty());
    EXPECT_FALSE(manager->_point);
    NxG::signals->preStateSwitch->dispatch();
    try {
        manager->add(box(0, 0));
        ADD_FAILURE() << "no error";
    } catch (const NxError& error) {
        EXPECT_STREQ(error.what(), "Cannot register an object with a destroyed mouse event manager.");
    }
}

TEST_F(MouseEventsTest, AManagerDroppedWithoutDestroyLeavesNoListenerAndNoRecordBehind) {
    auto manager = std::make_shared<NxMouseEventManager>();
    auto object = box(0, 0);
    std::weak_ptr<NxObject> objectLeft = object;
    auto record = manager->add(object);
    // A callback that keeps its own record: a cycle that only the record's destroy breaks.
    record->onMouseOver = [record](const std::shared_ptr<NxObject>&) {};
    std::weak_ptr<NxMouseEvent> recordLeft = record;
    object = nullptr;
    record = nullptr;

    // The manager is dropped without destroy; its last owner going must remove its listener and
    // destroy its records, breaking the cycle so both weak pointers expire.
    manager = nullptr;
    NxG::signals->preStateSwitch->dispatch();  // would reach the freed manager
    EXPECT_TRUE(recordLeft.expired());
    EXPECT_TRUE(objectLeft.expired());
}

}  // namespace
