/*
 * Helpers for the bitmap tests. hex formats a pixel as 0x followed by eight uppercase hex digits.
 * pixelNear compares a pixel byte by byte within a tolerance and returns a gtest AssertionResult,
 * so a failure prints both values in that form.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bitmap/BitmapData.hpp"

namespace aster::test {

inline std::string hex(uint32_t argb) {
    // Ten characters plus the terminator fit in 16.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

/// Every channel of the pixel at (x, y) within `tolerance` of `expected`, failures in hex.
inline ::testing::AssertionResult pixelNear(const BitmapData& bitmap, int x, int y,
                                            uint32_t expected, int tolerance = 0) {
    const uint32_t actual = bitmap.getPixel32(x, y);
    // Checks blue, green, red and then alpha, stopping at the first byte that is off by more than
    // the tolerance.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << hex(actual) << ", expected "
                   << hex(expected) << " within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace aster::test
