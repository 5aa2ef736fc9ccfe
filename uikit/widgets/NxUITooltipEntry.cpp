/*
 * Holds one tooltip registration and fills its data's delay and moving flag when they are unset.
 */
#include "uikit/widgets/NxUITooltipEntry.hpp"

#include "engine/core/NxObject.hpp"

namespace nova {

NxUITooltipEntry::NxUITooltipEntry(std::shared_ptr<INxUIButton> btn, std::shared_ptr<TooltipDef> data,
                                   std::shared_ptr<NxObject> obj)
    : obj(std::move(obj)), btn(std::move(btn)), data(std::move(data)) {
    // A null data record is kept as null.
    if (this->data) {
        if (!this->data->delay) this->data->delay = -1;
        if (!this->data->moving) this->data->moving = false;
    }
}

// Clears the record's anchor and style in place, so anyone else holding the record sees them gone.
void NxUITooltipEntry::destroy() {
    count = 0;
    obj = nullptr;
    btn = nullptr;
    if (data) {
        data->anchor = nullptr;
        data->style = nullptr;
    }
    data = nullptr;
}

}  // namespace nova
