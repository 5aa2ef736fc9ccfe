/*
 * Builds the global plugin list and points each manager class's static globalManager at the
 * instance the list holds.
 */
#include "engine/core/frontEnds/PluginFrontEnd.hpp"

#include "engine/foundation/NxTimer.hpp"
#include "engine/input/NxMouseEvent.hpp"
#include "engine/motion/NxTween.hpp"
#include "engine/motion/NxTweenManager.hpp"

namespace nova {

PluginFrontEnd::PluginFrontEnd() {
    // The list starts empty, so each add lists its own argument.
    NxTimer::globalManager = add(std::make_shared<NxTimerManager>());
    NxTween::globalManager = add(std::make_shared<NxTweenManager>());
    NxMouseEvent::globalManager = add(std::make_shared<NxMouseEventManager>());
}

}  // namespace nova
