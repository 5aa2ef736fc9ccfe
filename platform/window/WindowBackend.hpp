#pragma once

#include <memory>
#include <string>

#include "platform/app/Backend.hpp"
#include "platform/app/InputRouter.hpp"
#include "platform/app/SteadyClock.hpp"
#include "platform/window/EventTranslator.hpp"
#include "platform/window/GameControllers.hpp"
#include "platform/window/SdlAudioOutput.hpp"
#include "platform/window/WindowConfig.hpp"

namespace aster {

class Stage;

/// A desktop window with an OpenGL context, on SDL2. Constructing one opens the window and
/// installs it as the active back-end with a stage of the window's size (the application meta set
/// before stays); destroying it uninstalls it and closes the window. Anything that cannot be
/// opened (no display, no usable GL context, a bad config) throws aster::Error and leaves
/// nothing installed.
class WindowBackend : public Backend {
public:
    explicit WindowBackend(const WindowConfig& config = {});
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    [[nodiscard]] const Clock& clock() const override { return steady; }
    [[nodiscard]] Stage& stage();
    [[nodiscard]] InputRouter& input() override { return router; }
    [[nodiscard]] const WindowConfig& config() const { return settings; }
    [[nodiscard]] std::string title() const;

    /// Everything SDL queued since the last call, through the InputRouter; a quit request (the
    /// window closed) ends run() after the current frame. Game controllers connect and
    /// disconnect as game-input devices, and enabled ones then take their current readings;
    /// then the mixer's sound events (completions) are delivered.
    void pumpEvents(Stage& stage) override;
    /// Clears the window to the stage colour and shows it.
    void render(const Stage& stage) override;
    /// Frames at the stage's frame rate, read again every frame, until quit; then the
    /// application's exit event with code 0. A failure inside a frame leaves run() at once.
    void run() override;
    void quit() override { quitRequested = true; }
    /// Hands the URL to the system's browser. Text without a URL scheme ("name:") is refused, so
    /// nothing can pass for a command-line option of the opener.
    void openURL(const std::string& url) override;
    void setCursorVisible(bool visible) override;
    [[nodiscard]] std::string contextType() const override { return "opengl"; }
    /// Writes the next frame the window shows, as drawn, to a PNG file (opaque). A file that
    /// cannot be written throws aster::Error from that frame.
    void captureNextFrame(const std::string& pngPath) { capturePath = pngPath; }

private:
    struct Native;

    void applyDisplayState(bool fullscreen);

    WindowConfig settings;
    SteadyClock steady;
    std::unique_ptr<Native> native;
    // Closed before the window: the last SDL subsystem to go shuts SDL down.
    SdlAudioOutput audio{steady};
    InputRouter router;
    EventTranslator translator;
    // Closed before the window, so the last SDL subsystem to stop is the video one.
    GameControllers controllers;
    bool quitRequested = false;
    std::string capturePath;
};

}  // namespace aster
