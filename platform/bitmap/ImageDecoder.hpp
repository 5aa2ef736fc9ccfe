#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace aster {

/// PNG and JPEG files to straight-alpha ARGB pixels. Internal to platform/bitmap.
class ImageDecoder {
public:
    struct Image {
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
        std::vector<uint32_t> pixels;  ///< 0xAARRGGBB, row-major, no padding
    };

    /// The most pixels a decoded image may have: a 4096 x 4096 atlas, 64 MB of ARGB; the
    /// program's own pictures are far smaller.
    static constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

    /// Throws aster::Error naming the reason when the bytes are not a PNG or JPEG image this
    /// layer accepts (corrupt, truncated, another format, larger than `maxSide` a side or than
    /// kMaxPixels in all).
    [[nodiscard]] static Image decode(std::span<const uint8_t> bytes, int maxSide);
};

}  // namespace aster
