/*
 * Tests that VirtualInputData holds a text of named regions, one "name = x y w h" per line, read
 * from its resource. A length argument matters only when that resource is missing: the bytes are
 * then zeros of that length, or none for a negative length. Each region must lie inside the
 * GraphicVirtualInput picture with a painted middle. The static resourceName is swapped and
 * restored around construction in one test.
 */
#include "engine/ui/VirtualInputData.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/ui/GraphicVirtualInput.hpp"

using namespace nova;

namespace {

const char kRegions[] =
    "base = 266 46 84 84\nthumb = 266 131 52 52\na = 0 0 132 45\nb = 0 46 132 45\nc = 0 92 132 45\n"
    "down = 0 138 132 45\nleft = 133 0 132 45\nright = 133 46 132 45\nup = 133 92 132 45\n"
    "x = 266 0 132 45\ny = 133 138 132 45\n";

TEST(VirtualInputData, HoldsTheRegionTextByteForByte) {
    const VirtualInputData data;
    EXPECT_EQ(data.bytes.size(), 206u);
    EXPECT_EQ(std::string(data.bytes.begin(), data.bytes.end()), kRegions);
    // The length argument sizes only what a missing resource leaves.
    EXPECT_EQ(VirtualInputData(500).bytes.size(), 206u);
}

TEST(VirtualInputData, WithoutItsResourceItKeepsTheAskedLength) {
    const std::string saved = VirtualInputData::resourceName;
    // Restored right after construction and before any check, so later tests read the real
    // resource even when an expectation here fails.
    VirtualInputData::resourceName = "__ASSET__:file_nowhere";
    const VirtualInputData sized(3);
    const VirtualInputData negative(-4);
    VirtualInputData::resourceName = saved;
    EXPECT_EQ(sized.bytes, (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_TRUE(negative.bytes.empty());
}

TEST(VirtualInputData, EveryRegionLiesInsideThePadPictureAndIsPainted) {
    const GraphicVirtualInput pad;
    ASSERT_EQ(pad.width(), 399);
    ASSERT_EQ(pad.height(), 183);
    const VirtualInputData data;
    std::istringstream lines(std::string(data.bytes.begin(), data.bytes.end()));
    std::string name, equals;
    int x = 0, y = 0, w = 0, h = 0, count = 0;
    // Stops at the first line that fails to parse, so a malformed line lowers the count checked
    // below.
    while (lines >> name >> equals >> x >> y >> w >> h) {
        SCOPED_TRACE(name);
        ++count;
        EXPECT_EQ(equals, "=");
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, pad.width());
        EXPECT_LE(y + h, pad.height());
        // The top byte is alpha: for "base = 266 46 84 84" the middle pixel (308, 88) must have
        // alpha above zero.
        EXPECT_GT(pad.getPixel32(x + w / 2, y + h / 2) >> 24, 0u) << "the middle of the region is painted";
    }
    EXPECT_EQ(count, 11);
}

}  // namespace
