/*
 * Checks the toolkit's built-in widget images. The first test loads each one by its path key
 * through U::getBmp, compares its size with a table, and checks that an embedded resource exists
 * under a name derived from the key. The second test samples exact 32-bit pixels, whose top byte
 * it treats as alpha, and counts opaque pixels in column ranges. Each test calls
 * restoreProgramStart at its start and end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/NxG.hpp"
#include "platform/assets/EmbeddedResources.hpp"
#include "platform/bitmap/BitmapData.hpp"
#include "uikit/core/U.hpp"

// The toolkit's default widget images, as the widgets find them by path key.
namespace nova {
namespace {

TEST(DefaultWidgetImages, SizesAndEmbeddedNames) {
    NxG::restoreProgramStart();
    struct Case {
        const char* file;
        int w;
        int h;
    };
    // Heights in multiples of 18 hold stacked frames that the pixel test reads in 18-row steps;
    // button_toggle's 108 rows make six of them.
    const Case cases[] = {
        {"button", 18, 54},          {"button_toggle", 18, 108},   {"button_thin", 18, 54},
        {"button_arrow_up", 18, 54}, {"button_arrow_down", 18, 54}, {"button_arrow_left", 18, 54},
        {"button_arrow_right", 18, 54}, {"box", 16, 16},           {"check_box", 16, 16},
        {"check_mark", 16, 16},      {"radio", 11, 11},            {"radio_dot", 11, 11},
        {"chrome_flat", 12, 12},     {"tab", 18, 18},              {"tab_back", 18, 18},
        {"dropdown_mark", 10, 6},    {"hilight", 5, 5},            {"invis", 5, 5},
        {"plus_mark", 6, 6},         {"minus_mark", 6, 6},         {"finger_small", 16, 16},
        {"finger_big", 32, 32},      {"tooltip_arrow", 60, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string key = std::string("nova/nova-ui/img/") + c.file + ".png";
        const auto image = U::getBmp(key);
        // ASSERT_TRUE returns from the whole test, so a missing image also skips every later case.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.w);
        EXPECT_EQ(image->height(), c.h);
        // Each '/', '-' and '.' becomes '_', so nova/nova-ui/img/button.png gives
        // nova_nova_ui_img_button_png, which is looked up after the __ASSET__:image___ASSET__
        // prefix.
        std::string classed = key;
        for (auto& ch : classed) {
            if (ch == '/' || ch == '-' || ch == '.') ch = '_';
        }
        EXPECT_TRUE(aster::EmbeddedResources::has("__ASSET__:image___ASSET__" + classed));
    }
    NxG::restoreProgramStart();
}

// Reads the 32-bit value of one pixel, loading the image by the same key scheme as the size test.
uint32_t at(const std::string& file, int x, int y) {
    return U::getBmp("nova/nova-ui/img/" + file + ".png")->getPixel32(x, y);
}

// Counts pixels with a nonzero top byte in columns x0 to x0+w-1 over every row; passing 0 and the
// image width counts the whole image.
int opaqueCount(const std::string& file, int x0, int w) {
    const auto image = U::getBmp("nova/nova-ui/img/" + file + ".png");
    int count = 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = x0; x < x0 + w; ++x) count += (image->getPixel32(x, y) >> 24) != 0;
    }
    return count;
}

TEST(DefaultWidgetImages, ColoursAndExactPixels) {
    NxG::restoreProgramStart();
    // Button faces: fill, bevels, outline, clear corners; highlight and sunken pressed.
    EXPECT_EQ(at("button", 9, 9), 0xFFC5C5C5u);
    EXPECT_EQ(at("button", 9, 1), 0xFFF6F6F6u);
    EXPECT_EQ(at("button", 16, 9), 0xFF8F8F8Fu);
    EXPECT_EQ(at("button", 9, 0), 0xFF000000u);
    EXPECT_EQ(at("button", 0, 0) >> 24, 0u);
    // In the 54-row button, y 27 lies mid-way through the second 18-row frame, and y 19 and 37 lie
    // one row into the second and third frames.
    EXPECT_EQ(at("button", 9, 27), 0xFFDEDEDEu);
    EXPECT_EQ(at("button", 9, 19), 0xFFFFFFFFu);
    EXPECT_EQ(at("button", 9, 37), 0xFF8F8F8Fu);
    // Rows 18*3+1 = 55, 18*4+9 = 81 and 18*5+9 = 99 fall one row into the fourth frame and mid-way
    // through the fifth and sixth.
    EXPECT_EQ(at("button_toggle", 9, 18 * 3 + 1), 0xFF8F8F8Fu);
    EXPECT_EQ(at("button_toggle", 9, 18 * 4 + 9), 0xFFDEDEDEu);
    EXPECT_EQ(at("button_toggle", 9, 18 * 5 + 9), 0xFFC5C5C5u);
    EXPECT_EQ(at("button_thin", 0, 0), 0xFF000000u);
    EXPECT_EQ(at("button_arrow_up", 0, 0) >> 24, 0u);
    EXPECT_EQ(at("button_arrow_up", 9, 12), 0xFFC5C5C5u);
    EXPECT_EQ(at("button_arrow_right", 17, 0) >> 24, 0u);
    EXPECT_EQ(at("box", 0, 0), 0xFF000000u);
    EXPECT_EQ(at("box", 8, 8), 0xFFFFFFFFu);
    EXPECT_EQ(at("check_box", 0, 5), 0xFF3E3E3Eu);
    EXPECT_EQ(at("check_box", 1, 5), 0xFF000000u);
    EXPECT_EQ(at("check_box", 14, 5), 0xFFD4D0C8u);
    EXPECT_EQ(at("check_box", 15, 5), 0xFFFFFFFFu);
    EXPECT_EQ(at("check_box", 8, 8), 0xFFFFFFFFu);
    EXPECT_EQ(opaqueCount("check_mark", 0, 16), 37);
    EXPECT_EQ(at("radio", 0, 0) >> 24, 0u);
    EXPECT_EQ(at("radio", 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(at("radio", 5, 0), 0xFF808080u);
    EXPECT_EQ(at("radio", 5, 10), 0xFFB5B5B5u);
    EXPECT_EQ(opaqueCount("radio_dot", 0, 11), 21);
    EXPECT_EQ(at("radio_dot", 3, 5), 0xFF000000u);
    EXPECT_EQ(at("radio_dot", 2, 5) >> 24, 0u);
    EXPECT_EQ(at("chrome_flat", 6, 6), 0xFF8C8C8Cu);
    EXPECT_EQ(at("chrome_flat", 6, 1), 0xFFD1D1D1u);
    EXPECT_EQ(at("chrome_flat", 10, 6), 0xFF4C4C4Cu);
    EXPECT_EQ(at("chrome_flat", 0, 11) >> 24, 0u);
    EXPECT_EQ(at("tab", 9, 17), 0xFF8C8C8Cu);
    EXPECT_EQ(at("tab_back", 9, 9), 0xFF6C6C6Cu);
    EXPECT_EQ(at("tab_back", 9, 17) >> 24, 0u);
    EXPECT_EQ(at("dropdown_mark", 0, 0), 0xFF000000u);
    EXPECT_EQ(at("dropdown_mark", 0, 4) >> 24, 0u);
    EXPECT_EQ(at("hilight", 2, 2), 0xFF3399FFu);
    EXPECT_EQ(opaqueCount("invis", 0, 5), 0);
    EXPECT_EQ(opaqueCount("plus_mark", 0, 6), 20);
    EXPECT_EQ(at("plus_mark", 0, 0) >> 24, 0u);
    EXPECT_EQ(opaqueCount("minus_mark", 0, 6), 12);
    EXPECT_EQ(at("minus_mark", 0, 2), 0xFF000000u);
    EXPECT_EQ(at("finger_small", 15, 5), 0xFF000000u);
    EXPECT_EQ(at("finger_big", 30, 10), 0xFF000000u);
    // Tooltip arrow: four frames of 64 white pixels; right's tip at (7, 7), its base the left edge.
    for (int f = 0; f < 4; ++f) EXPECT_EQ(opaqueCount("tooltip_arrow", 15 * f, 15), 64) << f;
    EXPECT_EQ(at("tooltip_arrow", 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(at("tooltip_arrow", 7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(at("tooltip_arrow", 8, 7) >> 24, 0u);
    EXPECT_EQ(at("tooltip_arrow", 15 + 7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(at("tooltip_arrow", 15 + 7, 8) >> 24, 0u);
    EXPECT_EQ(at("tooltip_arrow", 30 + 14, 0), 0xFFFFFFFFu);
    EXPECT_EQ(at("tooltip_arrow", 45 + 7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(at("tooltip_arrow", 45 + 7, 6) >> 24, 0u);
    NxG::restoreProgramStart();
}

}  // namespace
}  // namespace nova
