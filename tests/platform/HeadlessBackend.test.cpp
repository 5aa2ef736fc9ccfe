#include "platform/app/HeadlessBackend.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Lib.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using aster::Event;
using aster::HeadlessBackend;
using aster::Lib;
using aster::Sprite;

TEST(HeadlessBackend, InstallsAFreshPlatformAndUninstallsIt) {
    EXPECT_FALSE(Lib::hasBackend());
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
        EXPECT_THROW(HeadlessBackend second, aster::Error);
    }
    EXPECT_FALSE(Lib::hasBackend());
    EXPECT_EQ(keptRoot->get_stage(), nullptr);
    EXPECT_EQ(keptRoot->get_parent(), nullptr);
    HeadlessBackend next(640, 360);
    EXPECT_NE(Lib::current(), keptRoot);
    EXPECT_EQ(Lib::current()->get_numChildren(), 0);
    EXPECT_EQ(next.stage().get_stageWidth(), 640);
    EXPECT_EQ(Lib::getTimer(), 0);
}

TEST(HeadlessBackend, TheTimerMovesOnlyWithTheTest) {
    HeadlessBackend backend;
    backend.advance(16);
    backend.frame();
    backend.advance(17);
    EXPECT_EQ(Lib::getTimer(), 33);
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
    EXPECT_EQ(secondFrames, 0);
}

TEST(HeadlessBackend, ResizeSetsTheStageSizeAndAnnouncesAChange) {
    HeadlessBackend backend;
    std::vector<int> widths;
    backend.stage().addEventListener(Event::RESIZE, [&](Event&) { widths.push_back(backend.stage().get_stageWidth()); });
    backend.resize(1280, 720);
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
    EXPECT_EQ(log, (std::vector<std::string>{"stage off", "stage on", "child on"}));
}

TEST(HeadlessBackend, DisplayStateChangesAreAnnouncedOnce) {
    HeadlessBackend backend;
    int events = 0;
    backend.stage().addEventListener(Event::FULL_SCREEN, [&](Event&) { ++events; });
    backend.stage().set_displayState(aster::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    backend.stage().set_displayState(aster::StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(events, 1);
    EXPECT_THROW(backend.stage().set_frameRate(0), aster::Error);
}

TEST(HeadlessBackend, RunAdvancesOneFrameIntervalPerFrameUntilQuit) {
    HeadlessBackend backend;
    backend.stage().set_frameRate(50);
    int frames = 0;
    backend.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (++frames == 3) backend.quit();
    });
    backend.run();
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Lib::getTimer(), 60);
}
