#pragma once

#include <cstdint>

namespace nova {

/// How the outline effect paints its band: four diagonal copies of the silhouette per step,
/// eight copies (diagonals and sides) per step, or one square per opaque pixel.
enum class NxOutlineMode : int32_t { FAST = 0, NORMAL = 1, PIXEL_BY_PIXEL = 2 };

}  // namespace nova
