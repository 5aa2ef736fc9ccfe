/*
 * A sprite that copies another sprite's frame image and runs it through a chain of effects.
 * `create` sets it up at 0,0 with no picture. `update` advances the target's animation and the
 * effects. `draw` rebuilds the picture and sums the effects' offsets into `_effectOffset`, which
 * `getScreenPosition` then adds. `_madeBitmap` records the picture the sprite produced itself, so
 * that it disposes only that one.
 */
#include "engine/motion/NxEffectSprite.hpp"

#include <utility>

#include "engine/foundation/NxDestroyUtil.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {

std::shared_ptr<NxEffectSprite> NxEffectSprite::create(const std::shared_ptr<NxSprite>& Target,
                                                       std::vector<std::shared_ptr<INxEffect>> Effects) {
    std::shared_ptr<NxEffectSprite> sprite(new NxEffectSprite());
    sprite->initSprite(0, 0, std::nullopt);
    sprite->target = Target;
    for (auto& effect : Effects) {
        // Null effects are dropped here, which lets `update` and `draw` call each element without
        // a check.
        if (effect) sprite->effects.push_back(std::move(effect));
    }
    sprite->_effectOffset = NxPoint::get(0, 0);
    return sprite;
}

void NxEffectSprite::destroy() {
    NxDestroyUtil::destroyArray(effects);
    _effectOffset = NxDestroyUtil::put(_effectOffset);
    target = nullptr;
    NxSprite::destroy();
}

void NxEffectSprite::update(double elapsed) {
    // A single-frame target has nothing to animate.
    if (updateTargetAnimation && target && target->numFrames > 1) target->updateAnimation(elapsed);
    if (effectsEnabled) {
        // A copy: an effect's update may change the chain.
        const auto chain = effects;
        for (const auto& effect : chain) {
            if (effect->get_active()) effect->update(elapsed);
        }
    }
    NxSprite::update(elapsed);
}

void NxEffectSprite::draw() {
    if (target) {
        // A stale target frame is redrawn first, so the copy below shows its current state.
        if (target->dirty) target->drawFrame(true);
        if (const auto source = target->framePixels) {
            const auto own = get_pixels();
            // At the same size the existing bitmap is reused: it is cleared and the source is
            // drawn into it.
            if (own && !own->disposed() && own->width() == source->width() && own->height() == source->height()) {
                own->fillRect(own->rect(), 0);
                own->draw(*source);
                // The graphic's bitmap changed under the sprite: its frame buffer follows.
                dirty = true;
            } else {
                // Only a bitmap of this sprite's own making: a loaded picture is shared through the cache.
                if (own && own == _madeBitmap.lock()) own->dispose();
                // A clone gives the sprite its own bitmap, so the effects work on a copy and not
                // on the target's frame.
                _madeBitmap = set_pixels(source->clone());
            }
            // Reset on each draw, so the offset is the sum of this draw's effects only.
            if (_effectOffset) _effectOffset->set(0, 0);
            if (effectsEnabled) {
                if (const auto pixels = get_pixels()) pixels->lock();
                const auto chain = effects;
                for (const auto& effect : chain) {
                    if (!effect->get_active()) continue;
                    // Each effect's result becomes the sprite's picture and is recorded as
                    // self-made. Example: an outline of thickness 2 around a 10x10 frame returns
                    // an image of at least 14x14 and reports an offset of (-2, -2).
                    _madeBitmap = set_pixels(effect->apply(get_pixels()));
                    if (const auto shift = effect->get_offset()) {
                        if (_effectOffset) _effectOffset->set(_effectOffset->x + shift->x, _effectOffset->y + shift->y);
                        shift->putWeak();
                    }
                }
                if (const auto pixels = get_pixels()) {
                    pixels->unlock();
                    // `_flashRect` follows the final bitmap's size, which an effect may have
                    // changed.
                    _flashRect = pixels->rect();
                }
            }
        }
    }
    NxSprite::draw();
}

std::shared_ptr<NxPoint> NxEffectSprite::getScreenPosition(std::shared_ptr<NxPoint> point,
                                                           const std::shared_ptr<NxCamera>& camera) {
    auto result = NxSprite::getScreenPosition(std::move(point), camera);
    // Shifts the result by the last draw's summed offset, e.g. (-2, -2) for a thickness-2 outline,
    // which keeps the grown picture centred.
    if (_effectOffset) result->set(result->x + _effectOffset->x, result->y + _effectOffset->y);
    return result;
}

}  // namespace nova
