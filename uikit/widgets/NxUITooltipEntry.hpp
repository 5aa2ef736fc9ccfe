#pragma once

#include <memory>

#include "engine/foundation/INxDestroyable.hpp"
#include "uikit/core/INxUIButton.hpp"
#include "uikit/widgets/TooltipDef.hpp"

namespace nova {

class NxObject;

/// One registration of a tooltip manager: the button whose hover is watched, the object it
/// lies over (none when a button was registered), the time the pointer has rested on it and
/// what the tooltip shows.
class NxUITooltipEntry : public INxDestroyable {
public:
    /// Gives `data` a delay of -1 and `moving` false where it has none.
    NxUITooltipEntry(std::shared_ptr<INxUIButton> btn, std::shared_ptr<TooltipDef> data,
                     std::shared_ptr<NxObject> obj);
    ~NxUITooltipEntry() override = default;

    /// Drops the references; the data record loses its anchor and style.
    void destroy() override;

    std::shared_ptr<NxObject> obj;
    std::shared_ptr<INxUIButton> btn;
    /// Seconds the pointer has rested on `btn`.
    double count = 0;
    std::shared_ptr<TooltipDef> data;
    /// A disabled registration never shows, and hides its tooltip.
    bool enabled = true;
    /// A sticky registration's tooltip stays when the pointer leaves.
    bool sticky = false;
};

}  // namespace nova
