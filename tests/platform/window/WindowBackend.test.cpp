/*
 * Tests WindowBackend under SDL's offscreen video driver. Opening a window registers it as Lib's
 * single backend, and its config sets the stage. frame() turns queued SDL events into display-list
 * events before ENTER_FRAME, and run() loops at the stage's frame rate until quit or a window
 * close. TearDown checks after every test that no backend is registered and no SDL subsystem is
 * still initialised, so each window must be destroyed within its test. Rendered results are
 * checked by capturing the next frame to a PNG and reading pixels back.
 */
#include "platform/window/WindowBackend.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/DisplayPreloader.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/events/MouseEvent.hpp"
#include "platform/events/ProgressEvent.hpp"


using aster::Application;
using aster::Event;
using aster::Lib;
using aster::StageDisplayState;
using aster::WindowBackend;
using aster::WindowConfig;

namespace {
// The offscreen video driver gives real windows and GL contexts with no display at all.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The application meta is set before any window opens; the first test expects the title to
        // come from its third field and the other fields to be left as set.
        Application::meta() = {"vaskor", "WindowTest", "Window test", "1.0", "1"};
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        EXPECT_FALSE(Lib::hasBackend());
        // SDL_WasInit(0) returns the mask of every initialised subsystem, so 0 means the backend
        // shut all of them down.
        EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL left running";
    }

    // SDL_PushEvent returns 1 when the event was queued; SDL_GetError explains a failure.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
};
}  // namespace

TEST_F(WindowBackendTest, OpensAsConfiguredWithTheTitleAndKeepsTheMetaSetBefore) {
    WindowBackend window;
    EXPECT_TRUE(Lib::hasBackend());
    EXPECT_EQ(&Lib::backend(), &window);
    EXPECT_EQ(window.title(), "Window test");
    // A default WindowConfig gives an 853x480 stage at 60 frames per second, an opaque black
    // background and an "opengl" context.
    EXPECT_EQ(window.stage().get_stageWidth(), 853);
    EXPECT_EQ(window.stage().get_stageHeight(), 480);
    EXPECT_EQ(window.stage().get_frameRate(), 60);
    EXPECT_EQ(window.stage().color, 0xFF000000u);
    EXPECT_EQ(window.contextType(), "opengl");
    EXPECT_EQ(Application::meta().file, "WindowTest");
    EXPECT_EQ(Application::meta().company, "vaskor");
}

TEST_F(WindowBackendTest, TheConfigSetsTheStageSizeRateAndBackground) {
    WindowConfig config;
    config.width = 320;
    config.height = 200;
    config.frameRate = 30;
    config.background = 0xFF336699;  // an alpha byte here is not the stage's to take
    WindowBackend window(config);
    EXPECT_EQ(window.stage().get_stageWidth(), 320);
    EXPECT_EQ(window.stage().get_stageHeight(), 200);
    EXPECT_EQ(window.stage().get_frameRate(), 30);
    // The background is expected back with its alpha byte unchanged.
    EXPECT_EQ(window.stage().color, 0xFF336699u);
}

// The window's framebuffer has no stencil; the renderer brings one to the frames that need it.
TEST_F(WindowBackendTest, ARotatedScrollRectClipsToItsShapeOnlyWhenTheConfigAsksForAStencil) {
    const std::string path = testing::TempDir() + "window_rotated_clip.png";
    // The same scene is drawn twice, once with a stencil buffer and once without, and only the
    // clipping at one pixel is expected to differ.
    for (const bool stencil : {true, false}) {
        SCOPED_TRACE(stencil);
        WindowConfig config;
        config.width = 64;
        config.height = 48;
        config.stencilBuffer = stencil;
        WindowBackend window(config);
        auto pivot = std::make_shared<aster::Sprite>();
        pivot->x = 32;
        // Rotating the 20x20 scroll rect by 45 degrees about its top-left corner puts its centre
        // 10√2 (about 14.14) below the pivot. Starting 10√2 above 24 therefore centres the diamond
        // on (32, 24), with corners near x 17.86 and 46.14 and y 9.86 and 38.14.
        pivot->y = 24 - std::sqrt(2.0) * 10;  // a 20 x 20 diamond centred at (32, 24)
        pivot->rotation = 45;
        auto view = std::make_shared<aster::Sprite>();
        view->scrollRect = aster::Rectangle(0, 0, 20, 20);
        auto content = std::make_shared<aster::Shape>();
        content->graphics.beginFill(0xFFFFFF);
        content->graphics.drawRect(-50, -50, 100, 100);
        view->addChild(content);
        pivot->addChild(view);
        window.stage().addChild(pivot);
        // The capture is armed first, so the frame drawn next is written to the PNG.
        window.captureNextFrame(path);
        window.frame(window.stage());
        const auto pixels = aster::BitmapData::fromFile(path);
        EXPECT_EQ(pixels->getPixel32(32, 24), 0xFFFFFFFFu);
        // The pixel (20, 12) is 24 from the centre by |dx|+|dy|, more than 14.14, so it lies
        // outside the diamond but inside its bounding box: it stays black only when the stencil
        // clips to the true shape.
        EXPECT_EQ(pixels->getPixel32(32 - 12, 24 - 12), stencil ? 0xFF000000u : 0xFFFFFFFFu);
        // The pixel (16, 24) is left of x 17.86, outside even the bounding box, so it is black
        // either way.
        EXPECT_EQ(pixels->getPixel32(32 - 16, 24), 0xFF000000u);
    }
    std::remove(path.c_str());
}

TEST_F(WindowBackendTest, TheDisplayPreloaderShowsItsScreenBeforeTheFirstFrameTakesItDown) {
    const std::string path = testing::TempDir() + "window_loading_screen.png";
    std::remove(path.c_str());
    WindowConfig config;
    config.width = 64;
    config.height = 48;
    WindowBackend window(config);
    // A loading screen without a minimum time: it holds the start and goes in its first frame.
    auto screen = std::make_shared<aster::Sprite>();
    screen->graphics.beginFill(0xFF0000);
    screen->graphics.drawRect(0, 0, 64, 48);
    // Preventing the default of COMPLETE holds the start back, so the start callback waits for the
    // screen.
    screen->addEventListener(Event::COMPLETE, [](Event& event) { event.preventDefault(); });
    // Dispatching UNLOAD from the screen's first ENTER_FRAME takes the loading screen down in that
    // first frame.
    screen->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        Event unload(aster::ProgressEvent::UNLOAD);
        screen->dispatchEvent(unload);
    });
    bool started = false;
    aster::DisplayPreloader preloader(screen, [&] { started = true; });
    window.captureNextFrame(path);
    // load() has to present the red screen on its own, before any frame is run, and must not start
    // the program yet.
    preloader.load();
    ASSERT_TRUE(std::filesystem::exists(path)) << "nothing was presented before the first frame";
    EXPECT_EQ(aster::BitmapData::fromFile(path)->getPixel32(32, 24), 0xFFFF0000u);
    EXPECT_FALSE(started);

    window.captureNextFrame(path);
    // This first frame fires ENTER_FRAME, which sends UNLOAD. The program then starts and the red
    // screen is gone from the captured image.
    window.frame(window.stage());
    EXPECT_TRUE(started);
    EXPECT_EQ(aster::BitmapData::fromFile(path)->getPixel32(32, 24), 0xFF000000u) << "gone in the first frame";
    std::remove(path.c_str());
}

TEST_F(WindowBackendTest, ABadConfigIsRefusedBeforeAnythingOpens) {
    struct BadCase {
        const char* name;
        WindowConfig config;
    };
    std::vector<BadCase> cases;
    // Each case changes one field of an otherwise default config.
    cases.push_back({"zero width", WindowConfig{}});
    cases.back().config.width = 0;
    cases.push_back({"negative height", WindowConfig{}});
    cases.back().config.height = -480;
    cases.push_back({"no frame rate", WindowConfig{}});
    cases.back().config.frameRate = 0;
    cases.push_back({"NaN frame rate", WindowConfig{}});
    cases.back().config.frameRate = std::numeric_limits<double>::quiet_NaN();
    cases.push_back({"infinite frame rate", WindowConfig{}});
    cases.back().config.frameRate = std::numeric_limits<double>::infinity();
    cases.push_back({"12-bit colour", WindowConfig{}});
    cases.back().config.colorDepth = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each bad config must throw aster::Error, and afterwards no backend may be registered and
        // no SDL subsystem left running.
        EXPECT_THROW(WindowBackend window(c.config), aster::Error);
        EXPECT_FALSE(Lib::hasBackend());
        EXPECT_EQ(SDL_WasInit(0), 0u);
    }
}

TEST_F(WindowBackendTest, WithoutOpenGLTheFailureIsAClearErrorAndNothingStaysOpen) {
    // SDL's dummy video driver has no OpenGL, so opening the window fails after the config has
    // passed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    try {
        WindowBackend window;
        FAIL() << "a window without OpenGL opened";
    } catch (const aster::Error& error) {
        EXPECT_NE(std::string(error.what()).find("WindowBackend: cannot open the window"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(Lib::hasBackend());
}

TEST_F(WindowBackendTest, WithNoDisplayItRefusesToOpenAWindowNobodyCanSee) {
    // With no video driver forced and neither display variable set, the backend must refuse with
    // this exact message.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    try {
        WindowBackend window;
        FAIL() << "a window opened with no display";
    } catch (const aster::Error& error) {
        EXPECT_STREQ(error.what(), "WindowBackend: no display is available");
    }
    EXPECT_FALSE(Lib::hasBackend());
}

TEST_F(WindowBackendTest, ASecondBackEndIsRefusedAndTheFirstKeepsWorking) {
    WindowBackend first;
    // The second backend is refused while the first stays registered, keeps SDL video running and
    // still receives queued input.
    EXPECT_THROW(WindowBackend second, aster::Error);
    EXPECT_EQ(&Lib::backend(), &first);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    int keys = 0;
    first.stage().addEventListener(aster::KeyboardEvent::KEY_DOWN, [&](Event&) { ++keys; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    push(key);
    first.frame(first.stage());
    EXPECT_EQ(keys, 1);
}

TEST_F(WindowBackendTest, CannotOpenWhileTheHeadlessBackEndIsActive) {
    // The headless backend registers first, so the window backend must throw and leave the
    // headless one in place.
    aster::HeadlessBackend headless;
    EXPECT_THROW(WindowBackend window, aster::Error);
    EXPECT_EQ(&Lib::backend(), &headless);
}

TEST_F(WindowBackendTest, QueuedInputReachesTheDisplayListAtTheNextFrame) {
    WindowBackend window;
    std::vector<std::string> log;
    window.stage().addEventListener(aster::KeyboardEvent::KEY_DOWN, [&](Event& e) {
        log.push_back("key " + std::to_string(e.as<aster::KeyboardEvent>().keyCode));
    });
    window.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("frame"); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    push(key);
    // Pushing only queues the event; nothing reaches the stage until the next frame.
    EXPECT_TRUE(log.empty());
    window.frame(window.stage());
    // The queued key (Return, code 13) is dispatched before the frame's ENTER_FRAME.
    EXPECT_EQ(log, (std::vector<std::string>{"key 13", "frame"}));
}

TEST_F(WindowBackendTest, AKeyTakesTheCharacterOfItsTextAndAKeyLastInTheQueueIsNotKeptForTheNextFrame) {
    WindowBackend window;
    std::vector<std::string> log;
    window.stage().addEventListener(aster::KeyboardEvent::KEY_DOWN, [&](Event& e) {
        const auto& key = e.as<aster::KeyboardEvent>();
        log.push_back("key " + std::to_string(key.keyCode) + "/" + std::to_string(key.charCode));
    });
    window.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("frame"); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SLASH;
    key.key.keysym.mod = KMOD_LSHIFT;
    push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "?");
    push(text);
    // Control+C types nothing: no text follows it.
    key.key.keysym.sym = SDLK_c;
    key.key.keysym.mod = KMOD_LCTRL;
    push(key);
    window.frame(window.stage());
    // Shift+slash gives keyCode 191 and takes charCode 63 ('?') from the text event that follows
    // it. Ctrl+C has no text after it yet is still dispatched in this frame, with keyCode 67 and
    // charCode 99.
    EXPECT_EQ(log, (std::vector<std::string>{"key 191/63", "key 67/99", "frame"}));
}

TEST_F(WindowBackendTest, RunsAtTheStageRateReadEveryFrameThenSendsTheExitEventOnce) {
    WindowBackend window;
    // At 100 fps frames are 10 ms apart; after the third frame the rate drops to 20 fps, or 50 ms
    // apart.
    window.stage().set_frameRate(100);
    std::vector<int> exits;
    Application::addExitListener([&](int code) { exits.push_back(code); });
    std::vector<int> times;
    window.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        times.push_back(Lib::getTimer());
        if (times.size() == 3) window.stage().set_frameRate(20);
        if (times.size() == 5) window.quit();
    });
    const int start = Lib::getTimer();
    window.run();
    ASSERT_EQ(times.size(), 5u);
    // Frames keep to a schedule that starts with the run: a late frame shortens the wait after
    // it, so only the time since the start is bounded, from below (waits may run long on a busy
    // machine, never short of the schedule). One millisecond is lost to rounding.
    EXPECT_GE(times[2] - start, 2 * 10 - 1);
    // Two more 50 ms intervals put the fifth frame at least 20 + 100 - 1 = 119 ms after the start.
    EXPECT_GE(times[4] - start, 2 * 10 + 2 * 50 - 1);
    // Ending through quit() sends the exit event exactly once, with code 0.
    EXPECT_EQ(exits, (std::vector<int>{0}));
}

TEST_F(WindowBackendTest, ClosingTheWindowEndsTheLoop) {
    WindowBackend window;
    int frames = 0;
    window.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (++frames == 2) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            // The quit event is pushed during the second frame. The test expects exactly one more
            // frame, in which the event is read, and then the loop ends.
            SDL_PushEvent(&quit);
        }
        // A safety net: the loop must not need this.
        if (frames == 100) window.quit();
    });
    window.run();
    EXPECT_EQ(frames, 3);
}

TEST_F(WindowBackendTest, AFailureInsideAFrameLeavesTheLoopWithoutTheExitEvent) {
    WindowBackend window;
    bool exited = false;
    Application::addExitListener([&](int) { exited = true; });
    window.stage().addEventListener(Event::ENTER_FRAME, [](Event&) { throw aster::Error("broken frame"); });
    // An exception from a frame must leave run() unchanged and skip the exit listeners.
    EXPECT_THROW(window.run(), aster::Error);
    EXPECT_FALSE(exited);
}

TEST_F(WindowBackendTest, TheDisplayStateSwitchesTheWindowToFullScreenAndBack) {
    WindowBackend window;
    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);
    // The backend's SDL_Window is not reached through its interface, so the test scans window ids
    // 1 to 63 for it.
    for (Uint32 id = 1; !sdlWindow && id < 64; ++id) sdlWindow = SDL_GetWindowFromID(id);
    ASSERT_NE(sdlWindow, nullptr);
    window.stage().set_displayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
    // FULL_SCREEN_INTERACTIVE is expected to use SDL's desktop full-screen mode.
    EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    window.stage().set_displayState(StageDisplayState::NORMAL);
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so testing that bit
    // proves both full-screen modes are off.
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(WindowBackendTest, AStageKeptAfterTheWindowClosedNoLongerReachesIt) {
    std::shared_ptr<aster::Stage> kept;
    {
        WindowBackend window;
        // Taking a shared pointer keeps the stage alive after the window that owns it is
        // destroyed.
        kept = std::static_pointer_cast<aster::Stage>(window.stage().shared_from_this());
    }
    // Once the window is gone, changing the kept stage's display state must not throw, and the
    // stage still records the new state.
    EXPECT_NO_THROW(kept->set_displayState(StageDisplayState::FULL_SCREEN));
    EXPECT_EQ(kept->get_displayState(), StageDisplayState::FULL_SCREEN);
}

TEST_F(WindowBackendTest, TheCursorFollowsTheApplication) {
    WindowBackend window;
    // SDL_QUERY reads the cursor state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    Application::showCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Application::showCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(WindowBackendTest, TextThatIsNotAURLIsNeverHandedToTheSystem) {
    WindowBackend window;
    // Each string lacks a well-formed scheme: it is empty, an option-like word, a bare host,
    // starts with a digit, has an empty scheme or contains a space. openURL must throw for all of
    // them.
    for (const char* text : {"", "-e", "--help", "example.com", "1http://example.com", ":no-scheme", "ht tp://x"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Application::openURL(text), aster::Error);
    }
}

TEST_F(WindowBackendTest, TheProgramsMouseEventsReachTheStageThroughTheBackEnd) {
    WindowBackend window;
    std::vector<double> seen;
    window.stage().addEventListener(aster::MouseEvent::CLICK, [&](Event& e) {
        seen.push_back(e.as<aster::MouseEvent>().localX);
        seen.push_back(e.as<aster::MouseEvent>().shiftKey ? 1 : 0);
    });
    // The third modifier flag is expected to arrive as shiftKey, together with the given local x
    // of 12.
    Lib::backend().input().dispatchMouse(aster::MouseEvent::CLICK, 12, 34, {false, false, true});
    EXPECT_EQ(seen, (std::vector<double>{12, 1}));
}
