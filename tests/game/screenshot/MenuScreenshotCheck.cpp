// Checks that a screenshot of the game's window shows the main menu: the program's own start is
// run on the headless back-end with offscreen OpenGL at the same size, and the screenshot must be
// near that menu, and much nearer to it than to a black frame or to the loading screen.
// Usage: menu_screenshot_check <screenshot.png> <the program's folder>. Exit 0 when it is the menu.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/NxG.hpp"
#include "game/ApplicationMain.hpp"
#include "game/ManifestResources.hpp"
#include "game/MenuState.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/DisplayPreloader.hpp"
#include "platform/app/HeadlessBackend.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace {

/// Mean absolute difference per colour channel, 0 to 255.
double difference(const aster::BitmapData& a, const aster::BitmapData& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t p = a.getPixel32(x, y);
            const uint32_t q = b.getPixel32(x, y);
            for (int shift : {0, 8, 16}) {
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
            }
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

int check(const std::string& screenshotPath, const std::string& gameDir) {
    const auto shot = aster::BitmapData::fromFile(screenshotPath);
    const int width = shot->width();
    const int height = shot->height();

    aster::HeadlessBackend backend(width, height);
    backend.enableRendering();
    const auto base = std::filesystem::temp_directory_path() / ("tibbo-shot-" + std::to_string(::getpid()));
    aster::Application::setStorageBase(base);
    game::ManifestResources::init(nlohmann::json{{"rootPath", gameDir}});
    game::ApplicationMain::setMeta();

    const auto preloader = game::ApplicationMain::preload();
    const auto loading = backend.readPixels();
    for (int i = 0; i < 5000 && !preloader->started(); ++i) {
        backend.advance(17);
        backend.frame();
        if (!preloader->started()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!preloader->started() || !std::dynamic_pointer_cast<game::MenuState>(nova::NxG::get_state())) {
        std::fprintf(stderr, "the headless game did not reach its menu\n");
        return 1;
    }
    for (int i = 0; i < 30; ++i) {
        backend.advance(17);
        backend.frame();
    }
    const auto menu = backend.readPixels();
    const aster::BitmapData black(width, height, false, 0xFF000000);

    const double toMenu = difference(*shot, *menu);
    const double toBlack = difference(*shot, black);
    const double toLoading = difference(*shot, *loading);
    std::printf("mean difference per channel: menu %.2f, black %.2f, loading screen %.2f\n", toMenu, toBlack, toLoading);
    nova::NxG::restoreProgramStart();
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    // The disks wobble and the window scales with its own filtering: near, not equal.
    const bool isMenu = toMenu < 12 && toMenu * 3 < toBlack && toMenu * 2 < toLoading;
    return isMenu ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: menu_screenshot_check <screenshot.png> <game folder>\n");
        return 2;
    }
    try {
        return check(argv[1], argv[2]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
