#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/NxSubState.hpp"
#include "uikit/core/INxUIState.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/widgets/NxUICursor.hpp"
#include "uikit/widgets/NxUITooltipManager.hpp"

namespace nova {

/// A sub-state whose screen is a layout document; as `NxUIState`, but it swallows no document
/// errors, shows the mouse when created and rebuilds on the fifth update after a resize.
class NxUISubState : public NxSubState, public INxUIState {
public:
    explicit NxUISubState(NxColor BGColor = 0);
    ~NxUISubState() override = default;

    void destroy() override;
    void update(double elapsed) override;
    void create() override;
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
    /// The scroll factor of every member of the layout, and of the layout itself.
    void forceScrollFactor(double X, double Y);

    bool destroyed = false;
    std::shared_ptr<NxUICursor> cursor;
    bool _makeCursor = false;
    std::string _xml_id;
    std::shared_ptr<NxUI> _ui;
    bool reload_ui_on_resize = false;
    bool _reload = false;
    int32_t _reload_countdown = 0;
    NxUI::TextFallback getTextFallback;
};

}  // namespace nova
