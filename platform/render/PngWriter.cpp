/*
 * Saves a BitmapData as an 8-bit RGBA PNG through libpng. write turns the 0xAARRGGBB pixels into
 * R, G, B, A bytes, points one row pointer at each bitmap row, and hands them to writeRows.
 * PngFile holds the libpng structs and the FILE and frees whatever was made when it goes out of
 * scope, on a throw too. A failed write or close removes the file and throws Error.
 */
#include "platform/render/PngWriter.hpp"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <png.h>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"

namespace aster {

namespace {

struct PngFile {
    ~PngFile() {
        // The info struct is passed only when it was made.
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }

    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// libpng reports failures by a long jump: nothing here needs destroying on the way out.
bool writeRows(PngFile& out, int width, int height, png_bytepp rows) {
    // setjmp returns non-zero when libpng jumps back after an error; the write is then abandoned
    // and the caller cleans up.
    if (setjmp(png_jmpbuf(out.png))) return false;
    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(out.png, out.info);
    // Writes every row in the order given, top row first.
    png_write_image(out.png, rows);
    png_write_end(out.png, nullptr);
    return true;
}

}  // namespace

void PngWriter::write(const BitmapData& bitmap, const std::string& path) {
    if (bitmap.disposed()) throw Error("PngWriter: the bitmap is disposed");
    const auto pixels = bitmap.pixels();
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        // Shifts take each byte out of the 0xAARRGGBB word, so the order in memory does not depend
        // on the host.
        rgba[4 * i] = static_cast<uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(p);
        rgba[4 * i + 3] = static_cast<uint8_t>(p >> 24);
    }
    const auto width = static_cast<std::size_t>(bitmap.width());
    std::vector<png_bytep> rows(static_cast<std::size_t>(bitmap.height()));
    // Each row starts width * 4 bytes after the one above.
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgba.data() + y * width * 4;

    PngFile out;
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // Each step runs only when the one before succeeded, so a failure at any of the three ends in
    // the same error below.
    if (out.png) out.info = png_create_info_struct(out.png);
    if (out.info) out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) throw Error("PngWriter: cannot write " + path);
    const bool written = writeRows(out, bitmap.width(), bitmap.height(), rows.data());
    // The close is checked as well, since buffered data can still fail to reach the file there.
    const bool closed = std::fclose(out.file) == 0;
    // Cleared so that PngFile's destructor does not close the file a second time.
    out.file = nullptr;
    if (!written || !closed) {
        // Half a picture is no picture.
        std::remove(path.c_str());
        throw Error("PngWriter: cannot write " + path);
    }
}

}  // namespace aster
