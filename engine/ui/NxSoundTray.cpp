/*
 * Implements the volume tray: a translucent box with a "VOLUME" caption and ten bars of growing
 * height. show plays a sound, drops the tray to the top of the screen and lights one bar per tenth
 * of volume. update holds it there for one second, then slides it up off the screen, and once it
 * is hidden saves the mute state and volume.
 */
#include "engine/ui/NxSoundTray.hpp"

#include <cmath>

#include "engine/core/NxAssets.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxSave.hpp"
#include "engine/motion/NxSound.hpp"
#include "platform/app/Lib.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Stage.hpp"
#include "platform/text/TextField.hpp"

namespace nova {

namespace {
constexpr int32_t kBoxHeight = 30;
constexpr int32_t kBarCount = 10;
}  // namespace

NxSoundTray::NxSoundTray() {
    visible = false;
    scaleX = _defaultScale;
    scaleY = _defaultScale;

    // The box is black at about half alpha; the bars below are drawn on top of it.
    auto box = std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(_width, kBoxHeight, true, 0x7F000000));
    screenCenter();
    addChild(box);

    auto caption = std::make_shared<aster::TextField>();
    caption->set_width(box->get_width());
    caption->set_height(box->get_height());
    caption->multiline = true;
    caption->set_wordWrap(true);
    caption->selectable = false;
    caption->set_defaultTextFormat(
        aster::TextFormat(NxAssets::FONT_DEFAULT, 10, 0xFFFFFF, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, aster::TextFormatAlign::CENTER));
    addChild(caption);
    caption->set_text("VOLUME");
    caption->y = 16;

    for (int32_t i = 0; i < kBarCount; ++i) {
        // Bar i is i + 1 pixels high and placed at y 14 - i, so every bar's bottom edge lines up
        // at y 15.
        auto bar = std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(4, i + 1, false, 0xFFFFFFFF));
        bar->x = 10 + 6 * i;
        bar->y = 14 - i;
        addChild(bar);
        _bars.push_back(bar);
    }

    // The tray starts just above the visible area and slides back there after each show.
    y = -get_height();
    visible = false;
}

void NxSoundTray::show(bool up) {
    if (!silent) {
        if (const auto sound = NxAssets::getSound(up ? volumeUpSound : volumeDownSound)) {
            if (NxG::sound) {
                if (const auto object = NxG::sound->load(sound)) object->play();
            }
        }
    }

    _timer = 1;
    y = 0;
    visible = true;
    active = true;

    int32_t lit = 0;
    // Rounds volume × 10 to the nearest whole number: a volume of 0.46 gives floor(5.1) = 5 lit
    // bars, and muted sound lights none.
    if (NxG::sound && !NxG::sound->muted) lit = static_cast<int32_t>(std::floor(NxG::sound->volume * 10 + 0.5));
    for (std::size_t i = 0; i < _bars.size(); ++i) _bars[i]->alpha = static_cast<int32_t>(i) < lit ? 1.0 : 0.5;
}

void NxSoundTray::update(double ms) {
    if (_timer > 0) {
        // ms is in milliseconds, so the timer counts down in seconds.
        _timer -= ms / 1000;
        return;
    }
    const double height = get_height();
    if (y > -height) {
        // The tray rises at twice the game's height per second.
        y -= ms / 1000 * NxG::height * 2;
        if (y <= -height) {
            visible = false;
            active = false;
            if (NxG::save && NxG::save->checkStatus() && NxG::save->data && NxG::sound) {
                NxG::save->data->set("mute", NxG::sound->muted);
                NxG::save->data->set("volume", NxG::sound->volume);
                NxG::save->flush();
            }
        }
    }
}

void NxSoundTray::screenCenter() {
    scaleX = _defaultScale;
    scaleY = _defaultScale;
    const double gameX = NxG::game ? NxG::game->x : 0;
    // Centres the scaled width on the stage horizontally, minus the game object's x.
    x = (aster::Lib::stage().get_stageWidth() - _width * _defaultScale) * 0.5 - gameX;
}

}  // namespace nova
