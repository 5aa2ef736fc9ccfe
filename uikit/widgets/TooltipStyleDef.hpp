#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/foundation/NxColor.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/graphics/NxGraphicSource.hpp"
#include "uikit/core/BorderDef.hpp"
#include "uikit/core/FontDef.hpp"

namespace nova {

/// How a tooltip looks. Every field may be absent: objects as none, numbers as -1 (so that 0
/// stays a value). `NxUITooltip::styleFix` completes one, `NxUITooltip::cloneStyle` copies one.
struct TooltipStyleDef {
    std::shared_ptr<FontDef> titleFormat;
    std::shared_ptr<FontDef> bodyFormat;
    std::shared_ptr<BorderDef> titleBorder;
    std::shared_ptr<BorderDef> bodyBorder;
    /// Where the title sits in the box, before padding.
    std::shared_ptr<NxPoint> titleOffset;
    /// The body's x, and its y below the title.
    std::shared_ptr<NxPoint> bodyOffset;
    /// Text-field widths, applied when above 0.
    int32_t titleWidth = -1;
    int32_t bodyWidth = -1;
    /// Fill of the box and tint of the arrow.
    std::optional<NxColor> background;
    /// Border of the box and colour of the arrow's outline.
    std::optional<NxColor> borderColor;
    /// 0: no border.
    int32_t borderSize = -1;
    /// The arrow strip: square frames pointing right, down, left, up.
    std::optional<NxGraphicSource> arrow;
    std::optional<bool> autoSizeHorizontal;
    std::optional<bool> autoSizeVertical;
    int32_t leftPadding = -1;
    int32_t rightPadding = -1;
    int32_t topPadding = -1;
    int32_t bottomPadding = -1;
};

}  // namespace nova
