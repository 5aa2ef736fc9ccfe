/*
 * Checks HeadlessBackend, which installs itself as Lib's platform for its lifetime, owns a Stage
 * (853×480 unless sized) with a root sprite under it, and keeps a clock that moves only when the
 * test calls advance or run. Its methods inject what a window would deliver: frames, resizes,
 * focus changes, and keyboard and mouse input, each turned into events on the stage and the
 * display list. Only one backend may exist at a time, and each starts from a fresh root and a zero
 * timer.
 */
#include "platform/app/HeadlessBackend.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Lib.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/events/MouseEvent.hpp"

using aster::Event;
using aster::HeadlessBackend;
using aster::KeyLocation;
using aster::KeyModifiers;
using aster::Lib;
using aster::Sprite;

TEST(HeadlessBackend, InstallsAFreshPlatformAndUninstallsIt) {
    EXPECT_FALSE(Lib::hasBackend());
    // With no backend installed, reading the timer throws.
    EXPECT_THROW((void)Lib::getTimer(), aster::Error);
    std::shared_ptr<Sprite> keptRoot;
    {
        HeadlessBackend backend;
        EXPECT_EQ(backend.stage().get_stageWidth(), 853);
        EXPECT_EQ(backend.stage().get_stageHeight(), 480);
        keptRoot = Lib::current();
        EXPECT_EQ(keptRoot->get_parent(), &Lib::stage());
        EXPECT_EQ(keptRoot->get_stage(), &Lib::stage());
        keptRoot->addChild(std::make_shared<Sprite>());
        // A second backend while one is installed throws.
        EXPECT_THROW(HeadlessBackend second, aster::Error);
    }
    EXPECT_FALSE(Lib::hasBackend());
    // Destroying the backend detaches the kept root from the stage.
    EXPECT_EQ(keptRoot->get_stage(), nullptr);
    EXPECT_EQ(keptRoot->get_parent(), nullptr);
    HeadlessBackend next(640, 360);
    // A new backend builds a new, empty root and restarts the timer at zero.
    EXPECT_NE(Lib::current(), keptRoot);
    EXPECT_EQ(Lib::current()->get_numChildren(), 0);
    EXPECT_EQ(next.stage().get_stageWidth(), 640);
    EXPECT_EQ(Lib::getTimer(), 0);
}

TEST(HeadlessBackend, TheTimerMovesOnlyWithTheTest) {
    HeadlessBackend backend;
    backend.advance(16);
    // A frame does not move the clock: the timer reads 16+17=33.
    backend.frame();
    backend.advance(17);
    EXPECT_EQ(Lib::getTimer(), 33);
    // A negative step and setting the clock to 10 both throw, and neither touches the timer.
    EXPECT_THROW(backend.advance(-1), aster::Error);
    EXPECT_THROW(backend.manualClock().set(10), aster::Error);
    EXPECT_EQ(Lib::getTimer(), 33);
}

TEST(HeadlessBackend, EnterFrameReachesTheStageAndListenersOnItOnly) {
    HeadlessBackend backend;
    auto onStage = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto offStage = std::make_shared<Sprite>();
    onStage->addChild(inner);
    Lib::current()->addChild(onStage);
    std::vector<std::string> log;
    // Logs the timer at dispatch, so the frame is seen to run after the 16 ms advance.
    backend.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("stage@" + std::to_string(Lib::getTimer())); });
    inner->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        EXPECT_EQ(e.target, inner.get());
        log.push_back("inner");
    });
    // Capture on an ancestor must not see a broadcast meant for each object alone.
    onStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("captured"); }, true);
    offStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("off"); });
    backend.advance(16);
    backend.frame();
    // The stage hears the frame first, then inner on the display list; the off-stage sprite and
    // the ancestor's capture listener hear nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"stage@16", "inner"}));
}

TEST(HeadlessBackend, AnObjectRemovedDuringAFrameMissesThatFrame) {
    HeadlessBackend backend;
    auto first = std::make_shared<Sprite>();
    auto second = std::make_shared<Sprite>();
    Lib::current()->addChild(first);
    Lib::current()->addChild(second);
    int secondFrames = 0;
    first->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (second->get_parent()) Lib::current()->removeChild(second);
    });
    second->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++secondFrames; });
    backend.frame();
    // first's listener runs before second's turn and removes second, and second's listener then
    // never runs in that frame.
    EXPECT_EQ(secondFrames, 0);
}

TEST(HeadlessBackend, ResizeSetsTheStageSizeAndAnnouncesAChange) {
    HeadlessBackend backend;
    std::vector<int> widths;
    backend.stage().addEventListener(Event::RESIZE, [&](Event&) { widths.push_back(backend.stage().get_stageWidth()); });
    backend.resize(1280, 720);
    // A resize to the size the stage already has sends no RESIZE, so only 1280 and 800 are logged.
    backend.resize(1280, 720);
    backend.resize(800, 720);
    EXPECT_EQ(widths, (std::vector<int>{1280, 800}));
    EXPECT_EQ(backend.stage().get_stageHeight(), 720);
    EXPECT_THROW(backend.resize(-1, 10), aster::Error);
}

TEST(HeadlessBackend, FocusChangesSendActivateAndDeactivate) {
    HeadlessBackend backend;
    auto child = std::make_shared<Sprite>();
    Lib::current()->addChild(child);
    std::vector<std::string> log;
    backend.stage().addEventListener(Event::DEACTIVATE, [&](Event&) { log.push_back("stage off"); });
    backend.stage().addEventListener(Event::ACTIVATE, [&](Event&) { log.push_back("stage on"); });
    child->addEventListener(Event::ACTIVATE, [&](Event&) { log.push_back("child on"); });
    backend.focus(false);
    backend.focus(true);
    // Losing focus sends DEACTIVATE to the stage; regaining it sends ACTIVATE to the stage and
    // then to the child on the display list.
    EXPECT_EQ(log, (std::vector<std::string>{"stage off", "stage on", "child on"}));
}

TEST(HeadlessBackend, DisplayStateChangesAreAnnouncedOnce) {
    HeadlessBackend backend;
    int events = 0;
    backend.stage().addEventListener(Event::FULL_SCREEN, [&](Event&) { ++events; });
    backend.stage().set_displayState(aster::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    // Setting the state it already has sends no second FULL_SCREEN.
    backend.stage().set_displayState(aster::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(events, 1);
    // A frame rate of zero throws.
    EXPECT_THROW(backend.stage().set_frameRate(0), aster::Error);
}

TEST(HeadlessBackend, RunAdvancesOneFrameIntervalPerFrameUntilQuit) {
    HeadlessBackend backend;
    // At 50 frames per second each frame is 20 ms, so three frames leave the timer at 60.
    backend.stage().set_frameRate(50);
    int frames = 0;
    backend.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // quit from inside a listener ends run after that frame.
        if (++frames == 3) backend.quit();
    });
    backend.run();
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Lib::getTimer(), 60);
}

// A headless test holds Shift with keyDown, as a player does, and types what the window would.
TEST(HeadlessBackend, ModifierKeysHeldDownApplyToLaterKeysAndPointerEvents) {
    // Key codes of the Shift, Control and Alt keys.
    constexpr int kShift = 16;
    constexpr int kControl = 17;
    constexpr int kAlt = 18;
    struct Case {
        const char* what;
        void (*play)(HeadlessBackend&);
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"Shift held: a capital, then a small letter once it is let go",
         [](HeadlessBackend& b) {
             // Shift's own keyDown already carries the shift flag and no character; S types 83
             // while Shift is down and 115 after, and Shift's keyUp lacks the flag.
             b.keyDown(kShift);
             b.keyDown('S');
             b.keyUp('S');
             b.keyUp(kShift);
             b.keyDown('S');
         },
         {"keyDown 16/0 shift", "keyDown 83/83 shift", "keyUp 83/83 shift", "keyUp 16/0", "keyDown 83/115"}},
        {"Shift held: digits and punctuation as a US keyboard shifts them",
         [](HeadlessBackend& b) {
             b.keyDown(kShift);
             // Under Shift the digits 1 and 2 type 33 and 64, and keys 191, 222 and 189 type 63,
             // 34 and 95.
             for (const int key : {int{'1'}, int{'2'}, 191, 222, 189}) b.keyDown(key);
         },
         {"keyDown 16/0 shift", "keyDown 49/33 shift", "keyDown 50/64 shift", "keyDown 191/63 shift",
          "keyDown 222/34 shift", "keyDown 189/95 shift"}},
        {"Shift held: the keypad and Enter type as without it",
         [](HeadlessBackend& b) {
             b.keyDown(kShift);
             // Keypad key 97 types 49 and Enter types 13 whether Shift is held or not.
             b.keyDown(97, std::nullopt, KeyLocation::NUM_PAD);
             b.keyDown(13);
         },
         {"keyDown 16/0 shift", "keyDown 97/49 shift", "keyDown 13/13 shift"}},
        {"Shift let go first: the key goes up with the character it went down with",
         [](HeadlessBackend& b) {
             b.keyDown(kShift);
             b.keyDown('1');
             b.keyUp(kShift);
             // Key 1 goes up reporting 33, the character it went down with, though Shift was
             // already released and the flag is gone.
             b.keyUp('1');
         },
         {"keyDown 16/0 shift", "keyDown 49/33 shift", "keyUp 16/0", "keyUp 49/33"}},
        {"both Shift keys down: Shift is held until both are let go",
         [](HeadlessBackend& b) {
             // Releasing one of two Shift keys keeps the flag, so A stays 65; only after the
             // second is up does B type 98.
             b.keyDown(kShift, std::nullopt, KeyLocation::LEFT);
             b.keyDown(kShift, std::nullopt, KeyLocation::RIGHT);
             b.keyUp(kShift, std::nullopt, KeyLocation::LEFT);
             b.keyDown('A');
             b.keyUp(kShift, std::nullopt, KeyLocation::RIGHT);
             b.keyDown('B');
         },
         {"keyDown 16/0 shift", "keyDown 16/0 shift", "keyUp 16/0 shift", "keyDown 65/65 shift", "keyUp 16/0",
          "keyDown 66/98"}},
        // The window sends Control+C with the key's own character and types no text.
        {"Control held: the key's own character, the flag on keys and clicks",
         [](HeadlessBackend& b) {
             b.keyDown(kControl);
             // Control gives C its small character 99; mouseUp on the same spot also produces a
             // click, and both carry the ctrl flag.
             b.keyDown('C');
             b.mouseDown(5, 5);
             b.mouseUp(5, 5);
             b.keyUp(kControl);
             b.mouseDown(5, 5);
         },
         {"keyDown 17/0 ctrl", "keyDown 67/99 ctrl", "mouseDown ctrl", "mouseUp ctrl", "click ctrl", "keyUp 17/0",
          "mouseDown"}},
        {"Alt and Shift held: both flags on moves, wheels and keys",
         [](HeadlessBackend& b) {
             b.keyDown(kAlt);
             b.keyDown(kShift);
             b.mouseMove(1, 1);
             b.mouseWheel(1, 1, 3);
             b.mouseDown(1, 1, aster::MouseButton::RIGHT);
             // Flags held from earlier keys apply to moves, wheels and right-button downs alike.
             b.keyDown('A');
         },
         {"keyDown 18/0 alt", "keyDown 16/0 alt shift", "mouseMove alt shift", "mouseWheel alt shift",
          "rightMouseDown alt shift", "keyDown 65/65 alt shift"}},
        {"given modifiers are sent as they stand, in place of the held ones",
         [](HeadlessBackend& b) {
             b.keyDown(kShift);
             // An explicit KeyModifiers replaces the held set entirely, even when empty, and also
             // decides the character: empty gives 115, shift gives 33.
             b.keyDown('S', std::nullopt, KeyLocation::STANDARD, KeyModifiers{});
             b.mouseDown(5, 5, aster::MouseButton::LEFT, KeyModifiers{.ctrlKey = true});
             b.keyUp(kShift);
             b.keyDown('1', std::nullopt, KeyLocation::STANDARD, KeyModifiers{.shiftKey = true});
         },
         {"keyDown 16/0 shift", "keyDown 83/115", "mouseDown ctrl", "keyUp 16/0", "keyDown 49/33 shift"}},
        {"a given character code is sent as it stands under Shift",
         [](HeadlessBackend& b) {
             b.keyDown(kShift);
             // A given character code is reported unchanged, 0 included, on keyDown and keyUp
             // alike.
             b.keyDown('A', 'q');
             b.keyDown('B', 0);
             b.keyUp('B', 'x');
         },
         {"keyDown 16/0 shift", "keyDown 65/113 shift", "keyDown 66/0 shift", "keyUp 66/120 shift"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh backend, so no key stays held across cases.
        HeadlessBackend backend;
        std::vector<std::string> heard;
        // Renders the three flags in a fixed ctrl, alt, shift order, whatever order the keys went
        // down.
        const auto flags = [](bool ctrl, bool alt, bool shift) {
            return std::string(ctrl ? " ctrl" : "") + (alt ? " alt" : "") + (shift ? " shift" : "");
        };
        for (const char* type : {aster::KeyboardEvent::KEY_DOWN, aster::KeyboardEvent::KEY_UP}) {
            backend.stage().addEventListener(type, [&](Event& e) {
                const auto& key = e.as<aster::KeyboardEvent>();
                heard.push_back(e.type + " " + std::to_string(key.keyCode) + "/" + std::to_string(key.charCode) +
                                flags(key.ctrlKey, key.altKey, key.shiftKey));
            });
        }
        for (const char* type : {aster::MouseEvent::MOUSE_MOVE, aster::MouseEvent::MOUSE_DOWN,
                                 aster::MouseEvent::MOUSE_UP, aster::MouseEvent::CLICK,
                                 aster::MouseEvent::MOUSE_WHEEL, aster::MouseEvent::RIGHT_MOUSE_DOWN}) {
            backend.stage().addEventListener(type, [&](Event& e) {
                const auto& mouse = e.as<aster::MouseEvent>();
                heard.push_back(e.type + flags(mouse.ctrlKey, mouse.altKey, mouse.shiftKey));
            });
        }
        c.play(backend);
        EXPECT_EQ(heard, c.heard);
    }
}
