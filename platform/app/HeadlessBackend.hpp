#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Backend.hpp"
#include "platform/app/InputRouter.hpp"
#include "platform/app/ManualClock.hpp"
#include "platform/sound/ClockDrivenOutput.hpp"

namespace aster {

class BitmapData;
class GLRenderer;
class OffscreenContext;
class Stage;

/// No window, no device: the test owns the clock and injects the input, and sound is mixed
/// only as the test's clock moves. Constructing one
/// installs it as the active back-end with a fresh stage; destroying it uninstalls it.
/// Pictures are opt-in: after `enableRendering()` every frame is drawn offscreen with the GL
/// renderer, at the stage's size, and can be read back.
class HeadlessBackend : public Backend {
public:
    static constexpr int kDefaultWidth = 853;
    static constexpr int kDefaultHeight = 480;

    explicit HeadlessBackend(int width = kDefaultWidth, int height = kDefaultHeight);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    [[nodiscard]] const Clock& clock() const override { return manual; }
    [[nodiscard]] ManualClock& manualClock() { return manual; }
    [[nodiscard]] Stage& stage();
    [[nodiscard]] InputRouter& input() override { return router; }

    /// Injected input is delivered at once; sound catches up with the clock and its events
    /// (completions, loads) are delivered.
    void pumpEvents(Stage& stage) override;
    /// A picture presented: the stage drawn offscreen once rendering is enabled, then the present
    /// listener told either way.
    void render(const Stage& stage) override;
    /// Runs after every present, rendering on or off, with the stage as it was shown: tests follow
    /// what the screen showed, and when. An empty listener stops it.
    void setPresentListener(std::function<void(const Stage&)> listener) { presentListener = std::move(listener); }
    /// Frames one frame interval apart on the manual clock until quit() (from a listener).
    void run() override;
    void quit() override { quitRequested = true; }
    void openURL(const std::string& url) override { urls.push_back(url); }
    void setCursorVisible(bool visible) override { cursorVisible = visible; }

    using Backend::frame;
    /// One "enterFrame" to the stage and everything on it that listens.
    void frame();
    /// Moves the clock; the sound mixes exactly as far, so a channel started at 0 ms is at
    /// 1500 ms after 1.5 s.
    void advance(int milliseconds);
    /// Hears the mixed sound, block by block, as the clock moves: what the speakers would play.
    void setSoundListener(ClockDrivenOutput::BlockListener listener) { audio.setBlockListener(std::move(listener)); }

    /// Pointer and key events carry the modifier keys held down (below); given modifiers are sent
    /// as they stand instead.
    void mouseMove(double x, double y) { mouseMove(x, y, heldModifiers()); }
    void mouseMove(double x, double y, KeyModifiers modifiers) { router.mouseMove(x, y, modifiers); }
    void mouseDown(double x, double y, MouseButton button = MouseButton::LEFT) {
        mouseDown(x, y, button, heldModifiers());
    }
    void mouseDown(double x, double y, MouseButton button, KeyModifiers modifiers) {
        router.mouseDown(button, x, y, modifiers);
    }
    void mouseUp(double x, double y, MouseButton button = MouseButton::LEFT) { mouseUp(x, y, button, heldModifiers()); }
    void mouseUp(double x, double y, MouseButton button, KeyModifiers modifiers) {
        router.mouseUp(button, x, y, modifiers);
    }
    void mouseWheel(double x, double y, int delta) { mouseWheel(x, y, delta, heldModifiers()); }
    void mouseWheel(double x, double y, int delta, KeyModifiers modifiers) {
        router.mouseWheel(x, y, delta, modifiers);
    }
    void mouseLeave() { router.mouseLeave(); }
    /// Shift, Control and Alt (key codes 16, 17, 18) are held from their keyDown to their keyUp
    /// at the same location, as on a keyboard: a key struck meanwhile carries the modifier's flag,
    /// and under Shift the character Shift gives it. Without a character code a key down carries
    /// the one a real keyboard gives it (see `charCodeOf`) for the modifiers it is sent with, and
    /// its key up the one it went down with; a given one, 0 included, is sent as it stands.
    void keyDown(int keyCode, std::optional<uint32_t> charCode = std::nullopt,
                 KeyLocation location = KeyLocation::STANDARD) {
        sendKeyDown(keyCode, charCode, location, std::nullopt);
    }
    void keyDown(int keyCode, std::optional<uint32_t> charCode, KeyLocation location, KeyModifiers modifiers) {
        sendKeyDown(keyCode, charCode, location, modifiers);
    }
    void keyUp(int keyCode, std::optional<uint32_t> charCode = std::nullopt,
               KeyLocation location = KeyLocation::STANDARD) {
        sendKeyUp(keyCode, charCode, location, std::nullopt);
    }
    void keyUp(int keyCode, std::optional<uint32_t> charCode, KeyLocation location, KeyModifiers modifiers) {
        sendKeyUp(keyCode, charCode, location, modifiers);
    }
    /// The character a US keyboard gives for a classic key code, Num Lock on, as the window
    /// back-end reports it with a US layout: letters in lower case (upper under Shift), digits
    /// and punctuation as the layout shifts them ("!" for Shift+1, "_" for Shift+minus), Enter
    /// 13, Escape 27, Space 32, Backspace 8, Tab 9, Delete 127; 0 for keys without a character
    /// (arrows, function keys, modifiers). Any other character (another layout's, a letter
    /// with an accent) is injected with its code given, or through `textInput`.
    [[nodiscard]] static uint32_t charCodeOf(int keyCode, KeyModifiers modifiers = {});
    void touchBegin(int id, double x, double y, double pressure = 1) { router.touchBegin(id, x, y, pressure); }
    void touchMove(int id, double x, double y, double pressure = 1) { router.touchMove(id, x, y, pressure); }
    void touchEnd(int id, double x, double y, double pressure = 1) { router.touchEnd(id, x, y, pressure); }
    /// Text as the window delivers it for a key its table lacks or a composed text: each
    /// character as a key press of code 0, then "textInput".
    void textInput(const std::string& text) { router.textInput(text); }
    void resize(int width, int height) { router.resize(width, height); }
    void focus(bool active) { router.focus(active); }

    /// Makes an offscreen GL context (EGL, no display needed) and a renderer. Idempotent. Throws
    /// aster::Error saying why when no context can be made; rendering then stays off.
    void enableRendering();
    [[nodiscard]] bool renderingEnabled() const { return renderer_ != nullptr; }
    /// The renderer, for its frame statistics; nullptr while rendering is off.
    [[nodiscard]] const GLRenderer* renderer() const { return renderer_.get(); }
    /// The last frame as straight ARGB (the stage drawn now when no frame has been yet).
    /// Throws aster::Error while rendering is off.
    [[nodiscard]] std::shared_ptr<BitmapData> readPixels();
    /// readPixels() written as a PNG file; throws aster::Error when it cannot be written.
    void savePNG(const std::string& path);

    /// What openURL and setCursorVisible were asked, for tests.
    [[nodiscard]] const std::vector<std::string>& openedURLs() const { return urls; }
    [[nodiscard]] bool isCursorVisible() const { return cursorVisible; }

private:
    /// Without modifiers: the held ones, counting the key itself.
    void sendKeyDown(int keyCode, std::optional<uint32_t> charCode, KeyLocation location,
                     std::optional<KeyModifiers> modifiers);
    void sendKeyUp(int keyCode, std::optional<uint32_t> charCode, KeyLocation location,
                   std::optional<KeyModifiers> modifiers);
    [[nodiscard]] KeyModifiers heldModifiers() const;

    ManualClock manual;
    ClockDrivenOutput audio{manual};
    InputRouter router;
    /// The modifier keys down, by key code and location: with both Shift keys down, letting go
    /// of one leaves Shift held.
    std::set<std::pair<int, KeyLocation>> heldKeys;
    /// The character each key down was sent with, for its keyUp.
    std::map<std::pair<int, KeyLocation>, uint32_t> downCharacters;
    std::vector<std::string> urls;
    bool cursorVisible = true;
    bool quitRequested = false;
    std::function<void(const Stage&)> presentListener;
    // The renderer's GL objects die before the context that holds them.
    std::unique_ptr<OffscreenContext> offscreen;
    std::unique_ptr<GLRenderer> renderer_;
    bool rendered = false;
};

}  // namespace aster
