#include "platform/bitmap/ImageDecoder.hpp"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include "platform/Error.hpp"

namespace aster {

namespace {

enum class Format { PNG, JPEG };

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// libjpeg-turbo's own bound for progressive files: each scan revisits the whole coefficient
// buffer, so a small file of thousands of scans decodes for minutes.
constexpr int kMaxJpegScans = 500;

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

// A decoder's report names a cut-off chunk list only by what it failed to read, so the chunk
// list is walked here first to say what is missing.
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

void checkSize(uint32_t width, uint32_t height, int maxSide) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(maxSide) || height > static_cast<uint32_t>(maxSide))
        refuse(size + " is outside 1.." + std::to_string(maxSide) + " pixels a side");
    // A few hundred bytes can declare a picture of gigabytes; refused before anything is allocated.
    const auto pixels = std::size_t{width} * std::size_t{height};
    if (pixels > ImageDecoder::kMaxPixels)
        refuse(size + " is " + std::to_string(pixels) + " pixels, above the " +
               std::to_string(ImageDecoder::kMaxPixels) + " an image may have");
}

// RGBA bytes, decoded in place into the pixel words, to straight ARGB. A fully transparent
// pixel carries no colour, as everywhere in BitmapData.
void rgbaToArgb(std::vector<uint32_t>& pixels) {
    for (uint32_t& word : pixels) {
        uint8_t p[4];
        std::memcpy(p, &word, 4);
        word = p[3] == 0 ? 0u : (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
    }
}

// Both libraries report failures by a long jump out of their own code. The functions that set
// the jump target hold nothing that needs destroying; what they fill lives in the reader.

struct PngReader {
    PngReader() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    static void onError(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngReader*>(png_get_error_ptr(png));
        std::snprintf(self->error, sizeof self->error, "%s", message ? message : "");
        png_longjmp(png, 1);
    }
    // Warnings (a colour profile it does not like, a damaged note) change nothing it decodes.
    static void onWarning(png_structp, png_const_charp) {}
    static void onRead(png_structp png, png_bytep out, png_size_t length) {
        auto* self = static_cast<PngReader*>(png_get_io_ptr(png));
        if (length > self->bytes.size() - self->at) png_error(png, "the data ends early");
        std::memcpy(out, self->bytes.data() + self->at, length);
        self->at += length;
    }

    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
    char error[200] = {};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
};

bool readPngHeader(PngReader& reader) {
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &reader, PngReader::onRead);
    // Notes, colour profiles and the like are not used: skipped rather than inflated.
    static const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
    png_read_info(png, info);
    reader.width = png_get_image_width(png, info);
    reader.height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info);
    reader.hasAlpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Every kind to 8-bit RGBA: palettes and small grey depths expanded, a transparent colour
    // to alpha, 16 bits to their high byte, interlaced passes merged.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{reader.width} * 4) png_error(png, "unexpected row layout");
    return true;
}

bool readPngRows(PngReader& reader, png_bytepp rows) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_read_image(reader.png, rows);
    png_read_end(reader.png, nullptr);
    return true;
}

ImageDecoder::Image decodePng(std::span<const uint8_t> bytes, int maxSide) {
    checkPngChunks(bytes);
    PngReader reader;
    if (!reader.info) refuse("out of memory");
    reader.bytes = bytes;
    const auto failed = [&] { refuse(std::string("corrupt PNG data (") + reader.error + ")"); };
    if (!readPngHeader(reader)) failed();
    checkSize(reader.width, reader.height, maxSide);
    ImageDecoder::Image image;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.hasAlpha = reader.hasAlpha;
    image.pixels.resize(std::size_t{reader.width} * reader.height);
    std::vector<png_bytep> rows(reader.height);
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = reinterpret_cast<png_bytep>(image.pixels.data() + y * reader.width);
    if (!readPngRows(reader, rows.data())) failed();
    rgbaToArgb(image.pixels);
    return image;
}

struct JpegReader {
    JpegReader() {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = onError;
        errors.emit_message = onMessage;
        progress.progress_monitor = onProgress;
    }
    ~JpegReader() {
        if (created) jpeg_destroy_decompress(&info);
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    static JpegReader& of(j_common_ptr info) { return *reinterpret_cast<JpegReader*>(info->client_data); }
    [[noreturn]] static void onError(j_common_ptr info) {
        JpegReader& self = of(info);
        (*info->err->format_message)(info, self.error);
        std::longjmp(self.jump, 1);
    }
    // A warning mostly means damaged data (a cut file gets made-up grey rows): refused like an
    // error. A few say only that a header is unusual or that junk lies between segments, which
    // leaves every pixel as written.
    static void onMessage(j_common_ptr info, int level) {
        if (level >= 0) return;
        const int code = info->err->msg_code;
        if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM || code == JWRN_EXTRANEOUS_DATA) return;
        onError(info);
    }
    static void onProgress(j_common_ptr info) {
        const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (decompress->progressive_mode && decompress->input_scan_number > kMaxJpegScans) {
            JpegReader& self = of(info);
            std::snprintf(self.error, sizeof self.error, "more than %d progressive scans", kMaxJpegScans);
            std::longjmp(self.jump, 1);
        }
    }

    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    bool created = false;
    char error[JMSG_LENGTH_MAX] = {};
};

bool readJpegHeader(JpegReader& reader, std::span<const uint8_t> bytes) {
    j_decompress_ptr info = &reader.info;
    if (setjmp(reader.jump)) return false;
    jpeg_create_decompress(info);
    reader.created = true;
    info->client_data = &reader;
    // Above what the largest picture allowed needs; past it the library fails rather than grows.
    info->mem->max_memory_to_use = 256L << 20;
    info->progress = &reader.progress;
    jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    // CMYK (and YCCK, which the library turns into CMYK) is mixed to RGB here; the rest it converts.
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(info);
    return true;
}

bool readJpegRows(JpegReader& reader, uint8_t* out, std::size_t stride) {
    j_decompress_ptr info = &reader.info;
    if (setjmp(reader.jump)) return false;
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = out + std::size_t{info->output_scanline} * stride;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

// Adobe's CMYK is stored inverted: each colour is its ink value times black, over 255.
uint8_t inkTimesBlack(uint8_t ink, uint8_t black) {
    const unsigned t = unsigned{ink} * black + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

ImageDecoder::Image decodeJpeg(std::span<const uint8_t> bytes, int maxSide) {
    JpegReader reader;
    const auto failed = [&] { refuse(std::string("corrupt JPEG data (") + reader.error + ")"); };
    if (!readJpegHeader(reader, bytes)) failed();
    checkSize(reader.info.image_width, reader.info.image_height, maxSide);
    const int components = reader.info.output_components;
    if ((components != 3 && components != 4) || reader.info.output_width != reader.info.image_width ||
        reader.info.output_height != reader.info.image_height)
        refuse("unexpected JPEG output layout");
    ImageDecoder::Image image;
    image.width = static_cast<int>(reader.info.image_width);
    image.height = static_cast<int>(reader.info.image_height);
    const std::size_t count = std::size_t{reader.info.image_width} * reader.info.image_height;
    const std::size_t stride = std::size_t{reader.info.image_width} * static_cast<std::size_t>(components);
    std::vector<uint8_t> samples(count * static_cast<std::size_t>(components));
    if (!readJpegRows(reader, samples.data(), stride)) failed();
    image.pixels.resize(count);
    const uint8_t* p = samples.data();
    for (std::size_t i = 0; i < count; ++i, p += components) {
        const bool cmyk = components == 4;
        const uint8_t r = cmyk ? inkTimesBlack(p[0], p[3]) : p[0];
        const uint8_t g = cmyk ? inkTimesBlack(p[1], p[3]) : p[1];
        const uint8_t b = cmyk ? inkTimesBlack(p[2], p[3]) : p[2];
        image.pixels[i] = 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
    }
    return image;
}

}  // namespace

ImageDecoder::Image ImageDecoder::decode(std::span<const uint8_t> bytes, int maxSide) {
    if (bytes.empty()) refuse("no data");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) refuse("more than 2 GB of data");
    return formatOf(bytes) == Format::PNG ? decodePng(bytes, maxSide) : decodeJpeg(bytes, maxSide);
}

}  // namespace aster
