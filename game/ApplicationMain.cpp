/*
 * Carries the program from its settings to the running game. The meta record is filled in. The
 * window attributes start from fixed defaults, and matching JSON fields replace them. The
 * preloader loads every library name that ManifestResources recorded and then calls `start`.
 * `start` finds or makes a container on the stage, builds the root sprite in it, and dispatches a
 * resize event, plus a full-screen event when the stage is not in its normal display state, so
 * listeners can lay themselves out against the current window. `preload` reads
 * `ManifestResources::preloadLibraryNames`, so those lists must already be filled when it runs.
 */
#include "game/ApplicationMain.hpp"

#include <string>

#include "game/DocumentClass.hpp"
#include "game/ManifestResources.hpp"
#include "game/Preloader.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/DisplayPreloader.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/Event.hpp"

namespace game {

namespace {
// Copies only when the JSON value is some kind of number; any other value leaves the default in
// place. `get<T>` converts the number, so reading 853.7 into an integer field gives 853.
template <class T>
void copyNumber(const nlohmann::json& value, T& field) {
    if (value.is_number()) field = value.get<T>();
}

// Only a real JSON boolean counts here: 0, 1 or "true" leave the flag unchanged.
void copyFlag(const nlohmann::json& value, bool& field) {
    if (value.is_boolean()) field = value.get<bool>();
}
}  // namespace

void ApplicationMain::setMeta() {
    auto& meta = aster::Application::meta();
    meta.build = "50";
    meta.company = "Vaskor";
    meta.file = "Tibbo";
    meta.title = "Tibbo Plim";
    meta.version = "1.6.0";
}

aster::WindowConfig ApplicationMain::windowAttributes(const std::optional<nlohmann::json>& config) {
    aster::WindowConfig window;
    window.allowHighDPI = false;
    window.frameRate = 60;
    window.fullscreen = false;
    window.width = 853;
    window.height = 480;
    window.resizable = true;
    window.background = 0x000000;
    window.colorDepth = 32;
    window.depthBuffer = true;
    window.hardware = true;
    window.stencilBuffer = true;
    window.vsync = false;
    // Without a configuration object (none at all, or an array, a string and so on), the defaults
    // are returned as they are.
    if (!config || !config->is_object()) return window;
    // Attributes the window back-end has no use for (position, borders, ...) are taken and
    // change nothing; names that are no attribute are ignored.
    for (const auto& [name, value] : config->items()) {
        // Keys must match exactly, and "depth" and "stencil" map to `depthBuffer` and
        // `stencilBuffer`. For example, {"width": 1280, "vsync": "yes"} changes only the width,
        // because "yes" is not a boolean.
        if (name == "width") copyNumber(value, window.width);
        else if (name == "height") copyNumber(value, window.height);
        else if (name == "frameRate") copyNumber(value, window.frameRate);
        else if (name == "resizable") copyFlag(value, window.resizable);
        else if (name == "fullscreen") copyFlag(value, window.fullscreen);
        else if (name == "allowHighDPI") copyFlag(value, window.allowHighDPI);
        else if (name == "background") copyNumber(value, window.background);
        else if (name == "colorDepth") copyNumber(value, window.colorDepth);
        else if (name == "depth") copyFlag(value, window.depthBuffer);
        else if (name == "hardware") copyFlag(value, window.hardware);
        else if (name == "stencil") copyFlag(value, window.stencilBuffer);
        else if (name == "vsync") copyFlag(value, window.vsync);
    }
    return window;
}

std::unique_ptr<aster::DisplayPreloader> ApplicationMain::preload() {
    // Libraries already in memory (ManifestResources::preloadLibraries) need no loading.
    auto preloader = std::make_unique<aster::DisplayPreloader>(std::make_shared<Preloader>(),
                                                               [] { start(aster::Lib::stage()); });
    // Only libraries not already in memory are queued by name; the preloader holds `start` as its
    // completion callback.
    for (const auto& name : ManifestResources::preloadLibraryNames) preloader->addLibraryName(name);
    preloader->load();
    return preloader;
}

void ApplicationMain::start(aster::Stage& stage) {
    std::shared_ptr<aster::DisplayObjectContainer> container;
    // The stage's first child is reused only when it can hold children; otherwise a fresh sprite
    // is added and used.
    if (stage.get_numChildren() > 0) {
        container = std::dynamic_pointer_cast<aster::DisplayObjectContainer>(stage.getChildAt(0));
    }
    if (!container) {
        container = std::make_shared<aster::Sprite>();
        stage.addChild(container);
    }
    DocumentClass::create(*container);
    // Dispatched after the root exists, so the root's listeners see the window's current size at
    // once.
    aster::Event resize(aster::Event::RESIZE);
    stage.dispatchEvent(resize);
    if (stage.get_displayState() != aster::StageDisplayState::NORMAL) {
        aster::Event fullScreen(aster::Event::FULL_SCREEN);
        stage.dispatchEvent(fullScreen);
    }
}

}  // namespace game
