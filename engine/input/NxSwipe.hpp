#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/NxPoint.hpp"

namespace nova {

/// One finished press and release of a pointer input (a touch or a mouse button). Lives in
/// `NxG::swipes` for the step of the release only; its points are not returned to the pool.
class NxSwipe {
public:
    /// The end time is the game's current `ticks` (0 when there is no game).
    NxSwipe(int32_t id, std::shared_ptr<NxPoint> startPosition, std::shared_ptr<NxPoint> endPosition,
            int32_t startTimeInTicks);

    /// The input's ID: a touch point id, or a mouse button id (-1 left, -2 middle, -3 right).
    int32_t ID;
    /// The pointer's own just-pressed point, shared with it: its next press overwrites it.
    std::shared_ptr<NxPoint> startPosition;
    std::shared_ptr<NxPoint> endPosition;
    /// -1 for a touch that was never seen just pressed.
    int32_t _startTimeInTicks;
    int32_t _endTimeInTicks;
};

}  // namespace nova
