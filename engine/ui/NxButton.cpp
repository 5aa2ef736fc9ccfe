/*
 * Builds the captioned button in two steps. create constructs it, and initButton sets up the typed
 * button, lowers every label offset by 3 and adds a caption when text is given. resetHelpers keeps
 * the caption as wide as the button.
 */
#include "engine/ui/NxButton.hpp"

#include <cstddef>
#include <utility>

#include "engine/foundation/NxMath.hpp"

namespace nova {

std::shared_ptr<NxButton> NxButton::create(double X, double Y, const std::optional<std::string>& Text,
                                           std::function<void()> OnClick) {
    std::shared_ptr<NxButton> button(new NxButton());
    button->initButton(X, Y, Text, std::move(OnClick));
    return button;
}

void NxButton::initButton(double X, double Y, const std::optional<std::string>& Text, std::function<void()> OnClick) {
    initTypedButton(X, Y, std::move(OnClick));
    // The offsets are lowered before the caption is placed, so it starts at the lowered normal
    // offset.
    for (const auto& point : labelOffsets) point->set(point->x, point->y + 3);
    if (!Text) return;

    const auto& normalOffset = labelOffsets[NORMAL];
    set_label(NxText::create(x + normalOffset->x, y + normalOffset->y, kCaptionWidth, *Text));
    label->setFormat(std::nullopt, kCaptionSize, kCaptionColor, NxTextAlign::CENTER);
    label->set_alpha(labelAlphas[static_cast<std::size_t>(status)]);
    label->drawFrame(true);
}

void NxButton::resetHelpers() {
    NxTypedButton::resetHelpers();
    if (!label) return;
    const auto w = NxMath::wholePart(get_width());
    label->frameWidth = w;
    label->set_fieldWidth(w);
    // Setting the size to its own value lays the text out again at the new width.
    label->set_size(label->get_size());
}

}  // namespace nova
