/*
 * Checks U's asset helpers: image and font path building, scaled images and tile sheets cached in
 * NxG::bitmap, bitmap lookup, ratio resizing, bounds clamping and list clearing. The UAssets
 * fixture adds images and fonts to the test library. ramp and halves make bitmaps whose pixels
 * reveal their position or half, so a scaled copy can be checked pixel by pixel. Cached results
 * are keyed by the source path plus a size or scale, and the tests check both the key text and
 * that a repeated call reuses the cached entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "platform/Error.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "uikit/core/U.hpp"

namespace nova {
namespace {

// Used as sizes to probe how the scalers treat non-finite input.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class UAssets : public test::UIFixture {
protected:
    /// A w x h image whose pixel (x, y) is opaque with red x and green y.
    static std::shared_ptr<aster::BitmapData> ramp(int w, int h) {
        // The bitmap starts fully transparent and every pixel is then set opaque. Coordinates map
        // to distinct colours only while they stay below 256.
        auto bitmap = std::make_shared<aster::BitmapData>(w, h, true, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) bitmap->setPixel32(x, y, 0xFF000000u | (x << 16) | (y << 8));
        }
        return bitmap;
    }
    /// Halves: red on the left, blue on the right.
    static std::shared_ptr<aster::BitmapData> halves(int w, int h) {
        // The right half starts at w / 2 and is w - w / 2 wide, so an odd width gives it the extra
        // column: 5 wide splits into 2 red and 3 blue.
        auto bitmap = std::make_shared<aster::BitmapData>(w, h, true, 0xFFFF0000u);
        bitmap->fillRect(aster::Rectangle(w / 2, 0, w - w / 2, h), 0xFF0000FFu);
        return bitmap;
    }
    void addFont(const std::string& id) {
        // The file is named after the library's current size, so each added font gets its own
        // file. It is written with placeholder contents and then registered under the given id as
        // a FONT.
        const auto file = folder / (std::to_string(library->list().size()) + ".ttf");
        std::ofstream(file, std::ios::binary) << "font";
        library->add(id, {aster::AssetType::FONT, file.string(), false});
    }
};

// gfx lower-cases the id, turns '-' into '_' and adds ".png" when no extension is given.
// Directories are joined in order up to the first empty one, so "ui", "", "x" gives only "ui". A
// "raw:" prefix skips the assets/gfx folder and keeps the dashes.
TEST_F(UAssets, BuildsImagePaths) {
    struct Case {
        std::string id;
        std::vector<std::string> dirs;
        const char* expected;
    };
    const Case cases[] = {
        {"Button-Big", {"ui"}, "assets/gfx/ui/button_big.png"},
        {"My-Icon", {}, "assets/gfx/my_icon.png"},
        {"My-Icon", {"ui", "", "x"}, "assets/gfx/ui/my_icon.png"},
        {"b", {"ui", "big", "x", "y"}, "assets/gfx/ui/big/x/y/b.png"},
        {"RAW:My-File.png", {}, "my-file.png"},
        {"raw:a-b", {}, "a-b.png"},
        {"photo.JPG", {}, "assets/gfx/photo.jpg"},
        {"ui-dir/x-y", {"top-dir"}, "assets/gfx/top_dir/ui_dir/x_y.png"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> dirs = c.dirs;
        // Pads the list to the four directory arguments gfx takes, with empty strings for the
        // missing ones.
        dirs.resize(4);
        EXPECT_EQ(U::gfx(c.id, dirs[0], dirs[1], dirs[2], dirs[3]), c.expected) << c.id;
    }
    struct Plain {
        const char* text;
        const char* expected;
    };
    // get_gfx keeps case and dashes, does not prefix a path that already starts with assets/gfx,
    // and keeps a ".jpg" or ".txt" extension instead of adding ".png".
    const Plain plain[] = {
        {"ui/box", "assets/gfx/ui/box.png"},          {"ui/box.png", "assets/gfx/ui/box.png"},
        {"photo.jpg", "assets/gfx/photo.jpg"},        {"raw:images/a.png", "images/a.png"},
        {"RAW:images/a", "images/a.png"},             {"assets/gfx/x", "assets/gfx/x.png"},
        {"tiles.stitch.txt", "assets/gfx/tiles.stitch.txt"}, {"a.png.b", "assets/gfx/a.p.png"},
        {".png", "assets/gfx/.png.png"},              {"", "assets/gfx/.png"},
        {"Mixed-Case", "assets/gfx/Mixed-Case.png"},
    };
    for (const auto& c : plain) EXPECT_EQ(U::get_gfx(c.text), c.expected) << c.text;
}

// The ".otf" files are registered, while no "vera" ".ttf" file is, so the cases show when the
// ".otf" file is chosen: "verab.otf" exists, so bold vera resolves to it, and a plain sans keeps
// its ".ttf".
TEST_F(UAssets, BuildsFontPathsAndFallsBackToAnOpenTypeFile) {
    addFont("assets/fonts/verab.otf");
    addFont("assets/fonts/sans.ttf");
    addFont("assets/fonts/sans.otf");
    struct Case {
        const char* name;
        const char* style;
        const char* expected;
    };
    // "bold" or "b" adds b, "italic" in any case adds i, and unknown styles such as "heavy",
    // "none" or "regular" add nothing.
    const Case cases[] = {
        {"vera", "bold", "assets/fonts/verab.otf"}, {"vera", "", "assets/fonts/vera.ttf"},
        {"assets/fonts/vera", "", "assets/fonts/vera.ttf"}, {"vera.ttf", "i", "assets/fonts/vera.ttfi"},
        {"vera", "heavy", "assets/fonts/vera.ttf"}, {"vera", "Italic", "assets/fonts/verai.ttf"},
        {"vera", "none", "assets/fonts/vera.ttf"},  {"vera", "regular", "assets/fonts/vera.ttf"},
        {"vera", "b", "assets/fonts/verab.otf"},    {"sans", "", "assets/fonts/sans.ttf"},
    };
    for (const auto& c : cases) EXPECT_EQ(U::font(c.name, c.style), c.expected) << c.name << " " << c.style;
    // Every bold-and-italic spelling, and "Z" itself, gives the z suffix.
    for (const char* style : {"bi", "bold-italic", "boldi", "bolditalic", "ib", "ibold", "italic-bold", "italicbold", "Z"})
        EXPECT_EQ(U::font("vera", style), "assets/fonts/veraz.ttf") << style;
    // Only ".ttf" looks for the other file.
    EXPECT_EQ(U::font("vera", "b", ".woff"), "assets/fonts/verab.woff");
}

// A size of -1 or the image's own size, within a fraction of a pixel (100.004), returns the plain
// path and caches nothing. A missing image gives nullopt.
TEST_F(UAssets, ScalesAnImageOncePerKeyAndNotAtItsOwnSize) {
    addImage("assets/gfx/box.png", *halves(100, 50));
    EXPECT_EQ(U::loadScaledImage("box", -1, -1), std::optional<std::string>("assets/gfx/box.png"));
    EXPECT_EQ(U::loadScaledImage("box", 100.004, 50.004), std::optional<std::string>("assets/gfx/box.png"));
    EXPECT_EQ(U::loadScaledImage("missing", 10, 10), std::nullopt);
    EXPECT_TRUE(NxG::bitmap->_cache.empty());

    // Any other size makes a new bitmap cached under the path plus "_WxH". A call with 200.7 by
    // 100.2 truncates to the same key and gets the same cached entry, leaving one entry in the
    // cache.
    const auto key = U::loadScaledImage("box", 200, 100);
    ASSERT_EQ(key, std::optional<std::string>("assets/gfx/box.png_200x100"));
    const auto made = NxG::bitmap->_cache.at(*key);
    EXPECT_EQ(made->bitmap->width(), 200);
    EXPECT_EQ(made->bitmap->height(), 100);
    // Scaling keeps the halves: a point in the left part is still red and one in the right part
    // still blue.
    EXPECT_EQ(made->bitmap->getPixel32(10, 50), 0xFFFF0000u);
    EXPECT_EQ(made->bitmap->getPixel32(190, 50), 0xFF0000FFu);
    EXPECT_EQ(U::loadScaledImage("box", 200.7, 100.2), key);
    EXPECT_EQ(NxG::bitmap->_cache.at(*key), made);
    EXPECT_EQ(NxG::bitmap->_cache.size(), 1u);
    // A negative side is the image's own.
    EXPECT_EQ(U::loadScaledImage("box", -1, 25), std::optional<std::string>("assets/gfx/box.png_100x25"));
}

// Sizes are truncated into the key: 0.5 gives 0 and NaN also gives 0, while -inf counts as
// negative and so takes the image's own 100. Whatever the key says, the bitmap is at least one
// pixel on each side.
TEST_F(UAssets, MakesEveryScaledImageAtLeastOnePixelForSizesThatAreNoWholeNumber) {
    addImage("assets/gfx/box.png", *ramp(100, 50));
    struct Case {
        double w;
        double h;
        const char* key;
    };
    const Case cases[] = {
        {0, 0, "assets/gfx/box.png_0x0"},
        {0.5, 10, "assets/gfx/box.png_0x10"},
        {kNaN, 10, "assets/gfx/box.png_0x10"},
        {-kInf, 10, "assets/gfx/box.png_100x10"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(U::loadScaledImage("box", c.w, c.h), std::optional<std::string>(c.key)) << c.key;
        const auto& bitmap = NxG::bitmap->_cache.at(c.key)->bitmap;
        EXPECT_GE(bitmap->width(), 1) << c.key;
        EXPECT_GE(bitmap->height(), 1) << c.key;
    }
    // The whole side in the same call keeps its exact size of 10.
    EXPECT_EQ(NxG::bitmap->_cache.at("assets/gfx/box.png_0x10")->bitmap->height(), 10);
    // Beyond what a bitmap may hold the platform refuses, rather than allocating.
    EXPECT_THROW((void)U::loadScaledImage("box", 20, kInf), aster::Error);
}

// Builds a 32 by 32 sheet of four 16-pixel tiles in a 2 by 2 grid, each a flat colour from
// colours.
TEST_F(UAssets, ScalesEveryTileOnItsOwn) {
    auto sheet = std::make_shared<aster::BitmapData>(32, 32, true, 0);
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int t = 0; t < 4; ++t) sheet->fillRect(aster::Rectangle((t % 2) * 16, (t / 2) * 16, 16, 16), colours[t]);
    addImage("sheet.png", *sheet);

    const auto same = U::scaleTileBmp("sheet.png", 1, 16, 16);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->width(), 32);
    EXPECT_EQ(same->getPixel32(20, 20), 0xFFFFFFFFu);

    // At scale 2 each tile becomes 32 square, and both corner pixels of every tile keep its
    // colour, so no tile bleeds into its neighbour.
    const auto doubled = U::scaleTileBmp("sheet.png", 2, 16, 16);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->width(), 64);
    EXPECT_EQ(doubled->height(), 64);
    for (int t = 0; t < 4; ++t) {
        const int left = (t % 2) * 32;
        const int top = (t / 2) * 32;
        EXPECT_EQ(doubled->getPixel32(left, top), colours[t]) << t;
        EXPECT_EQ(doubled->getPixel32(left + 31, top + 31), colours[t]) << t;
    }
    // The scaled tile height decides the scale.
    const auto tall = U::scaleTileBmp("sheet.png", 5, 16, 16, 8, -1);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->width(), 16);
    EXPECT_EQ(tall->height(), 160);

    // A source found neither in the library nor in the cache gives null.
    EXPECT_EQ(U::scaleTileBmp("nothing.png", 2, 16, 16), nullptr);
    // Tiles without a pixel cut nothing.
    EXPECT_EQ(U::scaleTileBmp("sheet.png", 2, 0, 16), nullptr);
    // A source found only in the graphics cache is used as well.
    NxG::bitmap->add(sheet, false, std::string("cached-sheet"));
    EXPECT_EQ(U::scaleTileBmp("cached-sheet", 0.5, 16, 16)->width(), 16);
}

// The key is the source plus "_x" and the scale as printed, such as "_x1.5". A repeat call returns
// the same cached entry. A missing source still returns its key but caches nothing under it, so
// the key alone does not prove a bitmap exists.
TEST_F(UAssets, StoresAScaledTileSheetUnderItsScale) {
    addImage("sheet.png", *ramp(32, 32));
    EXPECT_EQ(U::scaleAndStoreTileset("sheet.png", 2, 16, 16), "sheet.png_x2");
    const auto made = NxG::bitmap->_cache.at("sheet.png_x2");
    EXPECT_EQ(made->bitmap->width(), 64);
    EXPECT_EQ(U::scaleAndStoreTileset("sheet.png", 2, 16, 16), "sheet.png_x2");
    EXPECT_EQ(NxG::bitmap->_cache.at("sheet.png_x2"), made);
    EXPECT_EQ(U::scaleAndStoreTileset("sheet.png", 1.5, 16, 16), "sheet.png_x1.5");
    EXPECT_EQ(NxG::bitmap->_cache.at("sheet.png_x1.5")->bitmap->width(), 48);
    EXPECT_EQ(U::scaleAndStoreTileset("gone.png", 2, 16, 16), "gone.png_x2");
    EXPECT_EQ(NxG::bitmap->_cache.count("gone.png_x2"), 0u);
}

// A bitmap passed in comes back as itself, and a name is looked up in the library. Once the cache
// holds an entry under the same name, that entry wins over the library. A graphic yields its
// bitmap, and an unknown name or a null graphic gives null. getMatrix returns the same object on
// every call.
TEST_F(UAssets, FindsBitmapsInTheCacheBeforeTheLibrary) {
    addImage("pic.png", *ramp(4, 3));
    const auto own = ramp(2, 2);
    EXPECT_EQ(U::getBmp(own), own);
    const auto fromLibrary = U::getBmp(std::string("pic.png"));
    ASSERT_TRUE(fromLibrary);
    EXPECT_EQ(fromLibrary->width(), 4);
    const auto graphic = NxG::bitmap->add(own, false, std::string("pic.png"));
    EXPECT_EQ(U::getBmp(std::string("pic.png")), own);
    EXPECT_EQ(U::getBmp(graphic), own);
    EXPECT_EQ(U::getBmp(std::string("none.png")), nullptr);
    EXPECT_EQ(U::getBmp(std::shared_ptr<NxGraphic>()), nullptr);
    EXPECT_EQ(&U::getMatrix(), &U::getMatrix());
}

TEST_F(UAssets, AppliesTheRatioAndKeepsEverySideAtLeastOnePixel) {
    struct Case {
        double ratio;
        int32_t axis;
        double w;
        double h;
        double x;
        double y;
    };
    const Case cases[] = {
        {2, 1, 100, 100, 100, 50},    {2, 0, 100, 100, 200, 100}, {0, 1, 0.5, 3, 1, 3},
        {-1, 1, 100, 30, 100, 30},    {2, 1, 100, 50.000001, 100, 50.000001},
        {0.5, 5, 10, 10, 5, 10},      {1, 1, 1.5, 0.2, 1.5, 1.5},  {0, 1, 1.5, 2.5, 1.5, 2.5},
        // not-a-number and sizes below a pixel count as below 1
        {0, 1, kNaN, kNaN, 1, 1},     {2, 1, 0, 0, 1, 1},         {0, 1, -5, 4, 1, 4},
    };
    for (const auto& c : cases) {
        const auto point = U::applyResize(c.ratio, c.axis, c.w, c.h);
        EXPECT_EQ(point->x, c.x) << c.ratio << " " << c.axis << " " << c.w << "x" << c.h;
        EXPECT_EQ(point->y, c.y) << c.ratio << " " << c.axis << " " << c.w << "x" << c.h;
    }
    // A point passed in receives the result and is returned itself: 10 by 10 at ratio 2 sets its y
    // to 5.
    auto given = NxPoint::get(7, 7);
    EXPECT_EQ(U::applyResize(2, 1, 10, 10, given), given);
    EXPECT_EQ(given->y, 5);
}

// Each limit present is applied, minimums before maximums: a maximum y of 40 pulls 100 down to 40,
// and minimums of 20 and 30 lift 10 and 10. Empty bounds leave the point as it is.
TEST_F(UAssets, ConformsAPointToTheBoundsPresent) {
    struct Case {
        U::Bounds bounds;
        double x;
        double y;
        double newX;
        double newY;
    };
    const Case cases[] = {
        {{std::nullopt, std::nullopt, std::nullopt, 40.0}, 10, 100, 10, 40},
        {{std::nullopt, std::nullopt, std::nullopt, 40.0}, 100, 10, 100, 10},
        {{20.0, 30.0, std::nullopt, std::nullopt}, 10, 10, 20, 30},
        {{20.0, 30.0, 50.0, 60.0}, 70, 70, 50, 60},
        // crossed limits: the maximum comes last and wins
        {{50.0, std::nullopt, 30.0, std::nullopt}, 10, 10, 30, 10},
        {{}, 10, 10, 10, 10},
    };
    for (const auto& c : cases) {
        const auto point = U::conformToBounds(NxPoint::get(c.x, c.y), c.bounds);
        EXPECT_EQ(point->x, c.newX) << c.x << "," << c.y;
        EXPECT_EQ(point->y, c.newY) << c.x << "," << c.y;
    }
    // Without bounds, the same point comes back unchanged.
    const auto point = NxPoint::get(1, 2);
    EXPECT_EQ(U::conformToBounds(point, std::nullopt), point);
    EXPECT_EQ(point->x, 1);
}

// clearArray empties the outer list and leaves each sprite's scale null. clearArraySoft empties
// the list but leaves the sprites as they were, skipping a null entry. A null list and a null
// sprite are both accepted without throwing.
TEST_F(UAssets, ClearsListsDestroyingTheirSpritesOrNot) {
    const auto a = NxSprite::create();
    const auto b = NxSprite::create();
    std::vector<std::vector<std::shared_ptr<NxSprite>>> lists{{a, b}};
    U::clearArray(&lists);
    EXPECT_TRUE(lists.empty());
    EXPECT_EQ(a->scale, nullptr);
    EXPECT_EQ(b->scale, nullptr);

    const auto c = own(NxSprite::create());
    std::vector<std::shared_ptr<NxSprite>> soft{c, nullptr};
    U::clearArraySoft(&soft);
    EXPECT_TRUE(soft.empty());
    EXPECT_NE(c->scale, nullptr);
    U::clearArray<std::shared_ptr<NxSprite>>(nullptr);
    U::destroyThing(std::shared_ptr<NxSprite>());
}

}  // namespace
}  // namespace nova
