#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/addons/NxTransitionableState.hpp"
#include "uikit/core/INxUIState.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUITooltipManager.hpp"

namespace nova {

class NxSubState;

/// A state whose screen is a layout document: where the toolkit's widget events end. It finds
/// and loads the document named by `_xml_id` when created, owns its tooltip manager and
/// (optionally) a cursor, and can rebuild its layout after a window resize.
class NxUIState : public NxTransitionableState, public INxUIState {
public:
    explicit NxUIState(std::shared_ptr<TransitionData> TransIn = nullptr,
                       std::shared_ptr<TransitionData> TransOut = nullptr);
    ~NxUIState() override = default;

    void destroy() override;
    void update(double elapsed) override;
    void create() override;
    void openSubState(const std::shared_ptr<NxSubState>& subState) override;
    void closeSubState() override;
    void onResize(int32_t width, int32_t height) override;

    [[nodiscard]] std::shared_ptr<NxUI> createUI(const aster::XmlNode& data = {}, IEventGetter* ptr = nullptr,
                                                 NxUI* superIndex = nullptr, std::shared_ptr<ITongue> tongue = nullptr,
                                                 const std::string& liveFilePath = "");
    void reloadUI();
    void getEvent(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                  const std::optional<UIList>& params = std::nullopt) override;
    UIValue getRequest(const std::string& name, const std::shared_ptr<NxBasic>& sender, const UIValue& data,
                       const std::optional<UIList>& params = std::nullopt) override;
    [[nodiscard]] std::string getText(const std::string& flag, const std::string& context = "ui", bool safe = true) const;
    void forceFocus(bool take, const std::shared_ptr<INxUIWidget>& widget) override;
    [[nodiscard]] std::shared_ptr<NxUICursor> createCursor();
    virtual void onCursorEvent(const std::string& code, const std::shared_ptr<INxUIWidget>& widget);
    virtual void onShowTooltip(const std::shared_ptr<NxBasic>& tooltip, const std::shared_ptr<NxBasic>& target);
    void cleanup();
    void setUIVariable(const std::string& key, const std::string& value);
    void loadUIFromData(const aster::XmlNode& data);
    virtual void resizeScreen(double width, double height);
    void _cleanupUIVars();

    /// When set, every UI state and sub-state takes it as its tongue when created.
    inline static std::shared_ptr<ITongue> static_tongue;

    bool destroyed = false;
    std::shared_ptr<NxUICursor> cursor;
    bool hideCursorOnSubstate = false;
    bool _cursorHidden = false;
    std::string _xml_id;
    bool _makeCursor = false;
    std::optional<NxUI::Variables> _ui_vars;
    std::shared_ptr<NxUI> _ui;
    bool reload_ui_on_resize = false;
    bool _reload = false;
    int32_t _reload_countdown = 0;
    NxUI::TextFallback getTextFallback;

    /// The document of `id`: under "assets/xml/", else as a path of its own; empty when
    /// neither is there. With `swallow`, errors carrying a text count as not found.
    [[nodiscard]] static aster::XmlNode findDocument(const std::string& id, bool swallow);
    /// A new layout from `_xml_id`, added to the state: an empty id gives an empty layout, a
    /// document that is not there loads nothing.
    template <class State>
    static void buildLayout(State& state, bool swallow);
    /// The cursor given the layout's widgets in place of any it had.
    template <class State>
    static void feedCursor(State& state);
    /// The layout, with its tooltip registrations, destroyed and rebuilt; the cursor fed anew.
    template <class State>
    static void rebuildLayout(State& state, bool swallow);
};

template <class State>
void NxUIState::buildLayout(State& state, bool swallow) {
    state._ui = state.createUI({}, &state, nullptr, state._tongue, "");
    state.add(state._ui);
    state._ui->getTextFallback = state.getTextFallback;
    if (state._xml_id.empty()) {
        state._ui->load({});
    } else if (const auto document = findDocument(state._xml_id, swallow)) {
        state._ui->load(document);
    }
}

template <class State>
void NxUIState::feedCursor(State& state) {
    if (!state.cursor || !state._ui) return;
    state.cursor->clearWidgets();
    state.cursor->addWidgetsFromUI(*state._ui);
    state.cursor->findVisibleLocation(0);
}

template <class State>
void NxUIState::rebuildLayout(State& state, bool swallow) {
    if (const auto old = state._ui) {
        // Neither the tooltip manager nor the cursor may keep widgets that are about to go.
        if (state.tooltips) state.tooltips->removeUI(*old);
        if (state.cursor) state.cursor->clearWidgets();
        state.remove(old, true);
        old->destroy();
        state._ui = nullptr;
    }
    buildLayout(state, swallow);
    feedCursor(state);
    state._reload = false;
    state._reload_countdown = 0;
}

}  // namespace nova
