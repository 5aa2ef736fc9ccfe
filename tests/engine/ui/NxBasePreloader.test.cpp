/*
 * Drives the loading screen base through a headless stage and a clock the test controls. The
 * preloader is loaded from construction and builds its screen on reaching the stage. On each frame
 * it reports the elapsed fraction of its minimum display time; once that time has passed, it
 * dispatches unload and destroys itself, once. A recording subclass logs hooks and unload events
 * in order so tests can compare whole sequences. Progress and complete events are checked for what
 * they leave unchanged.
 */
#include "engine/ui/NxBasePreloader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/NxError.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/ProgressEvent.hpp"

namespace nova {
namespace {

/// A loading screen that writes down each hook and each "unload" it dispatches, in order.
class RecordingPreloader : public NxBasePreloader {
public:
    // Listening for unload puts that event in the same log as the hooks, so its position relative
    // to update and destroy can be checked.
    explicit RecordingPreloader(double minimum) : NxBasePreloader(minimum) {
        addEventListener(aster::ProgressEvent::UNLOAD, [this](aster::Event&) { log.push_back("unload"); });
    }
    void create() override { log.push_back("create"); }
    void destroy() override { log.push_back("destroy"); }
    void update(double percent) override {
        log.push_back("update");
        percents.push_back(percent);
    }
    void onUpdate(int32_t loaded, int32_t total) override {
        // The base handler runs first, so its own behaviour still happens before the call is
        // logged.
        NxBasePreloader::onUpdate(loaded, total);
        log.push_back("onUpdate " + std::to_string(loaded) + "/" + std::to_string(total));
    }

    std::vector<std::string> log;
    std::vector<double> percents;
};

/// The wall clock, moved by the test.
class PreloaderFrames : public ::testing::Test {
protected:
    PreloaderFrames() {
        // Replacing the static clock makes every time reading return wallMs, which tests advance
        // by hand. The destructor clears it so no later test calls into a dead fixture.
        NxBasePreloader::clock = [this] { return wallMs; };
    }
    ~PreloaderFrames() override { NxBasePreloader::clock = nullptr; }

    std::shared_ptr<RecordingPreloader> onStage(double minimum) {
        auto preloader = std::make_shared<RecordingPreloader>(minimum);
        aster::Lib::current()->addChild(preloader);
        return preloader;
    }

    // The preloader measures from the reading taken at its construction, so only differences from
    // this value matter.
    double wallMs = 1'700'000'000'000.0;
    aster::HeadlessBackend backend;
};

TEST_F(PreloaderFrames, IsLoadedFromConstructionAndBuildsItsScreenOnReachingTheStage) {
    auto preloader = std::make_shared<RecordingPreloader>(0);
    EXPECT_TRUE(preloader->_loaded);
    EXPECT_EQ(preloader->_percent, 1);
    EXPECT_FALSE(preloader->_destroyed);
    // The start time is read from the clock at construction, not when the stage is reached.
    EXPECT_EQ(preloader->_startTime, wallMs);
    EXPECT_TRUE(preloader->log.empty()) << "nothing is dispatched before the stage";

    aster::Lib::current()->addChild(preloader);
    // Reaching the stage runs create and then a first onUpdate with 0 of 0.
    EXPECT_EQ(preloader->log, (std::vector<std::string>{"create", "onUpdate 0/0"}));
    EXPECT_EQ(backend.stage().scaleMode, aster::StageScaleMode::NO_SCALE);
    EXPECT_EQ(backend.stage().align, aster::StageAlign::TOP_LEFT);
}

TEST_F(PreloaderFrames, WithoutAMinimumTheFirstFrameUpdatesOnceThenUnloadsAndDestroys) {
    // A zero or a negative minimum both mean no wait.
    for (const double minimum : {0.0, -3.0}) {
        SCOPED_TRACE(minimum);
        auto preloader = onStage(minimum);
        preloader->log.clear();
        backend.frame();
        EXPECT_EQ(preloader->log, (std::vector<std::string>{"update", "unload", "destroy"}));
        EXPECT_EQ(preloader->percents, std::vector<double>{1});
        EXPECT_TRUE(preloader->_destroyed);
        backend.frame();
        backend.frame();
        EXPECT_EQ(preloader->log.size(), 3u) << "the frame handler is gone";
        // Removed so the next round starts from an empty stage.
        aster::Lib::current()->removeChild(preloader.get());
    }
}

TEST_F(PreloaderFrames, AMinimumOfTwoSecondsShowsTheElapsedFractionUntilItHasPassed) {
    auto preloader = onStage(2);
    preloader->log.clear();
    // Elapsed times are 0, 500, 1500, 1999.5, 1999.75 and 2000 ms. Divided by 2000 they give 0,
    // 0.25, 0.75, 0.99975, 0.999875 and 1, and only the last reaches the minimum.
    const double steps[] = {0, 500, 1000, 499.5, 0.25, 1};  // wall-clock milliseconds between frames
    for (const double step : steps) {
        wallMs += step;
        backend.frame();
    }
    EXPECT_EQ(preloader->percents, (std::vector<double>{0, 0.25, 0.75, 0.99975, 0.999875, 1}));
    EXPECT_EQ(preloader->log.back(), "destroy");
    EXPECT_EQ(std::count(preloader->log.begin(), preloader->log.end(), "unload"), 1);
    EXPECT_EQ(std::count(preloader->log.begin(), preloader->log.end(), "destroy"), 1);
    // Once destroyed, later frames add no update, even after a long gap.
    wallMs += 5000;
    backend.frame();
    EXPECT_EQ(preloader->percents.size(), 6u);
}

TEST_F(PreloaderFrames, TheClockSetBackLengthensTheStay) {
    auto preloader = onStage(2);
    // Elapsed time is measured from the construction reading and may go negative. −1000 ms gives
    // −0.5, then 1500 ms gives 0.75, and 2000 ms finishes.
    wallMs -= 1000;
    backend.frame();
    wallMs += 2500;
    backend.frame();
    EXPECT_FALSE(preloader->_destroyed) << "1.5 s after construction";
    wallMs += 500;
    backend.frame();
    EXPECT_TRUE(preloader->_destroyed);
    EXPECT_EQ(preloader->percents, (std::vector<double>{-0.5, 0.75, 1}));
}

TEST_F(PreloaderFrames, ProgressChangesNothingAndCompleteIsCancelledToWaitForUnload) {
    auto preloader = onStage(2);
    // Loaded and total bytes are truncated to whole numbers, 1234 and 5000, for onUpdate.
    aster::ProgressEvent progress(aster::ProgressEvent::PROGRESS, false, false, 1234.9, 5000.2);
    preloader->dispatchEvent(progress);
    EXPECT_EQ(preloader->log.back(), "onUpdate 1234/5000");
    EXPECT_EQ(preloader->_percent, 1);

    // The complete event is created cancelable; the preloader prevents its default and dispatches
    // no unload itself.
    aster::Event complete(aster::Event::COMPLETE, false, true);
    preloader->dispatchEvent(complete);
    EXPECT_TRUE(complete.isDefaultPrevented());
    EXPECT_EQ(std::count(preloader->log.begin(), preloader->log.end(), "unload"), 0)
        << "the base's own loaded hook dispatches nothing";
    const auto before = preloader->log.size();
    // After completion the progress listener is gone, so the same event adds nothing to the log.
    preloader->dispatchEvent(progress);
    EXPECT_EQ(preloader->log.size(), before) << "no progress is heard after completion";
}

TEST_F(PreloaderFrames, CreateBitmapMakesTheClassWithZeroSizeAndHandsTheBitmapOver) {
    auto preloader = std::make_shared<RecordingPreloader>(0);
    std::vector<std::pair<int32_t, int32_t>> sizes;
    const auto made = std::make_shared<aster::BitmapData>(4, 3);
    aster::Bitmap* seen = nullptr;
    // The factory is called once with a 0x0 size. Its bitmap data is wrapped in a bitmap, which is
    // passed to the callback before being returned.
    const auto bitmap = preloader->createBitmap(
        [&](int32_t w, int32_t h) {
            sizes.emplace_back(w, h);
            return made;
        },
        [&](aster::Bitmap& b) {
            seen = &b;
            b.set_width(8);
        });
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(seen, bitmap.get());
    EXPECT_EQ(bitmap->bitmapData, made);
    EXPECT_EQ(bitmap->get_width(), 8);
    EXPECT_EQ(sizes, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    // A missing callback is refused with an error.
    EXPECT_THROW(preloader->createBitmap([&](int32_t, int32_t) { return made; }, nullptr), NxError);
}

}  // namespace
}  // namespace nova
