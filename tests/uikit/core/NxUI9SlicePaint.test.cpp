#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"

namespace nova {
namespace {

using Slices = std::optional<std::vector<int32_t>>;

/// The colour of section (column, row) of the 12 x 12 source cut at 4 and 7; with `columns`
/// every source column also has its own shade, so tiles show where they repeat.
uint32_t sectionColour(int32_t col, int32_t row, int32_t x = 0, bool columns = false) {
    return 0xFF000000u | static_cast<uint32_t>((row * 3 + col + 1) << 16) |
           (columns ? static_cast<uint32_t>((x + 1) << 8) : 0u);
}

int32_t band(int32_t v) {
    return v < 4 ? 0 : v < 7 ? 1 : 2;
}

std::shared_ptr<aster::BitmapData> nineColours(bool columns = false) {
    auto bitmap = std::make_shared<aster::BitmapData>(12, 12, true, 0);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x)
            bitmap->setPixel32(x, y, sectionColour(band(x), band(y), x, columns));
    }
    return bitmap;
}

/// Every pixel of the bitmap against the expectation; reports the first few misses.
void expectPixels(const aster::BitmapData& bitmap,
                  const std::function<uint32_t(int32_t, int32_t)>& expected) {
    int misses = 0;
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            if (bitmap.getPixel32(x, y) != expected(x, y) && misses++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << bitmap.getPixel32(x, y)
                              << " instead of " << expected(x, y);
            }
        }
    }
    EXPECT_EQ(misses, 0);
}

class NxUI9SlicePaintTest : public test::UIFixture {
protected:
    NxUI9SlicePaintTest() { resetStatics(); }
    ~NxUI9SlicePaintTest() override { resetStatics(); }
    static void resetStatics() {
        NxUI9SliceSprite::useSectionCache = true;
        NxUI9SliceSprite::sectionCache.reset();
        NxUI9SliceSprite::cacheCounter.reset();
    }

    std::string paint(aster::BitmapData& canvas, const std::string& id, const Slices& slices, double w,
                      double h, int32_t tile = 0,
                      const std::shared_ptr<aster::BitmapData>& src = nineColours()) {
        NxRect rect(0, 0, w, h);
        return NxUI9SliceSprite::paintScale9(canvas, id, slices, rect, tile, false, src);
    }
};

TEST_F(NxUI9SlicePaintTest, StretchesEdgesAndMiddleAroundCornersOfTheirOwnSize) {
    aster::BitmapData canvas(100, 40, true, 0);
    paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 100, 40);
    // Corners: 4 and 5 pixels at the edges; the bands between stretched to 91 x 31.
    expectPixels(canvas, [](int32_t x, int32_t y) {
        const int32_t col = x < 4 ? 0 : x < 95 ? 1 : 2;
        const int32_t row = y < 4 ? 0 : y < 35 ? 1 : 2;
        return sectionColour(col, row);
    });
}

TEST_F(NxUI9SlicePaintTest, TilesAlongTheFlaggedAxesAndStretchesTheOthers) {
    struct Case {
        int32_t tile;
        bool alongX;
    };
    for (const Case c : {Case{0x10, true}, Case{0x11, true}}) {
        aster::BitmapData canvas(100, 40, true, 0);
        paint(canvas, "columns", std::vector<int32_t>{4, 4, 7, 7}, 100, 40, c.tile, nineColours(true));
        expectPixels(canvas, [](int32_t x, int32_t y) {
            // The 3-pixel top, bottom and middle repeat from x = 4; the last repeat is cut at 95.
            const int32_t srcX = x < 4 ? x : x < 95 ? 4 + (x - 4) % 3 : x - 95 + 7;
            const int32_t row = y < 4 ? 0 : y < 35 ? 1 : 2;
            return sectionColour(band(srcX), row, srcX, true);
        });
    }
    // Along y the rows of the left, right and middle sections repeat every 3 pixels.
    auto rows = std::make_shared<aster::BitmapData>(12, 12, true, 0);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) rows->setPixel32(x, y, sectionColour(band(x), band(y), y, true));
    }
    aster::BitmapData canvas(20, 30, true, 0);
    paint(canvas, "rows", std::vector<int32_t>{4, 4, 7, 7}, 20, 30, 0x01, rows);
    expectPixels(canvas, [](int32_t x, int32_t y) {
        const int32_t srcY = y < 4 ? y : y < 25 ? 4 + (y - 4) % 3 : y - 25 + 7;
        const int32_t col = x < 4 ? 0 : x < 15 ? 1 : 2;
        return sectionColour(col, band(srcY), srcY, true);
    });
}

TEST_F(NxUI9SlicePaintTest, ATargetSmallerThanItsCornersShowsOverlappingCornersOnly) {
    aster::BitmapData canvas(6, 6, true, 0);
    paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 6, 6);
    // Painted in order top.left, top.right, bottom.left, bottom.right: each later one wins.
    expectPixels(canvas, [](int32_t x, int32_t y) {
        if (y == 0) return sectionColour(x == 0 ? 0 : 2, 0);
        return sectionColour(x == 0 ? 0 : 2, 2);
    });
}

TEST_F(NxUI9SlicePaintTest, PaintIdNamesAssetSlicesAndTargetRectangle) {
    EXPECT_EQ(
        NxUI9SliceSprite::makePaintScale9Id("panel", std::vector<int32_t>{4, 4, 7, 7}, NxRect(0, 0, 100, 40)),
        "panel_4,4,7,7_(x: 0 | y: 0 | w: 100 | h: 40)");
    aster::BitmapData canvas(10, 10, true, 0);
    EXPECT_EQ(paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 10, 10),
              "panel_4,4,7,7_(x: 0 | y: 0 | w: 10 | h: 10)");
    // Its entry lists the nine section keys, in section order, each ending in "_".
    const auto& entry = NxUI9SliceSprite::cacheCounter->at("panel_4,4,7,7_(x: 0 | y: 0 | w: 10 | h: 10)");
    EXPECT_EQ(entry.useCount, 0);
    const std::vector<std::string> keys = {"panel_0_0_4_4_", "panel_4_0_3_4_", "panel_7_0_5_4_",
                                           "panel_0_4_4_3_", "panel_4_4_3_3_", "panel_7_4_5_3_",
                                           "panel_0_7_4_5_", "panel_4_7_3_5_", "panel_7_7_5_5_"};
    EXPECT_EQ(entry.subKeys, keys);
}

TEST_F(NxUI9SlicePaintTest, CutsEachSourceRectangleOnceWhileTheCacheIsOn) {
    aster::BitmapData canvas(30, 30, true, 0);
    const int32_t start = NxUI9SliceSprite::bitmapsCreated;
    paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 30, 30);
    EXPECT_EQ(NxUI9SliceSprite::bitmapsCreated, start + 9);
    EXPECT_EQ(NxUI9SliceSprite::sectionCache->size(), 9u);
    // Another size of the same source and slices reuses every section.
    paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 20, 25);
    EXPECT_EQ(NxUI9SliceSprite::bitmapsCreated, start + 9);

    // Switched off: nine new cuts for every painting, none kept.
    NxUI9SliceSprite::useSectionCache = false;
    NxUI9SliceSprite::sectionCache.reset();
    paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 30, 30);
    paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 30, 30);
    EXPECT_EQ(NxUI9SliceSprite::bitmapsCreated, start + 27);
    EXPECT_FALSE(NxUI9SliceSprite::sectionCache.has_value());
}

TEST_F(NxUI9SlicePaintTest, EqualIdsShareSectionsWhateverTheirBitmapsHold) {
    const Slices slices = std::vector<int32_t>{4, 4, 7, 7};
    aster::BitmapData first(12, 12, true, 0);
    paint(first, "", slices, 12, 12, 0, nineColours());
    aster::BitmapData second(12, 12, true, 0);
    paint(second, "", slices, 12, 12, 0, std::make_shared<aster::BitmapData>(12, 12, true, 0xFF00FF00u));
    EXPECT_EQ(second.getPixel32(5, 5), sectionColour(1, 1));
}

TEST_F(NxUI9SlicePaintTest, TheLastUserLettingGoDropsTheSectionsAndTheEntry) {
    aster::BitmapData canvas(30, 30, true, 0);
    const auto id = paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 30, 30);
    auto& counter = *NxUI9SliceSprite::cacheCounter;
    counter.at(id).useCount = 2;
    NxUI9SliceSprite::noLongerUsingCachedID(id);
    EXPECT_EQ(counter.at(id).useCount, 1);
    EXPECT_EQ(NxUI9SliceSprite::sectionCache->size(), 9u);

    NxUI9SliceSprite::noLongerUsingCachedID(id);
    EXPECT_EQ(counter.count(id), 0u);
    EXPECT_TRUE(NxUI9SliceSprite::sectionCache->empty());
    // Ids without an entry, the empty one included, change nothing.
    NxUI9SliceSprite::noLongerUsingCachedID(id);
    NxUI9SliceSprite::noLongerUsingCachedID("");
    NxUI9SliceSprite::purgeSections("never painted");

    // The next painting of the id cuts its sections again under a fresh entry.
    const int32_t before = NxUI9SliceSprite::bitmapsCreated;
    paint(canvas, "panel", std::vector<int32_t>{4, 4, 7, 7}, 30, 30);
    EXPECT_EQ(NxUI9SliceSprite::bitmapsCreated, before + 9);
    EXPECT_EQ(counter.at(id).useCount, 0);
}

TEST_F(NxUI9SlicePaintTest, SliceLinesOutsideTheImageAreHeldInside) {
    struct Case {
        std::vector<int32_t> slices;
        int32_t tile;
        std::function<uint32_t(int32_t, int32_t)> expected;
    };
    const uint32_t blank = 0xFF123456u;
    const std::vector<Case> cases = {
        // Right and bottom lines beyond the image: no right column or bottom row; the rest fills.
        {{4, 4, 20, 20},
         0x11,
         [](int32_t x, int32_t y) {
             const int32_t col = x < 4 ? 0 : 1;
             const int32_t row = y < 4 ? 0 : 1;
             // The top and left sections span columns 4..11 and rows 4..11 of the source.
             return sectionColour(col == 0 ? 0 : band(4 + (x - 4) % 8), row == 0 ? 0 : band(4 + (y - 4) % 8));
         }},
        // Crossed lines: corners only, the space between left as it was.
        {{7, 7, 4, 4},
         0x11,
         [blank](int32_t x, int32_t y) {
             const bool left = x < 7;
             const bool right = x >= 15;
             const bool top = y < 7;
             const bool bottom = y >= 15;
             if (!(left || right) || !(top || bottom)) return blank;
             return sectionColour(left ? band(x) : band(x - 15 + 7), top ? band(y) : band(y - 15 + 7));
         }},
        // Equal vertical lines with tiling: an empty column that must not stall the painting.
        {{4, 4, 4, 7},
         0x11,
         [blank](int32_t x, int32_t y) {
             if (x >= 4 && x < 12) return blank;  // no top, middle or bottom
             const int32_t srcX = x < 4 ? x : x - 12 + 4;
             const int32_t srcY = y < 4 ? y : y < 15 ? 4 + (y - 4) % 3 : y - 15 + 7;
             return sectionColour(band(srcX), band(srcY));
         }},
        // Lines before the image count as 0: the middle starts at the corner; the corners
        // away from it keep their own size.
        {{-3, -3, 7, 7}, 0, nullptr},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        resetStatics();
        const int32_t before = NxUI9SliceSprite::bitmapsCreated;
        aster::BitmapData canvas(20, 20, true, blank);
        paint(canvas, "odd" + std::to_string(i), cases[i].slices, 20, 20, cases[i].tile);
        if (cases[i].expected) {
            expectPixels(canvas, cases[i].expected);
        } else {
            EXPECT_EQ(canvas.getPixel32(0, 0), sectionColour(0, 0));
            EXPECT_EQ(canvas.getPixel32(19, 19), sectionColour(2, 2));
            EXPECT_EQ(canvas.getPixel32(19, 0), sectionColour(2, 0));
        }
        // Empty sections are never cut.
        for (const auto& [key, section] : *NxUI9SliceSprite::sectionCache) {
            EXPECT_GE(section->width(), 1) << key;
            EXPECT_GE(section->height(), 1) << key;
        }
        EXPECT_LE(NxUI9SliceSprite::bitmapsCreated - before, 9);
    }
}

TEST_F(NxUI9SlicePaintTest, NothingIsPaintedWithoutSlicesOrWithoutAnImage) {
    aster::BitmapData canvas(20, 20, true, 0xFF123456u);
    NxRect rect(0, 0, 20, 20);
    EXPECT_EQ(NxUI9SliceSprite::paintScale9(canvas, "panel", std::nullopt, rect), "");
    EXPECT_EQ(
        NxUI9SliceSprite::paintScale9(canvas, "no/such/image.png", std::vector<int32_t>{4, 4, 7, 7}, rect),
        "no/such/image.png_4,4,7,7_(x: 0 | y: 0 | w: 20 | h: 20)");
    expectPixels(canvas, [](int32_t, int32_t) { return 0xFF123456u; });
}

TEST_F(NxUI9SlicePaintTest, SourceFoundByAssetIdInTheLibraryOrTheGraphicsCache) {
    addImage("assets/gfx/panel.png", *nineColours());
    aster::BitmapData canvas(30, 30, true, 0);
    NxRect rect(0, 0, 30, 30);
    NxUI9SliceSprite::paintScale9(canvas, "assets/gfx/panel.png", std::vector<int32_t>{4, 4, 7, 7}, rect);
    EXPECT_EQ(canvas.getPixel32(29, 29), sectionColour(2, 2));
    EXPECT_EQ(canvas.getPixel32(15, 15), sectionColour(1, 1));

    NxG::bitmap->add(nineColours(), false, std::string("cached panel"));
    aster::BitmapData other(30, 30, true, 0);
    NxRect again(0, 0, 30, 30);
    NxUI9SliceSprite::paintScale9(other, "cached panel", std::vector<int32_t>{4, 4, 7, 7}, again);
    EXPECT_EQ(other.getPixel32(0, 0), sectionColour(0, 0));
}

TEST_F(NxUI9SlicePaintTest, FillRectCopiesAnEqualSectionAndRepeatsTilesBothWays) {
    aster::BitmapData section(2, 2, true, 0);
    const uint32_t c[4] = {0xFF110000u, 0xFF220000u, 0xFF330000u, 0xFF440000u};
    section.setPixel32(0, 0, c[0]);
    section.setPixel32(1, 0, c[1]);
    section.setPixel32(0, 1, c[2]);
    section.setPixel32(1, 1, c[3]);

    aster::BitmapData canvas(9, 9, true, 0);
    NxUI9SliceSprite::bitmapFillRect(canvas, aster::Rectangle(2, 1, 5, 7), section, 0x11);
    expectPixels(canvas, [&](int32_t x, int32_t y) -> uint32_t {
        if (x < 2 || x >= 7 || y < 1 || y >= 8) return 0;
        return c[((y - 1) % 2) * 2 + (x - 2) % 2];
    });

    aster::BitmapData same(2, 2, true, 0);
    NxUI9SliceSprite::bitmapFillRect(same, aster::Rectangle(0, 0, 2, 2), section, 0, true);
    expectPixels(same, [&](int32_t x, int32_t y) { return c[y * 2 + x]; });
}

}  // namespace
}  // namespace nova
