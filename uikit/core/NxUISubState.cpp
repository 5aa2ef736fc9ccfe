/*
 * Mirrors NxUIState for sub-states by reusing its buildLayout, feedCursor and rebuildLayout
 * templates on this class's own fields. There are no pending variables: createUI always passes
 * none. create also copies the parent's reload_ui_on_resize once its layout is built, and destroy
 * tears down the tooltips before the layout.
 */
#include "uikit/core/NxUISubState.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/input/NxMouse.hpp"
#include "uikit/core/NxUIState.hpp"

namespace nova {

NxUISubState::NxUISubState(NxColor BGColor) : NxSubState(BGColor) {}

void NxUISubState::create() {
    if (NxUIState::static_tongue) _tongue = NxUIState::static_tongue;
    if (_makeCursor) cursor = createCursor();
    // This object goes in the sub-state slot with null for the state, the reverse of NxUIState's
    // call.
    tooltips = std::make_shared<NxUITooltipManager>(nullptr, this);
    NxUIState::buildLayout(*this, false);
    if (cursor && _ui) {
        add(cursor);
        NxUIState::feedCursor(*this);
    }
    if (NxG::mouse) NxG::mouse->set_visible(true);
    tooltips->init();
    NxSubState::create();
    cleanup();
    // Copied only when the parent is still alive and is an NxUIState. Because it runs after the
    // layout is built, it affects only later resizes.
    if (const auto parent = std::dynamic_pointer_cast<NxUIState>(_parentState.lock()))
        reload_ui_on_resize = parent->reload_ui_on_resize;
}

std::shared_ptr<NxUI> NxUISubState::createUI(const aster::XmlNode& data, IEventGetter* ptr, NxUI* superIndex,
                                             std::shared_ptr<ITongue> tongue, const std::string& liveFilePath) {
    // Always std::nullopt, since sub-states keep no queued variables.
    return NxUI::create(data, ptr, superIndex, std::move(tongue), liveFilePath, std::nullopt);
}

void NxUISubState::reloadUI() { NxUIState::rebuildLayout(*this, false); }

void NxUISubState::update(double elapsed) {
    NxSubState::update(elapsed);
    if (tooltips) tooltips->update(elapsed);
    if (_reload && _reload_countdown > 0) {
        --_reload_countdown;
        if (_reload_countdown == 0) reloadUI();
    }
}

void NxUISubState::onResize(int32_t width, int32_t height) {
    if (!reload_ui_on_resize) return;
    if (NxG::scaleMode) NxG::scaleMode->onMeasure(width, height);
    _reload = true;
    // Example: with 5, updates count down 4, 3, 2, 1, 0 and the rebuild runs on the fifth; a
    // resize in between restarts the count from 5.
    _reload_countdown = 5;
}

void NxUISubState::destroy() {
    destroyed = true;
    // Tooltips are destroyed before the layout, the reverse of NxUIState::destroy.
    if (tooltips) {
        tooltips->destroy();
        tooltips = nullptr;
    }
    if (_ui) {
        _ui->destroy();
        remove(_ui, true);
        _ui = nullptr;
    }
    NxSubState::destroy();
    cursor = nullptr;
}

void NxUISubState::getEvent(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                            const std::optional<UIList>&) {}

UIValue NxUISubState::getRequest(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                                 const std::optional<UIList>&) {
    return std::monostate{};
}

std::string NxUISubState::getText(const std::string& flag, const std::string& context, bool safe) const {
    if (_tongue) return _tongue->get(flag, context, safe);
    if (getTextFallback) return getTextFallback(flag, context, safe);
    return flag;
}

void NxUISubState::forceFocus(bool take, const std::shared_ptr<INxUIWidget>& widget) {
    if (_ui) _ui->set_focus(take ? widget : nullptr);
}

std::shared_ptr<NxUICursor> NxUISubState::createCursor() {
    return NxUICursor::create([this](const std::string& code, const std::shared_ptr<INxUIWidget>& widget) {
        onCursorEvent(code, widget);
    });
}

void NxUISubState::onCursorEvent(const std::string&, const std::shared_ptr<INxUIWidget>&) {}

void NxUISubState::onShowTooltip(const std::shared_ptr<NxBasic>&, const std::shared_ptr<NxBasic>&) {}

void NxUISubState::cleanup() {
    if (_ui) _ui->cleanup();
}

void NxUISubState::forceScrollFactor(double X, double Y) {
    if (!_ui) return;
    // Only members that are sprites are changed; other members keep their scroll factor.
    if (_ui->group && _ui->group->members) {
        for (const auto& member : *_ui->group->members) {
            if (const auto sprite = std::dynamic_pointer_cast<NxSprite>(member)) sprite->scrollFactor->set(X, Y);
        }
    }
    _ui->scrollFactor->set(X, Y);
}

}  // namespace nova
