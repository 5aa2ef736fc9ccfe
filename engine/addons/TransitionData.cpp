/*
 * Builds the shared settings of one transition and releases the objects they hold.
 */
#include "engine/addons/TransitionData.hpp"

#include "engine/core/NxG.hpp"

namespace nova {

// A missing direction becomes (0, 0): a fade then tweens alpha and tiles all start together. A
// missing region becomes the whole game, read from NxG once at this point. Each instance gets its
// own tween options.
TransitionData::TransitionData(std::string_view kind, NxColor color, double duration,
                               std::shared_ptr<NxPoint> direction, std::shared_ptr<TileSpec> tileData,
                               std::shared_ptr<NxRect> region)
    : type(kind),
      tileData(std::move(tileData)),
      color(color),
      duration(duration),
      direction(direction ? std::move(direction) : std::make_shared<NxPoint>(0, 0)),
      tweenOptions(std::make_shared<TweenOptions>()),
      region(region ? std::move(region) : std::make_shared<NxRect>(0, 0, NxG::width, NxG::height)) {}

void TransitionData::destroy() {
    tileData = nullptr;
    direction = nullptr;
    if (tweenOptions) {
        // The hooks are cleared on the options object itself, so any other holder of that object
        // loses them as well.
        tweenOptions->onComplete = nullptr;
        tweenOptions->ease = nullptr;
    }
    tweenOptions = nullptr;
    region = nullptr;
}

}  // namespace nova
