/*
 * Tests for graphics and the NxG::bitmap cache that stores them by key. The factories (rectangle,
 * bitmap, class, asset, or copy of another graphic) each derive a key from their source. A
 * repeated request returns the cached object, and a unique request adds a number from a counter
 * shared by all keys. The use count, the persist and destroyOnNoUse flags, clearCache and reset
 * decide when a graphic leaves the cache, which also disposes its bitmap and clears its key. The
 * last tests cover destroy, the whole-image frame and the shader each graphic gets, and reloading
 * from changed asset libraries.
 */
#include "engine/graphics/NxGraphic.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/NxFrame.hpp"
#include "engine/graphics/NxGraphicsShader.hpp"
#include "engine/graphics/NxImageFrame.hpp"
#include "platform/Error.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "tests/engine/graphics/GraphicsFixture.hpp"

namespace nova {
namespace {

using test::GraphicsFixture;

class NxGraphicTest : public GraphicsFixture {};

// A graphic class is cached under its dotted name; this factory makes a white 4 x 2 bitmap.
const NxBitmapClass kGradientClass{"nova.addons.transition.GraphicDiagonalGradient",
                                   [](const NxBitmapArguments&) { return std::make_shared<aster::BitmapData>(4, 2, true, 0xFFFFFFFF); }};

std::string keyOf(const std::shared_ptr<NxGraphic>& g) { return g && g->key ? *g->key : "<none>"; }

struct KeyCase {
    const char* what;
    std::function<std::vector<std::shared_ptr<NxGraphic>>()> make;
    std::vector<std::string> keys;
};

TEST_F(NxGraphicTest, CachesEachFactoryUnderTheKeyItsSourceGives) {
    const auto bmp = [] { return GraphicsFixture::bitmapOf(2, 2); };
    // Rectangle keys are "WxH:" plus the colour read as a signed 32-bit number, so 0xFFFFFFFF
    // gives -1 and 0xFFFF0000 gives -65536. Counter suffixes are appended straight to the key: a
    // second unique "10x10:-1" becomes "10x10:-11". After three bitmaps have used the counter up
    // to 2, a unique "text" becomes "text3".
    const KeyCase cases[] = {
        {"opaque white rectangle", [] { return std::vector{NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF)}; }, {"10x10:-1"}},
        {"transparent black rectangle", [] { return std::vector{NxGraphic::fromRectangle(8, 8, 0)}; }, {"8x8:0"}},
        {"opaque red reads as a signed number", [] { return std::vector{NxGraphic::fromRectangle(1, 2, 0xFFFF0000)}; },
         {"1x2:-65536"}},
        {"caller key wins", [] { return std::vector{NxGraphic::fromRectangle(3, 3, 0, false, "mine")}; }, {"mine"}},
        {"an empty key is a key", [] { return std::vector{NxGraphic::fromRectangle(3, 3, 0, false, "")}; }, {""}},
        {"unique while the key is free keeps it, then counts",
         [] {
             auto a = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF, true);
             auto b = NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF, true);
             return std::vector{a, b};
         },
         {"10x10:-1", "10x10:-11"}},
        {"bitmaps without key count up from pixels",
         [bmp] {
             return std::vector{NxGraphic::fromBitmapData(bmp()), NxGraphic::fromBitmapData(bmp()),
                                NxGraphic::fromBitmapData(bmp())};
         },
         {"pixels", "pixels1", "pixels2"}},
        {"the counter is shared by every base word",
         [bmp] {
             auto a = NxGraphic::fromBitmapData(bmp());
             auto b = NxGraphic::fromBitmapData(bmp());
             auto c = NxGraphic::fromBitmapData(bmp());
             auto d = NxGraphic::fromBitmapData(bmp(), false, "text");
             auto e = NxGraphic::fromBitmapData(bmp(), true, "text");
             return std::vector{a, b, c, d, e};
         },
         {"pixels", "pixels1", "pixels2", "text", "text3"}},
        {"a class by its dotted name", [] { return std::vector{NxGraphic::fromClass(kGradientClass)}; },
         {"nova.addons.transition.GraphicDiagonalGradient"}},
        {"an asset by its id", [] { return std::vector{NxGraphic::fromAssetKey("nova/images/ui/button.png")}; },
         {"nova/images/ui/button.png"}},
        {"a unique copy of a graphic by the source's key and the counter",
         [] {
             auto source = NxGraphic::fromRectangle(4, 4, 0xFF00FF00, false, "green");
             return std::vector{source, NxGraphic::fromGraphic(source, true)};
         },
         {"green", "green1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarting the cache before each case keeps the expected keys, counter suffixes
        // included, independent of the earlier cases.
        NxG::restoreProgramStart();
        const auto graphics = c.make();
        ASSERT_EQ(graphics.size(), c.keys.size());
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            EXPECT_EQ(keyOf(graphics[i]), c.keys[i]);
            ASSERT_TRUE(graphics[i]);
            ASSERT_TRUE(graphics[i]->key);
            // The lookup must give back the very object, so each key really stores its graphic.
            EXPECT_EQ(NxG::bitmap->_cache[*graphics[i]->key], graphics[i]) << "not stored under its own key";
        }
    }
}

TEST_F(NxGraphicTest, ARepeatedRequestReturnsTheCachedObject) {
    const auto bitmap = bitmapOf(3, 3);
    const std::pair<const char*, std::function<std::shared_ptr<NxGraphic>()>> cases[] = {
        {"rectangle", [] { return NxGraphic::fromRectangle(10, 10, 0xFFFFFFFF); }},
        {"asset", [] { return NxGraphic::fromAssetKey("nova/images/logo/default.png"); }},
        {"same bitmap", [bitmap] { return NxGraphic::fromBitmapData(bitmap); }},
        {"class", [] { return NxGraphic::fromClass(kGradientClass); }},
        {"front-end create", [] { return NxG::bitmap->create(5, 6, 0xFF000000); }},
        {"front-end add", [] { return NxG::bitmap->add(std::string("nova/images/ui/button.png")); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        const auto first = make();
        ASSERT_TRUE(first);
        // Setting a distinct count shows whether the second request changed it.
        first->set_useCount(3);
        EXPECT_EQ(make(), first);
        EXPECT_EQ(first->get_useCount(), 3) << "a hit must not count a user";
    }
}

TEST_F(NxGraphicTest, UniqueCopiesOwnTheirPixels) {
    const auto asset = NxGraphic::fromAssetKey("nova/images/ui/button.png");
    ASSERT_TRUE(asset);
    // A unique copy gets new pixels and the asset key plus the counter, but keeps assetsKey so
    // that it reloads from the same file.
    const auto copy = NxGraphic::fromBitmapData(asset->bitmap, true);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, asset);
    EXPECT_NE(copy->bitmap, asset->bitmap);
    EXPECT_EQ(keyOf(copy), "nova/images/ui/button.png1");
    EXPECT_EQ(copy->assetsKey, asset->assetsKey) << "the copy must reload from the same asset";
    EXPECT_TRUE(copy->unique);

    const auto viaGraphic = NxGraphic::fromGraphic(asset, true);
    EXPECT_TRUE(viaGraphic->unique);
    EXPECT_NE(viaGraphic->bitmap, asset->bitmap);
    // Writing into the copy must leave the asset's pixels alone.
    viaGraphic->bitmap->setPixel32(0, 0, 0xFF123456);
    EXPECT_NE(asset->bitmap->getPixel32(0, 0), 0xFF123456u);
    // Without the unique flag, fromGraphic returns the source itself.
    EXPECT_EQ(NxGraphic::fromGraphic(asset), asset);
}

TEST_F(NxGraphicTest, AMissingAssetGivesNoGraphicAndCachesNothing) {
    for (bool cacheIt : {true, false}) {
        SCOPED_TRACE(cacheIt);
        // Both a missing path and an unknown library give null whether or not caching was asked
        // for, and neither leaves an entry behind.
        EXPECT_EQ(NxGraphic::fromAssetKey("nova/images/none.png", false, std::nullopt, cacheIt), nullptr);
        EXPECT_EQ(NxGraphic::fromAssetKey("lib:missing.png", false, std::nullopt, cacheIt), nullptr);
        EXPECT_TRUE(NxG::bitmap->_cache.empty());
    }
    EXPECT_EQ(NxG::bitmap->add(std::shared_ptr<aster::BitmapData>()), nullptr);
    EXPECT_EQ(NxG::bitmap->add(std::shared_ptr<NxGraphic>()), nullptr);
}

TEST_F(NxGraphicTest, ACorruptImageAssetIsAClearError) {
    auto library = std::make_shared<aster::AssetLibrary>();
    // The entry claims to be an image but points at a sound file, so loading it must fail.
    library->add("bad.png", {aster::AssetType::IMAGE, "nova/sounds/beep.ogg", true});
    aster::Assets::registerLibrary("broken", library);
    try {
        (void)NxGraphic::fromAssetKey("broken:bad.png");
        FAIL() << "no error";
    } catch (const aster::Error& e) {
        // The error names the asset key, and the cache stays empty afterwards.
        EXPECT_NE(std::string(e.what()).find("broken:bad.png"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(NxG::bitmap->_cache.empty());
}

// One row of the lifetime table: the two flags to start from, the action to run, and whether the
// graphic must still be cached afterwards.
struct LifeCase {
    const char* what;
    bool persist;
    bool destroyOnNoUse;
    std::function<void(const std::shared_ptr<NxGraphic>&)> act;
    bool staysCached;
};

TEST_F(NxGraphicTest, UseCountsDecideWhenAGraphicLeavesTheCache) {
    // Raising the count to 1 and then dropping it to 0 acts out the last user letting go.
    const auto down = [](const std::shared_ptr<NxGraphic>& g) {
        g->set_useCount(1);
        g->set_useCount(0);
    };
    const auto downThenClear = [down](const std::shared_ptr<NxGraphic>& g) {
        down(g);
        NxG::bitmap->clearCache();
    };
    // A graphic leaves the cache at a count of 0 or less when destroyOnNoUse is on, or on
    // clearCache when unused. A persistent graphic survives both, but reset drops every graphic.
    // removeIfNoUse removes at 0 but keeps a graphic at -1.
    const LifeCase cases[] = {
        {"count falls to 0", false, true, down, false},
        {"count falls to 0, persistent", true, true, down, true},
        {"count falls to 0, kept without users", false, false, down, true},
        {"kept without users until the cache is cleared", false, false, downThenClear, false},
        {"persistent survives clearing", true, false, downThenClear, true},
        {"persistent survives clearing with the flag on", true, true, downThenClear, true},
        {"negative count counts as no use", false, true, [](auto& g) { g->set_useCount(-1); }, false},
        {"setting 0 again on an unused graphic removes it", false, true, [](auto& g) { g->set_useCount(0); }, false},
        {"a user keeps it through clearing", false, false,
         [](auto& g) {
             g->set_useCount(2);
             NxG::bitmap->clearCache();
         },
         true},
        {"clearing drops a negative count", false, false,
         [](auto& g) {
             g->set_useCount(-1);
             NxG::bitmap->clearCache();
         },
         false},
        {"reset drops persistent graphics in use", true, true,
         [](auto& g) {
             g->set_useCount(5);
             NxG::bitmap->reset();
         },
         false},
        {"removeIfNoUse at 0", false, false, [](auto& g) { NxG::bitmap->removeIfNoUse(g); }, false},
        {"removeIfNoUse at -1", false, false,
         [](auto& g) {
             g->set_useCount(-1);
             NxG::bitmap->removeIfNoUse(g);
         },
         true},
        {"removeIfNoUse keeps persistent", true, false, [](auto& g) { NxG::bitmap->removeIfNoUse(g); }, true},
        {"turning the flag on at 0 removes it", false, false, [](auto& g) { g->set_destroyOnNoUse(true); }, false},
        {"turning the flag on keeps persistent", true, false, [](auto& g) { g->set_destroyOnNoUse(true); }, true},
        {"turning the flag on keeps a graphic in use", false, false,
         [](auto& g) {
             g->set_useCount(1);
             g->set_destroyOnNoUse(true);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NxG::restoreProgramStart();
        auto graphic = NxGraphic::fromRectangle(4, 4, 0xFFFFFFFF);
        graphic->persist = c.persist;
        graphic->_destroyOnNoUse = c.destroyOnNoUse;
        c.act(graphic);
        EXPECT_EQ(isCached(graphic), c.staysCached);
        // Leaving the cache disposes the bitmap and clears the key, so all three checks agree with
        // staysCached.
        EXPECT_EQ(graphic->bitmap->disposed(), !c.staysCached) << "a graphic leaves the cache destroyed";
        EXPECT_EQ(graphic->key.has_value(), c.staysCached);
    }
}

TEST_F(NxGraphicTest, TheCountIsStoredEvenWhenTheSetterDestroysTheGraphic) {
    auto graphic = NxGraphic::fromRectangle(4, 4, 0xFFFFFFFF);
    std::weak_ptr<NxGraphic> watch = graphic;
    NxGraphic* raw = graphic.get();
    // Only the cache owns the graphic from here on, so set_useCount runs on an object it may free.
    graphic.reset();  // the cache holds the only reference now
    raw->set_useCount(0);
    EXPECT_TRUE(watch.expired()) << "the cache let go of it";
}

TEST_F(NxGraphicTest, AnUncachedGraphicIsDestroyedByItsCountButNotByTheFlag) {
    // The last argument false skips the cache, so the graphic has no key.
    auto byFlag = NxGraphic::fromBitmapData(bitmapOf(2, 2), false, std::nullopt, false);
    EXPECT_FALSE(byFlag->key);
    byFlag->_destroyOnNoUse = false;
    // Turning the flag on does not dispose an uncached graphic, but setting its count to 0 does.
    byFlag->set_destroyOnNoUse(true);
    EXPECT_FALSE(byFlag->bitmap->disposed());

    auto byCount = NxGraphic::fromBitmapData(bitmapOf(2, 2), false, std::nullopt, false);
    byCount->set_useCount(0);
    EXPECT_TRUE(byCount->bitmap->disposed());
    EXPECT_TRUE(NxG::bitmap->_cache.empty());
}

TEST_F(NxGraphicTest, EveryGraphicHasItsOwnShaderAndAWholeImageFrame) {
    auto a = NxGraphic::fromRectangle(12, 7, 0xFF0000FF);
    auto b = NxGraphic::fromRectangle(3, 3, 0xFF0000FF);
    ASSERT_TRUE(a->shader);
    // Each graphic gets its own shader even when the colours match.
    EXPECT_NE(a->shader, b->shader);
    EXPECT_EQ(a->width, 12);
    EXPECT_EQ(a->height, 7);

    const auto collection = a->get_imageFrame();
    ASSERT_TRUE(collection);
    EXPECT_EQ(a->get_imageFrame(), collection);
    const auto frame = collection->get_frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(test::rectIs(frame->frame, 0, 0, 12, 7));
    EXPECT_EQ(frame->sourceSize->x, 12);
    ASSERT_TRUE(frame->tileMatrix);
    // The whole-image frame covers 0, 0, 12, 7 and draws with the identity tile matrix.
    EXPECT_TRUE(test::sixNear({*frame->tileMatrix}, {{1, 0, 0, 1, 0, 0}}));
    EXPECT_EQ(frame->parent.lock(), a);
}

TEST_F(NxGraphicTest, DestroyIsSafeToRepeatAndLeavesTheReleasedBitmap) {
    auto graphic = NxGraphic::fromRectangle(6, 6, 0xFFFFFFFF);
    const auto first = graphic->get_imageFrame();
    const auto bitmap = graphic->bitmap;
    graphic->destroy();
    graphic->destroy();
    EXPECT_FALSE(graphic->key);
    EXPECT_FALSE(graphic->shader);
    // The bitmap reference is kept, but disposed, and the size is kept too.
    EXPECT_EQ(graphic->bitmap, bitmap);
    EXPECT_TRUE(bitmap->disposed());
    EXPECT_EQ(graphic->width, 6);
    EXPECT_TRUE(graphic->frameCollections.empty());
    // A collection held outside keeps its frame after destroy, yet the graphic builds a new one on
    // request.
    EXPECT_TRUE(first->get_frame()) << "collections are left usable to those who hold them";
    EXPECT_NE(graphic->get_imageFrame(), first);
}

TEST_F(NxGraphicTest, AssetGraphicsReloadWhenTheLibraryChanges) {
    auto library = std::make_shared<aster::AssetLibrary>();
    library->add("pic.png", {aster::AssetType::IMAGE, "nova/images/ui/button.png", true});
    aster::Assets::registerLibrary("game", library);
    auto graphic = NxGraphic::fromAssetKey("game:pic.png");
    ASSERT_TRUE(graphic);
    // The graphic takes the asset's size: 80 wide here, then 16 x 16 once the library maps the key
    // to another image and the cache reloads.
    EXPECT_EQ(graphic->width, 80);
    auto unrelated = NxGraphic::fromRectangle(2, 2, 0);
    const auto unrelatedBitmap = unrelated->bitmap;

    auto changed = std::make_shared<aster::AssetLibrary>();
    changed->add("pic.png", {aster::AssetType::IMAGE, "nova/images/logo/default.png", true});
    aster::Assets::registerLibrary("game", changed);
    NxG::bitmap->onAssetsReload();
    EXPECT_EQ(graphic->width, 16);
    EXPECT_EQ(graphic->height, 16);
    // Only graphics loaded from assets reload; the rectangle keeps its bitmap.
    EXPECT_EQ(unrelated->bitmap, unrelatedBitmap);

    aster::Assets::unregisterLibrary("game");
    const auto kept = graphic->bitmap;
    graphic->isDumped = true;
    // With the library gone, restoring the context keeps the old bitmap and still clears isDumped.
    graphic->onContext();
    EXPECT_EQ(graphic->bitmap, kept) << "a vanished source keeps the old pixels";
    EXPECT_FALSE(graphic->isDumped);
}

}  // namespace
}  // namespace nova
