/*
 * Tests how NxUI builds picture widgets from XML: 9-slice chrome, framed boxes, plain or scaled
 * sprites and tile-test boards. It also covers the helpers those builders share: scale-rule
 * lookup, the smoothing flag, slice-grid rescaling, bitmap size limits and clean-up of cached
 * images. Each test parses a fragment into a layout owned by a RecordingOwner and reads back the
 * built asset, its bitmap or its cache keys. The fixture registers a known set of source images
 * and resets the 9-slice statics before and after each test. That reset keeps a shared section
 * cache or counter from carrying over between tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingOwner.hpp"
#include "UIFixture.hpp"
#include "engine/core/frontEnds/BitmapFrontEnd.hpp"
#include "engine/foundation/NxError.hpp"
#include "engine/graphics/NxGraphic.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/core/NxUI.hpp"
#include "uikit/core/NxUI9SliceSprite.hpp"
#include "uikit/core/NxUISprite.hpp"
#include "uikit/core/NxUITileTest.hpp"

namespace nova {
namespace {

using aster::XmlNode;
using test::RecordingOwner;

// Gives each of the nine 9-slice sections its own opaque colour by putting row * 3 + col + 1 in
// the red byte. For example, col 1 and row 1 give 5 << 16, which is 0xFF050000.
uint32_t sectionColour(int32_t col, int32_t row) {
    return 0xFF000000u | static_cast<uint32_t>((row * 3 + col + 1) << 16);
}

// Splits 0..11 into bands 0-3, 4-6 and 7-11, which match a slice9 grid of "4,4,7,7" on the 12 x 12
// panel.
int32_t band(int32_t v) {
    return v < 4 ? 0 : v < 7 ? 1 : 2;
}

// Builds the 12 x 12 "panel" source, so every pixel tells which section it came from after
// slicing.
std::shared_ptr<aster::BitmapData> nineColours() {
    auto bitmap = std::make_shared<aster::BitmapData>(12, 12, true, 0);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) bitmap->setPixel32(x, y, sectionColour(band(x), band(y)));
    }
    return bitmap;
}

// The fixture's constructor and destructor both call resetStatics, so a test starts with the
// section cache on and empty, and leaves it that way.
class NxUIPictureLoaders : public test::UIFixture {
protected:
    NxUIPictureLoaders() {
        resetStatics();
        addImage("assets/gfx/panel.png", *nineColours());
        addImage("assets/gfx/pic.png", aster::BitmapData(12, 12, true, 0xFF336699u));
        addImage("assets/gfx/pic_wide.png", aster::BitmapData(20, 10, true, 0xFF996633u));
        addImage("assets/gfx/pic16.png", aster::BitmapData(16, 16, true, 0xFF000000u));
    }
    ~NxUIPictureLoaders() override {
        // Destroys each widget the test kept, then clears the list, so the images they hold can be
        // released before the statics are reset.
        for (const auto& object : owned) object->destroy();
        owned.clear();
        resetStatics();
    }
    static void resetStatics() {
        NxUI9SliceSprite::useSectionCache = true;
        NxUI9SliceSprite::sectionCache.reset();
        NxUI9SliceSprite::cacheCounter.reset();
    }
    // Wraps the fragment in a <data> root, so several sibling elements can be built as one layout.
    std::shared_ptr<NxUI> load(const std::string& elements) {
        return own(NxUI::create(XmlNode::parse("<data>" + elements + "</data>"), &owner));
    }
    // Returns the asset with id "it" cast to T. It is null when that id was not built or has
    // another type.
    template <class T>
    std::shared_ptr<T> loadOne(const std::string& element) {
        const auto ui = load(element);
        return std::dynamic_pointer_cast<T>(ui->getAsset("it"));
    }
    /// An empty layout to call the loaders on.
    std::shared_ptr<NxUI> layout() { return own(NxUI::create(XmlNode::parse("<data/>"), &owner)); }

    RecordingOwner owner;
};

void expectPixels(const aster::BitmapData& bitmap,
                  const std::function<uint32_t(int32_t, int32_t)>& expected) {
    int misses = 0;
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            // The post-increment reports only the first five wrong pixels, but it still counts
            // every miss for the final check.
            if (bitmap.getPixel32(x, y) != expected(x, y) && misses++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << bitmap.getPixel32(x, y)
                              << " instead of " << expected(x, y);
            }
        }
    }
    EXPECT_EQ(misses, 0);
}

// --- 9-slice ---

TEST_F(NxUIPictureLoaders, AChromePaintsItsNineSectionsOnceForEqualElements) {
    const auto ui = load(R"(<chrome id="a" src="panel" width="100" height="40" slice9="4,4,7,7"/>)");
    const auto chrome = std::dynamic_pointer_cast<NxUI9SliceSprite>(ui->getAsset("a"));
    ASSERT_TRUE(chrome);
    // The 12 - 7 = 5 right columns of the source end the 100-wide result at x = 95. Likewise the 5
    // bottom rows end the 40-tall result at y = 35. Everything between comes from the stretched
    // middle band.
    expectPixels(*chrome->graphic->bitmap, [](int32_t x, int32_t y) {
        return sectionColour(x < 4 ? 0 : x < 95 ? 1 : 2, y < 4 ? 0 : y < 35 ? 1 : 2);
    });
    // Records how many section bitmaps exist so far. A second element with the same source, size
    // and grid must add none.
    const int32_t cuts = NxUI9SliceSprite::bitmapsCreated;
    // A different element name with the same attributes must still hit the section cache and share
    // the same graphic.
    const auto again = load(R"(<nine_slice id="b" src="panel" width="100" height="40" slice9="4,4,7,7"/>)");
    const auto second = std::dynamic_pointer_cast<NxUI9SliceSprite>(again->getAsset("b"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->graphic, chrome->graphic);
    EXPECT_EQ(second->paintScale9_id, "");
    EXPECT_EQ(NxUI9SliceSprite::bitmapsCreated, cuts);
}

TEST_F(NxUIPictureLoaders, EveryNameOfTheNineSliceElementBuildsOne) {
    // All five element names go to the same builder. Without a src, each takes the default chrome
    // image.
    for (const char* name : {"chrome", "nine_slice", "nine_slice_sprite", "nineslice", "nineslicesprite"}) {
        const auto sprite =
            loadOne<NxUI9SliceSprite>(std::string("<") + name + R"( id="it" width="30" height="20"/>)");
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->_asset_id, "nova/nova-ui/img/chrome.png") << name;
        EXPECT_EQ(sprite->get_width(), 30);
    }
    // Building these elements sent nothing to the owner.
    EXPECT_TRUE(owner.requests.empty());
}

TEST_F(NxUIPictureLoaders, NineSliceReadsItsAttributes) {
    struct Case {
        const char* element;
        int32_t tile;
        bool smooth;
        double width;
        double height;
    };
    // Tile words map to 0x10 for horizontal, 0x01 for vertical and 0x11 for both, and "yes" maps
    // to nothing. Width 40.9 is truncated to 40. The min_size and max_size children clamp the
    // height. A resize_ratio of 4 on width 100 gives a height of 100 / 4 = 25.
    const Case cases[] = {
        {R"(<chrome id="it" tile="h"/>)", 0x10, false, 10, 10},
        {R"(<chrome id="it" tile="HORIZONTAL" smooth="TRUE"/>)", 0x10, true, 10, 10},
        {R"(<chrome id="it" tile="v" smooth="1"/>)", 0x01, true, 10, 10},
        {R"(<chrome id="it" tile="vertical"/>)", 0x01, false, 10, 10},
        {R"(<chrome id="it" tile="TRUE"/>)", 0x11, false, 10, 10},
        {R"(<chrome id="it" tile="HV"/>)", 0x11, false, 10, 10},
        {R"(<chrome id="it" tile="vh"/>)", 0x11, false, 10, 10},
        {R"(<chrome id="it" tile="both"/>)", 0x11, false, 10, 10},
        {R"(<chrome id="it" tile="all"/>)", 0x11, false, 10, 10},
        {R"(<chrome id="it" tile="yes" smooth="no"/>)", 0, false, 10, 10},
        {R"(<chrome id="it" width="40.9" height="20"><min_size height="30"/></chrome>)", 0, false, 40, 30},
        {R"(<chrome id="it" width="40" height="50"><max_size height="30"/></chrome>)", 0, false, 40, 30},
        {R"(<chrome id="it" width="100" height="10" resize_ratio="4"/>)", 0, false, 100, 25},
    };
    for (const auto& c : cases) {
        const auto sprite = loadOne<NxUI9SliceSprite>(c.element);
        ASSERT_TRUE(sprite) << c.element;
        EXPECT_EQ(sprite->_tile, c.tile) << c.element;
        EXPECT_EQ(sprite->_smooth, c.smooth) << c.element;
        EXPECT_EQ(sprite->get_width(), c.width) << c.element;
        EXPECT_EQ(sprite->get_height(), c.height) << c.element;
    }
    const auto tinted = loadOne<NxUI9SliceSprite>(
        R"(<chrome id="it" src="panel" slice9="3,3,8,9" color="0xff112233" resize_point="se"/>)");
    EXPECT_EQ(tinted->color.value & 0xFFFFFFu, 0x112233u);
    EXPECT_EQ(tinted->_slice9, (std::vector<int32_t>{3, 3, 8, 9}));
    EXPECT_EQ(tinted->_asset_id, "assets/gfx/panel.png");
    ASSERT_TRUE(tinted->resize_point);
    EXPECT_EQ(tinted->resize_point->x, 1);
    // A colour that is none is logged and the tint stays white.
    EXPECT_EQ(loadOne<NxUI9SliceSprite>(R"(<chrome id="it" color="nope"/>)")->color.value & 0xFFFFFFu, 0xFFFFFFu);
}

// A width or height of 0 leaves the element unbuilt, while omitting both gives a built widget.
TEST_F(NxUIPictureLoaders, AZeroSizedNineSliceIsNoWidget) {
    const auto ui = load(R"(<chrome id="w" width="0"/><chrome id="h" height="0"/><chrome id="ok"/>)");
    EXPECT_FALSE(ui->getAsset("w"));
    EXPECT_FALSE(ui->getAsset("h"));
    EXPECT_TRUE(ui->getAsset("ok"));
}

TEST_F(NxUIPictureLoaders, TheTabMenuLoadsTheFlatChromeByDefault) {
    const auto ui = layout();
    const auto element = XmlNode::parse(R"(<chrome width="40" height="30"/>)");
    // Calls the builder outside a document with the "tab_menu" context, which picks the flat
    // chrome when no src is given.
    const auto flat = std::dynamic_pointer_cast<NxUI9SliceSprite>(ui->_load9SliceSprite(element, "tab_menu"));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->_asset_id, "nova/nova-ui/img/chrome_flat.png");
    // Built outside a layout, the sprite has to be handed to the fixture so the destructor
    // destroys it.
    own(std::dynamic_pointer_cast<NxBasic>(flat));
    // The flat chrome's bottom corners are rounded off: its corner pixel is clear.
    EXPECT_EQ(flat->graphic->bitmap->getPixel32(0, 29) >> 24, 0u);
    EXPECT_EQ(flat->graphic->bitmap->getPixel32(0, 0) >> 24, 0xFFu);
    const auto named = std::dynamic_pointer_cast<NxUI9SliceSprite>(
        ui->_load9SliceSprite(XmlNode::parse(R"(<chrome src="panel"/>)"), "tab_menu"));
    own(std::dynamic_pointer_cast<NxBasic>(named));
    EXPECT_EQ(named->_asset_id, "assets/gfx/panel.png");
}

TEST_F(NxUIPictureLoaders, AScaledNineSliceSourceRescalesItsGridAndFreesThePlainImage) {
    // The 16 x 16 pic16 scaled by 2 becomes a 32 x 32 copy keyed with a "_32x32" suffix. The grid
    // 6,6,11,11 doubles to 12,12,22,22.
    const auto ui = load(R"(<chrome id="it" src="pic16" slice9="6,6,11,11" width="64" height="64">
                              <scale_src scale="2"/></chrome>)");
    const auto sprite = std::dynamic_pointer_cast<NxUI9SliceSprite>(ui->getAsset("it"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->_asset_id, "assets/gfx/pic16.png_32x32");
    EXPECT_EQ(sprite->_slice9, (std::vector<int32_t>{12, 12, 22, 22}));
    // The unscaled path is queued for clean-up, and the scaled copy is recorded as a scaled asset
    // of this layout.
    EXPECT_EQ(ui->_assetsToCleanUp, (std::vector<std::string>{"assets/gfx/pic16.png"}));
    EXPECT_EQ(ui->_scaledAssets, (std::vector<std::string>{"assets/gfx/pic16.png_32x32"}));

    // A copy of scale 1 is the plain image: the grid stays and the image is still shown.
    const auto plain = load(R"(<chrome id="it" src="panel" slice9="4,4,7,7" width="30" height="30">
                                 <scale_src scale="1"/></chrome>)");
    const auto same = std::dynamic_pointer_cast<NxUI9SliceSprite>(plain->getAsset("it"));
    EXPECT_EQ(same->_slice9, (std::vector<int32_t>{4, 4, 7, 7}));
    EXPECT_EQ(same->_asset_id, "assets/gfx/panel.png");
    // Pixel (15, 15) of the 30 x 30 result lies in the middle section, so it shows the source's
    // centre colour.
    EXPECT_EQ(same->graphic->bitmap->getPixel32(15, 15), sectionColour(1, 1));
}

TEST_F(NxUIPictureLoaders, SliceGridRescaling) {
    // Registers a 32 x 32 and a 16 x 16 bitmap under plain keys, so the scaled size is compared
    // directly against pic16's 16 x 16.
    NxG::bitmap->add(std::make_shared<aster::BitmapData>(32, 32, true, 0), false, std::string("big"));
    NxG::bitmap->add(std::make_shared<aster::BitmapData>(16, 16, true, 0), false, std::string("same"));
    const auto ui = layout();
    const auto element = XmlNode::parse(R"(<chrome src="pic16"/>)");
    struct Case {
        std::optional<std::vector<int32_t>> grid;
        std::string scaledKey;
        std::optional<std::vector<int32_t>> expected;
    };
    // "big" doubles each entry, and a two-entry grid is padded with zeros. A key of equal size,
    // pic16 itself or an unknown key leaves the grid unchanged. An absent grid stays absent.
    const std::vector<Case> cases = {
        {std::vector<int32_t>{6, 6, 11, 11}, "big", std::vector<int32_t>{12, 12, 22, 22}},
        {std::vector<int32_t>{6, 6}, "big", std::vector<int32_t>{12, 12, 0, 0}},
        {std::vector<int32_t>{6, 6, 11, 11}, "same", std::vector<int32_t>{6, 6, 11, 11}},
        {std::vector<int32_t>{6, 6, 11, 11}, "assets/gfx/pic16.png", std::vector<int32_t>{6, 6, 11, 11}},
        {std::vector<int32_t>{6, 6, 11, 11}, "missing", std::vector<int32_t>{6, 6, 11, 11}},
        {std::nullopt, "big", std::nullopt},
    };
    // Each case is copied into c, so the second check shows the function writes its result back
    // into the grid it was given.
    for (auto c : cases) {
        const auto result = ui->load9SliceSprite_scaleSub(element, c.grid, c.scaledKey);
        EXPECT_EQ(result, c.expected) << c.scaledKey;
        EXPECT_EQ(c.grid, c.expected) << "changed in place: " << c.scaledKey;
    }
    // Without the plain image there is nothing to compare with.
    auto grid = std::optional<std::vector<int32_t>>(std::vector<int32_t>{1, 2, 3, 4});
    EXPECT_EQ(ui->load9SliceSprite_scaleSub(XmlNode::parse(R"(<chrome src="nothere"/>)"), grid, "big"), grid);
}

// --- box ---

TEST_F(NxUIPictureLoaders, ABoxIsAFrameSharedByEqualBoxes) {
    // Two boxes with equal size and default style must get one shared graphic.
    const auto ui = load(R"(<box id="a" width="100" height="50"/><box id="b" width="100" height="50"/>)");
    const auto a = std::dynamic_pointer_cast<NxUISprite>(ui->getAsset("a"));
    const auto b = std::dynamic_pointer_cast<NxUISprite>(ui->getAsset("b"));
    ASSERT_TRUE(a && b);
    // The key holds the size, then the frame colour 0xFF000000 read as a signed 32-bit number
    // (-16777216), then 1.
    EXPECT_EQ(a->graphic->key, std::optional<std::string>("100x50:-16777216:1"));
    EXPECT_EQ(a->graphic, b->graphic);
    expectPixels(*a->graphic->bitmap, [](int32_t x, int32_t y) {
        // The default frame is one pixel wide on all four edges, and the inside stays clear.
        const bool frame = x == 0 || y == 0 || x == 99 || y == 49;
        return frame ? 0xFF000000u : 0u;
    });
}

TEST_F(NxUIPictureLoaders, BoxThicknessColourAndLimits) {
    struct Case {
        const char* element;
        int32_t width;
        int32_t height;
        uint32_t outside;
        uint32_t inside;
    };
    // Thickness 0 draws nothing. Thickness 5 fills a 10 x 10 box up to its centre. Thickness 2 on
    // 20 x 8 leaves the centre clear. An empty colour draws nothing. The min_size and max_size
    // children clamp the height, starting from the default 10 x 10.
    const Case cases[] = {
        {R"(<box id="it" thickness="0"/>)", 10, 10, 0, 0},
        {R"(<box id="it" thickness="5" color="0xff00ff00"/>)", 10, 10, 0xFF00FF00u, 0xFF00FF00u},
        {R"(<box id="it" thickness="2" width="20" height="8" color="0xFF0000FF"/>)", 20, 8, 0xFF0000FFu, 0},
        {R"(<box id="it" color=""/>)", 10, 10, 0, 0},
        {R"(<box id="it" height="20"><min_size height="40"/></box>)", 10, 40, 0xFF000000u, 0},
        {R"(<box id="it" height="50"><max_size height="30"/></box>)", 10, 30, 0xFF000000u, 0},
    };
    for (const auto& c : cases) {
        const auto box = loadOne<NxUISprite>(c.element);
        ASSERT_TRUE(box) << c.element;
        const auto& pixels = *box->graphic->bitmap;
        EXPECT_EQ(pixels.width(), c.width) << c.element;
        EXPECT_EQ(pixels.height(), c.height) << c.element;
        EXPECT_EQ(pixels.getPixel32(0, 0), c.outside) << c.element;
        EXPECT_EQ(pixels.getPixel32(c.width / 2, c.height / 2), c.inside) << c.element;
    }
    // An unreadable colour word falls back to the black frame, while an empty colour draws
    // nothing.
    EXPECT_EQ(loadOne<NxUISprite>(R"(<box id="it" color="nope"/>)")->graphic->bitmap->getPixel32(0, 0), 0xFF000000u);
}

// --- sprite ---

TEST_F(NxUIPictureLoaders, ASpriteWithoutAnImageIsARectangleOfItsColour) {
    struct Case {
        const char* element;
        int32_t width;
        int32_t height;
        uint32_t colour;
    };
    // Percent sizes are taken of the 800 x 600 game. A missing colour gives a transparent fill,
    // and "red" is read as a colour name.
    const Case cases[] = {
        {R"(<sprite id="it" width="100%" height="100%" color="0x88000000"/>)", 800, 600, 0x88000000u},
        {R"(<sprite id="it" width="100%" height="100%"/>)", 800, 600, 0},
        {R"(<sprite id="it" width="30" height="20" color="red"/>)", 30, 20, 0xFFFF0000u},
        // No source and no size: a single pixel.
        {R"(<sprite id="it" color="0xff00ff00"/>)", 1, 1, 0xFF00FF00u},
        {R"(<sprite id="it" width="30" height="20"><min_size height="40"/></sprite>)", 30, 40, 0},
    };
    for (const auto& c : cases) {
        const auto sprite = loadOne<NxUISprite>(c.element);
        ASSERT_TRUE(sprite) << c.element;
        EXPECT_EQ(sprite->get_width(), c.width) << c.element;
        EXPECT_EQ(sprite->get_height(), c.height) << c.element;
        EXPECT_EQ(sprite->graphic->bitmap->getPixel32(0, 0), c.colour) << c.element;
    }
    // Here, unlike a box, an unreadable colour gives a transparent fill.
    EXPECT_EQ(loadOne<NxUISprite>(R"(<sprite id="it" width="3" height="3" color="nope"/>)")->graphic->bitmap->getPixel32(0, 0),
              0u);
}

TEST_F(NxUIPictureLoaders, ASpriteShowsItsImageAtItsOwnOrTheGivenSize) {
    struct Case {
        const char* element;
        std::string key;
        int32_t width;
        int32_t height;
        int32_t axis;
    };
    // A size different from the image's own gives a resized copy keyed with a "_WxH" suffix. The
    // axis is 1 when the height was derived from the ratio, 0 when the width was, and -1
    // otherwise. For example, width 40 with ratio 2 gives 40 / 2 = 20.
    const Case cases[] = {
        {R"(<sprite id="it" src="pic"/>)", "assets/gfx/pic.png", 12, 12, -1},
        {R"(<sprite id="it" src="pic" width="24" height="6"/>)", "assets/gfx/pic.png_24x6", 24, 6, -1},
        // One side and a ratio: the other follows (width over height).
        {R"(<sprite id="it" src="pic" width="40" resize_ratio="2"/>)", "assets/gfx/pic.png_40x20", 40, 20, 1},
        {R"(<sprite id="it" src="pic" height="15" resize_ratio="2"/>)", "assets/gfx/pic.png_30x15", 30, 15,
         0},
        // One side without a ratio keeps the image's own on the other.
        {R"(<sprite id="it" src="pic" width="30"/>)", "assets/gfx/pic.png_30x12", 30, 12, -1},
        // With limits, their minimum of 0 lifts a side not given (-1) to 0: no longer the image's own.
        {R"(<sprite id="it" src="pic" width="30"><min_size width="10"/></sprite>)", "assets/gfx/pic.png_30x0",
         30, 1, -1},
        // A scale child picks the variant; a size given scales the element's own image.
        {R"(<sprite id="it" src="pic"><scale suffix="_wide"/></sprite>)", "assets/gfx/pic_wide.png", 20, 10,
         -1},
        {R"(<sprite id="it" src="pic"><scale screen_ratio="1" suffix="_wide"/></sprite>)",
         "assets/gfx/pic.png", 12, 12, -1},
        {R"(<sprite id="it" src="pic" width="24" height="6"><scale suffix="_wide"/></sprite>)",
         "assets/gfx/pic.png_24x6", 24, 6, -1},
    };
    for (const auto& c : cases) {
        const auto sprite = loadOne<NxUISprite>(c.element);
        ASSERT_TRUE(sprite) << c.element;
        EXPECT_EQ(sprite->graphic->key, std::optional<std::string>(c.key)) << c.element;
        EXPECT_EQ(sprite->get_width(), c.width) << c.element;
        EXPECT_EQ(sprite->get_height(), c.height) << c.element;
        EXPECT_EQ(sprite->resize_ratio_axis, c.axis) << c.element;
    }
    const auto anchored =
        loadOne<NxUISprite>(R"(<sprite id="it" src="pic" resize_point="c" resize_ratio="1.5"/>)");
    ASSERT_TRUE(anchored->resize_point);
    EXPECT_EQ(anchored->resize_point->x, 0.5);
    EXPECT_EQ(anchored->resize_ratio, 1.5);
    // A missing image is not an error: the sprite shows nothing of it.
    EXPECT_TRUE(loadOne<NxUISprite>(R"(<sprite id="it" src="nothere" width="10" height="10"/>)"));
}

TEST_F(NxUIPictureLoaders, ScaleChildrenAreChosenByTheScreensRatio) {
    // The screen is set to 1280 x 720 (ratio about 1.778), so the screen_ratio rules below match
    // or fail against it.
    NxG::width = 1280;
    NxG::height = 720;
    struct Case {
        const char* children;
        std::string key;
    };
    // A ratio within tolerance matches, and so does a rule without screen_ratio or with -1. A
    // ratio of 0 or 1.33 does not match.
    const Case cases[] = {
        {R"(<scale screen_ratio="1.77" tolerance="0.01" width="24" height="24"/>)",
         "assets/gfx/pic.png_24x24"},
        {R"(<scale screen_ratio="1.33" tolerance="0.01" width="24" height="24"/>)", "assets/gfx/pic.png"},
        {R"(<scale screen_ratio="0" width="24" height="24"/>)", "assets/gfx/pic.png"},
        {R"(<scale screen_ratio="-1" width="24" height="24"/>)", "assets/gfx/pic.png_24x24"},
        {R"(<scale width="24" height="24"/>)", "assets/gfx/pic.png_24x24"},
        // The first match only: a later one is never tried.
        {R"(<scale screen_ratio="1.33" width="6" height="6"/><scale width="24" height="36"/><scale width="8" height="8"/>)",
         "assets/gfx/pic.png_24x36"},
        // Factors: uniform, per axis, to a height; a size before the factors.
        {R"(<scale scale="2"/>)", "assets/gfx/pic.png_24x24"},
        {R"(<scale value="0.5"/>)", "assets/gfx/pic.png_6x6"},
        {R"(<scale scale_x="2" scale_y="0.5"/>)", "assets/gfx/pic.png_24x6"},
        {R"(<scale to_height="36"/>)", "assets/gfx/pic.png_36x36"},
        {R"(<scale scale="2" width="5" height="10"/>)", "assets/gfx/pic.png_10x20"},
        // A suffix alone: the variant at its own size.
        {R"(<scale suffix="_wide"/>)", "assets/gfx/pic_wide.png"},
        // A zero size ends the search with the plain image.
        {R"(<scale width="0" height="24"/><scale width="24" height="24"/>)", "assets/gfx/pic.png"},
    };
    for (const auto& c : cases) {
        const auto ui = layout();
        const auto element = XmlNode::parse(std::string(R"(<sprite src="pic">)") + c.children + "</sprite>");
        EXPECT_EQ(ui->loadScaledSrc(element), c.key) << c.children;
        // A layout records a scaled asset only when the returned key differs from the plain path.
        const bool scaled = c.key != "assets/gfx/pic.png";
        EXPECT_EQ(ui->_scaledAssets->size(), scaled ? 1u : 0u) << c.children;
    }
    const auto ui = layout();
    // A missing or empty src yields an empty key, even with a scale child.
    EXPECT_EQ(ui->loadScaledSrc(XmlNode::parse(R"(<sprite/>)")), "");
    EXPECT_EQ(ui->loadScaledSrc(XmlNode::parse(R"(<sprite src=""><scale/></sprite>)")), "");
}

TEST_F(NxUIPictureLoaders, AMissingImageInTheScaleRuleFallsBackToItsPath) {
    struct Case {
        const char* child;
        int32_t tilesDown;
        std::string key;
    };
    // With no image to measure, a factor rule returns the plain path, whatever the tile count. A
    // to_height rule returns an empty key.
    const Case cases[] = {
        {R"(<scale scale="2"/>)", 1, "assets/gfx/nothere.png"},
        {R"(<scale scale_x="2" scale_y="2"/>)", 1, "assets/gfx/nothere.png"},
        {R"(<scale scale="2"/>)", 3, "assets/gfx/nothere.png"},
        {R"(<scale width="20" height="20"/>)", 3, "assets/gfx/nothere.png"},
        // No factor without the image: a copy at its own size, which has no key.
        {R"(<scale to_height="24"/>)", 1, ""},
    };
    const auto ui = layout();
    for (const auto& c : cases) {
        const auto element = XmlNode::parse(std::string(R"(<sprite src="nothere">)") + c.child + "</sprite>");
        EXPECT_EQ(ui->loadScaledSrc(element, "src", "scale", 1, c.tilesDown), c.key)
            << c.child << c.tilesDown;
    }
    // None of the failed lookups recorded a scaled asset.
    EXPECT_TRUE(ui->_scaledAssets->empty());

    // A strip of frames scales frame by frame.
    addImage("assets/gfx/strip.png", aster::BitmapData(10, 20, true, 0xFF00FF00u));
    const auto strip = XmlNode::parse(R"(<sprite src="strip"><scale scale="2"/></sprite>)");
    // The 10 x 20 strip with tiles down 2 and factor 2 gives a "_x2" key and a 20 x 40 bitmap.
    EXPECT_EQ(ui->loadScaledSrc(strip, "src", "scale", 1, 2), "assets/gfx/strip.png_x2");
    ASSERT_TRUE(NxG::bitmap->_cache.count("assets/gfx/strip.png_x2"));
    EXPECT_EQ(NxG::bitmap->_cache.at("assets/gfx/strip.png_x2")->bitmap->width(), 20);
    EXPECT_EQ(NxG::bitmap->_cache.at("assets/gfx/strip.png_x2")->bitmap->height(), 40);
    EXPECT_EQ(ui->_scaledAssets, (std::vector<std::string>{"assets/gfx/strip.png_x2"}));
}

TEST_F(NxUIPictureLoaders, SmoothingFlag) {
    struct Case {
        const char* element;
        bool fallback;
        bool expected;
    };
    // A non-empty smooth wins: "TRUE" and "1" are true and any other word is false. Antialias is
    // read only when smooth is present but empty. Otherwise the fallback is used.
    const Case cases[] = {
        {R"(<s/>)", true, true},
        {R"(<s/>)", false, false},
        {R"(<s smooth="TRUE"/>)", false, true},
        {R"(<s smooth="1"/>)", false, true},
        {R"(<s smooth="no"/>)", true, false},  // every other word is false, whatever the default
        {R"(<s smooth="" antialias="false"/>)", true, false},
        {R"(<s smooth="" antialias="True"/>)", false, true},
        {R"(<s smooth=""/>)", true, true},
        {R"(<s antialias="false"/>)", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NxUI::loadSmooth(XmlNode::parse(c.element), c.fallback), c.expected) << c.element;
}

// --- tile test ---

TEST_F(NxUIPictureLoaders, ATileTestFillsItsSizeWithTilesOfTwoPixelsAtLeast) {
    struct Case {
        const char* element;
        int32_t across;
        int32_t down;
        double width;
        double height;
    };
    // Tiles stay square at the smaller of width / across and height / down, but are at least 2
    // pixels. For example, 90 x 40 with 3 x 2 tiles gives min(30, 20) = 20 and a size of 60 x 40,
    // and 20 tiles across 10 pixels give 2-pixel tiles and 40 x 4. Counts below 1 become 1.
    const Case cases[] = {
        {R"(<tile_test id="it" width="10" height="10"/>)", 2, 2, 10, 10},
        {R"(<tile_test id="it" width="10" height="10" tiles_w="20"/>)", 20, 2, 40, 4},
        {R"(<tile_test id="it" width="90" height="40" tiles_w="3" tiles_h="2"/>)", 3, 2, 60, 40},
        {R"(<tile_test id="it" width="10" height="10"><min_size width="40" height="40"/></tile_test>)", 2, 2,
         40, 40},
        {R"(<tile_test id="it" width="100" height="100"><max_size width="30"/></tile_test>)", 2, 2, 30, 30},
        // No tiles: one.
        {R"(<tile_test id="it" width="10" height="10" tiles_w="0" tiles_h="-2"/>)", 1, 1, 10, 10},
    };
    for (const auto& c : cases) {
        const auto tiles = loadOne<NxUITileTest>(c.element);
        ASSERT_TRUE(tiles) << c.element;
        EXPECT_EQ(tiles->_tilesWide, c.across) << c.element;
        EXPECT_EQ(tiles->_tilesTall, c.down) << c.element;
        EXPECT_EQ(tiles->get_width(), c.width) << c.element;
        EXPECT_EQ(tiles->get_height(), c.height) << c.element;
    }
    const auto board = loadOne<NxUITileTest>(R"(<tile_test id="it" width="10" height="10"/>)");
    // The pixel bitmap is a 2 x 2 checkerboard, and scale x = 5 stretches it to the 10-pixel size.
    const auto pixels = board->get_pixels();
    EXPECT_EQ(pixels->getPixel32(0, 0), 0xFFC4C4C4u);
    EXPECT_EQ(pixels->getPixel32(1, 0), 0xFF808080u);
    EXPECT_EQ(pixels->getPixel32(0, 1), 0xFF808080u);
    EXPECT_EQ(pixels->getPixel32(1, 1), 0xFFC4C4C4u);
    EXPECT_EQ(board->scale->x, 5);
}

TEST_F(NxUIPictureLoaders, TileTestColoursSettingsAndStoredBase) {
    const auto tiles = loadOne<NxUITileTest>(
        R"(<tile_test id="it" color1="0xFF0000FF" color2="nope" base_tile_size="4" floor_to_even="true"/>)");
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->_color1.value, 0xFF0000FFu);
    // An unreadable colour or an empty colour both give 0, so that tile is transparent.
    EXPECT_EQ(tiles->_color2.value, 0u);  // no colour: transparent
    EXPECT_EQ(loadOne<NxUITileTest>(R"(<tile_test id="it" color1=""/>)")->_color1.value, 0u);
    EXPECT_TRUE(tiles->floorToEven);
    EXPECT_EQ(tiles->baseTileSize, 4);
    // 10 / 2 = 5, lowered to even; the base takes effect at the next build.
    EXPECT_EQ(tiles->get_width(), 8);
    // Resizing to 0 x 0 keeps the previous width of 8.
    tiles->resize(0, 0);
    EXPECT_EQ(tiles->get_width(), 8);
}

TEST_F(NxUIPictureLoaders, SizesBeyondTheLargestBitmapFailTheElementWithATextError) {
    // Each element asks for a bitmap larger than allowed, either directly or through a scaled
    // source.
    for (const char* element : {
             R"(<sprite width="99999999999"/>)",
             R"(<sprite src="pic" width="20000" height="5"/>)",
             R"(<box height="99999999999"/>)",
             R"(<chrome width="20000"/>)",
             R"(<tile_test tiles_w="99999999999"/>)",
         }) {
        const auto info = XmlNode::parse(element);
        // Calls the element's builder from the name-to-builder table directly, so the NxError
        // reaches the test instead of being caught.
        EXPECT_THROW(NxUI::elementKinds().at(info.name())(*own(NxUI::create()), info), NxError) << element;
        // Inside a document, the element is logged and left out; the rest is built.
        test::TraceRecorder traces;
        const auto ui = load(std::string(element) + R"(<region id="after"/>)");
        EXPECT_NE(ui->getAsset("after"), nullptr) << element;
        // Exactly one trace line is expected per bad element, and it names the element and the
        // size error.
        ASSERT_EQ(traces.lines.size(), 1u) << element;
        EXPECT_TRUE(traces.lines[0].starts_with("NxUI: <" + info.name() + "> is not built: Invalid BitmapData size"))
            << traces.lines[0];
    }
}

// --- clean-up ---

TEST_F(NxUIPictureLoaders, CleanupLetsAnImageStillShownLeaveWithItsLastUser) {
    const auto ui = layout();
    // This sprite keeps pic.png in use while clean-up runs.
    const auto shown = own(NxUISprite::create(0, 0, std::string("assets/gfx/pic.png")));
    const auto bitmap = shown->graphic->bitmap;
    // Caches panel.png without any user, so clean-up can remove it outright.
    NxG::bitmap->add(std::string("assets/gfx/panel.png"));
    ui->addToCleanup("assets/gfx/pic.png");
    ui->addToCleanup("assets/gfx/panel.png");
    // A path that was never cached is passed to clean-up too, and the test still runs to
    // completion.
    ui->addToCleanup("never cached");
    ui->cleanup();
    EXPECT_EQ(NxG::bitmap->_cache.count("assets/gfx/panel.png"), 0u);
    ASSERT_EQ(NxG::bitmap->_cache.count("assets/gfx/pic.png"), 1u);
    // pic.png stays cached and its bitmap stays live while the sprite shows it.
    EXPECT_FALSE(bitmap->disposed());
    EXPECT_EQ(shown->graphic->bitmap->getPixel32(0, 0), 0xFF336699u);
    // Destroying the last user lets the pending clean-up remove pic.png from the cache.
    shown->destroy();
    EXPECT_EQ(NxG::bitmap->_cache.count("assets/gfx/pic.png"), 0u);
}

}  // namespace
}  // namespace nova
