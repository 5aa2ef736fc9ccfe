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

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace aster {
namespace {

using test::hex;
using test::pixelNear;

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// RGBA or RGB bytes, row-major, from ARGB words.
std::vector<uint8_t> channels(const std::vector<uint32_t>& argb, int count) {
    std::vector<uint8_t> bytes;
    for (uint32_t p : argb) {
        bytes.push_back(static_cast<uint8_t>(p >> 16));
        bytes.push_back(static_cast<uint8_t>(p >> 8));
        bytes.push_back(static_cast<uint8_t>(p));
        if (count == 4) bytes.push_back(static_cast<uint8_t>(p >> 24));
    }
    return bytes;
}

std::vector<uint8_t> png(int width, int height, const std::vector<uint32_t>& argb, int count = 4) {
    std::vector<uint8_t> file;
    const auto bytes = channels(argb, count);
    EXPECT_NE(stbi_write_png_to_func(append, &file, width, height, count, bytes.data(), width * count), 0);
    return file;
}

std::vector<uint8_t> jpeg(int width, int height, uint32_t rgb) {
    std::vector<uint8_t> file;
    const auto bytes = channels(std::vector<uint32_t>(static_cast<size_t>(width * height), rgb), 3);
    EXPECT_NE(stbi_write_jpg_to_func(append, &file, width, height, 3, bytes.data(), 100), 0);
    return file;
}

void expectDecodeError(const std::vector<uint8_t>& bytes, const std::string& fragment) {
    try {
        (void)BitmapData::fromBytes(bytes);
        ADD_FAILURE() << "decoded; expected an aster::Error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

class TempFile {
public:
    explicit TempFile(const std::vector<uint8_t>& bytes)
        : path((std::filesystem::temp_directory_path() /
                ("bitmap-decode-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".png")).string()) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path); }
    const std::string path;
};

TEST(ImageDecoder, PngKeepsEveryPixelIncludingPartialAlpha) {
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0x8000FF00, 0x010000FF,
                                          0x00FFFFFF, 0xFF000000, 0x7F102030};
    const auto bitmap = BitmapData::fromBytes(png(3, 2, pixels));
    ASSERT_EQ(bitmap->width(), 3);
    ASSERT_EQ(bitmap->height(), 2);
    EXPECT_TRUE(bitmap->transparent());
    for (int i = 0; i < 6; ++i) {
        // A fully transparent pixel keeps no colour.
        const uint32_t expected = (pixels[static_cast<size_t>(i)] >> 24) == 0 ? 0 : pixels[static_cast<size_t>(i)];
        EXPECT_TRUE(pixelNear(*bitmap, i % 3, i / 3, expected));
    }
}

TEST(ImageDecoder, PngWithoutAlphaIsOpaque) {
    const auto bitmap = BitmapData::fromBytes(png(2, 1, {0xFF123456, 0xFFABCDEF}, 3));
    EXPECT_FALSE(bitmap->transparent());
    EXPECT_TRUE(pixelNear(*bitmap, 0, 0, 0xFF123456));
    EXPECT_TRUE(pixelNear(*bitmap, 1, 0, 0xFFABCDEF));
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
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const std::vector<uint8_t> withoutEnd(good.begin(), good.end() - 12);
    std::vector<uint8_t> damaged = good;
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
            EXPECT_EQ(what.rfind("Cannot decode image: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            // The decoder's leftovers: an empty reason, a cut-off chunk name, another format's probe.
            EXPECT_EQ(what.find("()"), std::string::npos) << what;
            EXPECT_EQ(what.find("png sig"), std::string::npos) << what;
        }
    }
}

// A PNG of a few dozen bytes whose header declares a picture of any size; the image data is
// no valid stream, so only a refusal before decoding can name the size.
std::vector<uint8_t> pngDeclaring(uint32_t width, uint32_t height) {
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto put32 = [&](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(value >> shift));
    };
    const auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        put32(static_cast<uint32_t>(data.size()));
        file.insert(file.end(), type, type + 4);
        file.insert(file.end(), data.begin(), data.end());
        put32(0);  // the decoder does not check checksums
    };
    std::vector<uint8_t> header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(value >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", std::vector<uint8_t>(16, 0));
    chunk("IEND", {});
    return file;
}

TEST(ImageDecoder, PicturesAboveThePixelBudgetAreRefusedByTheirSize) {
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
    const int wide = BitmapData::kMaxSide + 1;
    expectDecodeError(png(wide, 1, std::vector<uint32_t>(static_cast<size_t>(wide), 0xFFFFFFFF)),
                      "Cannot decode image");
}

TEST(ImageDecoder, FromFileReadsTheFileAndNamesItInErrors) {
    const TempFile file(png(2, 2, {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}));
    const auto bitmap = BitmapData::fromFile(file.path);
    EXPECT_TRUE(pixelNear(*bitmap, 1, 1, 0xFFFF0000));

    const std::string missing = file.path + ".missing";
    try {
        (void)BitmapData::fromFile(missing);
        ADD_FAILURE() << "read a missing file";
    } catch (const Error& e) {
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
    EXPECT_EQ(bad.getPixel32(0, 0), 0u);
    EXPECT_TRUE(bad.pixels().empty());
}

std::vector<uint32_t> pixelsOf(const BitmapData& bitmap) {
    const auto pixels = bitmap.pixels();
    return {pixels.begin(), pixels.end()};
}

// Every use of a decoded image whose pixels were let go (as after an upload) sees, and leaves,
// the pixels of one that kept them.
TEST(DecodedImage, EveryUseAfterThePixelsWereLetGoSeesTheSamePixels) {
    const auto file = png(3, 2, {0xFFFF0000, 0x8000FF00, 0x010000FF, 0x00FFFFFF, 0xFF000000, 0x7F102030});
    const auto other = [] { return std::make_shared<BitmapData>(3, 2, true, 0x40506070); };
    using Use = std::function<std::vector<uint32_t>(BitmapData&)>;
    const std::vector<std::pair<const char*, Use>> uses = {
        {"pixels", [](BitmapData& b) { return pixelsOf(b); }},
        {"getPixel32", [](BitmapData& b) { return std::vector<uint32_t>{b.getPixel32(1, 0), b.getPixel(2, 1)}; }},
        {"clone", [](BitmapData& b) { return pixelsOf(*b.clone()); }},
        {"copyPixels from",
         [&](BitmapData& b) {
             auto into = other();
             into->copyPixels(b, b.rect(), Point(1, 0), nullptr, std::nullopt, true);
             return pixelsOf(*into);
         }},
        {"copyPixels masked by",
         [&](BitmapData& b) {
             auto into = other();
             into->copyPixels(*other(), into->rect(), Point(), &b);
             return pixelsOf(*into);
         }},
        {"draw from",
         [&](BitmapData& b) {
             auto into = other();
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
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        const auto kept = BitmapData::fromBytes(file);
        const auto released = BitmapData::fromBytes(file);
        const uint64_t version = released->version();
        EXPECT_TRUE(released->releasePixels());
        EXPECT_EQ(released->version(), version) << "the pixels have not changed";
        EXPECT_EQ(use(*released), use(*kept));
        EXPECT_EQ(pixelsOf(*released), pixelsOf(*kept));
    }
}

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
    const auto opaque = BitmapData::fromBytes(jpeg(4, 4, 0x3366CC));
    EXPECT_TRUE(opaque->releasePixels());
    EXPECT_FALSE(opaque->transparent());
    EXPECT_TRUE(pixelNear(*opaque, 3, 3, 0xFF3366CC, 3));
}

}  // namespace
}  // namespace aster
