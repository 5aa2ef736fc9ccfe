#pragma once

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/window/WindowConfig.hpp"

namespace aster {
class DisplayPreloader;
class Stage;
}  // namespace aster

namespace game {

/// From the process entry to the running game: the application's meta, its window, the fonts and
/// libraries, the loading screen while "default" loads, then the root sprite on the stage.
class ApplicationMain {
public:
    /// The program: `create` without a configuration.
    static void main();
    /// Registers fonts and libraries, sets the meta, opens the window (its attributes replaced
    /// by `config`'s fields of the same names), shows the loading screen and runs the frame loop
    /// until the window closes. `TIBBO_FRAMES=N` in the environment ends it after N frames (and
    /// `TIBBO_SCREENSHOT=file.png` keeps the last of them as a picture).
    static void create(const std::optional<nlohmann::json>& config = std::nullopt);

    /// The application meta: build, company, file, name ("title"), version. The platform keeps no
    /// package name.
    static void setMeta();
    /// The window and its context: 853 x 480, resizable, 60 frames per second, hardware context
    /// with depth and stencil buffers, 32-bit colour, black, no vertical sync; a field of `config`
    /// named like an attribute (`width`, `vsync`, ...) and of the attribute's kind replaces it.
    [[nodiscard]] static aster::WindowConfig windowAttributes(const std::optional<nlohmann::json>& config);
    /// Puts the game's loading screen on the stage and loads the preloaded libraries; `start`
    /// runs when both are done. Keep the result while the frames run.
    [[nodiscard]] static std::unique_ptr<aster::DisplayPreloader> preload();
    /// Puts the root sprite (`DocumentClass`) into the stage's first child (a fresh container
    /// when that is not one), then tells the engine the window's size.
    static void start(aster::Stage& stage);
};

}  // namespace game
