#pragma once

#include <memory>

#include "engine/core/NxSprite.hpp"
#include "uikit/core/NxUIGroup.hpp"

namespace nova {

class NxUIText;
class NxUISpriteButton;

/// A drop-down menu's closed face: a 9-sliced box, the current choice's text and the arrow
/// button, whose hit box spans the whole header while its graphic sits at the right end.
class NxUIDropDownHeader : public NxUIGroup {
public:
    /// Missing parts are built: a box of `Width` x 20, a text field as wide, the arrow button.
    [[nodiscard]] static std::shared_ptr<NxUIDropDownHeader> create(int32_t Width = 120,
                                                                    std::shared_ptr<NxSprite> Background = nullptr,
                                                                    std::shared_ptr<NxUIText> Text = nullptr,
                                                                    std::shared_ptr<NxUISpriteButton> Button = nullptr);

    /// Safe to repeat.
    void destroy() override;

    std::shared_ptr<NxSprite> background;
    std::shared_ptr<NxUIText> text;
    std::shared_ptr<NxUISpriteButton> button;

protected:
    NxUIDropDownHeader() = default;
    void initHeader(int32_t Width, std::shared_ptr<NxSprite> Background, std::shared_ptr<NxUIText> Text,
                    std::shared_ptr<NxUISpriteButton> Button);
};

}  // namespace nova
