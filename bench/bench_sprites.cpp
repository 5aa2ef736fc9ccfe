// Sprites bouncing inside the game area, each a textured quad of one shared graphic, run through
// the real frame loop and camera on the headless back-end. Prints, per sprite count, the CPU
// milliseconds of the main thread per frame spent in the update steps, in batching (the sprites
// drawing into the camera), in the whole draw (batching, then the camera recording its quad
// calls) and in the renderer's submission, with the heap allocations per frame of each, once warm.
//
//   bench_sprites [--sprites 1000,10000,100000] [--frames 60] [--runs 3] [--warmup 10] [--no-render]

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocationCounter.hpp"
#include "bench/BenchArgs.hpp"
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

/// CPU milliseconds and allocations of one phase of the frame, summed over a run.
struct Phase {
    double ms = 0;
    long allocations = 0;
    double startMs = 0;
    long startAllocations = 0;

    void begin() {
        startMs = bench::threadCpuMs();
        startAllocations = allocationsSoFar();
    }
    void end() {
        ms += bench::threadCpuMs() - startMs;
        allocations += allocationsSoFar() - startAllocations;
    }
    void clear() { *this = Phase(); }
};

/// Per frame (the update per step), the minimum over the runs.
struct Figures {
    double updateMs, batchMs, drawMs, submitMs;
    double updateAllocations, batchAllocations, drawAllocations, submitAllocations;
};

Figures best(const Figures& a, const Figures& b) {
    return {std::min(a.updateMs, b.updateMs),
            std::min(a.batchMs, b.batchMs),
            std::min(a.drawMs, b.drawMs),
            std::min(a.submitMs, b.submitMs),
            std::min(a.updateAllocations, b.updateAllocations),
            std::min(a.batchAllocations, b.batchAllocations),
            std::min(a.drawAllocations, b.drawAllocations),
            std::min(a.submitAllocations, b.submitAllocations)};
}

Phase updatePhase, batchPhase, drawPhase, submitPhase;

/// Times the renderer's share of each platform frame.
class TimedBackend : public aster::HeadlessBackend {
public:
    void render(const aster::Stage& stage) override {
        submitPhase.begin();
        HeadlessBackend::render(stage);
        submitPhase.end();
    }
};

/// A sprite that turns back at the edges of the game area.
class Bouncer : public NxSprite {
public:
    static std::shared_ptr<Bouncer> create(double x, double y, const std::shared_ptr<NxGraphic>& graphic) {
        std::shared_ptr<Bouncer> sprite(new Bouncer());
        sprite->initSprite(x, y, NxGraphicSource(graphic));
        return sprite;
    }

    void update(double elapsed) override {
        NxSprite::update(elapsed);
        if ((x < 0 && velocity->x < 0) || (x + width > NxG::width && velocity->x > 0))
            velocity->set_x(-velocity->x);
        if ((y < 0 && velocity->y < 0) || (y + height > NxG::height && velocity->y > 0))
            velocity->set_y(-velocity->y);
    }

private:
    Bouncer() = default;
};

/// The scene: `count` bouncers over one 16 x 16 graphic.
class BounceState : public NxState {
public:
    inline static int count = 0;

    void draw() override {
        batchPhase.begin();
        NxState::draw();
        batchPhase.end();
    }

    void create() override {
        auto pixels = std::make_shared<aster::BitmapData>(16, 16, true, 0);
        for (int px = 0; px < 16; ++px) {
            for (int py = 0; py < 16; ++py) {
                pixels->setPixel32(px, py,
                                   0xFF000000u | (static_cast<uint32_t>(px * 16) << 16) |
                                       (static_cast<uint32_t>(py * 16) << 8) | 0x80u);
            }
        }
        const auto graphic = NxG::bitmap->add(pixels, false, std::string("bench"));
        graphic->persist = true;
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> across(0, NxG::width - 16);
        std::uniform_real_distribution<double> down(0, NxG::height - 16);
        std::uniform_real_distribution<double> speed(-200, 200);
        std::uniform_real_distribution<double> turn(-90, 90);
        for (int i = 0; i < count; ++i) {
            auto sprite = Bouncer::create(across(random), down(random), graphic);
            sprite->velocity->set(speed(random), speed(random));
            sprite->angularVelocity = turn(random);
            add(sprite);
        }
    }
};

struct Options {
    std::vector<int> sprites{1000, 10000, 100000};
    int frames = 60;
    int runs = 3;
    int warmup = 10;
    bool render = true;
};

Options parse(int argc, char** argv) {
    Options options;
    bench::BenchArgs args("bench_sprites", argc, argv);
    while (args.next()) {
        const std::string arg = args.arg();
        if (arg == "--sprites") {
            options.sprites = args.wholeList(args.value("--sprites"), "a sprite count");
        } else if (arg == "--frames") {
            options.frames = std::max(1, args.whole(args.value("--frames"), "--frames"));
        } else if (arg == "--runs") {
            options.runs = std::max(1, args.whole(args.value("--runs"), "--runs"));
        } else if (arg == "--no-render") {
            options.render = false;
        } else if (arg == "--warmup") {
            options.warmup = args.whole(args.value("--warmup"), "--warmup");
        } else {
            args.unknown();
        }
    }
    return options;
}

/// One game with `count` sprites: warm-up frames, then `runs` runs of `frames` frames; the
/// minimum per-frame figures over the runs.
Figures measure(int count, const Options& options, bool& rendered) {
    NxG::restoreProgramStart();
    TimedBackend backend;
    rendered = false;
    if (options.render) {
        try {
            backend.enableRendering();
            rendered = true;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_sprites: no offscreen rendering (%s); submission not measured\n",
                         error.what());
        }
    }
    BounceState::count = count;
    auto game = std::make_shared<NxGame>(1920, 1080, nova::stateFactory<BounceState>(), 60, 60, true);
    aster::Lib::current()->addChild(game);

    int steps = 0;
    NxG::signals->preUpdate->add([] { updatePhase.begin(); });
    NxG::signals->postUpdate->add([&] {
        updatePhase.end();
        ++steps;
    });
    NxG::signals->preDraw->add([] { drawPhase.begin(); });
    NxG::signals->postDraw->add([] { drawPhase.end(); });

    // Alternating 17 and 16 ms keeps one update step per drawn frame at 60 per second.
    int tick = 0;
    const auto oneFrame = [&] {
        backend.advance(tick++ % 3 == 2 ? 16 : 17);
        backend.frame();
    };
    oneFrame();  // the first frame creates the state
    for (int i = 0; i < options.warmup; ++i) oneFrame();

    constexpr double kHuge = std::numeric_limits<double>::max();
    Figures result{kHuge, kHuge, kHuge, kHuge, kHuge, kHuge, kHuge, kHuge};
    for (int run = 0; run < options.runs; ++run) {
        for (auto* phase : {&updatePhase, &batchPhase, &drawPhase, &submitPhase}) phase->clear();
        steps = 0;
        counting = true;
        for (int i = 0; i < options.frames; ++i) oneFrame();
        counting = false;
        const double frames = options.frames;
        const double perStep = std::max(steps, 1);
        result = best(result, {updatePhase.ms / perStep, batchPhase.ms / frames, drawPhase.ms / frames,
                               submitPhase.ms / frames, updatePhase.allocations / perStep,
                               batchPhase.allocations / frames, drawPhase.allocations / frames,
                               submitPhase.allocations / frames});
    }
    game = nullptr;
    NxG::restoreProgramStart();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const bool countingAllocations = installCounter();
    std::printf("cores,%u\n", std::thread::hardware_concurrency());
    try {
        for (const int count : options.sprites) {
            bool rendered = false;
            const Figures f = measure(count, options, rendered);
            const std::string name = "sprites_" + std::to_string(count);
            std::printf("%s_update_ms,%.3f\n", name.c_str(), f.updateMs);
            std::printf("%s_batch_ms,%.3f\n", name.c_str(), f.batchMs);
            std::printf("%s_draw_ms,%.3f\n", name.c_str(), f.drawMs);
            if (rendered) std::printf("%s_submit_ms,%.3f\n", name.c_str(), f.submitMs);
            if (countingAllocations) {
                std::printf("%s_update_allocations,%.1f\n", name.c_str(), f.updateAllocations);
                std::printf("%s_batch_allocations,%.1f\n", name.c_str(), f.batchAllocations);
                std::printf("%s_draw_allocations,%.1f\n", name.c_str(), f.drawAllocations);
                if (rendered) std::printf("%s_submit_allocations,%.1f\n", name.c_str(), f.submitAllocations);
            }
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_sprites: %s\n", error.what());
        return 1;
    }
    return 0;
}
