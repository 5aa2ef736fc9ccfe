/*
 * Holds the virtual input region text as raw bytes, taken from the embedded resource when it can
 * be found.
 */
#include "engine/ui/VirtualInputData.hpp"

#include <algorithm>

#include "engine/core/NxAssets.hpp"
#include "platform/assets/EmbeddedResources.hpp"

namespace nova {

VirtualInputData::VirtualInputData(int32_t length) : bytes(static_cast<std::size_t>(std::max(length, 0))) {
    // The embedded assets are registered first so that the lookup below can find the resource.
    NxAssets::registerEmbeddedAssets();
    // Found bytes replace the zero-filled buffer entirely, so its size becomes the resource's
    // size.
    if (const auto stored = aster::EmbeddedResources::get(resourceName)) bytes.assign(stored->begin(), stored->end());
}

}  // namespace nova
