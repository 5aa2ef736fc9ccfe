#include "engine/input/NxMouseEventManager.hpp"

#include "engine/core/NxG.hpp"

namespace nova {

NxMouseEventManager::NxMouseEventManager() : stateSwitchListener(NxCallback<>::bind(this, &NxMouseEventManager::removeAll)) {
    NxG::signals->preStateSwitch->add(stateSwitchListener);
}

void NxMouseEventManager::destroy() {
    NxG::signals->preStateSwitch->remove(stateSwitchListener);
    NxBasic::destroy();
}

}  // namespace nova
