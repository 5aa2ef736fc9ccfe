/*
 * Checks every debugger icon class against one table of expected resource names and sizes. Each
 * icon is made two ways, by its constructor and through its NxBitmapClass, and both must decode
 * the embedded image at the image's own size, transparent, with some but not all pixels painted,
 * whatever size or fill was asked. A few icons are also checked outline by outline through
 * shape(), which turns alpha into rows of '#' and '.'. One test swaps a class's resource name to
 * see that a missing image gives an empty bitmap without throwing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug/GraphicArrowLeft.hpp"
#include "engine/debug/GraphicArrowRight.hpp"
#include "engine/debug/GraphicBitmapLog.hpp"
#include "engine/debug/GraphicCloseButton.hpp"
#include "engine/debug/GraphicConsole.hpp"
#include "engine/debug/GraphicDrawDebug.hpp"
#include "engine/debug/GraphicInteractive.hpp"
#include "engine/debug/GraphicLog.hpp"
#include "engine/debug/GraphicNova.hpp"
#include "engine/debug/GraphicStats.hpp"
#include "engine/debug/GraphicWatch.hpp"
#include "engine/debug/GraphicWindowHandle.hpp"
#include "engine/debug/interaction/tools/GraphicCursorCross.hpp"
#include "engine/debug/interaction/tools/GraphicEraserTool.hpp"
#include "engine/debug/interaction/tools/GraphicMoverTool.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorDefault.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorRotate.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorScaleX.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorScaleXY.hpp"
#include "engine/debug/interaction/tools/GraphicTransformCursorScaleY.hpp"
#include "engine/debug/interaction/tools/GraphicTransformTool.hpp"
#include "engine/debug/stats/GraphicMaximizeButton.hpp"
#include "engine/debug/stats/GraphicMinimizeButton.hpp"

using namespace nova;

namespace {

// One row of the icon table: the resource name and size the test expects, next to the class's own
// name, constructor and class object, so each test can loop over every icon in the same way.
struct Icon {
    const char* resourceName;  // as the embedded resources know it
    int width;
    int height;
    // Compared with resourceName in the first test, so a class whose static name differs from the
    // expected resource fails there under that resource's trace.
    const std::string& classResourceName;
    // Wraps the class's (width, height) constructor; the tests pass 100 x 100 or 0 x 0 to show
    // that the asked size is not used.
    std::function<std::shared_ptr<aster::BitmapData>(int32_t, int32_t)> construct;
    // The class's bitmap-class object, whose create() is the second way of making the icon.
    NxBitmapClass asClass;
};

// Builds one Icon from the type T, so the table names each class once and spells out only the
// expected resource name and size.
template <class T>
Icon icon(const char* resourceName, int width, int height) {
    return {resourceName, width, height, T::resourceName,
            [](int32_t w, int32_t h) { return std::make_shared<T>(w, h); }, T::asClass()};
}

// Built on the first call and shared by every test that loops over all icons; the sizes are the
// decoded images' own, from 8 to 12 pixels square.
const std::vector<Icon>& icons() {
    static const std::vector<Icon> all = {
        icon<GraphicArrowLeft>("__ASSET__:bitmap_nova_system_debug_GraphicArrowLeft", 11, 11),
        icon<GraphicArrowRight>("__ASSET__:bitmap_nova_system_debug_GraphicArrowRight", 11, 11),
        icon<GraphicBitmapLog>("__ASSET__:bitmap_nova_system_debug_GraphicBitmapLog", 11, 11),
        icon<GraphicCloseButton>("__ASSET__:bitmap_nova_system_debug_GraphicCloseButton", 8, 8),
        icon<GraphicConsole>("__ASSET__:bitmap_nova_system_debug_GraphicConsole", 11, 11),
        icon<GraphicInteractive>("__ASSET__:bitmap_nova_system_debug_GraphicInteractive", 11, 11),
        icon<GraphicLog>("__ASSET__:bitmap_nova_system_debug_GraphicLog", 11, 11),
        icon<GraphicStats>("__ASSET__:bitmap_nova_system_debug_GraphicStats", 11, 11),
        icon<GraphicWatch>("__ASSET__:bitmap_nova_system_debug_GraphicWatch", 11, 11),
        icon<GraphicDrawDebug>("__ASSET__:bitmap_nova_system_debug__NxDebugger_GraphicDrawDebug", 11, 11),
        icon<GraphicNova>("__ASSET__:bitmap_nova_system_debug__NxDebugger_GraphicNova", 12, 12),
        icon<GraphicWindowHandle>("__ASSET__:bitmap_nova_system_debug__Window_GraphicWindowHandle", 10, 10),
        icon<GraphicCursorCross>("__ASSET__:bitmap_nova_system_debug_interaction_tools_GraphicCursorCross", 11, 11),
        icon<GraphicEraserTool>("__ASSET__:bitmap_nova_system_debug_interaction_tools__Eraser_GraphicEraserTool",
                                11, 11),
        icon<GraphicMoverTool>("__ASSET__:bitmap_nova_system_debug_interaction_tools__Mover_GraphicMoverTool", 11,
                               11),
        icon<GraphicTransformCursorDefault>(
            "__ASSET__:bitmap_nova_system_debug_interaction_tools__Transform_GraphicTransformCursorDefault", 11, 11),
        icon<GraphicTransformCursorRotate>(
            "__ASSET__:bitmap_nova_system_debug_interaction_tools__Transform_GraphicTransformCursorRotate", 10, 10),
        icon<GraphicTransformCursorScaleX>(
            "__ASSET__:bitmap_nova_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleX", 10, 10),
        icon<GraphicTransformCursorScaleXY>(
            "__ASSET__:bitmap_nova_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleXY", 10, 10),
        icon<GraphicTransformCursorScaleY>(
            "__ASSET__:bitmap_nova_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleY", 10, 10),
        icon<GraphicTransformTool>(
            "__ASSET__:bitmap_nova_system_debug_interaction_tools__Transform_GraphicTransformTool", 11, 11),
        icon<GraphicMaximizeButton>("__ASSET__:bitmap_nova_system_debug_stats__Stats_GraphicMaximizeButton", 10, 10),
        icon<GraphicMinimizeButton>("__ASSET__:bitmap_nova_system_debug_stats__Stats_GraphicMinimizeButton", 10, 10),
    };
    return all;
}

// True only when both sizes match and every 32-bit pixel matches in order; the four-iterator
// std::equal also returns false when the pixel counts differ.
bool samePixels(const aster::BitmapData& a, const aster::BitmapData& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin(), b.pixels().end());
}

/// The icon's pixels as rows of '#' (painted) and '.' (clear).
std::vector<std::string> shape(const aster::BitmapData& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        // A pixel counts as painted when its top byte, the alpha, is non-zero; colour is ignored,
        // so the rows compare outlines only.
        for (int x = 0; x < image.width(); ++x) row += (image.getPixel32(x, y) >> 24) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// For every icon the class name matches the table, a 100 x 100 request still yields the table's
// size, the bitmap is transparent, and the count of painted pixels lies strictly between 0 and
// width times height, e.g. between 0 and 121 for an 11 x 11 icon.
TEST(DebuggerIcons, EachDecodesItsOwnResourceAtTheImagesSizeNotTheAskedOne) {
    for (const auto& i : icons()) {
        // Tags any failure inside the loop with the icon's resource name, so one failing icon is
        // identifiable among the many.
        SCOPED_TRACE(i.resourceName);
        EXPECT_EQ(i.classResourceName, i.resourceName);
        const auto image = i.construct(100, 100);
        EXPECT_EQ(image->width(), i.width);
        EXPECT_EQ(image->height(), i.height);
        EXPECT_TRUE(image->transparent());
        const auto painted = std::count_if(image->pixels().begin(), image->pixels().end(),
                                           [](uint32_t p) { return (p >> 24) != 0; });
        EXPECT_GT(painted, 0) << "an icon shows something";
        EXPECT_LT(painted, i.width * i.height) << "on a clear ground";
    }
}

// Made through its class with (0, 0), each icon must be transparent and equal the constructed one
// pixel for pixel; the last check pins the dotted name that the cursor's class object carries.
TEST(DebuggerIcons, MadeFromTheirClassTheyEqualTheConstructedOnes) {
    for (const auto& i : icons()) {
        SCOPED_TRACE(i.resourceName);
        const auto made = i.asClass.create({0, 0});
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->transparent());
        EXPECT_TRUE(samePixels(*made, *i.construct(0, 0)));
    }
    EXPECT_EQ(GraphicCursorCross::asClass().name, "nova.system.debug.interaction.tools.GraphicCursorCross");
}

// Feeds GraphicLog's class each argument form: the size and fill never change the result, which
// stays 11 x 11, and only the transparency flag does.
TEST(DebuggerIcons, MadeFromTheirClassTheyTakeTheWholeArgumentList) {
    struct Case {
        const char* what;
        NxBitmapArguments arguments;
        bool transparent;
    };
    // An opaque bitmap differs from the constructed transparent one, so samePixels is expected to
    // hold exactly in the transparent cases.
    const Case cases[] = {
        {"(0, 0): the defaults for the rest", {0, 0}, true},
        {"a size is not used", {100, 100}, true},
        {"opaque", {0, 0, false}, false},
        {"opaque, the fill is not used", {0, 0, false, 0xFF00FF00}, false},
        {"transparent, the fill is not used", {0, 0, true, 0x00000000}, true},
    };
    const GraphicLog constructed(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = GraphicLog::asClass().create(c.arguments);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->width(), 11);
        EXPECT_EQ(made->height(), 11);
        EXPECT_EQ(made->transparent(), c.transparent);
        EXPECT_EQ(samePixels(*made, constructed), c.transparent);
        // A line is white either way; the ground between the lines is clear only in a
        // transparent bitmap.
        EXPECT_EQ(made->getPixel32(2, 1), 0xFFFFFFFFu);
        // Row 0 of the log icon holds no line, so its alpha is 0 in a transparent bitmap and 0xFF
        // in an opaque one.
        EXPECT_EQ(made->getPixel32(2, 0) >> 24, c.transparent ? 0u : 0xFFu);
    }
}

// The transform tool's default cursor must be pixel for pixel the pointer's cross, an 11 x 11
// cross whose one-pixel bars meet at (5, 5).
TEST(DebuggerIcons, TheTransformToolsDefaultCursorIsThePointersCross) {
    const GraphicCursorCross cross;
    const GraphicTransformCursorDefault transform;
    EXPECT_TRUE(samePixels(cross, transform));
    EXPECT_EQ(shape(cross), (std::vector<std::string>{
                                ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#.....",
                                "###########", ".....#.....", ".....#.....", ".....#.....", ".....#.....",
                                ".....#.....",
                            }));
}

// Pins the outlines of the log and stats icons, the grip's triangle and the logo's exact colours,
// so a wrong or swapped resource fails here even when its size is right.
TEST(DebuggerIcons, ThePicturesHoldWhatTheirNamesSay) {
    EXPECT_EQ(shape(GraphicLog()), (std::vector<std::string>{
                                       "...........", "..#######..", "...........", "..#######..", "...........",
                                       "..#######..", "...........", "..#######..", "...........", "..#######..",
                                       "...........",
                                   }));
    // Three two-pixel bars of 3, 6 and 8 pixels standing on row 9.
    const GraphicStats stats;
    // Only the rows where a bar begins or the pattern changes are checked, plus the blank rows 1
    // and 10 around the bars.
    const auto rows = shape(stats);
    EXPECT_EQ(rows[9], ".##.##.##..");
    EXPECT_EQ(rows[10], "...........");
    EXPECT_EQ(rows[7], ".##.##.##..");
    EXPECT_EQ(rows[6], "....##.##..");
    EXPECT_EQ(rows[4], "....##.##..");
    EXPECT_EQ(rows[3], ".......##..");
    EXPECT_EQ(rows[2], ".......##..");
    EXPECT_EQ(rows[1], "...........");

    // The grip: black and white lines at alpha 166 in the lower right half, nothing above it.
    const GraphicWindowHandle grip;
    bool black = false, white = false;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const uint32_t p = grip.getPixel32(x, y);
            // x + y < 9 is the upper-left triangle: (4, 4) sums to 8 and must be fully clear,
            // while (4, 5) sums to 9 and may be painted.
            if (x + y < 9) {
                EXPECT_EQ(p, 0u) << x << "," << y;
            } else if (p != 0) {
                EXPECT_EQ(p >> 24, 166u) << x << "," << y;
                black |= (p & 0xFFFFFF) == 0;
                white |= (p & 0xFFFFFF) == 0xFFFFFF;
            }
        }
    }
    EXPECT_TRUE(black && white);

    // The logo mark: green in the middle, the four corners in their colours.
    const GraphicNova nova;
    // Exact ARGB values at the centre and the four corners of the 12 x 12 image, where 11 is the
    // last index on each axis.
    EXPECT_EQ(nova.getPixel32(6, 6), 0xFF00B922u);
    EXPECT_EQ(nova.getPixel32(0, 0), 0xFFFFC132u);
    EXPECT_EQ(nova.getPixel32(11, 0), 0xFFF5274Eu);
    EXPECT_EQ(nova.getPixel32(0, 11), 0xFF3B41FFu);
    EXPECT_EQ(nova.getPixel32(11, 11), 0xFF04CDFBu);
}

// Swaps the class's static resource name for one with no resource behind it, constructs, and puts
// the name back straight after construction, so later tests and the final check see the real name
// again.
TEST(DebuggerIcons, AnIconWhoseResourceIsRenamedAwayIsEmptyAndRaisesNothing) {
    const std::string saved = GraphicArrowLeft::resourceName;
    GraphicArrowLeft::resourceName = "__ASSET__:bitmap_nova_system_debug_GraphicArrowNowhere";
    std::shared_ptr<GraphicArrowLeft> renamed;
    EXPECT_NO_THROW(renamed = std::make_shared<GraphicArrowLeft>(0, 0));
    GraphicArrowLeft::resourceName = saved;
    EXPECT_EQ(renamed->width(), 0);
    EXPECT_EQ(renamed->height(), 0);
    EXPECT_TRUE(renamed->pixels().empty());
    // A fresh instance made after the restore decodes at 11 pixels wide, which shows the name is
    // read again on each construction.
    EXPECT_EQ(GraphicArrowLeft().width(), 11) << "the name is back";
}

}  // namespace
