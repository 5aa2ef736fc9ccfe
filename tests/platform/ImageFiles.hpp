#pragma once

// PNG and JPEG files for tests, written with libpng and libjpeg, and hand-made PNG chunk lists
// for headers no encoder writes.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace aster::test {

using Bytes = std::vector<uint8_t>;

/// A PNG as the format stores it: packed rows of `colorType` at `bitDepth`.
struct PngImage {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    Bytes rows;  ///< height rows of packed samples, big-endian at 16 bits
    std::vector<png_color> palette;
    Bytes paletteAlpha;                          ///< tRNS of a palette image
    std::optional<png_color_16> transparent;     ///< tRNS of a grey or RGB image
};

inline Bytes encodePng(const PngImage& image) {
    Bytes file;
    const std::size_t stride = image.rows.size() / static_cast<std::size_t>(image.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height; ++y)
        rows.push_back(const_cast<png_bytep>(image.rows.data() + static_cast<std::size_t>(y) * stride));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), image.bitDepth,
                 image.colorType, image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty())
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    if (!image.paletteAlpha.empty())
        png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()), nullptr);
    if (image.transparent) {
        png_color_16 colour = *image.transparent;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

/// RGBA (channels 4) or RGB (3) 8-bit PNG of ARGB words.
inline Bytes png(int width, int height, const std::vector<uint32_t>& argb, int channels = 4) {
    PngImage image;
    image.width = width;
    image.height = height;
    image.colorType = channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    for (uint32_t p : argb) {
        image.rows.insert(image.rows.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)});
        if (channels == 4) image.rows.push_back(static_cast<uint8_t>(p >> 24));
    }
    return encodePng(image);
}

/// A JPEG of `samples` in `space` (JCS_RGB, JCS_GRAYSCALE or JCS_CMYK, which libjpeg marks as
/// Adobe's, inverted), at the best quality.
inline Bytes encodeJpeg(int width, int height, J_COLOR_SPACE space, const Bytes& samples, bool progressive = false) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width * info.input_components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

/// A JPEG of one colour (0xRRGGBB).
inline Bytes jpeg(int width, int height, uint32_t rgb) {
    Bytes samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
    return encodeJpeg(width, height, JCS_RGB, samples);
}

inline uint32_t pngCrc(const uint8_t* data, std::size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

/// Appends a chunk with its checksum.
inline void pngChunk(Bytes& file, const char* type, const Bytes& data) {
    const auto put32 = [&](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(value >> shift));
    };
    put32(static_cast<uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    put32(pngCrc(file.data() + typeAt, 4 + data.size()));
}

/// A PNG of a few dozen bytes whose header declares an RGBA picture of any size; the image
/// data is no valid stream, so only a refusal before decoding can name the size.
inline Bytes pngDeclaring(uint32_t width, uint32_t height) {
    Bytes file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(value >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    pngChunk(file, "IHDR", header);
    pngChunk(file, "IDAT", Bytes(16, 0));
    pngChunk(file, "IEND", {});
    return file;
}

}  // namespace aster::test
