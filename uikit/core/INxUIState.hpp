#pragma once

#include <memory>

#include "uikit/core/IEventGetter.hpp"
#include "uikit/core/INxUIWidget.hpp"
#include "uikit/core/ITongue.hpp"

namespace nova {

class NxUITooltipManager;

/// A UI state or sub-state: where widget events end.
class INxUIState : public IEventGetter {
public:
    /// Gives the layout's input focus to `widget` (take true) or clears it (take false).
    virtual void forceFocus(bool take, const std::shared_ptr<INxUIWidget>& widget) = 0;

    /// The state's tooltip manager.
    std::shared_ptr<NxUITooltipManager> tooltips;
    /// The state's localisation service, or none.
    std::shared_ptr<ITongue> _tongue;
};

}  // namespace nova
