// The process entry: the game from its window to the end, and a failure that escapes it shown in
// a message box titled "Error" (and on standard error) with exit code -1. The rest of
// ApplicationMain lives in the game's library; opening the window is this program's alone.
#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/ApplicationMain.hpp"
#include "game/ManifestResources.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/DisplayPreloader.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/Event.hpp"
#include "platform/window/RunGuarded.hpp"
#include "platform/window/WindowBackend.hpp"

namespace {
// TIBBO_FRAMES=N ends the program by itself after N frames, for unattended runs.
std::optional<long> frameLimit() {
    const auto text = aster::Application::getEnv("TIBBO_FRAMES");
    if (!text) return std::nullopt;
    long frames = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, frames);
    if (error != std::errc() || stop != end || frames <= 0) {
        throw std::runtime_error("TIBBO_FRAMES must be a positive whole number of frames, not \"" + *text + "\"");
    }
    return frames;
}
}  // namespace

namespace game {

void ApplicationMain::main() { create(std::nullopt); }

void ApplicationMain::create(const std::optional<nlohmann::json>& config) {
    ManifestResources::init(config);
    setMeta();
    const auto limit = frameLimit();
    aster::WindowBackend window(windowAttributes(config));
    const auto preloader = preload();
    if (limit) {
        // TIBBO_SCREENSHOT=file.png keeps the last counted frame as a picture.
        const auto screenshot = aster::Application::getEnv("TIBBO_SCREENSHOT");
        auto frames = std::make_shared<long>(0);
        window.stage().addEventListener(aster::Event::ENTER_FRAME, [frames, limit, screenshot, &window](aster::Event&) {
            if (++*frames < *limit) return;
            if (screenshot) window.captureNextFrame(*screenshot);
            window.quit();
        });
    }
    window.run();
}

}  // namespace game

int main() {
    // A counted run is unattended: nobody would click a failure's message box away.
    const bool attended = !aster::Application::getEnv("TIBBO_FRAMES");
    aster::runGuarded([] { game::ApplicationMain::main(); }, attended);
    return 0;
}
