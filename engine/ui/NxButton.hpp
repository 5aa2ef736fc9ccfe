#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/graphics/NxText.hpp"
#include "engine/ui/NxTypedButton.hpp"

namespace nova {

/// The ready-made text button: the default 80 x 20 face with a centred, dark grey caption of
/// size 8, placed 3 pixels lower than the plain button's label (4 while pressed). The caption
/// follows the face's width whenever another picture is loaded.
///
/// Make one with `create`. A subclass builds in two phases: a protected constructor (plain
/// fields only), then `initButton` from its own factory once owned, so that its overrides run
/// during the base construction.
class NxButton : public NxTypedButton<NxText> {
public:
    /// The caption's colour and size.
    static constexpr NxColor kCaptionColor = 0x333333;
    static constexpr int32_t kCaptionSize = 8;
    /// The caption's field width: the default face's frame width.
    static constexpr double kCaptionWidth = 80;

    /// Without Text (absent, not empty) the button has no caption and works as an image button.
    [[nodiscard]] static std::shared_ptr<NxButton> create(double X = 0, double Y = 0,
                                                          const std::optional<std::string>& Text = std::nullopt,
                                                          std::function<void()> OnClick = nullptr);

    /// Refits the caption to the button's width: its field takes the width and the text is
    /// laid out again.
    void resetHelpers() override;

protected:
    /// The typed button's field defaults.
    NxButton() = default;
    /// The second phase: the typed button, the lowered offsets, then the caption.
    void initButton(double X, double Y, const std::optional<std::string>& Text, std::function<void()> OnClick);
};

}  // namespace nova
