/*
 * Builds the default cursor bitmap by decoding an embedded image; the bitmap starts without a size
 * and takes the image's size.
 */
#include "engine/input/GraphicCursor.hpp"

#include <string>

#include "engine/core/NxAssets.hpp"
#include "engine/foundation/NxError.hpp"
#include "platform/assets/EmbeddedResources.hpp"

namespace nova {

GraphicCursor::GraphicCursor(int32_t, int32_t, bool transparent, uint32_t)
    : aster::BitmapData(Unsized{}, transparent) {
    NxAssets::registerEmbeddedAssets();
    // A resource that is absent and one that fails to decode raise separate errors, and each error
    // names the resource.
    const auto bytes = aster::EmbeddedResources::get(resourceName);
    if (!bytes) throw NxError(std::string("The embedded cursor image \"") + resourceName + "\" is missing.");
    if (!takeImage(*bytes))
        throw NxError(std::string("The embedded cursor image \"") + resourceName + "\" is not an image.");
}

}  // namespace nova
