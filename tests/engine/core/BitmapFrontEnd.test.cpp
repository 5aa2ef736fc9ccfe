/*
 * Tests BitmapFrontEnd's graphic cache at NxG::bitmap. It covers unique keys built from a base
 * word and a shared counter, how generateKey chooses between keys, and lookup by bitmap identity.
 * It also covers every removal path, including its effect on the platform's asset cache, and what
 * reset and clearCache keep. Further tests check that the engine's bundled images and sounds exist
 * with the expected sizes and pixels, and that an asset graphic reloads in place when its library
 * is registered again. Both fixtures restore NxG and reset Assets at both ends, so no cache state
 * carries between tests.
 */
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/NxG.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "tests/engine/core/GameFixture.hpp"

namespace nova {
namespace {

class BitmapFrontEndTest : public ::testing::Test {
protected:
    // Resetting in both the constructor and the destructor means each test starts with empty
    // engine and platform caches, whatever ran before.
    BitmapFrontEndTest() {
        NxG::restoreProgramStart();
        aster::Assets::reset();
    }
    ~BitmapFrontEndTest() override {
        NxG::restoreProgramStart();
        aster::Assets::reset();
    }

    /// Caches a 1 x 1 graphic under exactly this key.
    static std::shared_ptr<NxGraphic> occupy(const std::string& key) {
        // Creating the graphic under the key caches it in NxG::bitmap, which marks the key as
        // taken.
        return NxGraphic::createGraphic(std::make_shared<aster::BitmapData>(1, 1), key);
    }
};

struct UniqueCase {
    const char* what;
    std::vector<std::string> taken;
    int32_t counterBefore;
    std::optional<std::string> base;
    std::string expected;
    int32_t counterAfter;
};

// Trace of one case: with pixels, pixels1 and pixels2 taken and the counter at 0, the candidates
// are tried in turn up to the free pixels3, leaving the counter at 3. A free base is returned as
// it stands and leaves the counter unchanged.
TEST_F(BitmapFrontEndTest, UniqueKeysSkipTakenNumbersAndShareOneCounter) {
    const UniqueCase cases[] = {
        {"free default base", {}, 0, std::nullopt, "pixels", 0},
        {"taken default base", {"pixels"}, 0, std::nullopt, "pixels1", 1},
        {"counter goes on from its last value", {"text"}, 1, "text", "text2", 2},
        {"taken numbers are skipped", {"pixels", "pixels1", "pixels2"}, 0, std::nullopt, "pixels3", 3},
        {"a free base leaves the counter alone", {"pixels"}, 7, "other", "other", 7},
        {"the empty string is a base word", {""}, 0, "", "1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case clears the cache so keys taken in an earlier case cannot affect it.
        NxG::restoreProgramStart();
        for (const auto& key : c.taken) occupy(key);
        // Setting the counter directly shows that numbering continues from the stored value: with
        // text taken and the counter at 1, the next key is text2.
        NxG::bitmap->_lastUniqueKeyIndex = c.counterBefore;
        EXPECT_EQ(NxG::bitmap->getUniqueKey(c.base), c.expected);
        EXPECT_EQ(NxG::bitmap->_lastUniqueKeyIndex, c.counterAfter);
    }
}

struct KeyCase {
    const char* what;
    std::optional<std::string> system;
    std::optional<std::string> user;
    bool unique;
    std::string expected;
};

TEST_F(BitmapFrontEndTest, GenerateKeyPrefersTheCallersKey) {
    occupy("a.png");
    occupy("pixels");
    // The counter is not reset between cases. The no-key case takes pixels1 and leaves the counter
    // at 1, so the unique case then skips to a.png2. A key from the caller, even an empty one, is
    // used as it stands.
    const KeyCase cases[] = {
        {"taken system key, not unique", "a.png", std::nullopt, false, "a.png"},
        {"caller key wins", "a.png", "mine", false, "mine"},
        {"no key at all", std::nullopt, std::nullopt, false, "pixels1"},
        {"unique system key", "a.png", std::nullopt, true, "a.png2"},
        {"empty caller key stands", "a.png", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NxG::bitmap->generateKey(c.system, c.user, c.unique), c.expected);
    }
}

TEST_F(BitmapFrontEndTest, FindKeyForBitmapGoesByIdentity) {
    auto graphic = occupy("one");
    EXPECT_EQ(NxG::bitmap->findKeyForBitmap(graphic->bitmap), "one");
    // A clone has equal pixels but is a different object, so lookup, which compares identity, does
    // not find it.
    EXPECT_EQ(NxG::bitmap->findKeyForBitmap(graphic->bitmap->clone()), std::nullopt);
    EXPECT_EQ(NxG::bitmap->findKeyForBitmap(nullptr), std::nullopt);
}

TEST_F(BitmapFrontEndTest, RemovingAKeyAlsoDropsThePlatformsCachedBitmap) {
    const std::string id = "nova/images/ui/button.png";
    auto graphic = NxG::bitmap->add(id);
    ASSERT_TRUE(graphic);
    (void)aster::Assets::getBitmapData(id, true);
    ASSERT_TRUE(aster::Assets::cache().hasBitmapData(id));
    const std::pair<const char*, std::function<void()>> removals[] = {
        {"remove", [&] { NxG::bitmap->remove(graphic); }},
        {"removeByKey", [&] { NxG::bitmap->removeByKey(id); }},
        {"reset", [&] { NxG::bitmap->reset(); }},
        {"clearCache", [&] { NxG::bitmap->clearCache(); }},
    };
    for (const auto& [what, remove] : removals) {
        SCOPED_TRACE(what);
        // Each removal starts over with a fresh graphic and a re-cached platform bitmap, because
        // the previous removal cleared both.
        graphic = NxG::bitmap->add(id);
        (void)aster::Assets::getBitmapData(id, true);
        remove();
        EXPECT_FALSE(aster::Assets::cache().hasBitmapData(id));
        EXPECT_TRUE(NxG::bitmap->_cache.empty());
        // Removal also disposes the graphic's bitmap, not only its cache entries.
        EXPECT_TRUE(graphic->bitmap->disposed());
    }
}

TEST_F(BitmapFrontEndTest, RemovalsIgnoreAbsentArguments) {
    occupy("kept");
    NxG::bitmap->remove(nullptr);
    NxG::bitmap->removeByKey(std::nullopt);
    NxG::bitmap->removeByKey("absent");
    NxG::bitmap->removeIfNoUse(nullptr);
    // The null and absent arguments remove nothing, so the one cached graphic remains.
    EXPECT_EQ(NxG::bitmap->_cache.size(), 1u);
}

TEST_F(BitmapFrontEndTest, ResetDropsEverythingButKeepsTheCounter) {
    auto persistent = occupy("pixels");
    // Persisting and a use count of 3 do not shield the graphic from reset.
    persistent->persist = true;
    persistent->set_useCount(3);
    EXPECT_EQ(NxG::bitmap->getUniqueKey(), "pixels1");
    NxG::bitmap->reset();
    EXPECT_TRUE(NxG::bitmap->_cache.empty());
    EXPECT_TRUE(persistent->bitmap->disposed());
    occupy("pixels");
    // The counter kept its value of 1 through reset, so the next unique key is pixels2 rather than
    // pixels1.
    EXPECT_EQ(NxG::bitmap->getUniqueKey(), "pixels2");
}

TEST_F(BitmapFrontEndTest, ClearCacheSurvivesGraphicsThatRemoveEachOther) {
    // Walking a snapshot of the keys: a removal during the walk must not upset it.
    for (int i = 0; i < 20; ++i) occupy("k" + std::to_string(i));
    // Only this graphic is in use, so it alone survives clearCache and the 20 unused ones go.
    auto user = occupy("used");
    user->set_useCount(1);
    NxG::bitmap->clearCache();
    ASSERT_EQ(NxG::bitmap->_cache.size(), 1u);
    EXPECT_EQ(NxG::bitmap->_cache.begin()->second, user);
}

TEST_F(BitmapFrontEndTest, TheEngineDefaultAssetsArePresentUnderTheirIds) {
    struct Case {
        const char* id;
        aster::AssetType type;
        int width;
        int height;
    };
    const Case cases[] = {
        {"nova/images/logo/default.png", aster::AssetType::IMAGE, 16, 16},
        {"nova/images/ui/button.png", aster::AssetType::IMAGE, 80, 60},
        {"nova/images/transitions/diagonal_gradient.png", aster::AssetType::IMAGE, 318, 128},
        {"nova/sounds/beep.ogg", aster::AssetType::SOUND, 0, 0},
        {"nova/sounds/nova.ogg", aster::AssetType::SOUND, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(aster::Assets::exists(c.id, c.type));
        if (c.type == aster::AssetType::IMAGE) {
            auto graphic = NxG::bitmap->add(std::string(c.id));
            ASSERT_TRUE(graphic);
            EXPECT_EQ(graphic->width, c.width);
            EXPECT_EQ(graphic->height, c.height);
        } else {
            const auto bytes = aster::Assets::getBytes(c.id);
            ASSERT_TRUE(bytes);
            ASSERT_GT(bytes->size(), 4u);
            // Sounds are checked by their first four bytes, the Ogg container's capture pattern.
            EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "OggS");
        }
    }
}

TEST_F(BitmapFrontEndTest, TheButtonImageStacksThreeStatesAndTheGradientFadesAtItsEdge) {
    const auto button = aster::Assets::getBitmapData("nova/images/ui/button.png", false);
    ASSERT_TRUE(button);
    // The top byte of getPixel32 is alpha. Rows 10, 30 and 50 sample the three stacked 20-pixel
    // bands of the 60-pixel-tall image, and the highlight band has a larger low byte and the
    // pressed band a smaller one.
    EXPECT_EQ(button->getPixel32(0, 0) >> 24, 0u) << "corners are transparent";
    const uint32_t normal = button->getPixel32(40, 10);
    const uint32_t highlight = button->getPixel32(40, 30);
    const uint32_t pressed = button->getPixel32(40, 50);
    EXPECT_EQ(normal >> 24, 0xFFu);
    EXPECT_GT(highlight & 0xFF, normal & 0xFF);
    EXPECT_LT(pressed & 0xFF, normal & 0xFF);

    const auto gradient = aster::Assets::getBitmapData("nova/images/transitions/diagonal_gradient.png", false);
    ASSERT_TRUE(gradient);
    struct Probe {
        int x, y;
        uint32_t alpha;
    };
    // On each row alpha falls from 255 to 3 over 63 columns, and its starting column moves left
    // one pixel per row: 255 on row 0 and 128 on row 127. This gives the diagonal edge, which is
    // fully transparent beyond it.
    for (const Probe p : {Probe{0, 0, 255}, Probe{254, 0, 255}, Probe{255, 0, 251}, Probe{317, 0, 3},
                          Probe{127, 127, 255}, Probe{128, 127, 251}, Probe{190, 127, 3}, Probe{191, 127, 0}}) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(gradient->getPixel32(p.x, p.y) >> 24, p.alpha);
    }
}

class BitmapFrontEndGameTest : public test::GameFixture {
protected:
    BitmapFrontEndGameTest() { aster::Assets::reset(); }
    ~BitmapFrontEndGameTest() override { aster::Assets::reset(); }
};

TEST_F(BitmapFrontEndGameTest, TheGameReloadsAssetGraphicsWhenTheLibrariesChange) {
    auto library = std::make_shared<aster::AssetLibrary>();
    // The library maps pic.png to the bundled button image, and registering it as game makes it
    // reachable as game:pic.png.
    library->add("pic.png", {aster::AssetType::IMAGE, "nova/images/ui/button.png", true});
    aster::Assets::registerLibrary("game", library);
    startGame(nullptr);
    auto graphic = NxG::bitmap->add(std::string("game:pic.png"));
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->height, 60);

    auto changed = std::make_shared<aster::AssetLibrary>();
    changed->add("pic.png", {aster::AssetType::IMAGE, "nova/images/logo/default.png", true});
    // Registering a different library under the same name changes the existing graphic's height
    // from 60 to 16 without adding it again.
    aster::Assets::registerLibrary("game", changed);
    EXPECT_EQ(graphic->height, 16);
}

}  // namespace
}  // namespace nova
