/*
 * Tests that `BitmapData::fromBytes` and `fromFile` turn PNG and JPEG bytes into straight ARGB
 * bitmaps, and that oversized, cut-off or malformed input throws an `aster::Error` whose message
 * gives the reason. Inputs come from the `ImageFiles.hpp` encoders. Some are patched byte by byte
 * after encoding, with `jpegSegment` used to find the field to overwrite. Pixels are checked
 * through `pixelNear`, or exactly through `hex`. The `DecodedImage` tests check that a decoded,
 * unchanged bitmap may release its pixels with no visible effect, and that any other bitmap
 * refuses to.
 */
#include "platform/bitmap/ImageDecoder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/platform/BitmapTestUtil.hpp"
#include "tests/platform/ImageFiles.hpp"

namespace aster {
namespace {

using test::hex;
using test::jpeg;
using test::png;
using test::pngDeclaring;
using test::pixelNear;

// Passes only when decoding throws an `Error` whose `what()` contains `fragment`. A successful
// decode records a non-fatal failure, and an exception of any other type escapes and fails the
// test.
void expectDecodeError(const std::vector<uint8_t>& bytes, const std::string& fragment) {
    try {
        (void)BitmapData::fromBytes(bytes);
        ADD_FAILURE() << "decoded; expected an aster::Error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

// Writes `bytes` to a file in the system temp directory and deletes it on destruction. The name
// includes the object's address, so the two `TempFile`s alive at once in
// `FromFileReadsTheFileAndNamesItInErrors` get different paths. The write's success is not
// checked.
class TempFile {
public:
    explicit TempFile(const std::vector<uint8_t>& bytes)
        : path((std::filesystem::temp_directory_path() /
                ("bitmap-decode-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".png")).string()) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the constructor returns.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    // This overload of `remove` returns false, rather than throwing, when the file is already
    // gone.
    ~TempFile() { std::filesystem::remove(path); }
    const std::string path;
};

TEST(ImageDecoder, PngKeepsEveryPixelIncludingPartialAlpha) {
    // The six pixels cover alpha 0xFF, 0x80, 0x01, 0x00 and 0x7F, so every partial alpha must
    // survive decoding unchanged.
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0x8000FF00, 0x010000FF,
                                          0x00FFFFFF, 0xFF000000, 0x7F102030};
    const auto bitmap = BitmapData::fromBytes(png(3, 2, pixels));
    ASSERT_EQ(bitmap->width(), 3);
    ASSERT_EQ(bitmap->height(), 2);
    EXPECT_TRUE(bitmap->transparent());
    for (int i = 0; i < 6; ++i) {
        // A fully transparent pixel keeps no colour.
        const uint32_t expected = (pixels[static_cast<size_t>(i)] >> 24) == 0 ? 0 : pixels[static_cast<size_t>(i)];
        // Index to position in a 3-wide image: i = 4 is column 1, row 1.
        EXPECT_TRUE(pixelNear(*bitmap, i % 3, i / 3, expected));
    }
}

TEST(ImageDecoder, PngWithoutAlphaIsOpaque) {
    // Passing 3 channels makes `png` write an RGB file, so the words' alpha bytes are dropped and
    // the bitmap must report itself opaque.
    const auto bitmap = BitmapData::fromBytes(png(2, 1, {0xFF123456, 0xFFABCDEF}, 3));
    EXPECT_FALSE(bitmap->transparent());
    EXPECT_TRUE(pixelNear(*bitmap, 0, 0, 0xFF123456));
    EXPECT_TRUE(pixelNear(*bitmap, 1, 0, 0xFFABCDEF));
}

// Builds a `PngImage` for `encodePng` from already packed rows. The palette, palette alpha and
// single-colour transparency default to absent.
test::PngImage kind(int width, int height, int colorType, int bitDepth, test::Bytes rows,
                    std::vector<png_color> palette = {}, test::Bytes paletteAlpha = {},
                    std::optional<png_color_16> transparent = std::nullopt) {
    test::PngImage image;
    image.width = width;
    image.height = height;
    image.colorType = colorType;
    image.bitDepth = bitDepth;
    image.rows = std::move(rows);
    image.palette = std::move(palette);
    image.paletteAlpha = std::move(paletteAlpha);
    image.transparent = transparent;
    return image;
}

// Every colour type, depth and layout a PNG may have comes out as straight ARGB at 8 bits:
// palettes and grey expanded, 16 bits to their high byte, transparency (a palette's or a single
// colour's) to alpha, interlaced passes merged.
TEST(ImageDecoder, EveryPngKindDecodesToStraightArgb) {
    using test::PngImage;
    const png_color red{0xFF, 0, 0};
    const png_color blue{0, 0, 0xFF};
    // A 9x9 Adam7 image is large enough that each of the seven passes holds pixels, so every pass
    // must be merged back.
    PngImage interlaced = kind(9, 9, PNG_COLOR_TYPE_RGB_ALPHA, 8, {});
    interlaced.interlaced = true;
    std::vector<uint32_t> interlacedPixels;
    for (int i = 0; i < 81; ++i) {
        // The largest v is 80 * 3 = 240, so nothing wraps, and green is 255 - v.
        const auto v = static_cast<uint8_t>(i * 3);
        interlaced.rows.insert(interlaced.rows.end(), {v, static_cast<uint8_t>(255 - v), 0x40, static_cast<uint8_t>(i % 2 ? 0xFF : 0x80)});
        interlacedPixels.push_back((i % 2 ? 0xFF000000u : 0x80000000u) | uint32_t{v} << 16 | uint32_t(255 - v) << 8 | 0x40);
    }
    // Worked cases: in "grey, one bit", row byte 0x80 gives bits 1 then 0, which is white then
    // black. In "palette, two bits", 0x14 is 00 01 01 00, giving indices 0, 1, 1, which is red,
    // blue, blue. "RGB, 16 bits" keeps the high bytes 0x12, 0x56 and 0x9A. In the
    // transparent-colour case, the first pixel matches the key 10 20 30 and becomes 0.
    const struct Case {
        const char* name;
        PngImage image;
        std::vector<uint32_t> pixels;
        bool transparent;
    } cases[] = {
        {"grey", kind(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x00, 0x80}), {0xFF000000, 0xFF808080}, false},
        {"grey, one bit", kind(2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x80}), {0xFFFFFFFF, 0xFF000000}, false},
        {"grey and alpha", kind(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x80, 0xC0, 0x00}), {0x80404040, 0}, true},
        {"grey, 16 bits", kind(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xAB, 0xCD}), {0xFF121212, 0xFFABABAB}, false},
        {"RGB, 16 bits", kind(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0xFF, 0x56, 0xFF, 0x9A, 0xFF}), {0xFF12569A}, false},
        {"RGBA, 16 bits", kind(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x12, 0, 0x56, 0, 0x9A, 0, 0x7F, 0xFF}), {0x7F12569A}, true},
        {"palette", kind(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {red, blue}), {0xFF0000FF, 0xFFFF0000}, false},
        {"palette, two bits", kind(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0x14}, {red, blue}), {0xFFFF0000, 0xFF0000FF, 0xFF0000FF}, false},
        {"palette with alpha", kind(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {red, blue}, {0x80, 0x00}), {0x80FF0000, 0}, true},
        {"RGB with a transparent colour",
         kind(2, 1, PNG_COLOR_TYPE_RGB, 8, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}, {}, {}, png_color_16{0, 0x10, 0x20, 0x30, 0}),
         {0, 0xFF405060}, true},
        {"interlaced", interlaced, interlacedPixels, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `encodePng` returns an empty vector when libpng reports an error, which the next
        // assertion catches before decoding.
        const auto file = test::encodePng(c.image);
        ASSERT_FALSE(file.empty());
        const auto bitmap = BitmapData::fromBytes(file);
        ASSERT_EQ(bitmap->width(), c.image.width);
        ASSERT_EQ(bitmap->height(), c.image.height);
        EXPECT_EQ(bitmap->transparent(), c.transparent);
        for (std::size_t i = 0; i < c.pixels.size(); ++i) {
            // Row-major mapping: in the 9-wide interlaced case, i = 10 is x = 1, y = 1.
            const int x = static_cast<int>(i) % c.image.width;
            const int y = static_cast<int>(i) / c.image.width;
            // This comparison is exact, with no tolerance, unlike the JPEG checks.
            EXPECT_EQ(hex(bitmap->getPixel32(x, y)), hex(c.pixels[i])) << "pixel " << i;
        }
    }
}

TEST(ImageDecoder, GreyCmykAndProgressiveJpegsDecodeToTheirColours) {
    // Repeats one sample tuple `count` times to give a uniform image. For the 16x8 images that is
    // 128 tuples of 1, 3 or 4 bytes.
    const auto same = [](std::size_t count, std::initializer_list<uint8_t> sample) {
        test::Bytes samples;
        for (std::size_t i = 0; i < count; ++i) samples.insert(samples.end(), sample);
        return samples;
    };
    const struct {
        const char* name;
        J_COLOR_SPACE space;
        std::initializer_list<uint8_t> sample;
        bool progressive;
        uint32_t argb;
    } cases[] = {
        {"grey", JCS_GRAYSCALE, {0x80}, false, 0xFF808080},
        // Adobe's CMYK is inverted: full cyan ink is 0, no ink 255.
        {"CMYK red", JCS_CMYK, {0xFF, 0x00, 0x00, 0xFF}, false, 0xFFFF0000},
        {"CMYK half black", JCS_CMYK, {0xFF, 0xFF, 0xFF, 0x80}, false, 0xFF808080},
        {"progressive", JCS_RGB, {0x33, 0x66, 0xCC}, true, 0xFF3366CC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For CMYK red, C = 0xFF and K = 0xFF mean no cyan and no black ink in the inverted
        // scheme, while M = Y = 0 are full ink, which leaves red. In "half black", only K = 0x80
        // is inked, giving grey 0x80.
        const auto bitmap = BitmapData::fromBytes(test::encodeJpeg(16, 8, c.space, same(16 * 8, c.sample), c.progressive));
        EXPECT_FALSE(bitmap->transparent());
        // A tolerance of 3 absorbs JPEG rounding. The opposite corners (0,0) and (15,7) catch an
        // image that is only partly right.
        EXPECT_TRUE(pixelNear(*bitmap, 0, 0, c.argb, 3));
        EXPECT_TRUE(pixelNear(*bitmap, 15, 7, c.argb, 3));
    }
}

/// The offset of the first segment with `marker` (after its two marker bytes), or 0.
std::size_t jpegSegment(const std::vector<uint8_t>& file, uint8_t marker) {
    // The walk starts at 2 to skip the start-of-image marker. Any non-0xFF byte where a marker
    // should be ends the search with 0, which no real result can equal because a match returns at
    // least 4.
    for (std::size_t at = 2; at + 4 <= file.size();) {
        if (file[at] != 0xFF) return 0;
        if (file[at + 1] == marker) return at + 2;
        // The big-endian length counts itself but not the two marker bytes. For example, FF E0 00
        // 10 at offset 2 moves the walk to 2 + 2 + 16 = 20.
        at += 2 + (std::size_t{file[at + 2]} << 8 | file[at + 3]);
    }
    return 0;
}

TEST(ImageDecoder, JpegsAboveThePixelBudgetAreRefusedFromTheirHeader) {
    const struct {
        uint16_t width, height;
        const char* reason;
    } cases[] = {
        {4097, 4096, "4097x4096 is 16781312 pixels, above the 16777216 an image may have"},
        {16385, 1, "16385x1 is outside 1..16384 pixels a side"},
        {16, 0, "corrupt JPEG data ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        auto file = jpeg(16, 16, 0x3366CC);
        const std::size_t frame = jpegSegment(file, 0xC0);
        ASSERT_NE(frame, 0u);
        // Length (2), precision (1), then height and width.
        file[frame + 3] = static_cast<uint8_t>(c.height >> 8);
        file[frame + 4] = static_cast<uint8_t>(c.height);
        file[frame + 5] = static_cast<uint8_t>(c.width >> 8);
        file[frame + 6] = static_cast<uint8_t>(c.width);
        expectDecodeError(file, c.reason);
    }
}

TEST(ImageDecoder, JunkBetweenJpegSegmentsIsPassedOver) {
    auto file = jpeg(16, 16, 0x3366CC);
    const std::size_t table = jpegSegment(file, 0xC4);
    ASSERT_NE(table, 0u);
    // `table - 2` is the 0xFF of the Huffman-table marker, so three non-marker bytes land just
    // before it. The decode is still expected to give the right colour.
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(table - 2), {0x00, 0x12, 0x34});
    const auto bitmap = BitmapData::fromBytes(file);
    EXPECT_TRUE(pixelNear(*bitmap, 8, 8, 0xFF3366CC, 3));
}

TEST(ImageDecoder, AHuffmanTableOfMoreThan256CodesIsRefused) {
    auto file = jpeg(16, 16, 0x3366CC);
    const std::size_t table = jpegSegment(file, 0xC4);
    ASSERT_NE(table, 0u);
    // Length (2), class and id (1), then the count of codes of each length 1..16.
    for (int i = 0; i < 16; ++i) file[table + 3 + static_cast<std::size_t>(i)] = 17;
    expectDecodeError(file, "corrupt JPEG data (");
}

TEST(ImageDecoder, JpegDecodesToTheColourItHolds) {
    const struct {
        uint32_t rgb;
    } cases[] = {{0xFF0000}, {0x3366CC}, {0x808080}, {0xFFFFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.rgb));
        const auto bitmap = BitmapData::fromBytes(jpeg(16, 8, c.rgb));
        ASSERT_EQ(bitmap->width(), 16);
        ASSERT_EQ(bitmap->height(), 8);
        EXPECT_FALSE(bitmap->transparent());
        EXPECT_TRUE(pixelNear(*bitmap, 0, 0, 0xFF000000 | c.rgb, 3));
        EXPECT_TRUE(pixelNear(*bitmap, 15, 7, 0xFF000000 | c.rgb, 3));
    }
}

TEST(ImageDecoder, BytesThatAreNoImageGiveTheReason) {
    const auto good = png(4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    // Both halves of `good` are kept, so the truncated file has a valid signature and header but
    // stops partway through the file.
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // An IEND chunk is exactly 12 bytes (length, type and checksum, with no data), so `withoutEnd`
    // stops right after the last data chunk.
    const std::vector<uint8_t> withoutEnd(good.begin(), good.end() - 12);
    std::vector<uint8_t> damaged = good;
    // Byte 40 lies past the 8-byte signature and the 25-byte IHDR chunk, which end at byte 33.
    for (size_t i = 40; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5A;  // inside the image data
    const auto goodJpeg = jpeg(16, 16, 0x3366CC);
    const std::vector<uint8_t> jpegCut(goodJpeg.begin(), goodJpeg.begin() + static_cast<long>(goodJpeg.size() / 2));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "no data"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG image"},
        {"truncated png", truncated, "truncated PNG"},
        {"png without its end chunk", withoutEnd, "truncated PNG: the data ends before the end chunk (IEND)"},
        {"damaged png", damaged, "corrupt PNG data ("},
        {"png signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "truncated PNG"},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'},
         "not a PNG or JPEG image"},
        {"jpeg header only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, "JPEG data"},
        {"jpeg cut in half", jpegCut, "JPEG data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)BitmapData::fromBytes(c.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const Error& e) {
            const std::string what = e.what();
            // `rfind(prefix, 0) == 0` holds only when the message starts with the prefix.
            EXPECT_EQ(what.rfind("Cannot decode image: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            // The decoder's leftovers: an empty reason, a cut-off chunk name, another format's probe.
            EXPECT_EQ(what.find("()"), std::string::npos) << what;
            EXPECT_EQ(what.find("png sig"), std::string::npos) << what;
        }
    }
}

TEST(ImageDecoder, PicturesAboveThePixelBudgetAreRefusedByTheirSize) {
    // 4096 * 4096 = 16777216 pixels. 16384x1024 equals that exactly and must not be refused by
    // size, while 16384x1025 is one row over.
    static_assert(ImageDecoder::kMaxPixels == 4096u * 4096u);
    const struct {
        uint32_t width, height;
        bool overBudget;
    } cases[] = {
        {4096, 4096, false}, {16384, 1024, false}, {4097, 4096, true},
        {4096, 4097, true},  {16384, 16384, true}, {16384, 1025, true},
    };
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        try {
            (void)BitmapData::fromBytes(pngDeclaring(c.width, c.height));
            ADD_FAILURE() << "decoded";
        } catch (const Error& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.find(size + " is ") != std::string::npos, c.overBudget) << what;
        }
    }
}

TEST(ImageDecoder, ImagesWiderThanTheBitmapLimitAreRefused) {
    // A single row one pixel wider than `kMaxSide` exceeds the side limit, so only the common
    // message prefix is required.
    const int wide = BitmapData::kMaxSide + 1;
    expectDecodeError(png(wide, 1, std::vector<uint32_t>(static_cast<size_t>(wide), 0xFFFFFFFF)),
                      "Cannot decode image");
}

TEST(ImageDecoder, FromFileReadsTheFileAndNamesItInErrors) {
    const TempFile file(png(2, 2, {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}));
    // The decoded pixel at (1,1) is the fourth word, red.
    const auto bitmap = BitmapData::fromFile(file.path);
    EXPECT_TRUE(pixelNear(*bitmap, 1, 1, 0xFFFF0000));

    const std::string missing = file.path + ".missing";
    try {
        (void)BitmapData::fromFile(missing);
        ADD_FAILURE() << "read a missing file";
    } catch (const Error& e) {
        // The error for a missing file must contain its path.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    const TempFile junk({1, 2, 3, 4});
    EXPECT_THROW((void)BitmapData::fromFile(junk.path), Error);
}

// The way image classes are built: an unsized bitmap that takes its own bytes.
class EmbeddedImage : public BitmapData {
public:
    explicit EmbeddedImage(const std::vector<uint8_t>& bytes) : BitmapData(Unsized{}, true) {
        decoded = takeImage(bytes);
    }
    bool decoded = false;
};

TEST(ImageDecoder, AnImageClassBecomesItsImageOrStaysEmpty) {
    const EmbeddedImage good(png(2, 1, {0xFF112233, 0x80445566}));
    EXPECT_TRUE(good.decoded);
    EXPECT_EQ(good.width(), 2);
    EXPECT_EQ(good.height(), 1);
    EXPECT_TRUE(pixelNear(good, 1, 0, 0x80445566));

    const EmbeddedImage bad({0, 1, 2});
    EXPECT_FALSE(bad.decoded);
    EXPECT_EQ(bad.width(), 0);
    EXPECT_EQ(bad.height(), 0);
    // Reading a pixel of an empty image gives 0 rather than throwing.
    EXPECT_EQ(bad.getPixel32(0, 0), 0u);
    EXPECT_TRUE(bad.pixels().empty());
}

// Copies the pixels into a vector so that results compare by value and do not change with later
// writes to the bitmap.
std::vector<uint32_t> pixelsOf(const BitmapData& bitmap) {
    const auto pixels = bitmap.pixels();
    return {pixels.begin(), pixels.end()};
}

// Every use of a decoded image whose pixels were let go (as after an upload) sees, and leaves,
// the pixels of one that kept them.
TEST(DecodedImage, EveryUseAfterThePixelsWereLetGoSeesTheSamePixels) {
    const auto file = png(3, 2, {0xFFFF0000, 0x8000FF00, 0x010000FF, 0x00FFFFFF, 0xFF000000, 0x7F102030});
    // A fresh 3x2 transparent bitmap filled with 0x40506070, used as a source or target that is
    // independent of the decoded image.
    const auto other = [] { return std::make_shared<BitmapData>(3, 2, true, 0x40506070); };
    using Use = std::function<std::vector<uint32_t>(BitmapData&)>;
    const std::vector<std::pair<const char*, Use>> uses = {
        {"pixels", [](BitmapData& b) { return pixelsOf(b); }},
        {"getPixel32", [](BitmapData& b) { return std::vector<uint32_t>{b.getPixel32(1, 0), b.getPixel(2, 1)}; }},
        {"clone", [](BitmapData& b) { return pixelsOf(*b.clone()); }},
        {"copyPixels from",
         [&](BitmapData& b) {
             auto into = other();
             // Copies the whole decoded image into `other`, shifted one column right.
             into->copyPixels(b, b.rect(), Point(1, 0), nullptr, std::nullopt, true);
             return pixelsOf(*into);
         }},
        {"copyPixels masked by",
         [&](BitmapData& b) {
             auto into = other();
             // The decoded image is passed as the third argument, the mask, not as the source.
             into->copyPixels(*other(), into->rect(), Point(), &b);
             return pixelsOf(*into);
         }},
        {"draw from",
         [&](BitmapData& b) {
             auto into = other();
             // Draws the decoded image scaled twice as wide.
             into->draw(b, Matrix(2, 0, 0, 1, 0, 0));
             return pixelsOf(*into);
         }},
        {"setPixel32", [](BitmapData& b) { b.setPixel32(0, 0, 0xFF123456); return std::vector<uint32_t>{}; }},
        {"setPixel", [](BitmapData& b) { b.setPixel(1, 0, 0x123456); return std::vector<uint32_t>{}; }},
        {"fillRect", [](BitmapData& b) { b.fillRect(Rectangle(0, 0, 1, 1), 0); return std::vector<uint32_t>{}; }},
        {"colorTransform",
         [](BitmapData& b) {
             b.colorTransform(Rectangle(1, 0, 2, 1), ColorTransform(0.5, 1, 1, 1));
             return std::vector<uint32_t>{};
         }},
        {"copyPixels into",
         [&](BitmapData& b) {
             b.copyPixels(*other(), Rectangle(0, 0, 1, 1), Point(2, 1));
             return std::vector<uint32_t>{};
         }},
        {"draw into", [&](BitmapData& b) { b.draw(*other()); return std::vector<uint32_t>{}; }},
    };
    // Each use gets two fresh decodes of the same file, one kept and one released, so no use sees
    // another's changes.
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        const auto kept = BitmapData::fromBytes(file);
        const auto released = BitmapData::fromBytes(file);
        const uint64_t version = released->version();
        EXPECT_TRUE(released->releasePixels());
        // Releasing the pixels must leave `version()` unchanged.
        EXPECT_EQ(released->version(), version) << "the pixels have not changed";
        EXPECT_EQ(use(*released), use(*kept));
        EXPECT_EQ(pixelsOf(*released), pixelsOf(*kept));
    }
}

// Refusals cover a bitmap that was never decoded, a clone, a written bitmap and a disposed one.
// Reading pixels or cloning does not block release, a second release also succeeds, and the pixels
// stay readable afterwards.
TEST(DecodedImage, OnlyAnUnchangedImageFromAFileLetsItsPixelsGo) {
    const auto file = png(2, 1, {0xFF112233, 0x80445566});
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<BitmapData>()>>> cases = {
        {"made, not decoded", [] { return std::make_shared<BitmapData>(2, 1); }},
        {"a clone", [&] { return BitmapData::fromBytes(file)->clone(); }},
        {"changed",
         [&] {
             auto bitmap = BitmapData::fromBytes(file);
             bitmap->setPixel32(0, 0, 0xFF000000);
             return bitmap;
         }},
        {"disposed",
         [&] {
             auto bitmap = BitmapData::fromBytes(file);
             bitmap->dispose();
             return bitmap;
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        const auto bitmap = make();
        // A disposed bitmap's pixels are not read, either here or after the release attempt.
        const auto before = bitmap->disposed() ? std::vector<uint32_t>{} : pixelsOf(*bitmap);
        EXPECT_FALSE(bitmap->releasePixels());
        if (!bitmap->disposed()) {
            EXPECT_EQ(pixelsOf(*bitmap), before);
        }
    }
    const auto read = BitmapData::fromBytes(file);
    (void)read->getPixel32(0, 0);
    (void)read->clone();
    EXPECT_TRUE(read->releasePixels()) << "reading changes nothing";
    EXPECT_TRUE(read->releasePixels()) << "twice is fine";
    EXPECT_TRUE(pixelNear(*read, 1, 0, 0x80445566));
    // An opaque JPEG can also release its pixels and still reports itself as not transparent.
    const auto opaque = BitmapData::fromBytes(jpeg(4, 4, 0x3366CC));
    EXPECT_TRUE(opaque->releasePixels());
    EXPECT_FALSE(opaque->transparent());
    EXPECT_TRUE(pixelNear(*opaque, 3, 3, 0xFF3366CC, 3));
}

}  // namespace
}  // namespace aster
