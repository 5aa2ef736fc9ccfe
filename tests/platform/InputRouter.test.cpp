/*
 * Tests how the headless backend's input router picks the target of pointer, touch, key and text
 * events, and what those events carry. Each Pointer test starts from a panel on the root holding
 * two filled sprites. The box low covers 10..60 on both axes, and high covers 30..80 and wins
 * where the two overlap. The backend's mouse, touch, key and text calls go through the router.
 * Listeners on the panel or the stage record label:target pairs into a shared log, so bubbling
 * order and the chosen target are checked together. targetAt asks the router for a hit without
 * sending any event.
 */
#include "platform/app/InputRouter.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/events/TextEvent.hpp"
#include "platform/events/TouchEvent.hpp"

using aster::Event;
using aster::HeadlessBackend;
using aster::Lib;
using aster::MouseEvent;
using aster::Sprite;

namespace {
// Builds a named sprite at (x, y) whose filled square spans 0..size in its own space, so in its
// parent it covers x..x+size.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double size) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->x = x;
    s->y = y;
    s->graphics.beginFill(0);
    s->graphics.drawRect(0, 0, size, size);
    s->graphics.endFill();
    return s;
}

// The stage is checked before the general case so it reads as "stage" rather than by its name; a
// null target or one that is not a display object gives "?".
std::string nameOf(const aster::EventDispatcher* target) {
    const auto* object = dynamic_cast<const aster::DisplayObject*>(target);
    if (dynamic_cast<const aster::Stage*>(target)) return "stage";
    return object ? object->name : "?";
}

// Two overlapping boxes under a panel on the root: panel(0..) > low(10,10,50), high(30,30,50).
struct Pointer : ::testing::Test {
    HeadlessBackend backend;
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> low = box("low", 10, 10, 50);
    std::shared_ptr<Sprite> high = box("high", 30, 30, 50);
    std::vector<std::string> log;

    Pointer() {
        panel->name = "panel";
        panel->addChild(low);
        panel->addChild(high);
        // The panel sits at the origin, so the boxes' positions are also stage coordinates once
        // the panel hangs on Lib::current().
        Lib::current()->addChild(panel);
    }

    // Logs the event's target, not the listener's owner, so a listener on the panel records the
    // box that was actually hit.
    void listen(aster::EventDispatcher& on, const std::string& type, const std::string& label) {
        on.addEventListener(type, [this, label](Event& e) {
            log.push_back(label + ":" + nameOf(e.target));
        });
    }

    // Returns the router's hit result for a stage point; a null result would show as "?" through
    // nameOf.
    std::string targetAt(double x, double y) {
        return nameOf(backend.input().targetAt(x, y).get());
    }
};
}  // namespace

TEST_F(Pointer, TheTopmostObjectUnderThePointGetsTheEventWithLocalCoordinates) {
    double localX = -1, localY = -1;
    high->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
        localX = e.as<MouseEvent>().localX;
        localY = e.as<MouseEvent>().localY;
        EXPECT_EQ(e.as<MouseEvent>().stageX, 40);
        EXPECT_TRUE(e.as<MouseEvent>().shiftKey);
    });
    listen(*panel, MouseEvent::MOUSE_DOWN, "panel");
    listen(backend.stage(), MouseEvent::MOUSE_DOWN, "stage");
    // Worked: (40, 45) lies in both boxes and high is on top, so its local point is (40−30, 45−30)
    // = (10, 15) while stageX stays 40. The flag triple {false, false, true} sets shift. The log
    // shows the event bubbling from high to the panel and then the stage, each seeing high as
    // target.
    backend.mouseDown(40, 45, aster::MouseButton::LEFT, {false, false, true});
    EXPECT_EQ(localX, 10);
    EXPECT_EQ(localY, 15);
    EXPECT_EQ(log, (std::vector<std::string>{"panel:high", "stage:high"}));
}

TEST_F(Pointer, TargetTable) {
    struct Case {
        const char* what;
        double x, y;
        const char* target;
    };
    // (15, 15) is only in low. (40, 40) is in both, with high on top. (75, 75) is only in high.
    // (80, 50) shows high's far edge 30+50 = 80 is excluded, and 80 is past low's 60 too, so the
    // stage takes it.
    const Case cases[] = {
        {"only low", 15, 15, "low"},
        {"overlap", 40, 40, "high"},
        {"only high", 75, 75, "high"},
        {"empty space", 200, 200, "stage"},
        {"right edge is outside", 80, 50, "stage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(targetAt(c.x, c.y), c.target);
    }
}

TEST_F(Pointer, HiddenAndDisabledObjectsLetThePointerThrough) {
    high->visible = false;
    EXPECT_EQ(targetAt(40, 40), "low");
    high->visible = true;
    high->mouseEnabled = false;
    EXPECT_EQ(targetAt(40, 40), "panel");  // hit, but it cannot take the event: its container does
    // With mouseChildren also off, high drops out entirely and the hit falls to low beneath it.
    high->mouseChildren = false;
    EXPECT_EQ(targetAt(40, 40), "low");  // both off: see-through
    // With the panel's mouseChildren off, a hit on any of its children is given to the panel
    // itself.
    panel->mouseChildren = false;
    EXPECT_EQ(targetAt(15, 15), "panel");
}

TEST_F(Pointer, AShapeIsHitButItsContainerTakesTheEvent) {
    auto shape = std::make_shared<aster::Shape>();
    shape->graphics.beginFill(0);
    shape->graphics.drawRect(300, 300, 10, 10);
    panel->addChild(shape);
    // The shape's rectangle at 300..310 is far from both boxes, so only the shape can be hit at
    // (305, 305), yet the event goes to the panel.
    EXPECT_EQ(targetAt(305, 305), "panel");
}

TEST_F(Pointer, ClickNeedsPressAndReleaseOnTheSameObject) {
    listen(*panel, MouseEvent::CLICK, "click");
    backend.mouseDown(15, 15);
    // The press lands on low at (15, 15) and the release on high at (75, 75), so no click follows.
    backend.mouseUp(75, 75);
    EXPECT_TRUE(log.empty());
    backend.mouseDown(75, 75);
    // The release at (70, 70) is still only inside high, so the press and release pair up into one
    // click that bubbles to the panel.
    backend.mouseUp(70, 70);
    EXPECT_EQ(log, std::vector<std::string>{"click:high"});
}

TEST_F(Pointer, OtherButtonsWheelAndLeaveHaveTheirOwnEvents) {
    listen(backend.stage(), MouseEvent::RIGHT_MOUSE_DOWN, "rd");
    listen(backend.stage(), MouseEvent::MIDDLE_MOUSE_UP, "mu");
    listen(backend.stage(), MouseEvent::MOUSE_LEAVE, "leave");
    int delta = 0;
    backend.stage().addEventListener(MouseEvent::MOUSE_WHEEL, [&](Event& e) { delta = e.as<MouseEvent>().delta; });
    // The right press at (15, 15) targets low. The middle release at (500, 15) misses both boxes
    // and goes to the stage. The wheel delta of −3 arrives unchanged, and the leave is sent to the
    // stage.
    backend.mouseDown(15, 15, aster::MouseButton::RIGHT);
    backend.mouseUp(500, 15, aster::MouseButton::MIDDLE);
    backend.mouseWheel(0, 0, -3);
    backend.mouseLeave();
    EXPECT_EQ(log, (std::vector<std::string>{"rd:low", "mu:stage", "leave:stage"}));
    EXPECT_EQ(delta, -3);
}

TEST_F(Pointer, MovingAcrossObjectsSendsOutThenOver) {
    listen(*panel, MouseEvent::MOUSE_OUT, "out");
    listen(*panel, MouseEvent::MOUSE_OVER, "over");
    // Entering low at (15, 15) gives over:low, and (16, 16) stays on low and sends nothing. (75,
    // 75) is only in high, so low's out comes before high's over.
    backend.mouseMove(15, 15);
    backend.mouseMove(16, 16);
    backend.mouseMove(75, 75);
    EXPECT_EQ(log, (std::vector<std::string>{"over:low", "out:low", "over:high"}));
}

TEST_F(Pointer, TouchesBubbleAndTheFirstFingerIsPrimary) {
    std::vector<std::string> seen;
    backend.stage().addEventListener(aster::TouchEvent::TOUCH_BEGIN, [&](Event& e) {
        const auto& t = e.as<aster::TouchEvent>();
        seen.push_back(nameOf(e.target) + "#" + std::to_string(t.touchPointID) + (t.isPrimaryTouchPoint ? "p" : ""));
        EXPECT_EQ(t.pressure, 0.5);
    });
    // Touch 7 is primary because no finger is down. Touch 8 at (500, 400) hits nothing and isn't
    // primary. After 7 ends, touch 9 is still not primary while 8 is down. Once 8 and 9 end, touch
    // 10 is primary again.
    backend.touchBegin(7, 15, 15, 0.5);
    backend.touchBegin(8, 500, 400, 0.5);
    backend.touchEnd(7, 15, 15);
    backend.touchBegin(9, 75, 75, 0.5);  // another finger is still down: not primary
    backend.touchEnd(8, 0, 0);
    backend.touchEnd(9, 0, 0);
    backend.touchBegin(10, 75, 75, 0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"low#7p", "stage#8", "high#9", "high#10p"}));
}

TEST_F(Pointer, KeysAndTextGoToTheFocusElseTheStage) {
    listen(backend.stage(), aster::KeyboardEvent::KEY_DOWN, "down");
    listen(backend.stage(), aster::KeyboardEvent::KEY_UP, "up");
    listen(backend.stage(), aster::TextEvent::TEXT_INPUT, "text");
    int code = 0;
    backend.stage().addEventListener(aster::KeyboardEvent::KEY_DOWN, [&](Event& e) { code = e.as<aster::KeyboardEvent>().keyCode; });
    // With no focus set the key goes to the stage; after focusing high, the key up and the text
    // both target high and bubble up to the stage listeners.
    backend.keyDown(65, 'a');
    backend.stage().set_focus(high);
    backend.keyUp(65, 'a');
    backend.textInput("é");
    panel->removeChild(high);  // a focus that left the stage no longer takes keys
    backend.keyDown(66);
    // The text's character also goes out as a key press of its own, to the same focus.
    EXPECT_EQ(log, (std::vector<std::string>{"down:stage", "up:high", "down:high", "up:high", "text:high",
                                             "down:stage"}));
    // 66 is the last key down, so it overwrites the 65 from the first press.
    EXPECT_EQ(code, 66);
}

TEST_F(Pointer, EachCharacterOfTypedTextNoKeyCarriedIsAKeyPressOfCodeZero) {
    const auto keys = [this](Event& e) {
        const auto& key = e.as<aster::KeyboardEvent>();
        // Logs each key event as "type keyCode/charCode".
        log.push_back(e.type + " " + std::to_string(key.keyCode) + "/" + std::to_string(key.charCode));
    };
    backend.stage().addEventListener(aster::KeyboardEvent::KEY_DOWN, keys);
    backend.stage().addEventListener(aster::KeyboardEvent::KEY_UP, keys);
    backend.stage().addEventListener(aster::TextEvent::TEXT_INPUT,
                                     [this](Event& e) { log.push_back("text " + e.as<aster::TextEvent>().text); });
    // Each character gives a keyDown then a keyUp with keyCode 0 and the character as charCode, in
    // text order, and one TEXT_INPUT with the whole text follows them.
    backend.textInput("a\xC3\xA9\xF0\x9F\x98\x80");
    // Called on the router with a second argument of 1, the expected log shows key presses only
    // for '?' (63), not for '!', and then the text event.
    backend.input().textInput("!?", 1);
    EXPECT_EQ(log, (std::vector<std::string>{"keyDown 0/97", "keyUp 0/97", "keyDown 0/233", "keyUp 0/233",
                                             "keyDown 0/128512", "keyUp 0/128512",
                                             "text a\xC3\xA9\xF0\x9F\x98\x80", "keyDown 0/63",
                                             "keyUp 0/63", "text !?"}));
}

TEST_F(Pointer, NonFinitePositionsAreErrors) {
    // Non-finite coordinates are rejected with aster::Error for both mouse and touch input instead
    // of being hit-tested.
    EXPECT_THROW(backend.mouseMove(std::numeric_limits<double>::quiet_NaN(), 0), aster::Error);
    EXPECT_THROW(backend.touchBegin(1, 0, std::numeric_limits<double>::infinity()), aster::Error);
}

TEST_F(Pointer, AnObjectScaledBeyondRangeIsSkippedNotAnError) {
    // A scale of 1e200 on both axes and a NaN scale leave both boxes out of hit testing. (15, 15)
    // would otherwise hit low, yet the move reaches the stage as its own target and nothing
    // throws.
    high->scaleX = high->scaleY = 1e200;
    low->scaleX = std::numeric_limits<double>::quiet_NaN();
    listen(backend.stage(), MouseEvent::MOUSE_MOVE, "stage");
    EXPECT_NO_THROW(backend.mouseMove(15, 15));
    EXPECT_EQ(log, (std::vector<std::string>{"stage:stage"}));
}

TEST_F(Pointer, AProgramsMouseEventGoesToTheStageAloneAndLeavesThePointerAlone) {
    // Places the real pointer at (200, 200) so the check below can show that dispatchMouse did not
    // move it.
    backend.mouseMove(200, 200);
    std::vector<std::string> seen;
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_OVER}) {
        backend.stage().addEventListener(type, [&](Event& e) {
            const auto& m = e.as<MouseEvent>();
            seen.push_back(m.type + " " + nameOf(e.target) + " " + std::to_string(static_cast<int>(m.localX)) + "," +
                           std::to_string(static_cast<int>(m.localY)) + (m.ctrlKey ? " ctrl" : "") +
                           (m.altKey ? " alt" : "") + (m.shiftKey ? " shift" : "") +
                           (m.relatedObject == &backend.stage() ? " related" : ""));
        });
    }
    listen(*high, MouseEvent::MOUSE_DOWN, "high");
    // Over the high box: still the stage's event, with no over/out and no click pairing.
    backend.input().dispatchMouse(MouseEvent::MOUSE_DOWN, 40, 45, {true, false, true});
    backend.input().dispatchMouse(MouseEvent::MOUSE_UP, 40, 45, {false, true, false});
    // The flags read in ctrl, alt, shift order: {true, false, true} gives ctrl and shift, and
    // {false, true, false} gives alt. Local coordinates equal the given point, relatedObject is
    // the stage, and the CLICK and MOUSE_OVER listeners never fire.
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown stage 40,45 ctrl shift related",
                                              "mouseUp stage 40,45 alt related"}));
    EXPECT_TRUE(log.empty()) << "objects under the point are not its targets";
    EXPECT_EQ(backend.stage().pointerPosition().x, 200) << "the real pointer stays where it was";
    EXPECT_THROW(backend.input().dispatchMouse(MouseEvent::MOUSE_MOVE, std::numeric_limits<double>::quiet_NaN(), 0),
                 aster::Error);
}

TEST_F(Pointer, EveryBackEndHandsOutItsInputRoad) {
    // Lib::backend() resolves to the fixture's headless backend here, so its input() must be the
    // same router object.
    aster::Backend& active = Lib::backend();
    EXPECT_EQ(&active.input(), &backend.input());
}
