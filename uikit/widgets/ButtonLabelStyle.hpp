#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/NxColor.hpp"

namespace nova {

class BorderDef;
class FontDef;
class NxText;

/// One look of a button's text label: font, border, colour and alignment, each optional.
class ButtonLabelStyle {
public:
    /// Note the order: font, alignment, colour, border.
    explicit ButtonLabelStyle(std::shared_ptr<FontDef> font = nullptr, std::optional<std::string> align = std::nullopt,
                              std::optional<NxColor> color = std::nullopt, std::shared_ptr<BorderDef> border = nullptr);
    virtual ~ButtonLabelStyle() = default;

    /// Font, border, colour, alignment, in that order; unset members leave the text alone.
    void apply(const std::shared_ptr<NxText>& text) const;

    std::shared_ptr<FontDef> font;
    std::shared_ptr<BorderDef> border;
    std::optional<NxColor> color;
    std::optional<std::string> align;
};

}  // namespace nova
