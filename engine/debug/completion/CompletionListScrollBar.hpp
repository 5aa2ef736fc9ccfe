#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.hpp"

namespace aster {
class Bitmap;
}

namespace nova {

/// The thin bar beside a completion list's rows: a dark handle over a lighter track, sized and
/// placed for the window of rows onto the items.
class CompletionListScrollBar : public aster::Sprite {
public:
    CompletionListScrollBar(int32_t x, int32_t y, int32_t width, int32_t height);

    /// Sizes and places the handle for `entries` rows from item `lower` of `items`. With no items
    /// the handle fills the bar.
    void updateHandle(int32_t lower, int32_t items, int32_t entries);

    /// One pixel high, stretched by its scaleY.
    std::shared_ptr<aster::Bitmap> handle;
};

}  // namespace nova
