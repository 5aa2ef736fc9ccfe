#include "engine/debug/completion/CompletionListScrollBar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/Bitmap.hpp"

namespace nova {

CompletionListScrollBar::CompletionListScrollBar(int32_t x, int32_t y, int32_t width, int32_t height) {
    this->x = x;
    this->y = y;
    addChild(std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(width, height, true, 0xFF444444)));
    handle = std::make_shared<aster::Bitmap>(std::make_shared<aster::BitmapData>(width, 1, true, 0xFF222222));
    addChild(handle);
}

void CompletionListScrollBar::updateHandle(int32_t lower, int32_t items, int32_t entries) {
    // The bar's height is read at each step: a handle reaching below the track makes it taller.
    if (items <= 0) {
        // Nothing to scroll through: the handle covers the whole bar rather than dividing by zero.
        handle->y = 0;
        handle->scaleY = get_height();
        return;
    }
    const double q = get_height() / items * entries;
    handle->scaleY = (q < get_height() || std::isnan(q)) ? q : get_height();
    handle->y = get_height() / items * lower;
    handle->y = std::min(std::max(handle->y, 0.0), get_height() - handle->get_height());
}

}  // namespace nova
