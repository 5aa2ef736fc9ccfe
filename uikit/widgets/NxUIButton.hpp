#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/graphics/NxTextAlign.hpp"
#include "engine/graphics/NxTextBorderStyle.hpp"
#include "uikit/core/ILabeled.hpp"
#include "uikit/widgets/ButtonLabelStyle.hpp"
#include "uikit/widgets/NxUITypedButton.hpp"

namespace aster {
class BitmapData;
}

namespace nova {

class NxUIText;

/// The toolkit's text button: a typed button whose label is a UI text spanning its width,
/// centred, with a label style per state for the untoggled and the toggled button.
class NxUIButton : public NxUITypedButton, public ILabeled {
public:
    /// With a label text the label is made (80 wide, size 8, 0x333333, centred); with
    /// `loadDefault` the button gets the default skin (blank with `blank`) at 80 x 20.
    [[nodiscard]] static std::shared_ptr<NxUIButton> create(double X = 0, double Y = 0,
                                                            std::optional<std::string> Label = std::nullopt,
                                                            std::function<void()> OnClick = nullptr,
                                                            bool LoadDefault = true, bool Blank = false,
                                                            NxColor Color = 0xFFFFFFFF);

    /// The label when it is a UI text.
    [[nodiscard]] std::shared_ptr<NxUIText> getLabel() override;
    /// The label's `setFormat`; none without a label.
    std::shared_ptr<NxUIText> setLabelFormat(const std::optional<std::string>& font = std::nullopt, int32_t size = 8,
                                             NxColor color = 0xFFFFFFFF,
                                             const std::optional<NxTextAlign>& align = std::nullopt,
                                             std::optional<NxTextBorderStyle> borderStyle = std::nullopt,
                                             NxColor borderColor = 0, bool embedded = true);
    /// The typed button's copy, then the other text button's styles and label format.
    void copyStyle(const std::shared_ptr<NxUITypedButton>& other) override;

    void destroy() override;
    /// Every new skin: the label spans the button and lays its text out anew.
    void resetHelpers() override;
    /// Text buttons never show the engine's default face.
    void loadDefaultGraphic() override {}
    void onUpHandler() override;
    void onDownHandler() override;
    void onOverHandler() override;
    void onOutHandler() override;

    /// A spare copy of the button graphics; never filled here, disposed by `destroy`.
    std::shared_ptr<aster::BitmapData> _noIconGraphicsBkup;
    std::shared_ptr<ButtonLabelStyle> up_style;
    std::shared_ptr<ButtonLabelStyle> over_style;
    std::shared_ptr<ButtonLabelStyle> down_style;
    std::shared_ptr<ButtonLabelStyle> up_toggle_style;
    std::shared_ptr<ButtonLabelStyle> over_toggle_style;
    std::shared_ptr<ButtonLabelStyle> down_toggle_style;

protected:
    NxUIButton() = default;
    void initUIButton(double X, double Y, const std::optional<std::string>& Label, std::function<void()> OnClick,
                      bool LoadDefault, bool Blank, NxColor Color);

private:
    /// The handler's style for the current toggle state: colour always (0 without one), border
    /// when set.
    void applyStyle(const std::shared_ptr<ButtonLabelStyle>& untoggled, const std::shared_ptr<ButtonLabelStyle>& toggledStyle);
};

}  // namespace nova
