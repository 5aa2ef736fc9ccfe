/*
 * Runs a UI state's life. create takes the shared tongue, makes an optional cursor and the tooltip
 * manager, builds the layout from _xml_id, and feeds the cursor its widgets before the base create
 * runs. A window resize only flags a rebuild, which update carries out on the next update.
 * Variables set before any layout exists wait in _ui_vars, go to the next layout made, and are
 * then dropped. The event, request, cursor and tooltip hooks do nothing here.
 */
#include "uikit/core/NxUIState.hpp"

#include "engine/core/NxG.hpp"
#include "engine/core/NxSubState.hpp"
#include "engine/core/scaleModes/BaseScaleMode.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/app/Trace.hpp"
#include "uikit/core/U.hpp"

namespace nova {

NxUIState::NxUIState(std::shared_ptr<TransitionData> TransIn, std::shared_ptr<TransitionData> TransOut)
    : NxTransitionableState(std::move(TransIn), std::move(TransOut)) {}

aster::XmlNode NxUIState::findDocument(const std::string& id, bool swallow) {
    bool told = false;
    // Only NxError is caught. Without swallow it is rethrown; with swallow, told records that a
    // reason was already traced so the fallback message is not added as well.
    const auto attempt = [&](const std::string& dir) -> aster::XmlNode {
        try {
            return U::xml(id, "xml", true, dir);
        } catch (const NxError& error) {
            if (!swallow) throw;
            // The screen stays empty: say why, once.
            aster::Trace::trace("NxUIState: the layout \"" + id + "\" is not loaded: " + error.what());
            told = true;
            return {};
        }
    };
    if (auto document = attempt("assets/xml/")) return document;
    // Second try: the id as a path on its own, with no directory in front.
    auto document = attempt("");
    // An id that nothing holds would leave a blank screen and no word why.
    if (!document && !told)
        aster::Trace::trace("NxUIState: the layout \"" + id + "\" is not loaded: no library holds a document of that id");
    return document;
}

void NxUIState::create() {
    if (static_tongue) _tongue = static_tongue;
    if (_makeCursor) cursor = createCursor();
    tooltips = std::make_shared<NxUITooltipManager>(this, nullptr);
    buildLayout(*this, true);
    // The cursor is added and fed only when both it and a layout exist, and only after the layout
    // is built.
    if (cursor && _ui) {
        add(cursor);
        feedCursor(*this);
    }
    tooltips->init();
    NxTransitionableState::create();
    cleanup();
}

std::shared_ptr<NxUI> NxUIState::createUI(const aster::XmlNode& data, IEventGetter* ptr, NxUI* superIndex,
                                          std::shared_ptr<ITongue> tongue, const std::string& liveFilePath) {
    auto made = NxUI::create(data, ptr, superIndex, std::move(tongue), liveFilePath, _ui_vars);
    // Pending variables reach this one layout only. A later createUI gets none unless
    // setUIVariable queues more while no layout exists.
    _cleanupUIVars();
    return made;
}

void NxUIState::reloadUI() { rebuildLayout(*this, true); }

void NxUIState::update(double elapsed) {
    NxTransitionableState::update(elapsed);
    if (tooltips) tooltips->update(elapsed);
    // onResize sets the countdown to 1, so the next update drops it to 0 and rebuilds;
    // rebuildLayout then clears both flags.
    if (_reload && _reload_countdown > 0) {
        --_reload_countdown;
        if (_reload_countdown == 0) reloadUI();
    }
}

void NxUIState::onResize(int32_t width, int32_t height) {
    if (!reload_ui_on_resize) return;
    // Only remeasures and flags here; the rebuild itself waits for update.
    if (NxG::scaleMode) NxG::scaleMode->onMeasure(width, height);
    _reload = true;
    _reload_countdown = 1;
}

void NxUIState::openSubState(const std::shared_ptr<NxSubState>& subState) {
    // _cursorHidden records that this state hid the cursor, so closeSubState shows only a cursor
    // it hid itself.
    if (cursor && hideCursorOnSubstate && cursor->visible) {
        _cursorHidden = true;
        cursor->set_visible(false);
    }
    NxTransitionableState::openSubState(subState);
}

void NxUIState::closeSubState() {
    if (cursor && hideCursorOnSubstate && _cursorHidden) {
        _cursorHidden = false;
        cursor->set_visible(true);
    }
    NxTransitionableState::closeSubState();
}

void NxUIState::destroy() {
    // The layout is destroyed before the tooltips, the reverse of NxUISubState::destroy. The
    // cursor is dropped last, after the base destroy.
    destroyed = true;
    if (_ui) {
        _ui->destroy();
        remove(_ui, true);
        _ui = nullptr;
    }
    if (tooltips) {
        tooltips->destroy();
        tooltips = nullptr;
    }
    NxTransitionableState::destroy();
    cursor = nullptr;
}

void NxUIState::getEvent(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                         const std::optional<UIList>&) {}

UIValue NxUIState::getRequest(const std::string&, const std::shared_ptr<NxBasic>&, const UIValue&,
                              const std::optional<UIList>&) {
    return std::monostate{};
}

std::string NxUIState::getText(const std::string& flag, const std::string& context, bool safe) const {
    // Lookup order is the tongue, then the fallback, and otherwise the flag itself comes back
    // unchanged.
    if (_tongue) return _tongue->get(flag, context, safe);
    if (getTextFallback) return getTextFallback(flag, context, safe);
    return flag;
}

void NxUIState::forceFocus(bool take, const std::shared_ptr<INxUIWidget>& widget) {
    // With take false, focus is cleared whatever widget is passed.
    if (_ui) _ui->set_focus(take ? widget : nullptr);
}

std::shared_ptr<NxUICursor> NxUIState::createCursor() {
    // The lambda holds a raw this, so cursor events reach this object's onCursorEvent override.
    return NxUICursor::create([this](const std::string& code, const std::shared_ptr<INxUIWidget>& widget) {
        onCursorEvent(code, widget);
    });
}

void NxUIState::onCursorEvent(const std::string&, const std::shared_ptr<INxUIWidget>&) {}

void NxUIState::onShowTooltip(const std::shared_ptr<NxBasic>&, const std::shared_ptr<NxBasic>&) {}

void NxUIState::cleanup() {
    if (_ui) _ui->cleanup();
}

void NxUIState::setUIVariable(const std::string& key, const std::string& value) {
    // With a live layout the variable goes straight to it; otherwise it is queued for the next
    // createUI.
    if (_ui) {
        _ui->setVariable(key, value);
        return;
    }
    if (!_ui_vars) _ui_vars.emplace();
    (*_ui_vars)[key] = value;
}

void NxUIState::loadUIFromData(const aster::XmlNode& data) {
    if (_ui) _ui->load(data);
}

void NxUIState::resizeScreen(double, double) {}

void NxUIState::_cleanupUIVars() { _ui_vars.reset(); }

}  // namespace nova
