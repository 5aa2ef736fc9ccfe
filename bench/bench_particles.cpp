// One emitter with N live particles in a state, run through the real frame loop on the headless
// back-end (no rendering). Prints, per particle count, the main thread's CPU milliseconds per
// frame spent in the update step and in the draw (particles batching into the camera), the
// minimum of several runs, once warm.
//
//   bench_particles [--particles 1000,10000] [--frames 60] [--runs 3] [--warmup 10]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/ThreadCpuClock.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxState.hpp"
#include "engine/motion/NxTypedEmitter.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"

namespace {

using namespace nova;

// Reads comma-separated whole numbers with `atoi`, so "1000,10000" gives {1000, 10000}. A
// non-numeric piece gives 0, a trailing comma adds nothing, and an empty string gives an empty
// list.
std::vector<int> parseList(const char* text) {
    std::vector<int> values;
    for (const char* p = text; *p;) {
        values.push_back(std::atoi(p));
        p = std::strchr(p, ',');
        if (!p) break;
        ++p;
    }
    return values;
}

/// Confetti that lives for ever: every particle stays alive and moving, every range active.
class ParticleState : public NxState {
public:
    // Set before the game is constructed, because `create` reads it when the state is built.
    inline static int count = 0;
    void create() override {
        auto emitter = std::make_shared<NxEmitter>(0, 0);
        emitter->width = 1920;
        emitter->height = 1080;
        emitter->lifespan->set(1000);
        emitter->alpha->set(1, 1, 0, 0);
        emitter->scale->set(1, 1, 1, 1, 2, 2, 2, 2);
        emitter->makeParticles(5, 5, NxColor::WHITE, count);
        emitter->start(true);
        add(emitter);
    }
};

struct Figures {
    double updateMs;
    double drawMs;
};

// Builds a fresh game with `count` particles, warms it up, then returns the lowest per-step update
// and per-frame draw times over `runs` runs.
Figures measure(int count, int frames, int runs, int warmup) {
    NxG::restoreProgramStart();
    aster::HeadlessBackend backend;
    ParticleState::count = count;
    auto game = std::make_shared<NxGame>(1920, 1080, stateFactory<ParticleState>(), 60, 60, true);
    aster::Lib::current()->addChild(game);

    double updateStart = 0, drawStart = 0, updateMs = 0, drawMs = 0;
    int steps = 0;
    // The pre and post signals bracket each phase with thread CPU time. `steps` counts update
    // steps separately because a frame may run none or several.
    NxG::signals->preUpdate->add([&] { updateStart = bench::threadCpuMs(); });
    NxG::signals->postUpdate->add([&] {
        updateMs += bench::threadCpuMs() - updateStart;
        ++steps;
    });
    NxG::signals->preDraw->add([&] { drawStart = bench::threadCpuMs(); });
    NxG::signals->postDraw->add([&] { drawMs += bench::threadCpuMs() - drawStart; });

    int tick = 0;
    const auto oneFrame = [&] {
        // The 17, 17, 16 ms pattern averages 50/3 ms, which is 60 frames per second.
        backend.advance(tick++ % 3 == 2 ? 16 : 17);
        backend.frame();
    };
    // The first frame creates the state and is not measured, like the warm-up frames after it.
    oneFrame();
    for (int i = 0; i < warmup; ++i) oneFrame();

    // Starting at the largest double lets the first run's figures replace it.
    Figures result{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int run = 0; run < runs; ++run) {
        updateMs = drawMs = 0;
        steps = 0;
        for (int i = 0; i < frames; ++i) oneFrame();
        // Update time is divided by steps, with a floor of 1 if none ran, while draw time is
        // divided by frames.
        result.updateMs = std::min(result.updateMs, updateMs / std::max(steps, 1));
        result.drawMs = std::min(result.drawMs, drawMs / frames);
    }
    game = nullptr;
    NxG::restoreProgramStart();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = {1000, 10000};
    int frames = 60;
    int runs = 3;
    int warmup = 10;
    // Options come in name-value pairs, so a final option with no value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--particles") counts = parseList(argv[i + 1]);
        else if (option == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--warmup") warmup = std::max(0, std::atoi(argv[i + 1]));
        else {
            // An unknown option exits with 2, unlike the 1 used for failures during measurement.
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    try {
        for (const int count : counts) {
            const Figures f = measure(count, frames, runs, warmup);
            std::printf("particles_%d_update_ms,%.3f\n", count, f.updateMs);
            std::printf("particles_%d_draw_ms,%.3f\n", count, f.drawMs);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_particles: %s\n", error.what());
        return 1;
    }
    return 0;
}
