// The game's start on the headless back-end with offscreen OpenGL: registering the fonts and
// libraries, preloading the "default" library on its worker thread, then the first frame of a
// screen that shows the menu's pictures and a text in the game's font, drawn and submitted. Then
// each music library is loaded as the track panel loads it. Prints `scenario,value` lines:
// milliseconds from the start of `main` to the end of each step, and the progress reports and
// milliseconds of each music library.
//
//   bench_startup [--root <folder holding manifest/ and assets/>] [--no-render] [--png <first frame.png>]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/core/NxSprite.hpp"
#include "engine/core/NxState.hpp"
#include "engine/graphics/NxText.hpp"
#include "game/ManifestResources.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/display/Sprite.hpp"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kStart = Clock::now();

double sinceStart() { return std::chrono::duration<double, std::milli>(Clock::now() - kStart).count(); }

/// The menu's pictures and a line of the game's font: what the first screen of the game shows.
class FirstScreen : public nova::NxState {
public:
    void create() override {
        const std::pair<const char*, std::pair<double, double>> pictures[] = {
            {"assets/images/bg.jpg", {0, 0}},           {"assets/images/vol-on.png", {40, 40}},
            {"assets/images/bg_menu.jpg", {611, 20}},    {"assets/images/btn_credits.png", {1450, 510}},
            {"assets/images/disk_normal.png", {337, 54}}, {"assets/images/disk_hard.png", {337, 510}},
            {"assets/images/disk_edm.png", {890, 280}},   {"assets/images/disk_metal.png", {877, 730}},
        };
        for (const auto& [asset, place] : pictures) {
            add(nova::NxSprite::create(place.first, place.second, std::string(asset)));
        }
        for (int i = 0; i < 4; ++i) {
            auto stars = nova::NxSprite::create(400, 384 + i * 150);
            stars->loadGraphic(std::string("assets/images/stars.png"), true, 127, 48);
            add(stars);
        }
        auto title = nova::NxText::create(0, 0, 0, "Vuzer Evori", 30);
        title->setFormat("assets/fonts/PermanentMarker.ttf", 30, 0xFF000000);
        add(title);
    }
};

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
    game::ManifestResources::init(nlohmann::json{{"rootPath", root}});
    std::printf("registered_ms,%.1f\n", sinceStart());

    auto preload = aster::Assets::loadLibrary("default");
    if (!frameUntilDone(backend, *preload)) return 1;
    std::printf("default_library_loaded_ms,%.1f\n", sinceStart());

    auto gameObject = std::make_shared<nova::NxGame>(1920, 1080, nova::stateFactory<FirstScreen>(), 60, 60, true);
    aster::Lib::current()->addChild(gameObject);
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
    aster::Lib::current()->removeChild(gameObject);
    gameObject = nullptr;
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
