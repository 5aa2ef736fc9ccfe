#pragma once

#include <functional>
#include <memory>

#include "uikit/widgets/NxUITypedButton.hpp"

namespace nova {

/// A typed button whose label is a picture: a sprite, or a sprite group laid out as one centred
/// picture. Its per-state label colours are opaque white, so the picture keeps its own colours.
class NxUISpriteButton : public NxUITypedButton {
public:
    /// Does not centre the label: `resize` or `autoCenterLabel` does.
    [[nodiscard]] static std::shared_ptr<NxUISpriteButton> create(double X = 0, double Y = 0,
                                                                  const std::shared_ptr<NxSprite>& Sprite = nullptr,
                                                                  std::function<void()> OnClick = nullptr);

    /// The typed resize, then the label centred for the new size.
    void resize(double W, double H) override;
    /// A sprite-group label first has its members centred inside it; then the label is centred
    /// on the button by its sprite size.
    void autoCenterLabel() override;

protected:
    NxUISpriteButton() = default;
};

}  // namespace nova
