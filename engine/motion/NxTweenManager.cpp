#include "engine/motion/NxTweenManager.hpp"

#include "engine/core/NxG.hpp"

namespace nova {

NxTweenManager::NxTweenManager() : stateSwitchListener(NxCallback<>::bind(this, &NxTweenManager::clear)) {
    visible = false;
    NxG::signals->preStateSwitch->add(stateSwitchListener);
}

void NxTweenManager::destroy() {
    NxG::signals->preStateSwitch->remove(stateSwitchListener);
    NxBasic::destroy();
}

}  // namespace nova
