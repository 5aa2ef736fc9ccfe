/*
 * Checks how DisplayPreloader shows a loading screen while named asset libraries load, and when it
 * calls its start function. Each test writes two small libraries to a temporary folder, gives a
 * Screen and a start callback to the preloader, calls load() and then drives HeadlessBackend
 * frames, because loading runs on a worker thread and its results arrive in frames. If the
 * Screen's COMPLETE listener leaves the event alone, start follows at once. If it prevents the
 * default, start waits until the screen dispatches UNLOAD. Assets is global, so the fixture resets
 * it before and after each test.
 */
#include "platform/app/DisplayPreloader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Error.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/ProgressEvent.hpp"

namespace aster {
namespace {

/// A loading screen that records what reaches it and may hold the start until it unloads.
class Screen : public Sprite {
public:
    // The listeners write through this->log, the member reference, so every entry lands in the
    // fixture's vector. cancel is captured by value for the COMPLETE listener.
    explicit Screen(bool cancel, std::vector<std::string>& log) : log(log) {
        addEventListener(Event::ADDED_TO_STAGE, [this](Event&) { this->log.push_back("on stage"); });
        addEventListener(ProgressEvent::PROGRESS, [this](Event& e) {
            const auto& p = e.as<ProgressEvent>();
            // Only the latest PROGRESS values are kept, so after a full load they hold the final
            // figures.
            lastLoaded = p.bytesLoaded;
            lastTotal = p.bytesTotal;
        });
        addEventListener(Event::COMPLETE, [this, cancel](Event& e) {
            this->log.push_back("complete");
            // Preventing the default is what makes the preloader hold the start until unload(), as
            // the cancelled-complete test shows.
            if (cancel) e.preventDefault();
        });
    }
    void unload() {
        Event event(ProgressEvent::UNLOAD);
        dispatchEvent(event);
    }

    std::vector<std::string>& log;
    // -1 means no PROGRESS event has arrived.
    double lastLoaded = -1;
    double lastTotal = -1;
};

class DisplayPreloaderTest : public ::testing::Test {
protected:
    DisplayPreloaderTest() {
        Assets::reset();
        // The process id plus the test name keep parallel processes and different tests from
        // sharing a folder.
        root = std::filesystem::temp_directory_path() /
               ("display_preloader_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root);
        // Sizes 300 and 700 make 1000 bytes in all, the figure the first test expects in both
        // bytesLoaded and bytesTotal.
        for (const auto& [name, size] : {std::pair<std::string, int>{"a", 300}, {"b", 700}}) {
            std::ofstream(root / (name + ".bin"), std::ios::binary) << std::string(size, 'x');
            std::ofstream(root / (name + ".json")) << R"({"assets": [{"id": ")" + name + R"(.bin"}]})";
            Assets::setLibraryPath(name, (root / (name + ".json")).string());
        }
    }
    ~DisplayPreloaderTest() override {
        Assets::reset();
        std::filesystem::remove_all(root);
    }

    /// Frames until `done` holds; loads run on a worker thread.
    void frameUntil(const std::function<bool()>& done) {
        // At most 2000 frames, with about 1 ms of sleep only while unfinished, bounds the wait.
        // ASSERT_TRUE leaves only this helper, so the calling test goes on after a failure.
        for (int i = 0; i < 2000 && !done(); ++i) {
            backend.frame();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }

    HeadlessBackend backend;
    std::filesystem::path root;
    std::vector<std::string> log;
};

TEST_F(DisplayPreloaderTest, AnUncancelledCompleteTakesTheScreenAwayAndStartsAtOnce) {
    auto screen = std::make_shared<Screen>(false, log);
    // By the time start runs, both libraries must be registered and the screen already taken off
    // its parent.
    DisplayPreloader preloader(screen, [&] {
        log.push_back("start");
        EXPECT_NE(Assets::getLibrary("a"), nullptr);
        EXPECT_NE(Assets::getLibrary("b"), nullptr);
        EXPECT_EQ(screen->get_parent(), nullptr) << "the screen is gone before the start";
    });
    preloader.addLibraryName("a");
    preloader.addLibraryName("b");
    preloader.load();
    // load() adds the screen under Lib::current() at once, before any frame.
    EXPECT_EQ(screen->get_parent(), Lib::current().get());
    frameUntil([&] { return preloader.started(); });
    EXPECT_EQ(log, (std::vector<std::string>{"on stage", "complete", "start"}));
    EXPECT_EQ(screen->lastLoaded, 1000);
    EXPECT_EQ(screen->lastTotal, 1000);
}

TEST_F(DisplayPreloaderTest, ACancelledCompleteWaitsForUnloadWhicheverComesFirst) {
    // Both orders run in one test. The log, Assets and the path of library a are reset at the end
    // of each pass so the second pass loads a afresh.
    for (const bool unloadFirst : {false, true}) {
        SCOPED_TRACE(unloadFirst);
        log.clear();
        auto screen = std::make_shared<Screen>(true, log);
        DisplayPreloader preloader(screen, [&] { log.push_back("start"); });
        preloader.addLibraryName("a");
        preloader.load();
        if (unloadFirst) {
            // An early unload removes the screen at once, yet start still waits for the library.
            screen->unload();
            EXPECT_EQ(screen->get_parent(), nullptr);
            EXPECT_FALSE(preloader.started()) << "not before the libraries are in";
        }
        // This waits only for complete. When unload came first, start must follow in that same
        // frame, which the checks below confirm.
        frameUntil([&] { return std::count(log.begin(), log.end(), "complete") > 0; });
        if (!unloadFirst) {
            // Three more frames without unload leave start pending and the screen up, so a
            // cancelled complete does not start on its own.
            for (int i = 0; i < 3; ++i) backend.frame();
            EXPECT_FALSE(preloader.started());
            EXPECT_NE(screen->get_parent(), nullptr);
            screen->unload();
        }
        EXPECT_TRUE(preloader.started());
        EXPECT_EQ(screen->get_parent(), nullptr);
        EXPECT_EQ(log.back(), "start");
        // Start runs exactly once, although both completion and unload reached the preloader.
        EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1);
        Assets::reset();
        Assets::setLibraryPath("a", (root / "a.json").string());
    }
}

TEST_F(DisplayPreloaderTest, TheScreenIsPresentedBeforeItsFirstFrameAndBeforeTheLibrariesAreIn) {
    // It takes itself down in its first frame, as a screen without a minimum time does, and holds
    // the start until then.
    auto screen = std::make_shared<Screen>(true, log);
    // The parent check keeps later frames from unloading a screen that is already down.
    screen->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (screen->get_parent()) screen->unload();
    });
    struct Present {
        bool screen;
        bool libraryIn;
    };
    std::vector<Present> presents;
    // Each presented frame records whether the screen is on stage and whether library b is
    // registered yet.
    backend.setPresentListener([&](const Stage&) {
        presents.push_back({screen->get_stage() != nullptr, Assets::getLibrary("b") != nullptr});
    });
    DisplayPreloader preloader(screen, [&] { log.push_back("start"); });
    preloader.addLibraryName("a");
    preloader.addLibraryName("b");
    preloader.load();
    ASSERT_EQ(presents.size(), 1u) << "presented before load returns";
    EXPECT_TRUE(presents[0].screen);
    EXPECT_FALSE(presents[0].libraryIn);
    frameUntil([&] { return preloader.started(); });
    // Only the present made inside load() shows the screen.
    EXPECT_EQ(std::count_if(presents.begin(), presents.end(), [](const Present& p) { return p.screen; }), 1)
        << "the first frame takes it down before that frame is drawn";
    EXPECT_TRUE(presents.back().libraryIn);
}

// With no libraries, everything happens inside load(), in the logged order.
TEST_F(DisplayPreloaderTest, NothingToLoadCompletesOnTheSpotAfterTheScreenIsPresented) {
    auto screen = std::make_shared<Screen>(false, log);
    backend.setPresentListener([&](const Stage&) { log.push_back(screen->get_stage() ? "shown" : "not shown"); });
    DisplayPreloader preloader(screen, [&] { log.push_back("start"); });
    preloader.load();
    EXPECT_EQ(log, (std::vector<std::string>{"on stage", "shown", "complete", "start"}));
}

// A missing library shows up as an Error thrown out of backend.frame(), with the library name in
// quotes, and start is never called.
TEST_F(DisplayPreloaderTest, ALibraryThatCannotLoadFailsTheFrameThatReportsIt) {
    auto screen = std::make_shared<Screen>(false, log);
    DisplayPreloader preloader(screen, [&] { log.push_back("start"); });
    preloader.addLibraryName("missing");
    preloader.load();
    bool failed = false;
    // This is the same bounded frame loop as frameUntil, but it catches the Error that ends it.
    for (int i = 0; i < 2000 && !failed; ++i) {
        try {
            backend.frame();
        } catch (const Error& error) {
            failed = true;
            EXPECT_NE(std::string(error.what()).find("\"missing\""), std::string::npos) << error.what();
        }
        if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(preloader.started());
}

}  // namespace
}  // namespace aster
