/*
 * Creates tooltip overlays inside one shared container, which is added to the stage on first use.
 */
#include "engine/debug/Tooltip.hpp"

#include "engine/debug/TooltipOverlay.hpp"
#include "platform/app/Lib.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

namespace nova {

std::shared_ptr<TooltipOverlay> Tooltip::add(std::shared_ptr<aster::Sprite> element, const std::string& text) {
    // The container is made lazily, so the stage gets it only once the first tooltip is added.
    if (!_container) {
        _container = std::make_shared<aster::Sprite>();
        aster::Lib::stage().addChild(_container);
    }
    auto tooltip = std::make_shared<TooltipOverlay>(std::move(element), text);
    _container->addChild(tooltip);
    // Each tooltip is also kept in _tooltips, in creation order.
    _tooltips.push_back(tooltip);
    return tooltip;
}

}  // namespace nova
