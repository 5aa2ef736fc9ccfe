#include "platform/app/HeadlessBackend.hpp"

#include <cmath>

#include "platform/Error.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Stage.hpp"
#include "platform/render/GLRenderer.hpp"
#include "platform/render/OffscreenContext.hpp"
#include "platform/render/PngWriter.hpp"
#include "platform/sound/Mixer.hpp"

namespace aster {

namespace {
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kAlt = 18;

// The router keeps a reference to the stage, so the stage must exist before the router.
Stage& installed(Backend& backend, int width, int height) {
    Lib::install(backend, width, height);
    return Lib::stage();
}
}  // namespace

uint32_t HeadlessBackend::charCodeOf(int keyCode, KeyModifiers modifiers) {
    if (keyCode >= 'A' && keyCode <= 'Z') {
        return static_cast<uint32_t>(modifiers.shiftKey ? keyCode : keyCode - 'A' + 'a');
    }
    // The numeric keypad: digits (Num Lock on) and its operators, whatever Shift says.
    if (keyCode >= 96 && keyCode <= 105) return static_cast<uint32_t>('0' + keyCode - 96);
    switch (keyCode) {
        case 106: return '*';
        case 107: return '+';
        case 109: return '-';
        case 110: return '.';
        case 111: return '/';
        case 8:
        case 9:
        case 13:
        case 27:
        case 32: return static_cast<uint32_t>(keyCode);
        case 46: return 127;
        default: break;
    }
    // Digits and punctuation: the US layout's character, shifted or not.
    if (keyCode >= '0' && keyCode <= '9') {
        static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
        return static_cast<uint32_t>(modifiers.shiftKey ? kShiftedDigits[keyCode - '0'] : keyCode);
    }
    const bool shift = modifiers.shiftKey;
    switch (keyCode) {
        case 186: return shift ? ':' : ';';
        case 187: return shift ? '+' : '=';
        case 188: return shift ? '<' : ',';
        case 189: return shift ? '_' : '-';
        case 190: return shift ? '>' : '.';
        case 191: return shift ? '?' : '/';
        case 192: return shift ? '~' : '`';
        case 219: return shift ? '{' : '[';
        case 220: return shift ? '|' : '\\';
        case 221: return shift ? '}' : ']';
        case 222: return shift ? '"' : '\'';
        default: return 0;
    }
}

// A modifier's own keyDown already carries its flag and its keyUp no longer does, as the window
// back-end reports them.
void HeadlessBackend::sendKeyDown(int keyCode, std::optional<uint32_t> charCode, KeyLocation location,
                                  std::optional<KeyModifiers> modifiers) {
    const std::pair key{keyCode, location};
    if (keyCode == kShift || keyCode == kControl || keyCode == kAlt) heldKeys.insert(key);
    const KeyModifiers sent = modifiers.value_or(heldModifiers());
    const uint32_t character = charCode.value_or(charCodeOf(keyCode, sent));
    downCharacters[key] = character;
    router.keyDown(keyCode, character, location, sent);
}

// Shift may be let go before the key it shifted: that key still goes up with the character it
// went down with, as the window sends it, so a listener that tells keys apart by code and
// character sees the same key go up.
void HeadlessBackend::sendKeyUp(int keyCode, std::optional<uint32_t> charCode, KeyLocation location,
                                std::optional<KeyModifiers> modifiers) {
    const std::pair key{keyCode, location};
    heldKeys.erase(key);
    const KeyModifiers sent = modifiers.value_or(heldModifiers());
    uint32_t character = charCode.value_or(charCodeOf(keyCode, sent));
    if (const auto down = downCharacters.find(key); down != downCharacters.end()) {
        if (!charCode) character = down->second;
        downCharacters.erase(down);
    }
    router.keyUp(keyCode, character, location, sent);
}

KeyModifiers HeadlessBackend::heldModifiers() const {
    KeyModifiers held;
    for (const auto& [keyCode, location] : heldKeys) {
        if (keyCode == kShift) held.shiftKey = true;
        if (keyCode == kControl) held.ctrlKey = true;
        if (keyCode == kAlt) held.altKey = true;
    }
    return held;
}

HeadlessBackend::HeadlessBackend(int width, int height) : router(installed(*this, width, height)) {
    Mixer::shared().reset();
}

HeadlessBackend::~HeadlessBackend() {
    if (offscreen) {
        try {
            offscreen->makeCurrent();
            renderer_.reset();
        } catch (const Error&) {
            // The context is gone with its objects; the renderer's handles only need forgetting.
            renderer_.release();
        }
        offscreen.reset();
    }
    Lib::uninstall(*this);
    Mixer::shared().reset();
}

void HeadlessBackend::pumpEvents(Stage&) {
    audio.pump();
    Mixer::shared().deliverEvents();
}

void HeadlessBackend::advance(int milliseconds) {
    manual.advance(milliseconds);
    audio.pump();
}

Stage& HeadlessBackend::stage() { return Lib::stage(); }

void HeadlessBackend::frame() { Backend::frame(stage()); }

void HeadlessBackend::render(const Stage& stage) {
    if (renderer_) {
        const int width = stage.get_stageWidth();
        const int height = stage.get_stageHeight();
        offscreen->resize(width, height);
        offscreen->makeCurrent();
        renderer_->render(stage, width, height);
        offscreen->present();
        rendered = true;
    }
    if (presentListener) presentListener(stage);
}

void HeadlessBackend::enableRendering() {
    if (renderer_) return;
    auto context = std::make_unique<OffscreenContext>(stage().get_stageWidth(), stage().get_stageHeight());
    renderer_ = std::make_unique<GLRenderer>(&OffscreenContext::procAddress);
    offscreen = std::move(context);
    rendered = false;
}

std::shared_ptr<BitmapData> HeadlessBackend::readPixels() {
    if (!renderer_) throw Error("HeadlessBackend.readPixels: rendering is not enabled");
    if (!rendered) render(stage());
    return offscreen->readPixels();
}

void HeadlessBackend::savePNG(const std::string& path) { PngWriter::write(*readPixels(), path); }

void HeadlessBackend::run() {
    quitRequested = false;
    while (!quitRequested) {
        advance(static_cast<int>(std::lround(1000.0 / stage().get_frameRate())));
        frame();
    }
}

}  // namespace aster
