#include "platform/render/PngWriter.hpp"

#include <cstdint>
#include <vector>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"

// Static linkage keeps this copy of the encoder private, whatever else links stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace aster {

void PngWriter::write(const BitmapData& bitmap, const std::string& path) {
    if (bitmap.disposed()) throw Error("PngWriter: the bitmap is disposed");
    const auto pixels = bitmap.pixels();
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        rgba[4 * i] = static_cast<uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(p);
        rgba[4 * i + 3] = static_cast<uint8_t>(p >> 24);
    }
    if (!stbi_write_png(path.c_str(), bitmap.width(), bitmap.height(), 4, rgba.data(), bitmap.width() * 4)) {
        throw Error("PngWriter: cannot write " + path);
    }
}

}  // namespace aster
