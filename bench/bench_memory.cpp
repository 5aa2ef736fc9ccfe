// Memory over repeated play, the whole game on the headless back-end from its own start, drawn
// with offscreen OpenGL unless --no-render. Prints `scenario,value` lines: the resident size and
// the heap in use (malloc's own count across its arenas; 0 under a sanitizer), in MB.
//
// Stage cycles (the default): menu, a disk's track panel, Play, the stage played to its end
// (every title character struck once it has risen), the end screen's Return, the menu again;
// the four tracks in menu order, or one of them. The figures after each cycle, then the resident
// growth per cycle after the second (the first two load the game's libraries and fill its caches).
//
// Random input (--random-frames N): N frames of random pointer, wheel, key, text and touch input,
// now and then a resize or a focus change, over whatever screens it reaches. Every tenth of the
// run the game goes to a fresh menu, pointer at rest, for a reading (screens and hovers left open
// would blur it); the run goes on from there. The music libraries are loaded first, so their one
// load is no growth. Then the heap's growth per frame, the slope through the readings.
//
//   bench_memory [--root <folder holding manifest/ and assets/>] [--cycles N] [--track 1-4]
//                [--random-frames N] [--seed N] [--step MS] [--no-render]
//
// --step: milliseconds of game clock per frame, 17 by default. The stage ends on its music's
// position, so with 34 (two game steps a frame) a cycle takes half the frames.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include "bench/BenchArgs.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/SoundFrontEnd.hpp"
#include "engine/foundation/NxSharedObject.hpp"
#include "engine/graphics/NxText.hpp"
#include "game/ApplicationMain.hpp"
#include "game/EndState.hpp"
#include "game/Main.hpp"
#include "game/ManifestResources.hpp"
#include "game/MenuSelectionSubState.hpp"
#include "game/MenuState.hpp"
#include "game/stage/AbstractScriptedStageState.hpp"
#include "game/ui/TextButton.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/DisplayPreloader.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/text/Utf8.hpp"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

/// Resident bytes, from /proc/self/statm.
double residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}

/// Malloc's bytes in use, small blocks and mapped ones (0 where the C library keeps no count
/// or a sanitizer replaced it).
double heapInUse() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

/// The disks' centres, in menu order.
constexpr double kDisks[4][2] = {{337 + 130, 54 + 130}, {337 + 130, 510 + 130}, {890 + 130, 280 + 130}, {877 + 130, 730 + 130}};

class Game {
public:
    Game(const std::string& root, bool render, int step) : step(step) {
        if (render) {
            try {
                backend.enableRendering();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "no offscreen rendering (%s): frames are not drawn\n", e.what());
            }
        }
        // A save folder of its own, so a run neither reads nor changes the player's.
        storage = std::filesystem::temp_directory_path() / ("tibbo-bench-memory-" + std::to_string(::getpid()));
        std::filesystem::remove_all(storage);
        aster::Application::setStorageBase(storage);
        game::ManifestResources::init(nlohmann::json{{"rootPath", root}});
        game::ApplicationMain::setMeta();
    }
    ~Game() {
        nova::NxG::restoreProgramStart();
        game::Main::SAVE = nullptr;
        nova::NxSharedObject::forgetAll();
        aster::Assets::reset();
        std::error_code ignored;
        std::filesystem::remove_all(storage, ignored);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The loading screen while "default" loads, then the menu's first frame.
    bool start() {
        preloader = game::ApplicationMain::preload();
        if (!frameUntil([&] { return preloader->started(); })) return false;
        frame();
        return true;
    }

    void frame() {
        backend.advance(step);
        backend.frame();
    }
    /// Frames until `done`, each followed by a moment for worker threads while not done.
    bool frameUntil(const std::function<bool()>& done, int limit = 1000000) {
        for (int i = 0; i < limit && !done(); ++i) {
            frame();
            if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    void click(double x, double y) {
        backend.mouseMove(x, y);
        backend.mouseDown(x, y);
        frame();
        backend.mouseUp(x, y);
        frame();
    }
    template <class Object>
    void clickCentre(const Object& object) {
        click(object.x + object.get_width() / 2, object.y + object.get_height() / 2);
    }

    /// Menu, panel, stage to its end, end screen, menu again; false when a screen never came.
    bool playCycle(int track) {
        auto menu = std::dynamic_pointer_cast<game::MenuState>(nova::NxG::get_state());
        if (!menu) return fail("not on the menu");
        click(kDisks[track][0], kDisks[track][1]);
        frame();
        auto panel = std::dynamic_pointer_cast<game::MenuSelectionSubState>(menu->subState);
        if (!panel) return fail("the disk opened no track panel");
        std::shared_ptr<game::TextButton> play;
        const bool loaded = frameUntil([&] {
            if (!panel->members) return false;
            for (const auto& member : *panel->members) {
                auto button = std::dynamic_pointer_cast<game::TextButton>(member);
                if (button && button->txt && button->txt->text == "Play") play = button;
            }
            return play != nullptr;
        });
        if (!loaded) return fail("the track panel never showed Play");
        clickCentre(*play);
        frame();
        play = nullptr;
        panel = nullptr;
        menu = nullptr;

        auto stage = std::dynamic_pointer_cast<game::AbstractScriptedStageState>(nova::NxG::get_state());
        if (!stage) return fail("Play started no stage");
        frameUntil([&] {
            if (nova::NxG::get_state() != stage) return true;
            for (const auto& target : stage->target) {
                if (target->isShowing() && !target->hit && target->isTibbo && target->y < target->startY - 30) {
                    click(target->x + target->get_width() / 2, target->startY - 10);
                    break;
                }
            }
            return false;
        });
        stage = nullptr;

        auto end = std::dynamic_pointer_cast<game::EndState>(nova::NxG::get_state());
        if (!end) return fail("the stage did not end on the end screen");
        clickCentre(*end->returnButton);
        end = nullptr;
        if (!frameUntil([] { return std::dynamic_pointer_cast<game::MenuState>(nova::NxG::get_state()) != nullptr; }))
            return fail("Return did not reach the menu");
        // The menu's first frames, its boards' requests answered or failed.
        for (int i = 0; i < 30; ++i) frame();
        return true;
    }

    /// One frame of random input: mostly pointer moves and clicks, some wheel, keys, text and
    /// touches, as a player mashing everything would give.
    void randomFrame(std::mt19937& random) {
        std::uniform_real_distribution<double> x(-20, 1940);
        std::uniform_real_distribution<double> y(-20, 1100);
        const int what = std::uniform_int_distribution<int>(0, 99)(random);
        const double px = x(random);
        const double py = y(random);
        if (what < 40) {
            backend.mouseMove(px, py);
        } else if (what < 55) {
            backend.mouseDown(px, py);
        } else if (what < 70) {
            backend.mouseUp(px, py);
        } else if (what < 74) {
            backend.mouseWheel(px, py, std::uniform_int_distribution<int>(-3, 3)(random));
        } else if (what < 84) {
            const int key = std::uniform_int_distribution<int>(8, 222)(random);
            if (what % 2 == 0) backend.keyDown(key);
            else backend.keyUp(key);
        } else if (what < 88) {
            // Any character of Latin, Greek, Cyrillic or CJK text, as other keyboards type them.
            static const char32_t ranges[][2] = {{0x20, 0x7E}, {0xA0, 0x24F}, {0x370, 0x4FF}, {0x4E00, 0x9FFF}};
            const auto& range = ranges[std::uniform_int_distribution<int>(0, 3)(random)];
            const auto character = static_cast<char32_t>(
                std::uniform_int_distribution<uint32_t>(range[0], range[1])(random));
            backend.textInput(aster::Utf8::encode(std::u32string(1, character)));
        } else if (what < 92) {
            backend.touchBegin(std::uniform_int_distribution<int>(0, kTouches - 1)(random), px, py);
        } else if (what < 95) {
            backend.touchMove(std::uniform_int_distribution<int>(0, kTouches - 1)(random), px, py);
        } else if (what < 98) {
            backend.touchEnd(std::uniform_int_distribution<int>(0, kTouches - 1)(random), px, py);
        } else if (what < 99) {
            backend.mouseLeave();
        } else {
            // The window resized now and then, or losing and regaining focus.
            const int which = std::uniform_int_distribution<int>(0, 3)(random);
            if (which == 0) backend.resize(std::uniform_int_distribution<int>(200, 1920)(random),
                                           std::uniform_int_distribution<int>(150, 1080)(random));
            else if (which == 1) backend.resize(game::Main::WIDTH, game::Main::HEIGHT);
            else backend.focus(which == 3);
        }
        frame();
    }

    /// A new menu, whatever screen the run was on, every button and finger up, the pointer where
    /// nothing reacts and no music; then its first frames.
    void toFreshMenu() {
        backend.focus(true);
        backend.resize(game::Main::WIDTH, game::Main::HEIGHT);
        backend.mouseMove(1900, 20);
        backend.mouseUp(1900, 20);
        for (int id = 0; id < kTouches; ++id) backend.touchEnd(id, 1900, 20);
        frame();
        // Silent, as the end screen leaves it: a stage's music plays on through a switch.
        nova::NxG::sound->destroy(true);
        nova::NxG::switchState(game::Main::menuState());
        for (int i = 0; i < 30; ++i) frame();
    }
    /// The music libraries, as the track panels load them.
    bool loadLibraries() {
        for (const char* name : {"music_ss", "music_edm", "music_metal"}) {
            const auto load = aster::Assets::loadLibrary(name);
            if (!frameUntil([&] { return load->isComplete() || load->isError(); }) || load->isError())
                return fail("a music library did not load");
        }
        return true;
    }

private:
    static constexpr int kTouches = 4;

    bool fail(const char* why) {
        std::fprintf(stderr, "bench_memory: %s\n", why);
        return false;
    }

    aster::HeadlessBackend backend{game::Main::WIDTH, game::Main::HEIGHT};
    std::filesystem::path storage;
    std::unique_ptr<aster::DisplayPreloader> preloader;
    int step;
};

struct Reading {
    double rss = 0;
    double heap = 0;
};

Reading printMemory(const std::string& scenario) {
    const Reading now{residentBytes(), heapInUse()};
    std::printf("%s_rss_mb,%.1f\n%s_heap_used_mb,%.2f\n", scenario.c_str(), now.rss / kMB, scenario.c_str(),
                now.heap / kMB);
    std::fflush(stdout);
    return now;
}

int runCycles(Game& game, int cycles, int track) {
    printMemory("menu");
    Reading second;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (!game.playCycle(track > 0 ? track - 1 : (cycle - 1) % 4)) return 1;
        const Reading now = printMemory("cycle_" + std::to_string(cycle));
        if (cycle == 2) second = now;
        if (cycle == cycles && cycles >= 3)
            std::printf("rss_growth_after_cycle_2_mb_per_cycle,%.2f\n", (now.rss - second.rss) / kMB / (cycles - 2));
    }
    return 0;
}

int runRandom(Game& game, int frames, unsigned seed) {
    if (!game.loadLibraries()) return 1;
    game.toFreshMenu();
    printMemory("frame_0");
    std::mt19937 random(seed);
    const int tenth = std::max(1, frames / 10);
    std::vector<std::pair<double, double>> readings;  // frame, heap bytes
    for (int i = 1; i <= frames; ++i) {
        game.randomFrame(random);
        if (i % tenth == 0 || i == frames) {
            game.toFreshMenu();
            readings.emplace_back(i, printMemory("frame_" + std::to_string(i)).heap);
        }
    }
    // Least squares: a screen's own leftovers make single readings swing either way.
    if (readings.size() >= 2) {
        double meanX = 0;
        double meanY = 0;
        for (const auto& [x, y] : readings) {
            meanX += x / static_cast<double>(readings.size());
            meanY += y / static_cast<double>(readings.size());
        }
        double covariance = 0;
        double variance = 0;
        for (const auto& [x, y] : readings) {
            covariance += (x - meanX) * (y - meanY);
            variance += (x - meanX) * (x - meanX);
        }
        std::printf("heap_growth_bytes_per_frame,%.3f\n", covariance / variance);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = TIBBO_ASSET_ROOT;
    int cycles = 12;
    int track = 0;
    int randomFrames = 0;
    int seed = 1;
    int step = 17;
    bool render = true;
    bench::BenchArgs args("bench_memory", argc, argv);
    while (args.next()) {
        const std::string option = args.arg();
        if (option == "--root") {
            root = args.value("--root");
        } else if (option == "--cycles") {
            cycles = args.whole(args.value("--cycles"), "--cycles");
        } else if (option == "--track") {
            track = args.whole(args.value("--track"), "--track");
            if (track < 1 || track > 4) {
                std::fprintf(stderr, "bench_memory: --track must be 1 to 4\n");
                return 2;
            }
        } else if (option == "--random-frames") {
            randomFrames = args.whole(args.value("--random-frames"), "--random-frames");
        } else if (option == "--seed") {
            seed = args.whole(args.value("--seed"), "--seed");
        } else if (option == "--step") {
            step = std::max(1, args.whole(args.value("--step"), "--step"));
        } else if (option == "--no-render") {
            render = false;
        } else {
            args.unknown();
        }
    }
    try {
        Game game(root, render, step);
        if (!game.start()) {
            std::fprintf(stderr, "bench_memory: the game never started\n");
            return 1;
        }
        if (randomFrames > 0) return runRandom(game, randomFrames, static_cast<unsigned>(seed));
        return runCycles(game, cycles, track);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_memory: %s\n", e.what());
        return 1;
    }
}
