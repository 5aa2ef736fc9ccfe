#include "engine/foundation/NxTimerManager.hpp"

#include "engine/core/NxG.hpp"

namespace nova {

NxTimerManager::NxTimerManager() : stateSwitchListener(NxCallback<>::bind(this, &NxTimerManager::clear)) {
    NxG::signals->preStateSwitch->add(stateSwitchListener);
}

void NxTimerManager::destroy() {
    NxG::signals->preStateSwitch->remove(stateSwitchListener);
    NxBasic::destroy();
}

}  // namespace nova
