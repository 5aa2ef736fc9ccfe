/*
 * Builds the "fade" effect. initFade makes one sprite, `back`, over the region, and its shape
 * depends on the data's direction. With no direction it is a flat block of the colour. With a
 * horizontal or vertical direction it is a one-pixel band, half solid and half gradient, scaled
 * across the region. With both components set it is the cached diagonal gradient image. start sets
 * the sprite's start value and tweens alpha, x or y to the end value over the data's duration;
 * when the tween completes, delayThenFinish runs.
 */
#include "engine/addons/TransitionFade.hpp"

#include <cmath>
#include <string>

#include "engine/core/NxG.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxGradient.hpp"
#include "engine/foundation/NxRect.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/VarTween.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/geom/Matrix.hpp"

namespace nova {

// The object is owned by a shared_ptr before it is initialised, so the weak_from_this call in
// start has an owner to refer to.
std::shared_ptr<TransitionFade> TransitionFade::create(const std::shared_ptr<TransitionData>& data) {
    std::shared_ptr<TransitionFade> made(new TransitionFade());
    made->initFade(data);
    return made;
}

void TransitionFade::initFade(const std::shared_ptr<TransitionData>& data) {
    initEffect(data);
    const double dirX = _data->direction ? _data->direction->x : 0;
    const double dirY = _data->direction ? _data->direction->y : 0;
    // Data whose region was dropped by destroy falls back to the whole game at its present size.
    const auto regionRect = _data->region ? _data->region : std::make_shared<NxRect>(0, 0, NxG::width, NxG::height);
    const NxRect& region = *regionRect;
    back = makeSprite(dirX, dirY, region);
    back->scrollFactor->set_x(0);
    back->scrollFactor->set_y(0);
    add(back);
}

void TransitionFade::start(EffectStatus status) {
    TransitionEffect::start(status);
    TweenValues values;
    const double dirX = _data->direction ? _data->direction->x : 0;
    const double dirY = _data->direction ? _data->direction->y : 0;
    // IN covers the screen; every other status uncovers it.
    setTweenValues(status == EffectStatus::IN, dirX, dirY, back, values);
    // Data whose options were dropped by destroy gets fresh ones here.
    if (!_data->tweenOptions) _data->tweenOptions = std::make_shared<TweenOptions>();
    // The hook reaches the effect only while it lives: the shared data outlasts it.
    std::weak_ptr<NxBasic> held = weak_from_this();
    _data->tweenOptions->onComplete = [held, this](NxTween& tween) {
        if (const auto alive = held.lock()) finishTween(tween);
    };
    // The tween takes its own copy, so a later start from the same data cannot redirect it.
    NxTween::tween(back, values, _data->duration, std::make_shared<TweenOptions>(*_data->tweenOptions));
}

void TransitionFade::destroy() {
    TransitionEffect::destroy();
    back = nullptr;
}

void TransitionFade::finishTween(NxTween&) { delayThenFinish(); }

void TransitionFade::setTweenValues(bool isIn, double dirX, double dirY, const std::shared_ptr<NxSprite>& sprite,
                                    TweenValues& values) {
    // The sizes are read from the sprite made by makeSprite, after its scale and hitbox were set.
    const double w = back->width;
    const double h = back->height;
    const double W = NxG::width;
    const double H = NxG::height;
    const auto write = [&](const char* name, double from, double to) {
        if (std::string(name) == "alpha") {
            sprite->set_alpha(from);
        } else if (std::string(name) == "x") {
            sprite->set_x(from);
        } else {
            sprite->set_y(from);
        }
        values.emplace_back(name, to);
    };
    const auto pick = [&](const char* name, double a, double b) {
        // a is the covered end, b the uncovered one: in runs b -> a, out runs a -> b.
        if (isIn) {
            write(name, b, a);
        } else {
            write(name, a, b);
        }
    };
    // No direction: alpha runs 0 to 1 going in and 1 to 0 going out.
    if (dirX == 0 && dirY == 0) {
        pick("alpha", 1, 0);
    } else if (dirX == 0 && dirY > 0) {
        // Downward: y is 0 when covered and -h, above the top, when uncovered, so going in moves
        // the sprite down from -h to 0.
        pick("y", 0, -h);
    } else if (dirX == 0 && dirY < 0) {
        // Upward: y is -0.5·h when covered and H, the game's height, when uncovered, so going in
        // rises from below the screen.
        pick("y", -0.5 * h, H);
    } else if (dirX > 0) {
        // Any positive x, diagonals included: x is 0 when covered and -w when uncovered, so going
        // in slides right from off the left edge.
        pick("x", 0, -w);
    } else if (dirY == 0) {
        // Leftward only: x is -0.5·w when covered and W when uncovered, so going in slides left
        // from the right edge.
        pick("x", -0.5 * w, W);
    } else {
        // Negative x with a nonzero y: x is W - w when covered and W when uncovered.
        pick("x", W - w, W);
    }
}

std::shared_ptr<NxSprite> TransitionFade::makeSprite(double dirX, double dirY, const NxRect& region) {
    auto s = NxSprite::create(region.x, region.y);
    const NxColor color = _data->color;
    const double RW = region.width;
    const double RH = region.height;
    if (dirX == 0 && dirY == 0) {
        // A solid block of the colour, exactly the region's size.
        s->makeGraphic(static_cast<int32_t>(RW), static_cast<int32_t>(RH), color);
    } else if (dirY == 0 || dirX == 0) {
        // Exactly one component is zero here, because the first branch already took the case where
        // both are.
        const bool horizontal = dirY == 0;
        const bool forward = horizontal ? dirX > 0 : dirY > 0;
        // Unique: the gradient is painted into the pixels, and a band of the same size and colour
        // but the other direction must not paint over this one.
        if (horizontal) {
            s->makeGraphic(static_cast<int32_t>(RW * 2), 1, color, true);
        } else {
            s->makeGraphic(1, static_cast<int32_t>(RH * 2), color, true);
        }
        // The gradient is half the band's length and runs from the colour to transparent. Its
        // angle points it along the direction: 0 or 180 degrees for horizontal bands, 90 or 270
        // for vertical ones.
        const auto gradient = NxGradient::createGradientBitmapData(
            horizontal ? static_cast<uint32_t>(RW) : 1, horizontal ? 1 : static_cast<uint32_t>(RH),
            {color, NxColor(0x00000000)}, 1, horizontal ? (forward ? 0 : 180) : (forward ? 90 : 270));
        const auto pixels = s->get_pixels();
        if (gradient && pixels) {
            // The band is solid before the copy. A forward band gets its gradient in the far half:
            // for a rightward band with RW 1280, pixels 0 to 1279 stay solid and 1280 to 2559
            // fade. A backward band gets the gradient in the near half.
            const aster::Point at = !forward ? aster::Point(0, 0) : horizontal ? aster::Point(RW, 0) : aster::Point(0, RH);
            pixels->copyPixels(*gradient, gradient->rect(), at);
        }
        if (horizontal) {
            // The one-pixel band is stretched across the region's other dimension; for example a
            // horizontal band becomes RH pixels tall.
            s->scale->set(1, RH);
        } else {
            s->scale->set(RW, 1);
        }
        // Called after the scale change and before setTweenValues reads the sprite's width and
        // height.
        s->updateHitbox();
    } else {
        // Both components are nonzero here: the diagonal image, tinted with the colour and flipped
        // so its soft edge faces the direction.
        if (const auto gradient = getGradient()) s->loadGraphic(gradient);
        s->set_color(color);
        s->set_flipX(dirX < 0);
        s->set_flipY(dirY < 0);
    }
    return s;
}

std::shared_ptr<NxGraphic> TransitionFade::getGradient() {
    // The key joins the asset path and the game size, so each game size gets one cached entry.
    const std::string key =
        std::string(GRADIENT_ASSET) + ":" + std::to_string(NxG::width) + "x" + std::to_string(NxG::height);
    const auto rawGraphic = NxG::bitmap->add(std::string(GRADIENT_ASSET));
    const auto found = NxG::bitmap->_cache.find(key);
    // A stretched copy already cached for this size is used, although the raw image was still
    // looked up just above.
    if (found != NxG::bitmap->_cache.end() && found->second) return found->second;
    if (!rawGraphic || !rawGraphic->bitmap) return nullptr;
    const auto& raw = *rawGraphic->bitmap;
    // For example, a game width of 1280 gives a stretched image 3200 pixels wide and as tall as
    // the game.
    const int32_t width = static_cast<int32_t>(std::floor(NxG::width * 2.5));
    const int32_t height = NxG::height;
    if (width <= 0 || height <= 0 || raw.width() <= 0 || raw.height() <= 0) return nullptr;
    auto stretched = std::make_shared<aster::BitmapData>(width, height, true, 0);
    // The scale matrix maps the raw width onto `width` and the raw height onto `height`, with no
    // offset.
    stretched->draw(raw,
                    aster::Matrix(static_cast<double>(width) / raw.width(), 0, 0,
                                  static_cast<double>(height) / raw.height(), 0, 0),
                    std::nullopt, aster::BlendMode::NORMAL, std::nullopt, true);
    auto graphic = NxG::bitmap->add(stretched, false, key);
    if (!graphic) return nullptr;
    // Marked to stay in the cache while no sprite uses it, so later fades at the same size find
    // it.
    graphic->persist = true;
    graphic->set_destroyOnNoUse(false);
    return graphic;
}

}  // namespace nova
