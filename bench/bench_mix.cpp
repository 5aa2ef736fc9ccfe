// What a player hears when hits land on the music: each shipped sound's peak as the game decodes
// it, then each track's stage played to its end on the headless back-end with a hit on every beat
// (where the music's kick lands too), its mixed output measured. Prints `scenario,value` lines:
// peaks in dBFS; per stage the share of samples at full scale (clipped, 16-bit), the share the
// mixer's limiter bent, and the mix's peak in dBFS.
//
//   bench_mix [--root <folder holding manifest/ and assets/>] [--seconds N]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchArgs.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "game/ManifestResources.hpp"
#include "game/score/ScoreClient.hpp"
#include "game/stage/Stages.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/sound/DecodedSound.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundDecoder.hpp"
#include "platform/sound/VorbisFile.hpp"

namespace {

// Turns a linear fraction of full scale into decibels. The 1e-12 floor keeps silence finite (0
// gives -240 dB), so 1.0 gives 0 dB and 0.5 gives about -6.02 dB.
double dbfs(double fraction) { return 20 * std::log10(std::max(fraction, 1e-12)); }

// Polls the library load while running backend frames so the load can progress. It gives up after
// 100000 tries with 200 µs sleeps, and returns false both on error (printing it) and on timeout.
bool loadLibrary(aster::HeadlessBackend& backend, const std::string& name) {
    auto load = aster::Assets::loadLibrary(name);
    for (int i = 0; i < 100000 && !load->isComplete() && !load->isError(); ++i) {
        backend.frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (load->isError()) std::fprintf(stderr, "%s\n", load->error().c_str());
    return load->isComplete();
}

// Finds the largest absolute 16-bit sample of one asset. The printed peak divides it by 32768, so
// -32768 reads as 0 dBFS and 16384 as about -6.02 dBFS.
void printPeak(const std::string& id) {
    const auto bytes = aster::Assets::getBytes(id);
    if (!bytes) throw std::runtime_error("no asset " + id);
    int largest = 0;
    const auto take = [&](std::span<const int16_t> samples) {
        for (const int16_t sample : samples) largest = std::max(largest, std::abs(static_cast<int>(sample)));
    };
    if (id.ends_with(".ogg")) {
        // Music is streamed rather than held: read it through the decoder from start to end.
        aster::VorbisFile file(*bytes);
        // `read` returns a count of frames, not samples, so each pass hands `frames * channels`
        // interleaved samples to `take`.
        std::vector<int16_t> block(4096 * 2);
        int64_t frames = 0;
        while ((frames = file.read(block.data(), 4096)) > 0) take({block.data(), static_cast<std::size_t>(frames * file.channels())});
        // The loop ends on any return of zero or less, and only a negative one means the stream
        // failed.
        if (frames < 0) throw std::runtime_error("damaged Ogg data in " + id);
    } else {
        take(aster::SoundDecoder::decodeWav(*bytes)->samples);
    }
    // The scenario name keeps only what follows the last '/', so
    // "music_ss:assets/music/vuzer_evori.ogg" prints as "peak_dbfs_vuzer_evori.ogg".
    std::printf("peak_dbfs_%s,%.2f\n", id.substr(id.rfind('/') + 1).c_str(), dbfs(largest / 32768.0));
}

// `board` is the suffix of the printed scenario names, and `bpm` spaces the hits.
struct Track {
    const char* board;
    nova::NxStateFactory stage;
    double bpm;
};

template <class Stage>
nova::NxStateFactory factory() {
    return [] { return std::make_shared<Stage>(); };
}

// Plays one track's stage until it ends or `seconds` pass, hitting on every beat, while a listener
// tallies the mixed output.
void measure(aster::HeadlessBackend& backend, const Track& track, int seconds) {
    int64_t samples = 0;
    int64_t clipped = 0;
    int64_t limited = 0;
    float peak = 0;
    // 32767/32768 is the largest positive magnitude a 16-bit sample can hold, so anything at or
    // above it counts as full scale.
    constexpr float kFullScale = 32767.0f / 32768.0f;
    // The listener receives interleaved stereo, `frames * 2` floats per call. The counters are
    // captured by reference.
    backend.setSoundListener([&](const float* mixed, std::size_t frames) {
        for (std::size_t i = 0; i < frames * 2; ++i) {
            const float magnitude = std::fabs(mixed[i]);
            peak = std::max(peak, magnitude);
            if (magnitude >= kFullScale) ++clipped;
            if (magnitude > aster::Mixer::kLimiterThreshold) ++limited;
        }
        samples += static_cast<int64_t>(frames) * 2;
    });
    auto gameObject = std::make_shared<nova::NxGame>(1920, 1080, track.stage, 60, 60, true);
    aster::Lib::current()->addChild(gameObject);
    // One 17 ms frame lets the game build its stage, which is then captured so the loop can tell
    // when it changes.
    backend.advance(17);
    backend.frame();
    const auto stage = nova::NxG::get_state();
    // The music's first sample is mixed from here on.
    const int start = backend.getTimer();
    // Beat n is due at start + n·60000/bpm ms. At 120 bpm beat 1 lands at 500 ms; at 128 bpm it
    // lands at round(468.75) = 469 ms. The loop stops when the stage is replaced or the time limit
    // passes.
    for (int beat = 1; nova::NxG::get_state() == stage && backend.getTimer() - start < seconds * 1000; ++beat) {
        const int due = start + static_cast<int>(std::lround(beat * 60000.0 / track.bpm));
        // Steps in 17 ms frames until within 17 ms of the beat, then advances by the exact
        // remainder so the hit lands on time.
        while (due - backend.getTimer() > 17) {
            backend.advance(17);
            backend.frame();
        }
        backend.advance(due - backend.getTimer());
        backend.frame();
        // The stage can end during the catch-up frames, and then there is nothing left to hit.
        if (nova::NxG::get_state() != stage) break;
        std::static_pointer_cast<game::AbstractScriptedStageState>(stage)->onTargetHit(true);
    }
    // The listener is detached before the counters it references go out of scope.
    backend.setSoundListener(nullptr);
    // The floor of 1 keeps the share defined when nothing was mixed.
    std::printf("clipped_share_%s,%.6f\n", track.board, static_cast<double>(clipped) / std::max<int64_t>(samples, 1));
    std::printf("limited_share_%s,%.6f\n", track.board, static_cast<double>(limited) / std::max<int64_t>(samples, 1));
    std::printf("mix_peak_dbfs_%s,%.2f\n", track.board, dbfs(peak));
    aster::Lib::current()->removeChild(gameObject);
    gameObject = nullptr;
    nova::NxG::restoreProgramStart();
}

int run(const std::string& root, int seconds) {
    aster::HeadlessBackend backend;
    game::ManifestResources::init(nlohmann::json{{"rootPath", root}});
    for (const char* name : {"default", "music_ss", "music_edm", "music_metal"})
        if (!loadLibrary(backend, name)) return 1;
    for (const char* id : {"music_ss:assets/music/vuzer_evori.ogg", "music_edm:assets/music/vuzer_evori_edm.ogg",
                           "music_metal:assets/music/mabbet_mabbet_metal.ogg", "assets/sounds/hit.wav",
                           "assets/sounds/miss.wav"}) {
        printPeak(id);
    }
    // The token requests go nowhere.
    game::ScoreClient::baseUrl = "https://127.0.0.1:1/";
    // The bpm values set the hit spacing for each stage.
    const Track tracks[] = {
        {"tibbo", factory<game::VuzerEvoriZov>(), 120},
        {"tibbo_edm", factory<game::VuzerEvoriEdm>(), 128},
        {"tibbo_metal", factory<game::MabbetMabbetMetal>(), 150},
    };
    for (const auto& track : tracks) measure(backend, track, seconds);
    aster::Assets::reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = TIBBO_ASSET_ROOT;
    // The default of 1000 seconds is a cap; a stage normally ends sooner through the state check
    // in `measure`. Values below 1 are raised to 1.
    int seconds = 1000;
    bench::BenchArgs args("bench_mix", argc, argv);
    while (args.next()) {
        const std::string option = args.arg();
        if (option == "--root") root = args.value("--root");
        else if (option == "--seconds") seconds = std::max(1, args.whole(args.value("--seconds"), "--seconds"));
        else args.unknown();
    }
    try {
        return run(root, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_mix: %s\n", e.what());
        return 1;
    }
}
