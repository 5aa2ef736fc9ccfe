/*
 * Checks the asset registry: libraries loaded from JSON manifests, ids of the form "library:path",
 * type checks, embedded resources, the bitmap cache and change events. Each test gets a fresh
 * registry and its own temporary folder. The fixture writes a standard library into that folder.
 * It includes a good image, a corrupt image, a sound, a music alias of that sound, text, an entry
 * with no file and an embedded entry. Loading goes through the manifest entry's path under the
 * manifest's "rootPath", or through the embedded resource it names.
 */
#include "platform/assets/Assets.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/platform/ImageFiles.hpp"

namespace aster {
namespace {

/// A w x h PNG of one opaque colour (0xRRGGBB).
std::vector<uint8_t> png(int w, int h, uint32_t rgb) {
    // The alpha byte 0xFF is ORed into the colour, so every pixel is opaque.
    return test::png(w, h, std::vector<uint32_t>(static_cast<std::size_t>(w * h), 0xFF000000u | rgb));
}

/// A folder with files and a manifest, removed afterwards; a clean registry around each test.
class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() {
        Assets::reset();
        // Using the random seed and the test's name makes each test's folder distinct.
        root = std::filesystem::temp_directory_path() /
               ("assets_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "data" / "images");
    }
    ~AssetsTest() override {
        Assets::reset();
        std::filesystem::remove_all(root);
    }

    void write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::ofstream out(root / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void writeText(const std::string& relative, const std::string& text) {
        write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

    /// The usual library: a good image, a corrupt one, a sound, music, text, and a missing file.
    std::string standardManifest() {
        write("data/images/red.png", png(3, 2, 0xFF0000));
        writeText("data/images/broken.png", "not an image at all");
        writeText("data/beep.ogg", "OggS...");
        writeText("data/notes.txt", "hello");
        // Paths in the manifest are relative to "data". An entry without "path" uses its id as the
        // path. "theme" reuses beep.ogg under the MUSIC type, and "gone.png" is listed without a
        // file.
        writeText("manifest.json", R"({
            "rootPath": "data",
            "assets": [
                {"id": "images/red.png"},
                {"id": "images/broken.png"},
                {"id": "beep.ogg"},
                {"id": "theme", "path": "beep.ogg", "type": "MUSIC"},
                {"id": "notes.txt"},
                {"id": "gone.png"},
                {"id": "button", "embedded": "test/embedded.png"}
            ]})");
        return (root / "manifest.json").string();
    }

    std::filesystem::path root;
};

TEST_F(AssetsTest, ExistsChecksTheKindOfAsset) {
    Assets::registerLibrary("game", standardManifest());
    struct Case {
        const char* id;
        std::optional<AssetType> type;
        bool expected;
    };
    const Case cases[] = {
        {"game:images/red.png", AssetType::IMAGE, true},
        {"game:images/red.png", std::nullopt, true},
        {"game:images/red.png", AssetType::BINARY, true},
        {"game:images/red.png", AssetType::SOUND, false},
        {"game:beep.ogg", AssetType::SOUND, true},
        {"game:beep.ogg", AssetType::MUSIC, true},
        {"game:theme", AssetType::MUSIC, true},
        {"game:theme", AssetType::IMAGE, false},
        {"game:notes.txt", AssetType::TEXT, true},
        {"game:notes.txt", AssetType::FONT, false},
        {"game:missing.png", std::nullopt, false},
        {"other:images/red.png", std::nullopt, false},
        {"images/red.png", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Assets::exists(c.id, c.type), c.expected);
    }
}

TEST_F(AssetsTest, IdsWithoutALibraryUseTheDefaultOneThenTheEmbeddedResources) {
    static const std::vector<uint8_t> embedded = png(2, 2, 0x00FF00);
    EmbeddedResources::add("test/embedded.png", embedded);
    // Embedded resources are found by an id without a library, even before any library is
    // registered. They are not found through a named library's prefix.
    EXPECT_TRUE(Assets::exists("test/embedded.png", AssetType::IMAGE));
    EXPECT_FALSE(Assets::exists("game:test/embedded.png"));

    Assets::registerLibrary(Assets::DEFAULT_LIBRARY, standardManifest());
    EXPECT_TRUE(Assets::exists("images/red.png", AssetType::IMAGE));
    EXPECT_TRUE(Assets::exists("test/embedded.png", AssetType::IMAGE)) << "the default library does not hide them";
    // The manifest's "button" entry loads the embedded green image through the default library.
    // `false` bypasses the cache.
    auto button = Assets::getBitmapData("default:button", false);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getPixel32(1, 1), 0xFF00FF00u);
}

TEST_F(AssetsTest, BitmapsAreSharedThroughTheCacheOnlyWhenAsked) {
    Assets::registerLibrary("game", standardManifest());
    auto first = Assets::getBitmapData("game:images/red.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(first->getPixel32(0, 0), 0xFFFF0000u);
    // With the cache in use, asking again returns the same object. Passing `false` loads a
    // separate copy.
    EXPECT_EQ(Assets::getBitmapData("game:images/red.png"), first);
    auto fresh = Assets::getBitmapData("game:images/red.png", false);
    EXPECT_NE(fresh, first);

    Assets::cache().removeBitmapData("game:images/red.png");
    EXPECT_FALSE(Assets::cache().hasBitmapData("game:images/red.png"));
    // Once removed from the cache, the next request loads a new bitmap.
    EXPECT_NE(Assets::getBitmapData("game:images/red.png"), first);

    Assets::cache().enabled = false;
    // With the cache disabled, every request loads a new bitmap.
    EXPECT_NE(Assets::getBitmapData("game:images/red.png"), Assets::getBitmapData("game:images/red.png"));
}

TEST_F(AssetsTest, MissingAssetsGiveNothingAndBrokenOnesAClearError) {
    Assets::registerLibrary("game", standardManifest());
    // Ids that are absent, or that are present but not images, give null rather than an error.
    EXPECT_EQ(Assets::getBitmapData("game:nothing.png"), nullptr);
    EXPECT_EQ(Assets::getBitmapData("game:notes.txt"), nullptr) << "text is not an image";
    EXPECT_EQ(Assets::getBytes("game:nothing"), std::nullopt);
    const std::pair<const char*, const char*> failing[] = {
        {"game:images/broken.png", "game:images/broken.png"},
        {"game:gone.png", "gone.png"},
    };
    for (const auto& [id, mentioned] : failing) {
        SCOPED_TRACE(id);
        try {
            (void)Assets::getBitmapData(id);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(mentioned), std::string::npos) << e.what();
        }
        // A failed load leaves nothing in the cache under that id.
        EXPECT_FALSE(Assets::cache().hasBitmapData(id));
    }
}

TEST_F(AssetsTest, BadManifestsAreRejectedWithTheirReason) {
    // Each bad manifest must fail with an error holding both its reason and the manifest's file
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"{ not json", "not JSON"},
        {"[]", "must be an object"},
        {R"({"files": []})", "no \"assets\" list"},
        {R"({"assets": [{"path": "a.png"}]})", "has no id"},
        {R"({"assets": [{"id": "a"}, {"id": "a"}]})", "twice"},
        {R"({"assets": [{"id": "a", "type": "PICTURE"}]})", "unknown asset type"},
        {R"({"assets": [{"id": 7}]})", "must be text"},
        {R"({"assets": [3]})", "must be an object"},
        // Numbers beyond a double are the platform's failure too, not the JSON reader's.
        {R"({"assets":[],"x":1e999})", "number out of range"},
        {R"({"assets": [{"id": "a", "size": -1e999}]})", "number out of range"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        writeText("bad.json", text);
        try {
            Assets::registerLibrary("bad", (root / "bad.json").string());
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
        // A rejected manifest leaves no library registered under the name.
        EXPECT_EQ(Assets::getLibrary("bad"), nullptr);
    }
    // A manifest file that does not exist is also an error.
    EXPECT_THROW(Assets::registerLibrary("x", (root / "absent.json").string()), Error);
}

TEST_F(AssetsTest, RegisteringAndRemovingLibrariesTellsTheChangeListeners) {
    int changes = 0;
    const ListenerId id = Assets::addEventListener(Event::CHANGE, [&](Event& e) {
        EXPECT_EQ(e.type, Event::CHANGE);
        ++changes;
    });
    const std::string manifest = standardManifest();
    Assets::registerLibrary("game", manifest);
    // Registering the same name again still counts as a change, so the two registrations give 2.
    // The first unregistration gives 3; the second finds nothing and adds none.
    Assets::registerLibrary("game", manifest);
    Assets::unregisterLibrary("game");
    Assets::unregisterLibrary("game");
    EXPECT_EQ(changes, 3) << "removing an absent library changes nothing";
    EXPECT_TRUE(Assets::removeEventListener(Event::CHANGE, id));
    // After the listener is removed, even a direct dispatch no longer reaches it.
    Assets::dispatchChange();
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace aster
