// Creation alone: N sprites of one shared 26 x 37 graphic made and added to the state, as
// bench_frames's scene makes them, on the headless back-end. Prints, per sprite count, the wall
// and main-thread CPU milliseconds the state took to create them the first time (memory the
// process has never touched before, as in bench_frames) and the best of the later runs (memory
// freed by the run before), and the allocations (heap and object arena) and bytes asked for per
// sprite. A profiler run over this program sees nothing but construction.
//
//   bench_create [--sprites 10000,100000] [--runs 3]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.hpp"
#include "bench/BenchArgs.hpp"
#include "bench/BunnyScene.hpp"
#include "bench/ThreadCpuClock.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace {

using namespace nova;
using Clock = std::chrono::steady_clock;

class CreateState : public NxState {
public:
    inline static int count = 0;
    inline static double createMs = 0;
    inline static double createCpuMs = 0;
    inline static long allocations = 0;
    inline static long bytes = 0;

    void create() override {
        bench::BunnyMaker maker(bench::bunnyGraphic());
        const long startAllocations = allocationsSoFar();
        const long startBytes = allocatedBytesSoFar();
        counting = true;
        const double startCpu = bench::threadCpuMs();
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) add(maker.next());
        createMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        createCpuMs = bench::threadCpuMs() - startCpu;
        counting = false;
        allocations = allocationsSoFar() - startAllocations;
        bytes = allocatedBytesSoFar() - startBytes;
    }
};

struct Options {
    std::vector<int> sprites{10000, 100000};
    int runs = 3;
};

Options parse(int argc, char** argv) {
    Options options;
    bench::BenchArgs args("bench_create", argc, argv);
    while (args.next()) {
        const std::string arg = args.arg();
        if (arg == "--sprites") {
            options.sprites = args.wholeList(args.value("--sprites"), "a sprite count");
        } else if (arg == "--runs") {
            options.runs = std::max(1, args.whole(args.value("--runs"), "--runs"));
        } else {
            args.unknown();
        }
    }
    return options;
}

/// One game whose first frame creates `count` sprites.
void createOnce(int count) {
    NxG::restoreProgramStart();
    aster::HeadlessBackend backend;
    CreateState::count = count;
    auto game = std::make_shared<NxGame>(1920, 1080, nova::stateFactory<CreateState>(), 60, 60, true);
    aster::Lib::current()->addChild(game);
    backend.advance(17);
    backend.frame();
    aster::Lib::current()->removeChild(game);
    game = nullptr;
    NxG::restoreProgramStart();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const bool countingAllocations = installCounter();
    try {
        for (const int count : options.sprites) {
            double warmMs = std::numeric_limits<double>::max();
            double warmCpuMs = warmMs;
            for (int run = 0; run < options.runs; ++run) {
                createOnce(count);
                if (run == 0) {
                    std::printf("create_%d_ms,%.1f\n", count, CreateState::createMs);
                    std::printf("create_%d_cpu_ms,%.1f\n", count, CreateState::createCpuMs);
                } else {
                    warmMs = std::min(warmMs, CreateState::createMs);
                    warmCpuMs = std::min(warmCpuMs, CreateState::createCpuMs);
                }
            }
            if (options.runs > 1) {
                std::printf("create_%d_warm_ms,%.1f\n", count, warmMs);
                std::printf("create_%d_warm_cpu_ms,%.1f\n", count, warmCpuMs);
            }
            if (countingAllocations && count > 0)
                std::printf("create_%d_allocations_per_sprite,%.2f\n", count,
                            static_cast<double>(CreateState::allocations) / count);
            if (countingAllocations && count > 0)
                std::printf("create_%d_bytes_per_sprite,%.0f\n", count,
                            static_cast<double>(CreateState::bytes) / count);
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_create: %s\n", error.what());
        return 1;
    }
    return 0;
}
