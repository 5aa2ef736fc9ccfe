/*
 * Draws a sub-state's own background and lets it close itself. In blit mode `draw` fills every
 * camera with the colour. In tile mode a one-pixel sprite from `makeBgSprite`, made at
 * construction, holds the colour written by `paintBgSprite` and is drawn before the members.
 * `close` goes through the parent's `closeSubState`, so the closing happens at the parent's next
 * update.
 */
#include "engine/core/NxSubState.hpp"

#include "engine/core/NxCamera.hpp"
#include "engine/core/NxG.hpp"
#include "engine/ui/NxBGSprite.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace nova {

std::function<std::shared_ptr<NxBasic>()> NxSubState::makeBgSprite = [] { return NxBGSprite::create(); };

std::function<void(NxBasic&, NxColor)> NxSubState::paintBgSprite = [](NxBasic& bgSprite, NxColor color) {
    auto* sprite = dynamic_cast<NxBGSprite*>(&bgSprite);
    if (!sprite) return;
    // The colour goes into pixel (0, 0), which is the sprite's whole graphic.
    if (const auto pixels = sprite->get_pixels()) pixels->setPixel32(0, 0, color);
};

NxSubState::NxSubState(NxColor bgColor) : NxState(0) {
    // The sprite is made only when tile mode is on at construction; without it, tile mode draws no
    // background.
    if (NxG::renderTile && makeBgSprite) _bgSprite = makeBgSprite();
    NxSubState::set_bgColor(bgColor);
}

void NxSubState::close() {
    auto parent = _parentState.lock();
    // A closed sub-state keeps its parent link; without this check, closing it would close
    // whatever the parent has opened since.
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void NxSubState::draw() {
    if (NxG::renderBlit) {
        if (auto list = get_cameras()) {
            for (std::size_t i = 0; i < list->size(); ++i)
                if (auto camera = (*list)[i]) camera->fill(_bgColor);
        }
    } else if (_bgSprite) {
        _bgSprite->draw();
    }
    NxState::draw();
}

void NxSubState::destroy() {
    NxState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState.reset();
    // The sprite never joined a group that would destroy it; left alone, its one-pixel graphic
    // (a unique key per sub-state) would stay in the cache for good.
    _bgSprite = NxDestroyUtil::destroy(_bgSprite);
}

NxColor NxSubState::get_bgColor() { return _bgColor; }

NxColor NxSubState::set_bgColor(NxColor color) {
    // In blit mode only the stored colour is used, by `draw`.
    if (NxG::renderTile && _bgSprite && paintBgSprite) paintBgSprite(*_bgSprite, color);
    _bgColor = color;
    return color;
}

}  // namespace nova
