// The shared main of the fuzz drivers that feed generated inputs to a fuzz entry inside the
// sanitizer build: reads --seconds, --runs and --seed, runs the entry until either bound, and
// aborts with the input when one run stalls (a hang), so a test fails on crashes and hangs alike.
// With --write FOLDER it writes --runs inputs there instead, as seeds for the libFuzzer target.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace nova::fuzz {

/// `Generator` is made from a seed and gives the next input from `input()`; `what` names the
/// inputs in the closing line ("layout loader: N generated layouts loaded").
template <class Generator>
int runGenerated(int argc, char** argv, const char* what) {
    double seconds = 20;
    long runs = 1'000'000;
    uint32_t seed = 1;
    const char* folder = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--write") == 0) folder = argv[i + 1];
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atol(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<uint32_t>(std::atol(argv[i + 1]));
    }

    if (folder) {
        Generator generator(seed);
        for (long run = 0; run < runs; ++run) {
            const std::string input = generator.input();
            std::ofstream(std::string(folder) + "/generated-" + std::to_string(run), std::ios::binary) << input;
        }
        return 0;
    }

    constexpr auto kStallLimit = std::chrono::seconds(30);
    std::atomic<long> finished{0};
    std::atomic<bool> done{false};
    std::mutex inputLock;
    std::string current;
    std::thread watchdog([&] {
        long seen = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const long now = finished;
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > kStallLimit) {
                std::lock_guard<std::mutex> lock(inputLock);
                std::fprintf(stderr, "hang on input %ld:\n%s\n", now, current.c_str());
                std::abort();
            }
        }
    });

    Generator generator(seed);
    const auto start = std::chrono::steady_clock::now();
    long run = 0;
    for (; run < runs; ++run) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) break;
        std::string input = generator.input();
        {
            std::lock_guard<std::mutex> lock(inputLock);
            current = input;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ++finished;
    }
    done = true;
    watchdog.join();
    std::printf("%s: %ld (seed %u)\n", what, run, seed);
    return 0;
}

}  // namespace nova::fuzz
