/*
 * Holds one finished press. The end time is the game's ticks at construction, so it marks the step
 * in which the swipe was built.
 */
#include "engine/input/NxSwipe.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/NxGame.hpp"

namespace nova {

NxSwipe::NxSwipe(int32_t id, std::shared_ptr<NxPoint> startPosition, std::shared_ptr<NxPoint> endPosition,
                 int32_t startTimeInTicks)
    : ID(id),
      startPosition(std::move(startPosition)),
      endPosition(std::move(endPosition)),
      _startTimeInTicks(startTimeInTicks),
      _endTimeInTicks(NxG::game ? NxG::game->ticks : 0) {}

}  // namespace nova
