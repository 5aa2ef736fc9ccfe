// Whole frames in a real window: N sprites of one shared 26 x 37 graphic bouncing in the
// 1920 x 1080 game area, drawn by the default camera into an 853 x 480 window. Each frame is
// timed from the events to the present, then the GL driver is waited for, so the figure holds
// the renderer's work and not only the main thread's. Prints, per sprite count, the median frame
// wall time over the measured frames and the time the state took to create its sprites.
// --system-cursor shows the system's pointer instead of the engine's cursor, as the peer does:
// the engine's cursor is one more textured quad and draw call in every frame.
// --phases runs each frame step by step, in the back-end's own order, and prints the median of
// each step as well: the events (with work posted to the main thread), the game's step (its
// update and its sprites drawing into the camera), the renderer's submission with the present,
// and the wait for the driver. They set the engine's frame beside the peer's update, draw and
// display figures.
//
//   bench_frames [--sprites 0,1000,10000,100000] [--frames 120] [--warmup 10] [--system-cursor]
//                [--phases]
//
// Needs a display with OpenGL 3.3 (run it under xvfb-run, see docs/performance.md).

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchArgs.hpp"
#include "bench/BunnyScene.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/input/NxMouse.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/app/Lib.hpp"
#include "platform/app/MainThread.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/Event.hpp"
#include "platform/window/WindowBackend.hpp"
#include "platform/window/WindowConfig.hpp"

namespace {

using namespace nova;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

class BunnyState : public NxState {
public:
    inline static int count = 0;
    inline static bool systemCursor = false;
    inline static double createMs = 0;

    void create() override {
        if (systemCursor) NxG::mouse->set_useSystemCursor(true);
        bench::BunnyMaker maker(bench::bunnyGraphic());
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) add(maker.next());
        createMs = msSince(start);
    }
};

struct Options {
    std::vector<int> sprites{0, 1000, 10000, 100000};
    int frames = 120;
    int warmup = 10;
    bool systemCursor = false;
    bool phases = false;
};

Options parse(int argc, char** argv) {
    Options options;
    bench::BenchArgs args("bench_frames", argc, argv);
    while (args.next()) {
        const std::string arg = args.arg();
        if (arg == "--sprites") {
            options.sprites = args.wholeList(args.value("--sprites"), "a sprite count");
        } else if (arg == "--frames") {
            options.frames = std::max(1, args.whole(args.value("--frames"), "--frames"));
        } else if (arg == "--warmup") {
            options.warmup = args.whole(args.value("--warmup"), "--warmup");
        } else if (arg == "--system-cursor") {
            options.systemCursor = true;
        } else if (arg == "--phases") {
            options.phases = true;
        } else {
            args.unknown();
        }
    }
    return options;
}

constexpr const char* kPhaseNames[] = {"events", "game_step", "render_and_present", "driver_finish"};
constexpr std::size_t kPhaseCount = std::size(kPhaseNames);

struct Result {
    double frameMs;
    double createMs;
    std::array<double, kPhaseCount> phaseMs{};  // medians, with --phases
};

Result measure(aster::WindowBackend& window, int count, const Options& options) {
    using FinishFn = void (*)();
    static const auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    NxG::restoreProgramStart();
    BunnyState::count = count;
    BunnyState::systemCursor = options.systemCursor;
    auto game = std::make_shared<NxGame>(1920, 1080, nova::stateFactory<BunnyState>(), 60, 60, true);
    aster::Lib::current()->addChild(game);
    NxG::fixedTimestep = false;  // one update per frame, however long the frame takes
    NxG::autoPause = false;
    aster::Stage& stage = window.stage();

    std::array<std::vector<double>, kPhaseCount> phases;
    const auto steps = [&] {
        // The steps of aster::Backend::frame, timed one by one.
        std::array<Clock::time_point, kPhaseCount + 1> at;
        at[0] = Clock::now();
        aster::MainThread::runPending();
        window.pumpEvents(stage);
        at[1] = Clock::now();
        stage.broadcast(aster::Event::ENTER_FRAME);
        at[2] = Clock::now();
        window.render(stage);
        at[3] = Clock::now();
        finish();
        at[4] = Clock::now();
        for (std::size_t p = 0; p < kPhaseCount; ++p) {
            phases[p].push_back(std::chrono::duration<double, std::milli>(at[p + 1] - at[p]).count());
        }
    };
    const auto oneFrame = [&] {
        const auto start = Clock::now();
        if (options.phases) {
            steps();
        } else {
            window.frame(stage);
            finish();
        }
        return msSince(start);
    };
    oneFrame();  // creates the state
    for (int i = 0; i < options.warmup; ++i) oneFrame();
    for (auto& phase : phases) phase.clear();
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(options.frames));
    for (int i = 0; i < options.frames; ++i) times.push_back(oneFrame());
    Result result{median(times), BunnyState::createMs};
    if (options.phases) {
        for (std::size_t p = 0; p < kPhaseCount; ++p) result.phaseMs[p] = median(phases[p]);
    }

    aster::Lib::current()->removeChild(game);
    game = nullptr;
    NxG::restoreProgramStart();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    std::printf("cores,%u\n", std::thread::hardware_concurrency());
    try {
        aster::WindowBackend window;
        for (const int count : options.sprites) {
            const Result r = measure(window, count, options);
            std::printf("frame_%d_ms,%.2f\n", count, r.frameMs);
            std::printf("create_%d_ms,%.1f\n", count, r.createMs);
            for (std::size_t p = 0; options.phases && p < kPhaseCount; ++p) {
                std::printf("phase_%d_%s_ms,%.3f\n", count, kPhaseNames[p], r.phaseMs[p]);
            }
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_frames: %s\n", error.what());
        return 1;
    }
    return 0;
}
