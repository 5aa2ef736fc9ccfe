#include "platform/bitmap/ImageDecoder.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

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

namespace {

enum class Format { PNG, JPEG };

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

[[noreturn]] void refuse(const std::string& reason) { throw Error("Cannot decode image: " + reason); }

Format formatOf(std::span<const uint8_t> bytes) {
    if (bytes.size() >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + 8, bytes.begin()))
        return Format::PNG;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return Format::JPEG;
    refuse("the data is not a PNG or JPEG image");
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The decoder names a cut-off chunk list only by a fragment of the chunk type it read past the
// end (often nothing at all), so the chunk list is walked here first to say what is missing.
void checkPngChunks(std::span<const uint8_t> bytes) {
    std::size_t at = sizeof kPngSignature;
    for (;;) {
        const std::size_t left = bytes.size() - at;
        if (left < 8) refuse("truncated PNG: the data ends before the end chunk (IEND)");
        const uint32_t length = bigEndian32(&bytes[at]);
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        if (type == "IEND") return;  // its checksum is not needed
        // Length, type, data and checksum.
        if (left < 12 || length > left - 12) {
            const bool named = std::all_of(type.begin(), type.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            });
            refuse("truncated PNG: the data ends inside " + (named ? "its \"" + type + "\" chunk" : "a chunk"));
        }
        at += 12 + std::size_t{length};
    }
}

// The reason the decoder gave for the last failure, in words. It keeps the reason of its own
// format probe, so JPEG data it gave up on without a word of its own carries "bad png sig".
std::string decoderReason(Format format) {
    const char* reason = stbi_failure_reason();
    const std::string kind = format == Format::PNG ? "PNG" : "JPEG";
    if (!reason || !*reason || (format == Format::JPEG && std::string(reason) == "bad png sig"))
        return "corrupt or truncated " + kind + " data";
    return "corrupt " + kind + " data (" + reason + ")";
}

}  // namespace

ImageDecoder::Image ImageDecoder::decode(std::span<const uint8_t> bytes, int maxSide) {
    if (bytes.empty()) refuse("no data");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) refuse("more than 2 GB of data");
    const Format format = formatOf(bytes);
    if (format == Format::PNG) checkPngChunks(bytes);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());

    int width = 0;
    int height = 0;
    int channels = 0;
    stbi__g_failure_reason = nullptr;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) refuse(decoderReason(format));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        refuse(size + " is outside 1.." + std::to_string(maxSide) + " pixels a side");
    // A few hundred bytes can declare a picture of gigabytes; refused before anything is allocated.
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels > kMaxPixels)
        refuse(size + " is " + std::to_string(pixels) + " pixels, above the " + std::to_string(kMaxPixels) +
               " an image may have");
    stbi__g_failure_reason = nullptr;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
    if (!rgba) refuse(decoderReason(format));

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

}  // namespace aster
