// One stage frame on the headless back-end: the graveyard, six targets kept rising, holding and
// sinking, a click every half second, the hammer, the countdown and a score text, the progress
// bar, and the music playing on the clock-driven mixer. Prints `scenario,value` lines: main-thread
// CPU milliseconds per frame (update plus draw, with offscreen OpenGL unless --no-render), the
// minimum over the runs of the mean over the frames.
//
//   bench_stage [--root <folder holding manifest/ and assets/>] [--frames N] [--runs N] [--no-render]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/BenchArgs.hpp"
#include "bench/ThreadCpuClock.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/graphics/NxText.hpp"
#include "game/ManifestResources.hpp"
#include "game/stage/AbstractStageState.hpp"
#include "game/stage/Target.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/Assets.hpp"

namespace {

/// Six graves' targets in two rows, shown again as soon as they have sunk.
class BenchStage : public game::AbstractStageState {
public:
    BenchStage() : AbstractStageState("music_ss:assets/music/vuzer_evori.ogg", 3000, 600000, 610000) {}

    void createBackground() override {
        for (int i = 0; i < 6; ++i) {
            auto target = game::Target::create(300 + (i % 3) * 500, 450 + (i / 3) * 350, [](bool) {}, [](double, double) {});
            targets.push_back(target);
            add(target);
        }
    }
    void create() override {
        AbstractStageState::create();
        auto score = nova::NxText::create(20, 980, 0, "Score: 0", 50);
        score->setFormat(std::string(FONT), 50, 0xFFFFFFFF);
        add(score);
    }
    void update(double elapsed) override {
        AbstractStageState::update(elapsed);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!targets[i]->isShowing()) targets[i]->show(0.4 + 0.1 * static_cast<double>(i), i % 3 != 0);
        }
    }

    std::vector<std::shared_ptr<game::Target>> targets;
};

bool loadLibrary(aster::HeadlessBackend& backend, const std::string& name) {
    auto load = aster::Assets::loadLibrary(name);
    for (int i = 0; i < 100000 && !load->isComplete() && !load->isError(); ++i) {
        backend.frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (load->isError()) std::fprintf(stderr, "%s\n", load->error().c_str());
    return load->isComplete();
}

int run(const std::string& root, int frames, int runs, bool render) {
    aster::HeadlessBackend backend;
    if (render) {
        try {
            backend.enableRendering();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "no offscreen rendering (%s): frames are not drawn\n", e.what());
        }
    }
    game::ManifestResources::init(nlohmann::json{{"rootPath", root}});
    if (!loadLibrary(backend, "default") || !loadLibrary(backend, "music_ss")) return 1;

    auto gameObject = std::make_shared<nova::NxGame>(1920, 1080, nova::stateFactory<BenchStage>(), 60, 60, true);
    aster::Lib::current()->addChild(gameObject);
    double best = 1e300;
    int frameNumber = 0;
    for (int run = 0; run < runs; ++run) {
        double total = 0;
        for (int i = 0; i < frames; ++i, ++frameNumber) {
            // A click every 30 frames, at the first target's raised middle.
            const double x = 400;
            const double y = 350;
            if (frameNumber % 30 == 0) backend.mouseDown(x, y);
            if (frameNumber % 30 == 2) backend.mouseUp(x, y);
            backend.advance(17);
            const double before = bench::threadCpuMs();
            backend.frame();
            total += bench::threadCpuMs() - before;
        }
        best = std::min(best, total / frames);
    }
    std::printf("stage_frame_cpu_ms,%.3f\n", best);
    aster::Lib::current()->removeChild(gameObject);
    gameObject = nullptr;
    nova::NxG::restoreProgramStart();
    aster::Assets::reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = TIBBO_ASSET_ROOT;
    int frames = 300;
    int runs = 3;
    bool render = true;
    bench::BenchArgs args("bench_stage", argc, argv);
    while (args.next()) {
        const std::string option = args.arg();
        if (option == "--root") root = args.value("--root");
        else if (option == "--frames") frames = std::max(1, args.whole(args.value("--frames"), "--frames"));
        else if (option == "--runs") runs = std::max(1, args.whole(args.value("--runs"), "--runs"));
        else if (option == "--no-render") render = false;
        else args.unknown();
    }
    try {
        return run(root, frames, runs, render);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stage: %s\n", e.what());
        return 1;
    }
}
