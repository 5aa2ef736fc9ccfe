// The program entry. It registers the game's fonts and asset libraries, preloads the "default"
// library, binds the save slot and then runs the engine's game object; for now it shows a demo
// state in the window, which the game's own states replace as they are built.
#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "game/Main.hpp"
#include "game/ManifestResources.hpp"
#include "platform/Error.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Lib.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/window/RunGuarded.hpp"
#include "platform/window/WindowBackend.hpp"

namespace {
// TIBBO_FRAMES=N ends the program by itself after N frames, for unattended smoke runs.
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

int main() {
    // A counted run is unattended: nobody would click a failure's message box away.
    const bool attended = !aster::Application::getEnv("TIBBO_FRAMES");
    aster::runGuarded([] {
        aster::Application::meta() = {"Vaskor", "Tibbo", "Tibbo Plim", "1.6.0", "50"};
        const auto limit = frameLimit();
        game::ManifestResources::init();
        aster::WindowBackend window;

        // The game starts once the preloaded libraries are in memory.
        const auto start = [] {
            game::Main::bindSave();
            auto gameObject = std::make_shared<nova::NxGame>(1920, 1080, game::Main::menuState, 60,
                                                             60, true);
            aster::Lib::current()->addChild(gameObject);
            nova::NxG::autoPause = false;
        };
        auto waiting = std::make_shared<std::size_t>(game::ManifestResources::preloadLibraryNames.size());
        if (*waiting == 0) start();
        for (const auto& name : game::ManifestResources::preloadLibraryNames) {
            aster::Assets::loadLibrary(name)
                ->onComplete([waiting, start](const std::shared_ptr<aster::AssetLibrary>&) {
                    if (--*waiting == 0) start();
                })
                .onError([](const std::string& message) { throw aster::Error(message); });
        }
        if (limit) {
            aster::Stage& stage = window.stage();
            auto frames = std::make_shared<long>(0);
            stage.addEventListener(aster::Event::ENTER_FRAME, [frames, limit, &window](aster::Event&) {
                if (++*frames >= *limit) window.quit();
            });
        }
        window.run();
    }, attended);
    return 0;
}
