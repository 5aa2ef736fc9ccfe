#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/bitmap/ImageDecoder.hpp"

namespace aster::fuzz {

/// What must hold for any bytes given as a picture: refused with an aster::Error, or a bitmap
/// within the pixel budget whose pixels follow its transparency (opaque ones all opaque, a fully
/// transparent pixel without colour). Aborts otherwise.
inline void checkImage(std::span<const uint8_t> bytes) {
    std::shared_ptr<BitmapData> bitmap;
    try {
        bitmap = BitmapData::fromBytes(bytes);
    } catch (const Error&) {
        return;
    }
    const auto pixels = bitmap->pixels();
    const auto count = static_cast<std::size_t>(bitmap->width()) * static_cast<std::size_t>(bitmap->height());
    if (count == 0 || count > ImageDecoder::kMaxPixels || pixels.size() != count) {
        std::fprintf(stderr, "a %dx%d bitmap of %zu pixels\n", bitmap->width(), bitmap->height(), pixels.size());
        std::abort();
    }
    for (const uint32_t p : pixels) {
        if ((!bitmap->transparent() && (p >> 24) != 0xFF) || ((p >> 24) == 0 && p != 0)) {
            std::fprintf(stderr, "pixel 0x%08X in a bitmap %s transparency\n", p, bitmap->transparent() ? "with" : "without");
            std::abort();
        }
    }
}

}  // namespace aster::fuzz
