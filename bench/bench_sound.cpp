// Channels of 44.1 kHz stereo Ogg music mixed on the headless back-end, whose mixer advances with
// its clock. Prints, per channel count, the main thread's CPU milliseconds per second of audio and
// that as a percentage of one core, the minimum of several runs.
//
//   bench_sound [--channels 1,8,32] [--seconds 10] [--runs 3] [--music tests/data/sounds/stereo-44100.ogg]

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
#include "platform/app/HeadlessBackend.hpp"
#include "platform/sound/Sound.hpp"
#include "platform/sound/SoundChannel.hpp"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> channelCounts = {1, 8, 32};
    int seconds = 10;
    int runs = 3;
    std::string music = std::string(NOVA_SOURCE_DIR) + "/tests/data/sounds/stereo-44100.ogg";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--channels") channelCounts = parseList(argv[i + 1]);
        else if (option == "--seconds") seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--music") music = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    try {
        aster::HeadlessBackend backend;
        const auto sound = aster::Sound::fromFile(music);
        for (const int count : channelCounts) {
            double best = std::numeric_limits<double>::infinity();
            for (int run = 0; run < runs; ++run) {
                std::vector<std::shared_ptr<aster::SoundChannel>> channels;
                // Looped far beyond the run, so every channel plays all the time.
                for (int c = 0; c < count; ++c) channels.push_back(sound->play(0, 1000000));
                const double start = bench::threadCpuMs();
                for (int frame = 0; frame < seconds * 60; ++frame) {
                    backend.advance(frame % 3 == 2 ? 16 : 17);
                    backend.frame();
                }
                const double perSecond = (bench::threadCpuMs() - start) / (seconds * 60 * 50.0 / 3 / 1000.0);
                best = std::min(best, perSecond);
                for (auto& channel : channels) channel->stop();
            }
            std::printf("mix_%d_channels_ms_per_audio_second,%.3f\n", count, best);
            std::printf("mix_%d_channels_percent_of_a_core,%.3f\n", count, best / 10.0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_sound: %s\n", e.what());
        return 1;
    }
    return 0;
}
