// Property tweens of sprites stepped by the tween manager, as the engine steps them once per
// update. Prints, per tween count, the main thread's CPU milliseconds per step, the minimum of
// several runs, for tweens of one property ("y") and of a dotted path ("scale.x").
//
//   bench_tweens [--tweens 1000,10000] [--steps 120] [--runs 3]

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/NxTweenManager.hpp"
#include "engine/motion/VarTween.hpp"

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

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

double measure(int count, int steps, int runs, const char* property) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        auto manager = std::make_shared<nova::NxTweenManager>();
        std::vector<std::shared_ptr<nova::NxSprite>> sprites;
        auto options = std::make_shared<nova::TweenOptions>();
        options->type = nova::NxTween::PINGPONG;
        for (int i = 0; i < count; ++i) {
            sprites.push_back(nova::NxSprite::create(i % 1920, i % 1080));
            manager->tween(sprites.back(), {{property, 500}}, 1 + (i % 7) * 0.1, options);
        }
        manager->update(1.0 / 60);  // start values taken outside the timing
        const double start = cpuMs();
        for (int step = 0; step < steps; ++step) manager->update(1.0 / 60);
        best = std::min(best, (cpuMs() - start) / steps);
        manager->clear();
        manager->destroy();
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = {1000, 10000};
    int steps = 120;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--tweens") counts = parseList(argv[i + 1]);
        else if (option == "--steps") steps = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    try {
        nova::NxG::renderTile = true;
        for (const int count : counts) {
            std::printf("step_%d_tweens_y_ms,%.4f\n", count, measure(count, steps, runs, "y"));
            std::printf("step_%d_tweens_scale.x_ms,%.4f\n", count, measure(count, steps, runs, "scale.x"));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_tweens: %s\n", e.what());
        return 1;
    }
    return 0;
}
