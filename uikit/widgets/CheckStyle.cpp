/*
 * Extends the label style with a colour for a whole check box, applying that colour to the box and
 * then the inherited label style to the box's button label.
 */
#include "uikit/widgets/CheckStyle.hpp"

#include <utility>

#include "engine/graphics/NxText.hpp"
#include "uikit/widgets/NxUIButton.hpp"
#include "uikit/widgets/NxUICheckBox.hpp"

namespace nova {

CheckStyle::CheckStyle(std::optional<NxColor> checkColor, std::shared_ptr<FontDef> font,
                       std::optional<std::string> align, std::optional<NxColor> color,
                       std::shared_ptr<BorderDef> border)
    : ButtonLabelStyle(std::move(font), std::move(align), color, std::move(border)), checkColor(checkColor) {}

void CheckStyle::applyToCheck(const std::shared_ptr<NxUICheckBox>& c) const {
    if (!c) return;
    if (checkColor) c->set_color(*checkColor);
    // A label that is not an engine text casts to null, which `apply` ignores.
    if (c->button) apply(std::dynamic_pointer_cast<NxText>(c->button->label));
}

}  // namespace nova
