// The game's start on the headless back-end with offscreen OpenGL: registering the fonts and
// libraries, the loading screen while the "default" library loads on its worker thread, then the
// first frame of the main menu, drawn and submitted. Then
// each music library is loaded as the track panel loads it. Prints `scenario,value` lines:
// milliseconds from the start of `main` to the end of each step, and the progress reports and
// milliseconds of each music library.
//
//   bench_startup [--root <folder holding manifest/ and assets/>] [--no-render] [--png <first frame.png>]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/NxG.hpp"
#include "game/ApplicationMain.hpp"
#include "game/ManifestResources.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/DisplayPreloader.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/assets/Assets.hpp"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kStart = Clock::now();

double sinceStart() { return std::chrono::duration<double, std::milli>(Clock::now() - kStart).count(); }

/// Runs frames until the load has an outcome; false when it failed or never ended.
bool frameUntilDone(aster::HeadlessBackend& backend, aster::LibraryLoad& load) {
    for (int i = 0; i < 100000 && !load.isComplete() && !load.isError(); ++i) {
        backend.frame();
        if (!load.isComplete() && !load.isError()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (load.isError()) std::fprintf(stderr, "%s\n", load.error().c_str());
    return load.isComplete();
}

int run(const std::string& root, bool render, const std::string& png) {
    aster::HeadlessBackend backend;
    if (render) {
        try {
            backend.enableRendering();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "no offscreen rendering (%s): frames are not drawn\n", e.what());
        }
    }
    std::printf("backend_ready_ms,%.1f\n", sinceStart());
    // A save folder of its own, so a run neither reads nor changes the player's.
    aster::Application::setStorageBase(std::filesystem::temp_directory_path() / "tibbo-bench-startup");
    game::ManifestResources::init(nlohmann::json{{"rootPath", root}});
    game::ApplicationMain::setMeta();
    std::printf("registered_ms,%.1f\n", sinceStart());

    // The program's own start: the loading screen while "default" loads, then the root sprite,
    // the game object and its first state, the menu; then the menu's first frame.
    const auto preloader = game::ApplicationMain::preload();
    for (int i = 0; i < 100000 && !preloader->started(); ++i) {
        backend.frame();
        if (!preloader->started()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!preloader->started()) return 1;
    std::printf("default_library_loaded_ms,%.1f\n", sinceStart());
    backend.advance(17);
    backend.frame();
    std::printf("first_frame_ms,%.1f\n", sinceStart());
    if (!png.empty() && backend.renderingEnabled()) backend.savePNG(png);

    for (const char* library : {"music_ss", "music_edm", "music_metal"}) {
        int reports = 0;
        const auto started = Clock::now();
        auto load = aster::Assets::loadLibrary(library);
        load->onProgress([&](int64_t, int64_t) { ++reports; });
        if (!frameUntilDone(backend, *load)) return 1;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        std::printf("%s_progress_reports,%d\n%s_load_ms,%.1f\n", library, reports, library, ms);
    }
    nova::NxG::restoreProgramStart();
    aster::Assets::reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = TIBBO_ASSET_ROOT;
    bool render = true;
    std::string png;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            png = argv[++i];
        } else if (std::strcmp(argv[i], "--no-render") == 0) {
            render = false;
        } else {
            std::fprintf(stderr, "usage: bench_startup [--root <folder>] [--no-render] [--png <file>]\n");
            return 2;
        }
    }
    try {
        return run(root, render, png);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
}
