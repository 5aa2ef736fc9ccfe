/*
 * Checks ColorTransform's concat order, its colour accessors and its identity defaults by reading
 * the public multiplier and offset fields directly.
 */
#include "platform/geom/ColorTransform.hpp"

#include <gtest/gtest.h>

using aster::ColorTransform;

TEST(ColorTransform, ConcatAppliesTheArgumentFirst) {
    ColorTransform outer(0.5, 1, 1, 0.5, 10, 0, 0, 4);
    const ColorTransform inner(2, 1, 0.25, 1, 20, 8, 0, -2);
    outer.concat(inner);
    // red: 0.5 * (2x + 20) + 10 = x + 20; alpha: 0.5 * (x - 2) + 4 = 0.5x + 3
    EXPECT_DOUBLE_EQ(outer.redMultiplier, 1);
    EXPECT_DOUBLE_EQ(outer.redOffset, 20);
    // Green keeps the inner offset (1 * 8 + 0), and blue multiplies to 1 * 0.25.
    EXPECT_DOUBLE_EQ(outer.greenOffset, 8);
    EXPECT_DOUBLE_EQ(outer.blueMultiplier, 0.25);
    EXPECT_DOUBLE_EQ(outer.alphaMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(outer.alphaOffset, 3);
}

TEST(ColorTransform, SettingTheColourMakesItSolidAndKeepsAlpha) {
    ColorTransform t(0.5, 0.5, 0.5, 0.25, 1, 2, 3, 4);
    // The colour's top byte is ignored: the colour multipliers drop to 0, the offsets take the
    // colour's bytes, and the alpha fields keep 0.25 and 4.
    t.set_color(0xFF123456);
    EXPECT_EQ(t.get_color(), 0x123456u);
    EXPECT_EQ(t.redMultiplier, 0);
    EXPECT_EQ(t.greenMultiplier, 0);
    EXPECT_EQ(t.blueMultiplier, 0);
    EXPECT_EQ(t.redOffset, 0x12);
    EXPECT_EQ(t.blueOffset, 0x56);
    EXPECT_EQ(t.alphaMultiplier, 0.25);
    EXPECT_EQ(t.alphaOffset, 4);
}

TEST(ColorTransform, ColourOffsetsOutsideAByteDoNotLeakIntoOtherChannels) {
    ColorTransform t;
    t.redOffset = -40;
    t.greenOffset = 300;
    t.blueOffset = 17.9;
    // Each offset is clamped to 0..255 and truncated before packing, so -40 gives 0x00, 300 gives
    // 0xFF and 17.9 gives 0x11.
    EXPECT_EQ(t.get_color(), 0x00FF11u);
}

TEST(ColorTransform, DefaultsAreTheIdentity) {
    const ColorTransform t;
    EXPECT_TRUE(t.isIdentity());
    EXPECT_EQ(t.redMultiplier + t.greenMultiplier + t.blueMultiplier + t.alphaMultiplier, 4);
    EXPECT_EQ(t.get_color(), 0u);
}
