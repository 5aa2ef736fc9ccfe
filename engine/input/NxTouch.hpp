#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/INxDestroyable.hpp"
#include "engine/foundation/NxPoint.hpp"
#include "engine/input/INxInput.hpp"
#include "engine/input/NxInput.hpp"
#include "engine/input/NxPointer.hpp"
#include "platform/geom/Point.hpp"

namespace nova {

/// One finger, from its touchBegin until the touch manager pools it. Its coordinates change
/// only when an event for it arrives; the step that first sees it just released appends a
/// swipe to `NxG::swipes`.
class NxTouch : public NxPointer, public INxInput, public INxDestroyable {
public:
    /// (x, y) in stage pixels; `touchPointID` becomes the input's ID.
    explicit NxTouch(int32_t x = 0, int32_t y = 0, int32_t touchPointID = 0, double pressure = 0);

    /// Moves the touch to a stage position: game pixels over the scale, then the default camera.
    void setXY(int32_t x, int32_t y);
    /// Makes a pooled touch stand for a new finger, at rest. The just-pressed position and time
    /// keep their values from the previous finger.
    void recycle(int32_t x, int32_t y, int32_t touchPointID, double pressure);
    /// Once per step, from the manager.
    void update();
    void destroy() override;

    /// False for all three once destroyed.
    [[nodiscard]] bool get_justReleased() const override;
    [[nodiscard]] bool get_pressed() const override;
    [[nodiscard]] bool get_justPressed() const override;

    double pressure = 0;
    std::shared_ptr<NxInput> input;
    /// Scratch for the stage-to-game conversion.
    aster::Point flashPoint;
    /// Screen position at the step it was seen just pressed; swipes share this point.
    std::shared_ptr<NxPoint> justPressedPosition;
    int32_t justPressedTimeInTicks = -1;
};

}  // namespace nova
