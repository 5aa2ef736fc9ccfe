#pragma once

#include <memory>
#include <optional>
#include <string>

#include "uikit/widgets/ButtonLabelStyle.hpp"

namespace nova {

class NxUICheckBox;

/// A check box's label style, with a colour for the whole check box.
class CheckStyle : public ButtonLabelStyle {
public:
    explicit CheckStyle(std::optional<NxColor> checkColor = std::nullopt, std::shared_ptr<FontDef> font = nullptr,
                        std::optional<std::string> align = std::nullopt, std::optional<NxColor> color = std::nullopt,
                        std::shared_ptr<BorderDef> border = nullptr);

    /// The check box's colour when `checkColor` is set, then the label style on its label.
    void applyToCheck(const std::shared_ptr<NxUICheckBox>& c) const;

    /// None leaves the colours of box and mark alone.
    std::optional<NxColor> checkColor;
};

}  // namespace nova
