/*
 * Checks that ManifestResources::init turns an optional configuration into a root path ending in a
 * slash, points each of the four asset libraries at its manifest under that root, and then decides
 * how "default" is preloaded. If a library object is already registered as "default", init
 * preloads that object. Otherwise it preloads "default" by name. It also checks that init
 * registers the game font from the root and only traces a missing font file. The fixture clears
 * the asset registry and collects traces into a vector, and it undoes both, and the font
 * registration, when the test ends.
 */
#include "game/ManifestResources.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/AssetPaths.hpp"
#include "platform/app/Trace.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/text/Font.hpp"

namespace game {
namespace {

// The program's folder, where the build puts the game's manifest/ and assets/.
const std::string kGameRoot = TIBBO_GAME_DIR "/";

class ManifestResourcesTest : public ::testing::Test {
protected:
    // Clear the registry first, so libraries left by an earlier test don't change which preload
    // path init takes.
    ManifestResourcesTest() {
        aster::Assets::reset();
        previousTrace = aster::Trace::current();
        // The lambda captures this, so the destructor must put the previous trace function back
        // before the fixture and its vector go away.
        aster::Trace::set([this](const std::string& message) { traces.push_back(message); });
    }
    ~ManifestResourcesTest() override {
        aster::Trace::set(previousTrace);
        aster::Assets::reset();
        // The font registry outlives the test, so a font left here would make the next find on
        // GAME_FONT succeed where it should fail.
        aster::Font::unregisterFont(ManifestResources::GAME_FONT);
    }

    aster::Trace::Function previousTrace;
    std::vector<std::string> traces;
};

TEST_F(ManifestResourcesTest, TheRootPathEndsWithASlashAndLeadsToEveryManifest) {
    struct Case {
        const char* name;
        std::optional<nlohmann::json> config;
        std::string root;
    };
    // A number as the root is written as text, then given its slash: 5 becomes "5/".
    const Case cases[] = {
        {"no configuration", std::nullopt, "./"},
        {"a configuration without a root", nlohmann::json{{"width", 853}}, "./"},
        {"a root without its slash", nlohmann::json{{"rootPath", "data"}}, "data/"},
        {"a root with its slash", nlohmann::json{{"rootPath", "data/"}}, "data/"},
        {"a root that is not text is written as text", nlohmann::json{{"rootPath", 5}}, "5/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // init runs again on each case without a reset, and each run replaces the paths and the
        // preload lists rather than adding to them.
        ManifestResources::init(c.config);
        EXPECT_EQ(ManifestResources::rootPath, c.root);
        for (const char* library : {"music_ss", "music_edm", "music_metal", "default"}) {
            EXPECT_EQ(aster::Assets::getLibraryPath(library), c.root + "manifest/" + library + ".json");
        }
        EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
        EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    }
}

TEST_F(ManifestResourcesTest, ADefaultLibraryAlreadyPresentIsPreloadedAsIt) {
    auto library = aster::AssetLibrary::fromJson(R"({"assets": []})", ".");
    aster::Assets::registerLibrary("default", library);
    // The registered object is preloaded as it is, so the name list stays empty.
    ManifestResources::init();
    ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
    EXPECT_EQ(ManifestResources::preloadLibraries[0], library);
    EXPECT_TRUE(ManifestResources::preloadLibraryNames.empty());
}

TEST_F(ManifestResourcesTest, TheGameFontIsRegisteredFromItsFileAndAMissingOneIsOnlyTraced) {
    // A root with no fonts in it: the game font is missing and traced once, while the other two
    // fonts are still found because they don't come from the root.
    ManifestResources::init(nlohmann::json{{"rootPath", kGameRoot + "../nowhere"}});
    EXPECT_EQ(aster::Font::find(ManifestResources::GAME_FONT), nullptr);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("PermanentMarker.ttf"), std::string::npos) << traces[0];
    EXPECT_NE(aster::Font::find("Pocket Pixel Small"), nullptr);
    EXPECT_NE(aster::Font::find("Debug Sans"), nullptr);

    traces.clear();
    // With the real root, the same init registers the font and traces nothing.
    ManifestResources::init(nlohmann::json{{"rootPath", kGameRoot}});
    EXPECT_TRUE(traces.empty());
    ASSERT_NE(aster::Font::find(ManifestResources::GAME_FONT), nullptr);
}

TEST(AssetPaths, APathInALibraryIsTheLibraryAColonAndThePath) {
    EXPECT_EQ(AssetPaths::makePath("music_ss", "assets/music/vuzer_evori.ogg"),
              "music_ss:assets/music/vuzer_evori.ogg");
    EXPECT_EQ(AssetPaths::makePath("default", "assets/images/bg.jpg"), "default:assets/images/bg.jpg");
}

}  // namespace
}  // namespace game
