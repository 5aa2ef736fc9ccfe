#pragma once

#include <memory>
#include <string>
#include <vector>

namespace aster {
class Sprite;
}

namespace nova {

class TooltipOverlay;

/// Makes the debugger's tooltips and keeps every one of them, in one shared container.
class Tooltip {
public:
    Tooltip() = delete;

    /// A new tooltip for `element` (which may be empty), added on top of the container and kept.
    /// Without a container, a new one is put at the stage's origin first.
    static std::shared_ptr<TooltipOverlay> add(std::shared_ptr<aster::Sprite> element, const std::string& text);

    /// Every tooltip made, in order; none is ever removed.
    inline static std::vector<std::shared_ptr<TooltipOverlay>> _tooltips;
    /// Where the tooltips are shown; it should sit at the stage's origin, unscaled.
    inline static std::shared_ptr<aster::Sprite> _container;
};

}  // namespace nova
