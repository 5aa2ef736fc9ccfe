#pragma once

#include <string>

namespace aster {

class BitmapData;

/// Writes bitmaps as PNG files (8-bit RGBA).
class PngWriter {
public:
    /// Throws aster::Error when the bitmap is disposed or the file cannot be written.
    static void write(const BitmapData& bitmap, const std::string& path);
};

}  // namespace aster
