/*
 * Gives the tools their shared behaviour: binding to the window, telling whether the tool is the
 * active one, building its toggle button with a tooltip, and registering its cursor.
 */
#include "engine/debug/interaction/tools/Tool.hpp"

#include "engine/debug/Tooltip.hpp"
#include "engine/debug/interaction/Interaction.hpp"
#include "engine/ui/NxSystemButton.hpp"

namespace nova {

Tool& Tool::init(Interaction* brain) {
    _brain = brain;
    return *this;
}

bool Tool::isActive() const { return _brain && _brain->activeTool.get() == this && _brain->visible; }

// setActiveTool takes the window's own shared pointer, so the tool looks itself up in the window's
// list; a tool never added there does nothing.
void Tool::onButtonClicked() {
    if (!_brain) return;
    for (const auto& tool : _brain->_tools) {
        if (tool.get() == this) {
            _brain->setActiveTool(tool);
            return;
        }
    }
}

void Tool::setButton(const NxBitmapClass& icon) {
    button = std::make_shared<NxSystemButton>(icon.create ? icon.create({0, 0}) : nullptr,
                                              [this] { onButtonClicked(); }, true);
    button->set_toggled(true);
    std::string text = _name;
    if (_shortcut) text += " (" + *_shortcut + ")";
    Tooltip::add(button, text);
}

// The cursor is registered under the current name, so init must set _name first, as the tools do.
void Tool::setCursor(std::shared_ptr<aster::BitmapData> icon) {
    cursor = icon;
    if (_brain) _brain->registerCustomCursor(_name, std::move(icon));
}

}  // namespace nova
