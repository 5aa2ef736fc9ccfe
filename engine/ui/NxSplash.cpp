/*
 * Plays the engine's start-up splash as a state: `create` saves and overrides the camera
 * background, fixed time step, auto-pause and keyboard, then starts five timers that each call
 * `timerCallback`. Each callback draws the next logo piece onto one shared sprite and recolours
 * the caption, so the pieces build up rather than replace each other. After the fifth step both
 * pictures fade out, and only the sprite's fade calls `onComplete`, which restores the saved
 * settings, removes the pictures and switches to `nextState`. `onResize` keeps both centred and
 * scaled with the game.
 */
#include "engine/ui/NxSplash.hpp"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/NxAssets.hpp"
#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"
#include "engine/foundation/NxTimer.hpp"
#include "engine/input/NxKeyboard.hpp"
#include "engine/motion/NxEase.hpp"
#include "engine/motion/NxSound.hpp"
#include "engine/motion/NxTween.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Graphics.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/text/TextField.hpp"

namespace nova {

namespace {
const std::string kEngineName = "nova";
constexpr int32_t kSteps = 5;

// Traces the points as one closed filled shape: a move to the first point, then lines through the
// rest. A null graphics does nothing.
void fill(aster::Graphics* gfx, uint32_t color, std::initializer_list<std::pair<double, double>> points) {
    if (!gfx) return;
    gfx->beginFill(color, 1);
    bool first = true;
    for (const auto& [px, py] : points) {
        if (first)
            gfx->moveTo(px, py);
        else
            gfx->lineTo(px, py);
        first = false;
    }
    gfx->endFill();
}

// Tweens the object's alpha from its current value to 0 over 3 with quadOut, then runs
// `onComplete` if one is given.
void fadeOut(const std::shared_ptr<aster::DisplayObject>& object, TweenCallback onComplete) {
    if (!object) return;
    auto options = std::make_shared<TweenOptions>();
    options->ease = NxEase::quadOut;
    options->onComplete = std::move(onComplete);
    // The setter holds the object weakly, so the tween alone keeps nothing alive and a dropped
    // object simply stops being faded.
    std::weak_ptr<aster::DisplayObject> weak = object;
    NxTween::num(object->alpha, 0, 3, options, [weak](double value) {
        if (const auto target = weak.lock()) target->alpha = value;
    });
}
}  // namespace

// `_curPart` counts the timer callbacks already run and indexes `_functions` and `_colors`.
NxSplash::NxSplash() { _curPart = 0; }

void NxSplash::create() {
    // Each setting is cached before it is overridden so that `onComplete` can put back exactly
    // what was there.
    _cachedBgColor = NxG::cameras->get_bgColor();
    NxG::cameras->set_bgColor(0xFF000000);
    _cachedTimestep = NxG::fixedTimestep;
    NxG::fixedTimestep = false;
    _cachedAutoPause = NxG::autoPause;
    NxG::autoPause = false;
    if (NxG::keys) NxG::keys->enabled = false;

    // The three lists are parallel and in step order: entry i is the time, caption colour and draw
    // step of the i-th timer.
    _times = {0.041, 0.184, 0.334, 0.495, 0.636};
    _colors = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    _functions = {[this] { drawGreen(); }, [this] { drawYellow(); }, [this] { drawRed(); }, [this] { drawBlue(); },
                  [this] { drawLightBlue(); }};

    // The timers call back through a weak reference: a splash let go early must not be reached.
    std::weak_ptr<NxSplash> weak = std::static_pointer_cast<NxSplash>(shared_from_this());
    for (const double time : _times) {
        // Steps follow the order in which the timers fire, not the timer that fires, because every
        // callback just advances `_curPart`.
        std::make_shared<NxTimer>()->start(time, [weak](NxTimer& timer) {
            if (const auto splash = weak.lock()) splash->timerCallback(timer);
        });
    }

    aster::Stage& stage = aster::Lib::stage();
    const int32_t stageWidth = stage.get_stageWidth();
    const int32_t stageHeight = stage.get_stageHeight();
    _sprite = std::make_shared<aster::Sprite>();
    stage.addChild(_sprite);
    // A raw pointer into `_sprite`; it is valid only while `_sprite` is held, and `destroy` clears
    // both together.
    _gfx = &_sprite->graphics;

    _text = std::make_shared<aster::TextField>();
    _text->selectable = false;
    _text->embedFonts = true;
    _text->set_defaultTextFormat(aster::TextFormat(NxAssets::FONT_DEFAULT, 16, 0xFFFFFF, std::nullopt, std::nullopt,
                                                   std::nullopt, std::nullopt, std::nullopt,
                                                   aster::TextFormatAlign::CENTER));
    _text->set_text(kEngineName);
    stage.addChild(_text);

    // Places both pictures at once using the current stage size, because a resize may never
    // arrive.
    onResize(stageWidth, stageHeight);

    // The jingle plays only when the splash is not muted, a sound front end exists and both the
    // asset and its load succeed.
    if (!muted && NxG::sound) {
        if (const auto jingle = NxAssets::getSound("nova/sounds/nova")) {
            if (const auto sound = NxG::sound->load(jingle)) sound->play();
        }
    }
}

void NxSplash::timerCallback(NxTimer&) {
    // Only five timers run; a step past them would read beyond the lists.
    if (_curPart < 0 || _curPart >= static_cast<int32_t>(_functions.size())) return;
    _functions[_curPart]();
    if (_text) {
        _text->set_textColor(static_cast<uint32_t>(_colors[_curPart]));
        _text->set_text(kEngineName);
    }
    ++_curPart;
    // The fade starts only when the fifth step has run, so it happens once.
    if (_curPart == kSteps) {
        std::weak_ptr<NxSplash> weak = std::static_pointer_cast<NxSplash>(shared_from_this());
        fadeOut(_sprite, [weak](NxTween& tween) {
            if (const auto splash = weak.lock()) splash->onComplete(tween);
        });
        // The caption's fade has no completion callback, so the handover runs once, from the
        // sprite's fade.
        fadeOut(_text, nullptr);
    }
}

void NxSplash::onComplete(NxTween&) {
    NxG::cameras->set_bgColor(_cachedBgColor);
    NxG::fixedTimestep = _cachedTimestep;
    NxG::autoPause = _cachedAutoPause;
    if (NxG::keys) NxG::keys->enabled = true;

    aster::Stage& stage = aster::Lib::stage();
    // Each picture is removed only if it is still a direct child of the stage, so a picture
    // already taken off is left alone.
    if (_sprite && _sprite->get_parent() == &stage) stage.removeChild(_sprite);
    if (_text && _text->get_parent() == &stage) stage.removeChild(_text);

    // With no factory set, the switch receives a null state.
    NxG::switchState(nextState ? nextState() : nullptr);
    if (NxG::game) NxG::game->_gameJustStarted = true;
}

void NxSplash::onResize(int32_t width, int32_t height) {
    if (!_sprite || !_text) return;
    // Without a game object the scale defaults to 1.
    const double sx = NxG::game ? NxG::game->scaleX : 1;
    const double sy = NxG::game ? NxG::game->scaleY : 1;
    _sprite->x = width * 0.5;
    // The logo sits 20 scaled pixels above centre and the caption 80 scaled pixels below the logo.
    _sprite->y = height * 0.5 - 20 * sy;
    // The width is divided by the scale applied below, so the scaled caption spans the whole
    // stage: an 800-wide stage at scale 2 gets a 400-wide field shown 800 wide, and its centred
    // text lands mid-stage.
    _text->set_width(width / sx);
    _text->x = 0;
    _text->y = _sprite->y + 80 * sy;
    _sprite->scaleX = sx;
    _sprite->scaleY = sy;
    _text->scaleX = sx;
    _text->scaleY = sy;
}

void NxSplash::destroy() {
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times.clear();
    _colors.clear();
    _functions.clear();
    // References are dropped before the base state is destroyed; any timer that fires later finds
    // the splash gone through its weak reference.
    NxState::destroy();
}

void NxSplash::drawGreen() {
    // Coordinates are relative to the sprite's centre; the green diamond reaches 37 from it and
    // the four corner pieces fill the rest of the 100 by 100 square.
    fill(_gfx, 0x00B922, {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}, {0, -37}});
}

void NxSplash::drawYellow() {
    fill(_gfx, 0xFFC132, {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}, {-50, -50}});
}

void NxSplash::drawRed() { fill(_gfx, 0xF5274E, {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}, {50, -50}}); }

void NxSplash::drawBlue() { fill(_gfx, 0x3641FF, {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}, {-50, 50}}); }

void NxSplash::drawLightBlue() {
    fill(_gfx, 0x04CDFB, {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}, {50, 50}});
}

}  // namespace nova
