/*
 * Keeps the tooltip registrations of one UI state or sub-state. init takes the default tooltip
 * style from the owner's layout, add and remove keep a list with no duplicates, and removeUI walks
 * a layout's asset index into nested layouts. destroy clears the list and style and forgets the
 * owner; update does nothing.
 */
#include "uikit/core/NxUITooltipManager.hpp"

#include <algorithm>

#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUIState.hpp"
#include "uikit/core/NxUISubState.hpp"

namespace nova {

NxUITooltipManager::NxUITooltipManager(NxUIState* state, NxUISubState* subState)
    : _state(state), _subState(subState) {}

void NxUITooltipManager::init() {
    // The state's layout is used when a state is set; the sub-state's layout is used only without
    // one.
    const auto ui = _state ? _state->_ui : _subState ? _subState->_ui : nullptr;
    if (!ui) return;
    if (const auto definition = ui->getDefinition("default:tooltip")) defaultStyle = definition.firstElement("style");
}

void NxUITooltipManager::add(const std::shared_ptr<NxBasic>& object) {
    if (object && std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

void NxUITooltipManager::remove(const std::shared_ptr<NxBasic>& object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

void NxUITooltipManager::removeUI(const NxUI& layout) {
    if (!layout._asset_index) return;
    for (const auto& [key, widget] : *layout._asset_index) {
        remove(std::dynamic_pointer_cast<NxBasic>(widget));
        if (const auto nested = std::dynamic_pointer_cast<NxUI>(widget)) removeUI(*nested);
    }
}

void NxUITooltipManager::update(double) {}

void NxUITooltipManager::destroy() {
    list.clear();
    defaultStyle = {};
    _state = nullptr;
    _subState = nullptr;
}

}  // namespace nova
