/*
 * Releases bitmaps and display children while tolerating empty or absent arguments; each helper
 * returns an empty reference for the caller to store back.
 */
#include "engine/foundation/NxDestroyUtil.hpp"

#include "platform/bitmap/BitmapData.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace nova {

std::shared_ptr<aster::BitmapData> NxDestroyUtil::dispose(const std::shared_ptr<aster::BitmapData>& bitmap) {
    if (bitmap) bitmap->dispose();
    return nullptr;
}

std::shared_ptr<aster::BitmapData> NxDestroyUtil::disposeIfNotEqual(const std::shared_ptr<aster::BitmapData>& bitmap,
                                                                    double width, double height) {
    if (!bitmap) return nullptr;
    // Sizes compare exactly as doubles, so any difference, even a fractional one, disposes the
    // bitmap.
    if (bitmap->width() == width && bitmap->height() == height) return bitmap;
    bitmap->dispose();
    return nullptr;
}

std::nullptr_t NxDestroyUtil::removeChild(aster::DisplayObjectContainer* parent, aster::DisplayObject* child) {
    // The contains check makes removing a child that is not in this parent a no-op.
    if (parent && child && parent->contains(child)) parent->removeChild(child);
    return nullptr;
}

}  // namespace nova
