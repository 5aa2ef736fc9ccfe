#pragma once

#include <cstdint>
#include <span>
#include <string>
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

    /// Throws aster::Error naming the reason when the bytes are not a PNG or JPEG image this
    /// layer accepts (corrupt, truncated, another format, or larger than `maxSide`).
    [[nodiscard]] static Image decode(std::span<const uint8_t> bytes, int maxSide);
    /// Throws aster::Error when the file cannot be read.
    [[nodiscard]] static std::vector<uint8_t> readFile(const std::string& path);
};

}  // namespace aster
