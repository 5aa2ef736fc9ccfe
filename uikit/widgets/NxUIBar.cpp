/*
 * Wraps the engine bar as a toolkit widget that keeps its style and rebuilds from it. `create`
 * builds and initialises the bar, `set_style` stores a style and calls `resize` at the stored
 * size, and `resize` sets the size, remakes the images the style names, then restores the range
 * and value. `barWidth` and `barHeight` hold the integer size that `set_style` passes back in.
 */
#include "uikit/widgets/NxUIBar.hpp"

#include "engine/core/NxG.hpp"
#include "uikit/core/U.hpp"

namespace nova {

std::shared_ptr<NxUIBar> NxUIBar::create(double X, double Y, NxBarFillDirection Direction, int32_t Width,
                                         int32_t Height, const std::shared_ptr<PropertyObject>& ParentRef,
                                         const std::string& Variable, double Min, double Max, bool ShowBorder) {
    std::shared_ptr<NxUIBar> made(new NxUIBar());
    made->initBar(X, Y, Direction, Width, Height, ParentRef, Variable, Min, Max, ShowBorder);
    return made;
}

const BarStyle& NxUIBar::set_style(const BarStyle& value) {
    style = value;
    resize(barWidth, barHeight);
    return *style;
}

std::optional<UIList> NxUIBar::set_params(std::optional<UIList> value) {
    params = std::move(value);
    return params;
}

void NxUIBar::resize(double w, double h) {
    set_width(w);
    set_height(h);
    barWidth = U::intPart(get_width());
    barHeight = U::intPart(get_height());
    // A fresh transparent canvas at the new size is made only when blit rendering is on.
    if (NxG::renderBlit) makeGraphic(barWidth, barHeight, 0x00000000, true);
    // Without a style there is nothing to rebuild the images from; the size and range still hold.
    if (style) {
        const auto& s = *style;
        const bool border = s.borderColor.has_value();
        const NxColor empty = s.emptyColor.value_or(0xFF000000);
        const NxColor filled = s.filledColor.value_or(0xFFFF0000);
        const NxColor borderColor = s.borderColor.value_or(0xFF000000);
        if (s.filledColor) createFilledBar(empty, filled, border, borderColor);
        // Missing gradient settings fall back to one opaque black empty colour, chunks of 1 and a
        // rotation of 180.
        if (s.filledColors) {
            createGradientBar(s.emptyColors.value_or(std::vector<NxColor>{0xFF000000}), *s.filledColors,
                              s.chunkSize.value_or(1), s.gradRotation.value_or(180), border, borderColor);
        }
        // This branch also runs after a plain or gradient bar when `filledImgSrc` is absent, then
        // with both images none and the plain colours.
        if (!s.filledImgSrc || !s.filledImgSrc->empty()) {
            const auto image = [](const std::optional<std::string>& src) -> std::optional<NxGraphicSource> {
                if (!src || src->empty()) return std::nullopt;
                return NxGraphicSource(*src);
            };
            createImageBar(image(s.emptyImgSrc), image(s.filledImgSrc), empty, filled);
        }
    }
    // Range and value are set again after the images are remade.
    setRange(min, max);
    set_value(value);
}

}  // namespace nova
