#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/debug/interaction/tools/Tool.hpp"
#include "engine/foundation/NxPoint.hpp"

namespace aster {
class Graphics;
}

namespace nova {

class NxSprite;
class TooltipOverlay;

/// Takes the first selected sprite on screen as its target and outlines the target area in
/// magenta through four markers. While active, the window's selection outlines are off.
class Transform : public Tool {
public:
    ~Transform() override;

    Transform& init(Interaction* brain) override;
    void draw() override;
    void activate() override;
    void deactivate() override;

    /// Back to idle: no action, no marker, tooltip hidden.
    void stopAction();
    void drawTargetAreaOutline(aster::Graphics& gfx);
    void drawMarkers(aster::Graphics& gfx);

    bool _actionHappening = false;
    int32_t _actionMarker = -1;
    std::shared_ptr<TooltipOverlay> _tooltip;
    /// Corners of the target area, in the drawing surface's coordinates.
    std::vector<std::shared_ptr<NxPoint>> _markers;
    std::shared_ptr<NxSprite> _target;

private:
    void dropTarget() { _target = nullptr; }
    void lineStyle(aster::Graphics& gfx);
};

}  // namespace nova
