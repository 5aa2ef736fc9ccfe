// The program entry. For now a demo scene on the window back-end; the engine's game object takes
// over the stage once it exists.
#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/app/Application.hpp"
#include "platform/app/Lib.hpp"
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

std::shared_ptr<aster::Sprite> demoScene() {
    struct Block {
        double x, y, width, height;
        uint32_t color;
    };
    const Block blocks[] = {
        {40, 40, 240, 140, 0xE8453C}, {300, 40, 240, 140, 0xF2B134}, {560, 40, 240, 140, 0x3DA35D},
        {40, 200, 760, 60, 0x2F6FD6}, {40, 280, 370, 160, 0x8E44AD}, {430, 280, 370, 160, 0xECECEC},
    };
    auto scene = std::make_shared<aster::Sprite>();
    for (const Block& block : blocks) {
        scene->graphics.beginFill(block.color);
        scene->graphics.drawRect(block.x, block.y, block.width, block.height);
        scene->graphics.endFill();
    }
    return scene;
}
}  // namespace

int main() {
    // A counted run is unattended: nobody would click a failure's message box away.
    const bool attended = !aster::Application::getEnv("TIBBO_FRAMES");
    aster::runGuarded([] {
        aster::Application::meta() = {"vaskor", "TibboPlim", "Tibbo Plim", "1.6.0", "50"};
        const auto limit = frameLimit();
        aster::WindowBackend window;
        aster::Lib::current()->addChild(demoScene());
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
