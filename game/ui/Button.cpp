/*
 * Framed button: `initButton` runs the basic init, whose virtual `makeButtonGraphic` call reaches
 * this class's version, then moves every label offset in by the margin.
 */
#include "game/ui/Button.hpp"

#include <cmath>
#include <utility>

#include "engine/foundation/NxSpriteUtil.hpp"

namespace game {

namespace {
constexpr double kMargin = 20;
constexpr double kFrameStroke = 20;
constexpr nova::NxColor kFrameColor = 0xFFFFFFFF;
}  // namespace

std::shared_ptr<Button> Button::create(const std::shared_ptr<nova::NxSprite>& label, std::function<void()> callback) {
    std::shared_ptr<Button> button(new Button());
    button->initButton(label, std::move(callback));
    return button;
}

void Button::initButton(const std::shared_ptr<nova::NxSprite>& label, std::function<void()> callback) {
    initBasicButton(label, std::move(callback));
    // Must follow `initBasicButton`, since that is where the label and its offsets are set up;
    // each entry gets the same 20 by 20 shift.
    for (const auto& labelOffset : labelOffsets) labelOffset->set(kMargin, kMargin);
}

void Button::makeButtonGraphic() {
    if (!label) return;
    // A 100 by 30 label gives a 140 by 70 face, leaving 20 px between label and edge on every
    // side.
    const auto w = static_cast<int32_t>(std::ceil(label->get_width() + 2 * kMargin));
    const auto h = static_cast<int32_t>(std::ceil(label->get_height() + 2 * kMargin));
    makeGraphic(w, h, 0x00000000, true);
    auto line = std::make_shared<nova::NxSpriteUtil::LineStyle>();
    line->color = kFrameColor;
    line->thickness = kFrameStroke;
    // `shared_from_this` needs the button to be owned by a `shared_ptr` already, which is why
    // `create` owns it before any init runs.
    nova::NxSpriteUtil::drawRect(std::static_pointer_cast<nova::NxSprite>(shared_from_this()), 0, 0, w, h, 0, line);
}

}  // namespace game
