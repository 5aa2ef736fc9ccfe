/*
 * Checks Graphics, which records each drawing call as one entry of a variant command list that
 * tests read back with std::get, and derives bounds and hit tests from those commands. Outlines
 * widen the bounds, but only filled areas answer hitTest. Batch calls check their arrays and
 * values first and throw aster::Error without recording anything.
 */
#include "platform/display/Graphics.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <variant>
#include <vector>

#include "platform/Error.hpp"

using aster::Graphics;
using aster::Rectangle;
namespace gfx = aster::gfx;

TEST(Graphics, RecordsCommandsInOrderAndClearForgetsThem) {
    Graphics g;
    // The top byte of the color is dropped: 0xAA123456 is recorded as 0x123456.
    g.beginFill(0xAA123456, 0.5);
    g.drawRect(1, 2, 3, 4);
    g.endFill();
    ASSERT_EQ(g.commands().size(), 3u);
    const auto& fill = std::get<gfx::BeginFill>(g.commands()[0]);
    EXPECT_EQ(fill.color, 0x123456u);
    EXPECT_EQ(fill.alpha, 0.5);
    const auto& rect = std::get<gfx::DrawRect>(g.commands()[1]);
    EXPECT_EQ(rect.width, 3);
    EXPECT_TRUE(std::holds_alternative<gfx::EndFill>(g.commands()[2]));
    g.clear();
    EXPECT_TRUE(g.commands().empty());
    EXPECT_FALSE(g.bounds().has_value());
}

TEST(Graphics, BoundsIncludeHalfTheLineThickness) {
    Graphics g;
    g.lineStyle(4, 0xFFFFFF);
    g.moveTo(10, 10);
    g.lineTo(30, 10);
    // Half of the thickness 4 pads each side: x runs from 10-2 to 30+2, giving width 24, and y
    // runs from 8 to 12.
    EXPECT_EQ(g.bounds(), Rectangle(8, 8, 24, 4));
    // With no arguments the line style is turned off, so the circle adds exactly -5..5; joined
    // with the line's box, x spans -5..32 (37) and y spans -5..12 (17).
    g.lineStyle();
    g.drawCircle(0, 0, 5);
    EXPECT_EQ(g.bounds(), Rectangle(-5, -5, 37, 17));
}

TEST(Graphics, QuadsKeepTheirFlatArraysAndCountTheirArea) {
    Graphics g;
    g.beginFill(0);
    // Two rects, an index array choosing rect 1 then rect 0, and one translation pair per quad.
    // Only each chosen rect's size is placed: quad 0 is 2×2 at (100,100) and quad 1 is 10×10 at
    // (200,0), so bounds run x 100..210 and y 0..102.
    g.drawQuads({0, 0, 10, 10, 5, 5, 2, 2}, {1, 0}, {100, 100, 200, 0});
    const auto& quads = std::get<gfx::DrawQuads>(g.commands().back());
    EXPECT_EQ(quads.quadCount(), 2);
    EXPECT_EQ(quads.transformStride(), 2);
    EXPECT_EQ(quads.rects.size(), 8u);
    EXPECT_EQ(g.bounds(), Rectangle(100, 0, 110, 102));
    EXPECT_TRUE(g.hitTest(101, 101));
    EXPECT_TRUE(g.hitTest(209, 9));
    EXPECT_FALSE(g.hitTest(103, 103));
}

TEST(Graphics, QuadsWithMatricesAndWithoutTransforms) {
    Graphics g;
    g.beginFill(0);
    // Six values per quad form a matrix mapping (x,y) to (50-y, 50+x), so the 10×20 rect lands on
    // x 30..50 and y 50..60.
    g.drawQuads({0, 0, 10, 20}, {}, {0, 1, -1, 0, 50, 50});  // a quarter turn
    EXPECT_EQ(g.bounds(), Rectangle(30, 50, 20, 10));
    g.clear();
    g.beginFill(0);
    // Without transforms a rect stands at its own x and y.
    g.drawQuads({7, 8, 2, 2});
    EXPECT_EQ(g.bounds(), Rectangle(7, 8, 2, 2));
}

// Each call breaks one rule: a rect array not a multiple of four, an index outside the rects, a
// transform count that fits no quad, too few vertices, a vertex index past the last one,
// mismatched texture coordinates, a NaN size, unequal colors and alphas, a ratio above 255, and a
// null bitmap.
TEST(Graphics, InconsistentBatchesAreErrors) {
    Graphics g;
    EXPECT_THROW(g.drawQuads({0, 0, 10}), aster::Error);
    EXPECT_THROW(g.drawQuads({0, 0, 10, 10}, {1}), aster::Error);
    EXPECT_THROW(g.drawQuads({0, 0, 10, 10}, {-1}), aster::Error);
    EXPECT_THROW(g.drawQuads({0, 0, 10, 10}, {}, {1, 2, 3}), aster::Error);
    EXPECT_THROW(g.drawTriangles({0, 0, 1, 1}), aster::Error);
    EXPECT_THROW(g.drawTriangles({0, 0, 1, 1, 2, 2}, {0, 1, 3}), aster::Error);
    EXPECT_THROW(g.drawTriangles({0, 0, 1, 1, 2, 2}, {}, {0, 0}), aster::Error);
    EXPECT_THROW(g.drawRect(0, 0, std::numeric_limits<double>::quiet_NaN(), 1), aster::Error);
    EXPECT_THROW(g.beginGradientFill(aster::GradientType::LINEAR, {0, 1}, {1}, {0, 255}), aster::Error);
    EXPECT_THROW(g.beginGradientFill(aster::GradientType::LINEAR, {0}, {1}, {256}), aster::Error);
    EXPECT_THROW(g.beginBitmapFill(nullptr), aster::Error);
    EXPECT_TRUE(g.commands().empty());
}

// Every value of a batch is checked, wherever it stands, and nothing is recorded.
TEST(Graphics, BatchesWithANonFiniteValueAreErrors) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<double> rects, transforms, vertices, uvt;
    } cases[] = {
        {"NaN rect", {0, 0, kNaN, 10}, {}, {}, {}},
        {"infinite last transform value", {0, 0, 10, 10, 5, 5, 1, 1}, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, -kInf}, {}, {}},
        {"infinite translation", {0, 0, 10, 10}, {kInf, 3}, {}, {}},
        {"NaN vertex", {}, {}, {0, 0, 1, kNaN, 2, 2}, {}},
        {"infinite texture coordinate", {}, {}, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, kInf, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Graphics g;
        g.beginFill(0);
        if (!c.rects.empty()) {
            EXPECT_THROW(g.drawQuads(c.rects, {}, c.transforms), aster::Error);
        } else {
            EXPECT_THROW(g.drawTriangles(c.vertices, {}, c.uvt), aster::Error);
        }
        EXPECT_EQ(g.commands().size(), 1u) << "only the fill";
    }
    Graphics g;
    g.beginFill(0);
    g.drawQuads({0, 0, 10, 10}, {}, {-1e300, 0, 0, 1e300, std::numeric_limits<double>::denorm_min(), -0.0});
    EXPECT_EQ(g.commands().size(), 2u) << "huge, tiny and negative zero values are finite";
}

TEST(Graphics, OnlyFilledAreasAreHit) {
    Graphics g;
    g.lineStyle(2, 0);
    g.drawRect(0, 0, 10, 10);  // outline only
    EXPECT_FALSE(g.hitTest(5, 5));
    g.beginFill(0);
    g.moveTo(20, 0);
    g.lineTo(40, 0);
    g.lineTo(20, 20);
    g.endFill();
    // (22,2) lies inside the triangle whose long side is x+y=40; (38,18) sums to 56 and lies
    // outside, though within the bounds.
    EXPECT_TRUE(g.hitTest(22, 2));
    EXPECT_FALSE(g.hitTest(38, 18));
    g.beginFill(0);
    g.drawTriangles({50, 0, 60, 0, 50, 10});
    EXPECT_TRUE(g.hitTest(51, 1));
    EXPECT_FALSE(g.hitTest(59, 9));
}
