/*
 * Checks FileSystem reads, and the errors of every loader that takes a file. Each test gets a
 * fresh folder named after the process and the test, and Assets is reset around it. The second
 * test builds a table of cases. Each case pairs a Loader, which loads one path and ignores the
 * result, with a BadInput, which makes one bad thing at a path, plus text the thrown Error must
 * contain. Every message must also name either the file or the asset id bad:x.
 */
#include "platform/app/FileSystem.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "platform/text/Font.hpp"
#include "tests/platform/ImageFiles.hpp"

namespace aster {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test::pngDeclaring;

// A valid 16 x 16 PNG filled with one pixel value, the base for the cut-down PNG inputs.
Bytes smallPng() { return test::png(16, 16, std::vector<uint32_t>(16 * 16, 0x80808080)); }

void writeBytes(const fs::path& path, const Bytes& bytes) {
    // An empty vector writes a zero-length file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class FileSystemTest : public ::testing::Test {
protected:
    FileSystemTest() {
        Assets::reset();
        root = fs::temp_directory_path() /
               ("aster-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an earlier run with the same pid and test name are cleared first.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~FileSystemTest() override {
        Assets::reset();
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing if removal fails.
        fs::remove_all(root, ignored);
    }

    fs::path root;
};

TEST_F(FileSystemTest, ReadsEveryByteOfAFileLongerThanOneReadIncludingZeros) {
    // 200000 bytes, cycling through 0 to 250, so reading must go past a single read. Byte 70000 is
    // forced to zero, so a reader that stops at a zero byte would come up short.
    Bytes bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 % 251);
    bytes[70000] = 0;
    const fs::path path = root / "data.bin";
    writeBytes(path, bytes);
    EXPECT_EQ(FileSystem::readBytes(path.string()), bytes);
    // readText must give back the same bytes, zeros included.
    const std::string text = FileSystem::readText(path.string());
    EXPECT_EQ(Bytes(text.begin(), text.end()), bytes);
    // An empty file reads as empty data, not as an error, unlike the loaders below.
    writeBytes(path, {});
    EXPECT_TRUE(FileSystem::readBytes(path.string()).empty());
}

// One bad thing at a path, and what the loader is expected to say about it.
struct BadInput {
    const char* name;
    std::function<void(const fs::path&)> make;
};

struct Loader {
    const char* name;
    std::function<void(const std::string& path)> load;
};

// Registers library bad with one asset x of the given type pointing at path, so the asset loaders
// fetch it as bad:x.
void serveAsAsset(const std::string& path, const char* type) {
    const std::string manifest =
        std::string(R"({"assets": [{"id": "x", "type": ")") + type + R"(", "path": ")" + path + R"("}]})";
    Assets::registerLibrary("bad", AssetLibrary::fromJson(manifest, "/"));
}

// Each loader discards what it returns; only whether it throws, and what, matters.
const Loader kBitmapFile{"BitmapData::fromFile", [](const std::string& path) { (void)BitmapData::fromFile(path); }};
const Loader kFontFile{"Font::registerFontFile",
                       [](const std::string& path) { (void)Font::registerFontFile(path, std::string("Bad")); }};
const Loader kManifest{"Assets::registerLibrary",
                       [](const std::string& path) { Assets::registerLibrary("bad", path); }};
const Loader kImageAsset{"Assets::getBitmapData", [](const std::string& path) {
                             serveAsAsset(path, "IMAGE");
                             (void)Assets::getBitmapData("bad:x");
                         }};
const Loader kBytesAsset{"Assets::getBytes", [](const std::string& path) {
                             serveAsAsset(path, "BINARY");
                             (void)Assets::getBytes("bad:x");
                         }};
const Loader kFontAsset{"Font::fromAssetId", [](const std::string& path) {
                            serveAsAsset(path, "FONT");
                            (void)Font::fromAssetId("bad:x");
                        }};

const BadInput kFolder{"folder", [](const fs::path& path) { fs::create_directories(path); }};
// It makes nothing, so the path does not exist.
const BadInput kMissing{"missing file", [](const fs::path&) {}};
// mkfifo makes a named pipe. ASSERT_EQ here returns only from this lambda.
const BadInput kPipe{"pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }};
const BadInput kEmpty{"empty file", [](const fs::path& path) { writeBytes(path, {}); }};
const BadInput kGarbage{"garbage", [](const fs::path& path) {
                            const std::string text = "this is not what it claims to be";
                            writeBytes(path, Bytes(text.begin(), text.end()));
                        }};
const BadInput kTruncated{"truncated PNG", [](const fs::path& path) {
                              const Bytes png = smallPng();
                              // Keeps the first half of the PNG, which ends inside its image data.
                              writeBytes(path, Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
                          }};
const BadInput kNoEnd{"PNG without its end chunk", [](const fs::path& path) {
                          const Bytes png = smallPng();
                          // Drops the last 12 bytes, which in a PNG are the IEND chunk's length,
                          // type and CRC.
                          writeBytes(path, Bytes(png.begin(), png.end() - 12));
                      }};
const BadInput kHuge{"16384 x 16384 declared", [](const fs::path& path) { writeBytes(path, pngDeclaring(16384, 16384)); }};
// One column past 4096 x 4096: 4097 * 4096 = 16781312 pixels, just over the square's 16777216.
const BadInput kOverBudget{"4097 x 4096 declared", [](const fs::path& path) { writeBytes(path, pngDeclaring(4097, 4096)); }};

struct Case {
    const Loader* loader;
    const BadInput* input;
    const char* cause;
};

TEST_F(FileSystemTest, EveryLoaderRefusesBadFilesWithThePlatformsErrorNamingTheCause) {
    std::vector<Case> cases;
    // Whatever the file was wanted for, a path that is no readable file is refused alike.
    for (const Loader* loader : {&kBitmapFile, &kFontFile, &kManifest, &kImageAsset, &kBytesAsset, &kFontAsset}) {
        cases.push_back({loader, &kFolder, "is a folder"});
        cases.push_back({loader, &kMissing, "No such file or directory"});
        cases.push_back({loader, &kPipe, "not a regular file"});
    }
    // Each loader reports its own causes. The image-asset rows match on shorter pieces of the
    // bitmap messages, and the font and manifest loaders have wordings of their own.
    const Case content[] = {
        {&kBitmapFile, &kEmpty, "no data"},
        {&kBitmapFile, &kGarbage, "not a PNG or JPEG image"},
        {&kBitmapFile, &kTruncated, "truncated PNG: the data ends inside its \"IDAT\" chunk"},
        {&kBitmapFile, &kNoEnd, "truncated PNG: the data ends before the end chunk (IEND)"},
        {&kBitmapFile, &kHuge, "16384x16384 is 268435456 pixels"},
        {&kBitmapFile, &kOverBudget, "4097x4096 is 16781312 pixels"},
        {&kImageAsset, &kEmpty, "no data"},
        {&kImageAsset, &kGarbage, "not a PNG or JPEG image"},
        {&kImageAsset, &kTruncated, "truncated PNG"},
        {&kImageAsset, &kNoEnd, "(IEND)"},
        {&kImageAsset, &kHuge, "16384x16384 is 268435456 pixels"},
        {&kFontFile, &kEmpty, "the data is empty"},
        {&kFontFile, &kGarbage, "not a font"},
        {&kFontAsset, &kEmpty, "the data is empty"},
        {&kFontAsset, &kTruncated, "not a font"},
        {&kManifest, &kEmpty, "not JSON"},
        {&kManifest, &kGarbage, "not JSON"},
    };
    cases.insert(cases.end(), std::begin(content), std::end(content));

    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loader->name) + " on a " + c.input->name);
        // Each case gets a new path, so a folder or pipe made for one case does not meet the next.
        const fs::path path = root / ("input-" + std::to_string(++row));
        c.input->make(path);
        try {
            c.loader->load(path.string());
            // Reached only if load returned. An exception other than Error is not caught and fails
            // the test too.
            ADD_FAILURE() << "loaded";
        } catch (const Error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.cause), std::string::npos) << what;
            // Either name is accepted, because asset loaders may report the asset id instead of
            // the file path.
            EXPECT_TRUE(what.find(path.string()) != std::string::npos || what.find("bad:x") != std::string::npos)
                << "names neither the file nor the asset: " << what;
        }
    }
}

}  // namespace
}  // namespace aster
