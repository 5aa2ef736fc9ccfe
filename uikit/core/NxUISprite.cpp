/*
 * Implements the toolkit sprite's resizing. loadGraphic records which image to scale from. resize
 * fits the asked size to the ratio, asks U::loadScaledImage for that image at the new size, and
 * loads the result through loadFromScaledGraphic so the recorded key is kept. It then moves the
 * sprite by the size change times the resize point.
 */
#include "uikit/core/NxUISprite.hpp"

#include <cmath>

#include "engine/foundation/PropertyTable.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "uikit/core/U.hpp"

namespace nova {

std::shared_ptr<NxUISprite> NxUISprite::create(double X, double Y, std::optional<NxGraphicSource> Graphic) {
    std::shared_ptr<NxUISprite> made(new NxUISprite());
    made->initSprite(X, Y, Graphic);
    return made;
}

const PropertyTable& NxUISprite::properties() {
    // Built once on the first call: the base sprite's table extended with four entries. Two
    // entries write through setters and two write the fields directly.
    static const auto table = PropertyTable::derive<NxSprite>()
                                  .add("resize_ratio", &NxUISprite::resize_ratio, &NxUISprite::set_resize_ratio)
                                  .add("resize_ratio_axis", &NxUISprite::resize_ratio_axis, &NxUISprite::resize_ratio_axis)
                                  .add("resize_point", &NxUISprite::resize_point, &NxUISprite::set_resize_point)
                                  .add("_originalKey", &NxUISprite::_originalKey, &NxUISprite::_originalKey);
    return table;
}

void NxUISprite::destroy() {
    ptr_owner.reset();
    NxSprite::destroy();
}

std::shared_ptr<NxSprite> NxUISprite::loadGraphic(const NxGraphicSource& Graphic, bool Animated, int32_t Width,
                                                  int32_t Height, bool Unique, std::optional<std::string> Key) {
    auto result = NxSprite::loadGraphic(Graphic, Animated, Width, Height, Unique, std::move(Key));
    // The key is only overwritten when a graphic results and carries a key; otherwise the previous
    // _originalKey stays.
    if (graphic) {
        if (graphic->assetsKey) {
            _originalKey = *graphic->assetsKey;
        } else if (graphic->key) {
            _originalKey = *graphic->key;
        }
    }
    return result;
}

void NxUISprite::loadFromScaledGraphic(const NxGraphicSource& Graphic, bool Animated, int32_t Width, int32_t Height,
                                       bool Unique, std::optional<std::string> Key) {
    NxSprite::loadGraphic(Graphic, Animated, Width, Height, Unique, std::move(Key));
}

void NxUISprite::resize(double w, double h) {
    const double oldWidth = get_width();
    const double oldHeight = get_height();
    // Example: ratio 2, axis 1, asked 100 x 80. Since 100/80 = 1.25 differs from 2, h becomes 100
    // * 0.5 = 50. With any other axis, w becomes 80 * 2 = 160 instead. A ratio of 0 skips this
    // step.
    if (resize_ratio > 0 && std::abs(w / h - resize_ratio) > 0.0001) {
        if (resize_ratio_axis == 1) {
            h = w * (1 / resize_ratio);
        } else {
            w = h * resize_ratio;
        }
    }
    // The size changes only through the scaled load; w and h are never set directly. With no key,
    // or with an empty result, the size stays as it was.
    if (!_originalKey.empty()) {
        const auto key = U::loadScaledImage(_originalKey, w, h);
        if (key && !key->empty()) loadFromScaledGraphic(*key);
    }
    // The deltas come from the size actually loaded, not from the asked w and h.
    const double dW = get_width() - oldWidth;
    const double dH = get_height() - oldHeight;
    // Example: growing by 20 in width with a resize point x of 0.5 moves x left by 10, so the
    // horizontal centre stays put.
    if (resize_point) {
        set_x(x - dW * resize_point->x);
        set_y(y - dH * resize_point->y);
    }
}

double NxUISprite::set_resize_ratio(double value) {
    resize_ratio = value;
    return value;
}

std::shared_ptr<NxPoint> NxUISprite::set_resize_point(const std::shared_ptr<NxPoint>& point) {
    if (point) resize_point = NxPoint::get(point->x, point->y);
    return resize_point;
}

}  // namespace nova
