#include "platform/bitmap/ImageDecoder.hpp"

#include <climits>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/Error.hpp"

// Static linkage keeps this copy of the decoder private, whatever else links stb.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Above the largest bitmap this layer makes, a header is rejected before anything is allocated.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace aster {

ImageDecoder::Image ImageDecoder::decode(std::span<const uint8_t> bytes, int maxSide) {
    if (bytes.empty()) throw Error("Cannot decode image: no data");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) throw Error("Cannot decode image: too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());

    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        throw Error(std::string("Cannot decode image: ") + stbi_failure_reason());
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        throw Error("Cannot decode image: " + std::to_string(width) + "x" + std::to_string(height) +
                    " is outside 1.." + std::to_string(maxSide) + " pixels a side");
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
    if (!rgba) throw Error(std::string("Cannot decode image: ") + stbi_failure_reason());

    Image image;
    image.width = width;
    image.height = height;
    image.hasAlpha = channels == 2 || channels == 4;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    image.pixels.resize(count);
    const stbi_uc* p = rgba.get();
    for (size_t i = 0; i < count; ++i, p += 4) {
        // A fully transparent pixel carries no colour, as everywhere in BitmapData.
        image.pixels[i] = p[3] == 0 ? 0u
                                    : (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) |
                                          (uint32_t{p[1]} << 8) | uint32_t{p[2]};
    }
    return image;
}

std::vector<uint8_t> ImageDecoder::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("Cannot open image file \"" + path + "\"");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("Cannot read image file \"" + path + "\"");
    return bytes;
}

}  // namespace aster
